#include "hid_event_system.h"

#include <QCoreApplication>

#include "hid_replay_service.h"
#include "hid_sensor_service.h"

namespace {

HIDServiceProvider &serviceProvider() {
    static HIDServiceProvider provider;
    return provider;
}

// A replay stands in for the sensor: with one given, it is the only service.
std::vector<std::unique_ptr<HIDService>> machineServices() {
    std::vector<std::unique_ptr<HIDService>> services;
    if (std::unique_ptr<HIDService> replay = AccelerometerReplayService()) {
        services.push_back(std::move(replay));
    } else if (std::unique_ptr<HIDService> sensor = SensorAccelerometerService()) {
        services.push_back(std::move(sensor));
    }
    return services;
}

}  // namespace

float HIDEvent::floatValue(int32_t field) const {
    const int32_t index = field - (m_type << 16);
    return index >= 0 && index < 3 ? m_values[index] : 0.0f;
}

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
    return key == u"ReportInterval" && isNumber && setReportInterval(number);
}

void HIDService::dispatch(HIDEvent *event) {
    if (m_system && m_system->m_callback) {
        m_system->m_callback(m_system->m_target, m_system->m_context, this, event);
    }
}

HIDEventSystem *HIDEventSystem::create() {
    QCoreApplication *application = QCoreApplication::instance();
    if (!application) return nullptr;
    auto *system = new HIDEventSystem(application);
    system->m_services = serviceProvider() ? serviceProvider()() : machineServices();
    for (const auto &service : system->m_services) service->m_system = system;
    return system;
}

void HIDEventSystem::setServiceProvider(HIDServiceProvider provider) {
    serviceProvider() = std::move(provider);
}

QList<HIDService *> HIDEventSystem::copyMatchingServices(const QVariantMap &matching) const {
    QList<HIDService *> matched;
    for (const auto &service : m_services) {
        if (service->matches(matching)) matched.append(service.get());
    }
    return matched;
}

bool HIDEventSystem::open(HIDEventCallback callback, void *target, void *context) {
    m_callback = callback;
    m_target = target;
    m_context = context;
    bool started = true;
    for (const auto &service : m_services) started = service->start() && started;
    return started;
}
