#pragma once
// The accelerometer of a Linux device (see iio_accelerometer.h) as an event-system service.
// Its files are read on a worker thread, one reading at a time, each asked for by a timer on the
// main loop at the report interval; the timer runs only while reports are wanted (see
// HIDEventSystem::setReportsWanted). A device that stops answering for a second, vanishes or
// gives garbage is reported through the event system's failure callback and never read again.

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include "hid_event_system.h"
#include "iio_accelerometer.h"

class QThread;

// Lives on the worker thread and reads the device when asked.
class IioReader : public QObject {
    Q_OBJECT
public:
    explicit IioReader(const QString &deviceFolder) : m_device(deviceFolder) {}
    void read();

signals:
    void gravityRead(float gx, float gy, float gz);
    void readFailed(const QString &failure);

private:
    IioAccelerometer m_device;
};

class IioAccelerometerService : public HIDService {
public:
    explicit IioAccelerometerService(const QString &deviceFolder);
    ~IioAccelerometerService() override;

    // Whether the timer asking for readings runs now.
    bool reporting() const { return m_timer.isActive(); }

protected:
    bool setReportInterval(int32_t microseconds) override;
    bool start() override;
    void reportsWantedChanged() override;

private:
    void tick();
    void ask();
    void received(float gx, float gy, float gz);
    void fail(const QString &failure);

    QThread *m_thread;
    IioReader *m_reader;
    QObject m_receiver;  // main-thread end of the worker's signals
    QTimer m_timer;
    QString m_folder;
    bool m_started = false;
    bool m_failed = false;
    bool m_asking = false;  // a reading is under way on the worker
    int m_waitedTicks = 0;
};

// Where the machine's IIO devices are looked for: /sys/bus/iio/devices unless set otherwise.
void SetIioDevicesRoot(const QString &hostPath);
const QString &IioDevicesRoot();
// The service of the accelerometer found under `devicesRoot`; null when there is none.
std::unique_ptr<HIDService> LinuxAccelerometerService(const QString &devicesRoot);
