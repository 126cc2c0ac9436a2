/*
 * Carries accelerometer reports from the services to each system's callback. create() gathers the
 * services and links them to their system, open() stores the callback and starts them, and each
 * report then goes through HIDService::dispatch, which drops implausible ones, may set the
 * device's orientation and calls the callback. Whether reports are wanted and whether they give
 * orientation are process-wide settings, shared by all systems. That shared state takes no lock,
 * so it belongs to one thread.
 */
#include "hid_event_system.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "hid_iio_service.h"
#include "hid_replay_service.h"
#include "hid_sensor_service.h"
#include "orientation_sensor.h"
#include "ui_hardware.h"

namespace {

// Function-local statics are built on first use, so these do not depend on the order in which
// source files initialize their globals.
HIDServiceProvider &serviceProvider() {
    static HIDServiceProvider provider;
    return provider;
}

// Every system alive, to be told when reports become wanted or not.
std::vector<HIDEventSystem *> &liveSystems() {
    static std::vector<HIDEventSystem *> systems;
    return systems;
}

bool &wanted() {
    static bool value = false;
    return value;
}

bool &giveOrientation() {
    static bool value = false;
    return value;
}

// A replay stands in for the sensor: with one given, it is the only service. Qt Sensors' own
// backends come before the plain IIO device, which they would read better where they can.
std::vector<std::unique_ptr<HIDService>> machineServices() {
    std::vector<std::unique_ptr<HIDService>> services;
    if (std::unique_ptr<HIDService> replay = AccelerometerReplayService()) {
        services.push_back(std::move(replay));
    } else if (std::unique_ptr<HIDService> sensor = SensorAccelerometerService()) {
        services.push_back(std::move(sensor));
    } else if (std::unique_ptr<HIDService> iio = LinuxAccelerometerService(IioDevicesRoot())) {
        services.push_back(std::move(iio));
    }
    // The list may be empty; open() then has nothing to start and returns true.
    return services;
}

}  // namespace

int ReportIntervalMs(int32_t microseconds) {
    // 33333 becomes 33. Anything that rounds below 1 is raised to 1, since a Qt timer with
    // interval 0 fires whenever the event loop is idle.
    return std::max(1, int(std::lround(microseconds / 1000.0)));
}

float HIDEvent::floatValue(int32_t field) const {
    // The type sits above the low 16 bits: for type 12 the base is 786432, so 786433 gives index
    // 1, the y value. Another type's field falls outside 0 to 2.
    const int32_t index = field - (m_type << 16);
    return index >= 0 && index < 3 ? m_values[index] : 0.0f;
}

// An empty map matches every service; an unknown key matches none.
bool HIDService::matches(const QVariantMap &matching) const {
    for (auto it = matching.constBegin(); it != matching.constEnd(); ++it) {
        int32_t own = 0;
        if (it.key() == u"PrimaryUsagePage") {
            own = m_usagePage;
        } else if (it.key() == u"PrimaryUsage") {
            own = m_usage;
        } else {
            return false;
        }
        if (it.value().toInt() != own) return false;
    }
    return true;
}

bool HIDService::setProperty(const QString &key, const QVariant &value) {
    bool isNumber = false;
    const int32_t number = value.toInt(&isNumber);
    // The subclass is asked only once the key and the number hold, and may still refuse the value.
    return key == u"ReportInterval" && isNumber && setReportInterval(number);
}

namespace {

// Beyond this no phone's accelerometer reads, and no hand holds a phone: such a report, or one
// that is not a number, is a fault of the source and is dropped before anything sees it.
constexpr float kPlausibleGravity = 16.0f;

bool isPlausibleReport(HIDEvent *event) {
    for (const int field : {kHIDEventFieldAccelerometerX, kHIDEventFieldAccelerometerY,
                            kHIDEventFieldAccelerometerZ}) {
        const float value = event->floatValue(field);
        // NaN compares false with everything, so the limit alone would let it through.
        if (!std::isfinite(value) || std::fabs(value) > kPlausibleGravity) return false;
    }
    return true;
}

}  // namespace

void HIDService::dispatch(HIDEvent *event) {
    if (event->type() == kHIDEventTypeAccelerometer && !isPlausibleReport(event)) return;
    if (giveOrientation() && event->type() == kHIDEventTypeAccelerometer) {
        // Runs before the callback and does not depend on one being set.
        UIHardware::setDeviceOrientation(OrientationCodeForGravity(
            UIHardware::deviceOrientation(true), event->floatValue(kHIDEventFieldAccelerometerX),
            event->floatValue(kHIDEventFieldAccelerometerY),
            event->floatValue(kHIDEventFieldAccelerometerZ)));
    }
    // m_system is null until create() links the service, and the callback is null until open().
    if (m_system && m_system->m_callback) {
        m_system->m_callback(m_system->m_target, m_system->m_context, this, event);
    }
}

void HIDService::reportFailure(const QString &failure) {
    if (m_system && m_system->m_failureCallback) m_system->m_failureCallback(failure);
}

HIDEventSystem::HIDEventSystem(QObject *parent) : QObject(parent) {
    liveSystems().push_back(this);
}

HIDEventSystem::~HIDEventSystem() {
    // Otherwise setReportsWanted would call into a destroyed system.
    std::erase(liveSystems(), this);
}

HIDEventSystem *HIDEventSystem::create() {
    QCoreApplication *application = QCoreApplication::instance();
    if (!application) return nullptr;
    auto *system = new HIDEventSystem(application);
    // An empty provider tests false and selects the machine's own services.
    system->m_services = serviceProvider() ? serviceProvider()() : machineServices();
    for (const auto &service : system->m_services) service->m_system = system;
    return system;
}

void HIDEventSystem::setServiceProvider(HIDServiceProvider provider) {
    serviceProvider() = std::move(provider);
}

// The pointers stay owned by the system and are valid only while it lives.
QList<HIDService *> HIDEventSystem::copyMatchingServices(const QVariantMap &matching) const {
    QList<HIDService *> matched;
    for (const auto &service : m_services) {
        if (service->matches(matching)) matched.append(service.get());
    }
    return matched;
}

bool HIDEventSystem::open(HIDEventCallback callback, void *target, void *context) {
    // Stored before any service starts, so a report dispatched from within start() already finds
    // its callback.
    m_callback = callback;
    m_target = target;
    m_context = context;
    bool started = true;
    // start() stands left of && so that the remaining services are started even after one fails.
    for (const auto &service : m_services) started = service->start() && started;
    return started;
}

void HIDEventSystem::setFailureCallback(std::function<void(const QString &)> callback) {
    m_failureCallback = std::move(callback);
}

void HIDEventSystem::setReportsWanted(bool value) {
    if (wanted() == value) return;
    // Set before the notices, because a service reads reportsWanted() while handling one.
    wanted() = value;
    for (HIDEventSystem *system : liveSystems()) {
        for (const auto &service : system->m_services) service->reportsWantedChanged();
    }
}

bool HIDEventSystem::reportsWanted() {
    return wanted();
}

void HIDEventSystem::setReportsGiveOrientation(bool give) {
    // dispatch reads this for each accelerometer report, so a change takes effect with the next
    // one and services need no notice.
    giveOrientation() = give;
}

bool HIDEventSystem::reportsGiveOrientation() {
    return giveOrientation();
}
