/*
 * Rounds a delay in seconds to whole milliseconds for a precise one-shot Qt timer: 0.0166 gives
 * 17, a negative delay 0.
 */
#include "ns_timer.h"

#include <QTimer>
#include <chrono>
#include <cmath>

void NSTimer::scheduledTimerWithTimeInterval(double seconds, QObject *target,
                                             std::function<void()> callback) {
    const auto interval = std::chrono::milliseconds(std::lround(std::max(seconds, 0.0) * 1000.0));
    QTimer::singleShot(interval, Qt::PreciseTimer, target, std::move(callback));
}
