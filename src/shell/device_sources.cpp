#include "device_sources.h"

#include <QtGlobal>

#include "hid_event_system.h"
#include "hid_iio_service.h"
#include "hid_replay_service.h"
#include "orientation_sensor.h"
#include "ui_hardware.h"

void ConfigureDeviceSources(const LaunchOptions &options) {
    if (!options.accelerometerReplay.isEmpty()) {
        SetAccelerometerReplayFile(options.accelerometerReplay);
    }
    // Another folder of IIO devices than the kernel's: a tree of files that stands in for one.
    const QString iioRoot = qEnvironmentVariable("ZIZARIR_IIO_DEVICES");
    if (!iioRoot.isEmpty()) SetIioDevicesRoot(iioRoot);
    if (options.orientation) {
        UIHardware::setDeviceOrientation(*options.orientation);
    } else {
        // Without an orientation sensor the accelerometer's reports tell it (the keyboard's
        // never do), and without an accelerometer the keyboard turns the device.
        HIDEventSystem::setReportsGiveOrientation(!StartOrientationSensor());
    }
}
