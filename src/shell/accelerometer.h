#pragma once
// The accelerometer subscription: 30 reports a second through the event system, each passed on
// as the components of gravity (x, y, z) to the gravity receiver, on the main loop.

#include <functional>

#include "hid_event_system.h"

// Sets up the subscription at `rate` reports a second. A step that fails prints
// "failed: <step>" on standard output and ends the set-up; the program then goes on without
// reports. A sensor that stops later (a device gone or gone silent) prints "failed: <what>" the
// same way. Keyboard tilt (see keyboard_tilt.h) reaches the receiver either way.
void initialize(int rate);
// The event system's callback: accelerometer events go to the gravity receiver.
void handleHIDEvent(void *target, void *context, HIDService *service, HIDEvent *event);
// Who receives the reports: the application object once it exists; none before.
void SetGravityReceiver(std::function<void(float gx, float gy, float gz)> receiver);
