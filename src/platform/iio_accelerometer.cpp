/*
 * Finds an accelerometer's sysfs folder and turns its text attributes into gravity in g. The
 * search looks at file names and labels only; values are read later, through readGravity. That
 * call loads scale, offset and mount matrix until it has once succeeded, then keeps them in the
 * object, so a change to those files is not noticed afterwards. Failures travel up as an empty
 * optional or false, with the file and the reason in the caller's string.
 */
#include "iio_accelerometer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {

constexpr float kStandardGravity = 9.80665f;
constexpr qint64 kMaxAttributeBytes = 256;  // sysfs attributes are short; more is not one
constexpr char kAxes[3] = {'x', 'y', 'z'};

QString channelFile(QChar axis, const char *what) {
    return QStringLiteral("in_accel_%1_%2").arg(axis).arg(QLatin1String(what));
}

// All three axes are required because readGravity gives up at the first axis it cannot read.
bool hasRawChannels(const QDir &device) {
    for (char axis : kAxes) {
        if (!device.exists(channelFile(QLatin1Char(axis), "raw"))) return false;
    }
    return true;
}

// A convertible has one accelerometer in the lid and one in the base; the lid's is the screen's.
// The search runs on the main thread before any window: the label is read only when it is a
// regular file, as sysfs attributes are, and opening it never waits (a pipe would, for ever).
bool isBase(const QDir &device) {
    const QByteArray path = QFile::encodeName(device.filePath(QStringLiteral("label")));
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A device without a readable label counts as not the base, so a lone unlabelled sensor is
    // taken at once.
    if (fd < 0) return false;
    struct stat info {};
    QFile label;
    // The type is checked on the open descriptor, so the file tested is the very one that is read.
    // Opening a QFile on a descriptor leaves the descriptor to the caller by default, hence the
    // close that follows on each outcome. Trimming drops the newline that ends the attribute.
    const bool isBase = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                        label.open(fd, QIODevice::ReadOnly) &&
                        label.read(kMaxAttributeBytes).trimmed() == "accel-base";
    ::close(fd);
    return isBase;
}

QByteArray readAttribute(const QString &path, QString *failure) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *failure = path + QStringLiteral(": ") + file.errorString();
        return {};
    }
    const QByteArray bytes = file.read(kMaxAttributeBytes);
    // An empty file counts as a failure too, so callers can take an empty result as "failed, and
    // the reason is already written".
    if (bytes.isEmpty()) {
        const bool error = file.error() != QFileDevice::NoError;
        *failure =
            path + QStringLiteral(": ") + (error ? file.errorString() : QStringLiteral("empty"));
    }
    return bytes;
}

std::optional<float> parseNumber(const QByteArray &text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return float(value);
}

}  // namespace

QString FindIioAccelerometer(const QString &devicesRoot) {
    const QDir root(devicesRoot);
    QString base;
    for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir device(root.filePath(name));
        if (!hasRawChannels(device)) continue;
        if (!isBase(device)) return device.path();
        // The first base is only a fallback: if the first folder is labelled accel-base and the
        // second is not, the second is returned; if both are, the first is.
        if (base.isEmpty()) base = device.path();
    }
    return base;
}

std::optional<IioAccelerometer::Vector> IioAccelerometer::readGravity(QString *failure) {
    // After a failed calibration the flag stays false, so the next call starts the calibration
    // again.
    if (!m_calibrated && !(m_calibrated = calibrate(failure))) return std::nullopt;
    Vector chip{};
    for (int axis = 0; axis < 3; ++axis) {
        const std::optional<float> raw =
            readNumber(channelFile(QLatin1Char(kAxes[axis]), "raw"), failure);
        if (!raw) return std::nullopt;
        // With raw -1000, offset 0 and scale 0.00980665 this gives -9.80665 m/s^2, which is -1 g
        // after the division below.
        chip[axis] = (*raw + m_offset[axis]) * m_scale[axis];
    }
    Vector gravity{};
    for (int row = 0; row < 3; ++row) {
        float sum = 0.0f;
        // Each row yields one device axis. With a second row of 1, 0, 0, a chip reading of
        // -9.80665 along x comes out as -1 along the device's y.
        for (int column = 0; column < 3; ++column) sum += m_matrix[row][column] * chip[column];
        gravity[row] = sum / kStandardGravity;
    }
    return gravity;
}

std::optional<float> IioAccelerometer::readNumber(const QString &file, QString *failure) const {
    const QString path = QDir(m_folder).filePath(file);
    const QByteArray text = readAttribute(path, failure);
    if (text.isEmpty()) return std::nullopt;
    const std::optional<float> number = parseNumber(text);
    if (!number) *failure = path + QStringLiteral(": not a number");
    return number;
}

// The scale and the offset come per channel or shared by the three; the offset and the mount
// matrix may be missing (no offset, chip axes are the device's), the scale may not.
bool IioAccelerometer::calibrate(QString *failure) {
    const QDir folder(m_folder);
    auto perChannel = [&](QChar axis, const char *what) {
        const QString own = channelFile(axis, what);
        // The shared name is returned without checking that it exists: a missing scale then fails
        // in readNumber under that name, while a missing offset is caught by the caller.
        return folder.exists(own) ? own : QStringLiteral("in_accel_%1").arg(QLatin1String(what));
    };
    for (int axis = 0; axis < 3; ++axis) {
        const QChar name = QLatin1Char(kAxes[axis]);
        const std::optional<float> scale = readNumber(perChannel(name, "scale"), failure);
        if (!scale) return false;
        m_scale[axis] = *scale;
        const QString offset = perChannel(name, "offset");
        // Set on each run, since an earlier calibration that failed halfway may have left a value
        // here.
        m_offset[axis] = 0.0f;
        if (folder.exists(offset)) {
            const std::optional<float> value = readNumber(offset, failure);
            if (!value) return false;
            m_offset[axis] = *value;
        }
    }
    // Start from the identity, which stays in force when neither matrix file exists and clears
    // cells left by a failed attempt.
    m_matrix = {Vector{1, 0, 0}, Vector{0, 1, 0}, Vector{0, 0, 1}};
    // The first name that exists decides: if its content is bad, calibration fails and the second
    // is not tried.
    for (const char *name : {"in_accel_mount_matrix", "mount_matrix"}) {
        if (!folder.exists(QLatin1String(name))) continue;
        const QString path = folder.filePath(QLatin1String(name));
        const QByteArray text = readAttribute(path, failure);
        // The text "0, 1, 0; 1, 0, 0; 0, 0, 1" splits into three rows of three cells; parseNumber
        // trims the spaces. Empty text splits into a single row and so is rejected by the same
        // size check.
        const QList<QByteArray> rows = text.trimmed().split(';');
        bool valid = rows.size() == 3;
        for (int row = 0; valid && row < 3; ++row) {
            const QList<QByteArray> cells = rows[row].split(',');
            valid = cells.size() == 3;
            for (int column = 0; valid && column < 3; ++column) {
                const std::optional<float> cell = parseNumber(cells[column]);
                valid = cell.has_value();
                if (valid) m_matrix[row][column] = *cell;
            }
        }
        if (!valid) {
            // For empty text readAttribute has already written a more exact reason, which must not
            // be overwritten.
            if (!text.isEmpty()) *failure = path + QStringLiteral(": not a mount matrix");
            return false;
        }
        break;
    }
    return true;
}
