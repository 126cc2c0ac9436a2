/*
 * Turns sensor readings and gravity vectors into the codes 1 to 4 for the device's orientation.
 * StartOrientationSensor hangs a sensor on the application object; each change of reading then
 * goes through applyReading and OrientationCodeForReading to UIHardware. OrientationCodeForGravity
 * stands beside that path and depends only on its arguments.
 */
#include "orientation_sensor.h"

#include <QCoreApplication>
#include <QOrientationSensor>
#include <cmath>
#include <numbers>

#include "sensor_backends.h"
#include "ui_hardware.h"

namespace {

constexpr float kLeanDegrees = 35.0f;

// How far, in degrees, gravity leans along `along` out of the plane of the two other axes.
float lean(float along, float other1, float other2) {
    // The second argument is never negative, so the result stays within -90 to 90: along = -0.7
    // against 0 and 0.7 gives -45.
    return std::atan2(along, std::hypot(other1, other2)) * 180.0f / std::numbers::pi_v<float>;
}

void applyReading(QOrientationSensor *sensor) {
    const QOrientationReading *reading = sensor->reading();
    const int code = reading ? OrientationCodeForReading(reading->orientation()) : 0;
    if (code != 0) UIHardware::setDeviceOrientation(code);
}

}  // namespace

int OrientationCodeForReading(QOrientationReading::Orientation orientation) {
    switch (orientation) {
        case QOrientationReading::TopUp:
            return 1;
        case QOrientationReading::TopDown:
            return 2;
        case QOrientationReading::RightUp:
            return 3;
        case QOrientationReading::LeftUp:
            return 4;
        default:
            return 0;
    }
}

int OrientationCodeForGravity(int previous, float gx, float gy, float gz) {
    const float alongX = lean(gx, gy, gz);
    const float alongY = lean(gy, gx, gz);
    const bool landscape = std::fabs(alongX) > kLeanDegrees;
    const bool portrait = std::fabs(alongY) > kLeanDegrees;
    // Both or neither past the limit decides nothing: (0.7, -0.7, 0) leans 45 degrees on both axes
    // and keeps the previous code.
    if (landscape == portrait) return previous;
    // Gravity towards -x: the right side is up, the top to the left (code 3).
    if (landscape) return alongX < 0 ? 3 : 4;
    return alongY < 0 ? 1 : 2;
}

bool StartOrientationSensor() {
    const QByteArray identifier = RealOrientationSensorIdentifier();
    if (identifier.isEmpty() || !QCoreApplication::instance()) return false;
    auto *sensor = new QOrientationSensor(QCoreApplication::instance());
    sensor->setIdentifier(identifier);
    QObject::connect(sensor, &QSensor::readingChanged, sensor, [sensor] { applyReading(sensor); });
    if (!sensor->connectToBackend() || !sensor->start()) {
        delete sensor;
        return false;
    }
    // readingChanged reports later changes only, so a reading already present is applied here.
    applyReading(sensor);
    return true;
}
