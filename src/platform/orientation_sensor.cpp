#include "orientation_sensor.h"

#include <QCoreApplication>
#include <QOrientationSensor>

#include "sensor_backends.h"
#include "ui_hardware.h"

namespace {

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
    applyReading(sensor);
    return true;
}
