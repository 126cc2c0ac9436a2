#include "accelerometer.h"

#include <cstdio>

#include "keyboard_tilt.h"

namespace {

std::function<void(float, float, float)> &gravityReceiver() {
    static std::function<void(float, float, float)> receiver;
    return receiver;
}

// Prints the failed step, as the set-up's only output.
bool check(bool holds, const char *step) {
    if (!holds) {
        std::printf("failed: %s\n", step);
        std::fflush(stdout);
    }
    return holds;
}

}  // namespace

// The phone's set-up first took the event system's master port and built the matching
// dictionary; neither exists to fail here, so the steps begin with the event system.
void initialize(int rate) {
    SetKeyboardTiltCallback(handleHIDEvent);
    const QVariantMap dict{{QStringLiteral("PrimaryUsagePage"), kHIDUsagePageAccelerometer},
                           {QStringLiteral("PrimaryUsage"), kHIDUsageAccelerometer}};
    HIDEventSystem *sys = HIDEventSystem::create();
    if (!check(sys != nullptr, "sys")) return;
    const QList<HIDService *> srvs = sys->copyMatchingServices(dict);
    if (!check(srvs.size() == 1, "CFArrayGetCount(srvs)==1")) return;
    HIDService *serv = srvs.first();
    if (!check(serv != nullptr, "serv")) return;
    const int32_t interval = rate > 0 ? 1000000 / rate : 0;
    bool res = serv->setProperty(QStringLiteral("ReportInterval"), interval);
    if (!check(res == 1, "res == 1")) return;
    sys->setFailureCallback(
        [](const QString &failure) { check(false, failure.toLocal8Bit().constData()); });
    res = sys->open(handleHIDEvent, nullptr, nullptr);
    check(res != 0, "res != 0");
}

void handleHIDEvent(void *, void *, HIDService *, HIDEvent *event) {
    if (event->type() != kHIDEventTypeAccelerometer) return;
    const float x = event->floatValue(kHIDEventFieldAccelerometerX);
    const float y = event->floatValue(kHIDEventFieldAccelerometerY);
    const float z = event->floatValue(kHIDEventFieldAccelerometerZ);
    if (gravityReceiver()) gravityReceiver()(x, y, z);
}

void SetGravityReceiver(std::function<void(float, float, float)> receiver) {
    gravityReceiver() = std::move(receiver);
}
