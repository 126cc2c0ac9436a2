#pragma once
// The device's orientation from the machine's orientation sensor, when it has a real one.

#include <QOrientationReading>

// The phone's code for a reading: 1 portrait, 2 upside down, 3 landscape with the top to the
// left (the device turned anticlockwise), 4 landscape with the top to the right; 0 for face up,
// face down and unknown, which leave the orientation as it was.
int OrientationCodeForReading(QOrientationReading::Orientation orientation);

// The code a device shows by the direction of gravity (in g, the phone's signs), given the code
// it showed before: portrait or upside down once gravity leans more than 35 degrees along y out of
// the screen's plane, landscape once it leans so along x; lying nearly flat, or leaning that much
// along both at once, it keeps the code it had.
int OrientationCodeForGravity(int previous, float gx, float gy, float gz);

// Starts passing the sensor's orientation to UIHardware::setDeviceOrientation; false when the
// machine has no real orientation sensor (see sensor_backends.h), and the keyboard or a fixed
// orientation have to stand in.
bool StartOrientationSensor();
