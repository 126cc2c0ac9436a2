#pragma once
// The one-shot timer of the run loop.

#include <QObject>
#include <functional>

class NSTimer {
public:
    // Calls `callback` once, on the main loop, `seconds` from now; never if `target` is gone by
    // then. Nothing runs in between.
    static void scheduledTimerWithTimeInterval(double seconds, QObject *target,
                                               std::function<void()> callback);
};
