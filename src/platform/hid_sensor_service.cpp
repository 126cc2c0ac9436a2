#include "hid_sensor_service.h"

#include <QAccelerometer>

#include "sensor_backends.h"

namespace {

constexpr float kStandardGravity = 9.80665f;

// Qt reports the acceleration the device feels, in m/s^2: standing upright it feels +9.8 along
// y. The phone reports gravity itself in g: -1 along y. So each axis is negated and scaled.
class SensorAccelerometer : public HIDService {
public:
    explicit SensorAccelerometer(const QByteArray &identifier)
        : HIDService(kHIDUsagePageAccelerometer, kHIDUsageAccelerometer) {
        m_sensor.setIdentifier(identifier);
        m_sensor.setAccelerationMode(QAccelerometer::Gravity);
        QObject::connect(&m_sensor, &QSensor::readingChanged, [this] { report(); });
    }
    bool connect() { return m_sensor.connectToBackend(); }

protected:
    bool setReportInterval(int32_t microseconds) override {
        if (microseconds <= 0) return false;
        const int rate = 1000000 / microseconds;
        if (!acceptsRate(rate)) return false;
        m_sensor.setDataRate(rate);
        m_interval = microseconds;
        return true;
    }
    bool start() override { return m_sensor.start(); }

private:
    bool acceptsRate(int rate) const {
        const qrangelist rates = m_sensor.availableDataRates();
        if (rates.isEmpty()) return true;
        for (const qrange &range : rates) {
            if (rate >= range.first && rate <= range.second) return true;
        }
        return false;
    }

    // A backend that reports faster than asked is thinned to the interval (with some slack for
    // jitter), so the tilt detector sees the report rate it was built for.
    void report() {
        const QAccelerometerReading *reading = m_sensor.reading();
        if (!reading) return;
        const quint64 time = reading->timestamp();
        if (m_delivered && time - m_lastTime < quint64(m_interval) * 3 / 4) return;
        m_delivered = true;
        m_lastTime = time;
        HIDEvent event(kHIDEventTypeAccelerometer, -float(reading->x()) / kStandardGravity,
                       -float(reading->y()) / kStandardGravity,
                       -float(reading->z()) / kStandardGravity);
        dispatch(&event);
    }

    QAccelerometer m_sensor;
    int32_t m_interval = 0;
    bool m_delivered = false;
    quint64 m_lastTime = 0;
};

}  // namespace

std::unique_ptr<HIDService> SensorAccelerometerService() {
    const QByteArray identifier = RealAccelerometerIdentifier();
    if (identifier.isEmpty()) return nullptr;
    auto service = std::make_unique<SensorAccelerometer>(identifier);
    if (!service->connect()) return nullptr;
    return service;
}
