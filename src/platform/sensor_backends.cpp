/*
 * Chooses a Qt Sensors backend by the prefix of its name: "dummy." is refused, and "generic."
 * passes for orientation only beside an accelerometer that is not a dummy.
 */
#include "sensor_backends.h"

#include <QAccelerometer>
#include <QOrientationSensor>

namespace {

// The default backend of `type` when `usable`, else the first listed one that is.
template <typename Usable>
QByteArray chooseBackend(const QByteArray &type, Usable usable) {
    const QByteArray preferred = QSensor::defaultSensorForType(type);
    // An empty default must be ruled out first, since an empty name does not start with "dummy."
    // and would pass as usable.
    if (!preferred.isEmpty() && usable(preferred)) return preferred;
    for (const QByteArray &identifier : QSensor::sensorsForType(type)) {
        if (usable(identifier)) return identifier;
    }
    return {};
}

}  // namespace

bool IsDummySensor(const QByteArray &identifier) {
    return identifier.startsWith("dummy.");
}

QByteArray RealAccelerometerIdentifier() {
    return chooseBackend(QAccelerometer::sensorType,
                         [](const QByteArray &identifier) { return !IsDummySensor(identifier); });
}

QByteArray RealOrientationSensorIdentifier() {
    const bool realAccelerometer = !RealAccelerometerIdentifier().isEmpty();
    return chooseBackend(QOrientationSensor::sensorType, [&](const QByteArray &identifier) {
        if (IsDummySensor(identifier)) return false;
        // With only a dummy accelerometer and a generic orientation backend listed, the result is
        // empty.
        return realAccelerometer || !identifier.startsWith("generic.");
    });
}
