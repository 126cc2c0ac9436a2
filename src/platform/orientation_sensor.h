#pragma once
// The device's orientation from the machine's orientation sensor, when it has a real one.

#include <QOrientationReading>

// The phone's code for a reading: 1 portrait, 2 upside down, 3 landscape with the top to the
// left (the device turned anticlockwise), 4 landscape with the top to the right; 0 for face up,
// face down and unknown, which leave the orientation as it was.
int OrientationCodeForReading(QOrientationReading::Orientation orientation);

// Starts passing the sensor's orientation to UIHardware::setDeviceOrientation; false when the
// machine has no real orientation sensor (see sensor_backends.h), and the keyboard or a fixed
// orientation have to stand in.
bool StartOrientationSensor();
