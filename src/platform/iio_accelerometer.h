#pragma once
// An accelerometer of the Linux Industrial I/O subsystem, read through its sysfs folder: the raw
// value of each axis, turned into m/s^2 by (raw + offset) x scale, then into the device's axes by
// the mount matrix. Linux (as iio-sensor-proxy reads it) gives the direction of gravity itself:
// a device standing upright reads about -9.8 along y, one lying on its back about -9.8 along z,
// the phone's signs. Every read here may block on the device's bus: call them off the main loop.

#include <QString>
#include <array>
#include <optional>

// The folder of the accelerometer under `devicesRoot` (normally /sys/bus/iio/devices): the first,
// in name order, with x, y and z raw channels, preferring one that is not labelled as a
// convertible's base. Looks only at which files exist and at the device's label, which the kernel
// keeps in memory, so it never waits on a device. Empty for none.
QString FindIioAccelerometer(const QString &devicesRoot);

class IioAccelerometer {
public:
    using Vector = std::array<float, 3>;

    explicit IioAccelerometer(const QString &deviceFolder) : m_folder(deviceFolder) {}

    // Gravity in g along the device's axes (upright: 0 -1 0); nothing when a file cannot be read
    // or holds no number, and then `failure` says which file and why. The scale, offset and mount
    // matrix are read with the first reading and kept.
    std::optional<Vector> readGravity(QString *failure);

private:
    bool calibrate(QString *failure);
    std::optional<float> readNumber(const QString &file, QString *failure) const;

    QString m_folder;
    bool m_calibrated = false;
    Vector m_scale{};
    Vector m_offset{};
    std::array<Vector, 3> m_matrix{};  // rows: the device's axes in the chip's
};
