#pragma once
// The event system that delivers the accelerometer's reports: services found on this machine,
// matched by their usage numbers, given a report interval, then opened with a callback that gets
// every report on the main loop. Reports carry the components of gravity along the device's
// axes, in g, with the phone's signs (upright: y -1; flat on its back: z -1).

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

inline constexpr int32_t kHIDEventTypeAccelerometer = 12;
inline constexpr int32_t kHIDEventFieldAccelerometerX = kHIDEventTypeAccelerometer << 16;
inline constexpr int32_t kHIDEventFieldAccelerometerY = kHIDEventFieldAccelerometerX + 1;
inline constexpr int32_t kHIDEventFieldAccelerometerZ = kHIDEventFieldAccelerometerX + 2;
inline constexpr int32_t kHIDUsagePageAccelerometer = 0xFF00;
inline constexpr int32_t kHIDUsageAccelerometer = 3;
inline constexpr int32_t kDefaultReportIntervalUs = 33333;

// A report interval in whole milliseconds, as the timers of the report sources take it.
int ReportIntervalMs(int32_t microseconds);

class HIDEvent {
public:
    HIDEvent(int32_t type, float x, float y, float z) : m_type(type), m_values{x, y, z} {}
    int32_t type() const { return m_type; }
    // The value of field type x 65536 + 0, 1 or 2; 0 for any field the event does not carry.
    float floatValue(int32_t field) const;

private:
    int32_t m_type;
    float m_values[3];
};

class HIDEventSystem;
class HIDService;
using HIDEventCallback = void (*)(void *target, void *context, HIDService *service,
                                  HIDEvent *event);

// One source of reports. Subclasses start it and hand each report to dispatch().
class HIDService {
public:
    HIDService(int32_t usagePage, int32_t usage) : m_usagePage(usagePage), m_usage(usage) {}
    virtual ~HIDService() = default;

    // Whether every entry of `matching` ("PrimaryUsagePage", "PrimaryUsage") holds.
    bool matches(const QVariantMap &matching) const;
    // "ReportInterval" in microseconds is the one property; true when the service takes it.
    bool setProperty(const QString &key, const QVariant &value);

protected:
    virtual bool setReportInterval(int32_t microseconds) = 0;
    virtual bool start() = 0;
    // Called whenever HIDEventSystem::reportsWanted() changes; sources that cost something to
    // run pause while reports are not wanted.
    virtual void reportsWantedChanged() {}
    void dispatch(HIDEvent *event);
    // Tells the event system's failure callback that this service has stopped for good.
    void reportFailure(const QString &failure);

private:
    friend class HIDEventSystem;
    int32_t m_usagePage;
    int32_t m_usage;
    HIDEventSystem *m_system = nullptr;
};

using HIDServiceProvider = std::function<std::vector<std::unique_ptr<HIDService>>()>;

class HIDEventSystem : public QObject {
    Q_OBJECT
public:
    // A system with the services this machine provides, owned by the running application (whose
    // main loop carries the reports); null when there is none.
    static HIDEventSystem *create();
    // Where the services come from: by default the replay file if one was given, else the
    // accelerometer of Qt Sensors, else the Linux IIO one. Tests put fakes here; an empty
    // function restores the default.
    static void setServiceProvider(HIDServiceProvider provider);

    QList<HIDService *> copyMatchingServices(const QVariantMap &matching) const;
    // Starts every service; from then on each report goes to `callback`. False if one fails.
    bool open(HIDEventCallback callback, void *target, void *context);
    // Who hears of a service that stopped after it started (a device gone or gone silent).
    void setFailureCallback(std::function<void(const QString &failure)> callback);

    // Whether anyone has a use for reports now (a book is shown, tilting on); false at start.
    // Sources that poll a device run their timers only while it is true.
    static void setReportsWanted(bool wanted);
    static bool reportsWanted();
    // Whether the services' reports also set the device's orientation (see
    // OrientationCodeForGravity), for a machine whose only orientation sensor is its
    // accelerometer; false at start.
    static void setReportsGiveOrientation(bool give);
    static bool reportsGiveOrientation();

    ~HIDEventSystem() override;

private:
    explicit HIDEventSystem(QObject *parent);
    friend class HIDService;

    std::vector<std::unique_ptr<HIDService>> m_services;
    std::function<void(const QString &)> m_failureCallback;
    HIDEventCallback m_callback = nullptr;
    void *m_target = nullptr;
    void *m_context = nullptr;
};
