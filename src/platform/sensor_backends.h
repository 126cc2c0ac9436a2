#pragma once
// The machine's real sensors among the backends Qt Sensors lists. It always lists a dummy
// accelerometer, which reports a device standing upright a hundred times a second, and generic
// backends that derive orientation and tilt from whatever accelerometer there is: neither is a
// sensor of this machine unless a real accelerometer stands behind it.

#include <QByteArray>

// The identifier of a real accelerometer (the default one where it is real); empty for none.
QByteArray RealAccelerometerIdentifier();
// The identifier of a real orientation sensor; empty for none.
QByteArray RealOrientationSensorIdentifier();
// Whether a backend identifier names the dummy backend.
bool IsDummySensor(const QByteArray &identifier);
