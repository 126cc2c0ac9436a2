#include "device_sources.h"

#include "hid_replay_service.h"
#include "orientation_sensor.h"
#include "ui_hardware.h"

void ConfigureDeviceSources(const LaunchOptions &options) {
    if (!options.accelerometerReplay.isEmpty()) {
        SetAccelerometerReplayFile(options.accelerometerReplay);
    }
    if (options.orientation) {
        UIHardware::setDeviceOrientation(*options.orientation);
    } else {
        StartOrientationSensor();  // without one, the keyboard turns the device
    }
}
