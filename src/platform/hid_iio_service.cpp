#include "hid_iio_service.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

constexpr int kPatienceMs = 1000;  // a device silent this long has stopped answering
constexpr int kShutdownWaitMs = 500;

QString &devicesRoot() {
    static QString root = QStringLiteral("/sys/bus/iio/devices");
    return root;
}

}  // namespace

void IioReader::read() {
    QString failure;
    if (const std::optional<IioAccelerometer::Vector> gravity = m_device.readGravity(&failure)) {
        emit gravityRead((*gravity)[0], (*gravity)[1], (*gravity)[2]);
    } else {
        emit readFailed(failure);
    }
}

IioAccelerometerService::IioAccelerometerService(const QString &deviceFolder)
    : HIDService(kHIDUsagePageAccelerometer, kHIDUsageAccelerometer),
      m_thread(new QThread),
      m_reader(new IioReader(deviceFolder)),
      m_folder(deviceFolder) {
    m_reader->moveToThread(m_thread);
    QObject::connect(m_reader, &IioReader::gravityRead, &m_receiver,
                     [this](float gx, float gy, float gz) { received(gx, gy, gz); });
    QObject::connect(m_reader, &IioReader::readFailed, &m_receiver, [this](const QString &failure) {
        m_asking = false;
        fail(failure);
    });
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(ReportIntervalMs(kDefaultReportIntervalUs));
    QObject::connect(&m_timer, &QTimer::timeout, &m_receiver, [this] { tick(); });
    m_thread->start();
}

IioAccelerometerService::~IioAccelerometerService() {
    m_timer.stop();
    m_thread->quit();
    if (m_thread->wait(QDeadlineTimer(kShutdownWaitMs))) {
        delete m_reader;
        delete m_thread;
    }
    // Otherwise the worker is stuck in a read the device never answers; the thread cannot be
    // stopped from here, so it is left to end with the process. m_receiver's end of the signals
    // goes with this object, so nothing reaches it.
}

bool IioAccelerometerService::setReportInterval(int32_t microseconds) {
    if (microseconds <= 0) return false;
    m_timer.setInterval(ReportIntervalMs(microseconds));
    return true;
}

// One reading at once, so that a device that cannot be read is told at launch.
bool IioAccelerometerService::start() {
    m_started = true;
    if (!m_asking) ask();
    reportsWantedChanged();
    return true;
}

void IioAccelerometerService::reportsWantedChanged() {
    if (m_started && !m_failed && HIDEventSystem::reportsWanted()) {
        if (!m_timer.isActive()) m_timer.start();
    } else {
        m_timer.stop();
    }
}

void IioAccelerometerService::tick() {
    if (!m_asking) {
        ask();
    } else if (++m_waitedTicks * m_timer.interval() >= kPatienceMs) {
        fail(m_folder + QStringLiteral(": no answer within a second"));
    }
}

void IioAccelerometerService::ask() {
    m_asking = true;
    m_waitedTicks = 0;
    QMetaObject::invokeMethod(m_reader, &IioReader::read, Qt::QueuedConnection);
}

void IioAccelerometerService::received(float gx, float gy, float gz) {
    m_asking = false;
    if (m_failed) return;
    HIDEvent event(kHIDEventTypeAccelerometer, gx, gy, gz);
    dispatch(&event);
}

void IioAccelerometerService::fail(const QString &failure) {
    if (m_failed) return;
    m_failed = true;
    m_timer.stop();
    reportFailure(failure);
}

void SetIioDevicesRoot(const QString &hostPath) {
    devicesRoot() = hostPath;
}

const QString &IioDevicesRoot() {
    return devicesRoot();
}

std::unique_ptr<HIDService> LinuxAccelerometerService(const QString &root) {
    const QString device = FindIioAccelerometer(root);
    if (device.isEmpty()) return nullptr;
    return std::make_unique<IioAccelerometerService>(device);
}
