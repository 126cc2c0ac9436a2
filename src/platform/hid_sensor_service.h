#pragma once
// The machine's accelerometer as an event-system service.

#include <memory>

#include "hid_event_system.h"

// The service of the real accelerometer (see sensor_backends.h); null when there is none.
std::unique_ptr<HIDService> SensorAccelerometerService();
