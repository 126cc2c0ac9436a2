// A stand-in for two desktop services on the bus that DBUS_SESSION_BUS_ADDRESS names: the
// freedesktop ScreenSaver (Inhibit answers cookies 1, 2, ...) and the settings portal, which
// knows GNOME's "enable-animations" (the first argument "on" or "off"; "on" when none is given).
// It prints "ready" once it owns both names, "inhibit <application> <reason>" and
// "uninhibit <cookie>" for each call, and changes the setting to each "on" or "off" line read on
// standard input, announcing it with SettingChanged and printing "animations <value>". It ends
// at the end of its input.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QSocketNotifier>
#include <cstdio>

namespace {

const QString kGnomeGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kGnomeKey = QStringLiteral("enable-animations");

void say(const QString &line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

}  // namespace

class ScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public slots:
    uint Inhibit(const QString &application, const QString &reason) {
        say(QStringLiteral("inhibit %1 %2").arg(application, reason));
        return ++m_cookies;
    }
    void UnInhibit(uint cookie) { say(QStringLiteral("uninhibit %1").arg(cookie)); }

private:
    uint m_cookies = 0;
};

class PortalSettings : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    explicit PortalSettings(bool animations) : m_animations(animations) {}

    void setAnimations(bool animations) {
        m_animations = animations;
        emit SettingChanged(kGnomeGroup, kGnomeKey, QDBusVariant(animations));
        say(QStringLiteral("animations %1").arg(animations ? "on" : "off"));
    }

public slots:
    // As the portal does: a variant holding the value's variant.
    QDBusVariant Read(const QString &group, const QString &key) {
        if (group != kGnomeGroup || key != kGnomeKey) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                           QStringLiteral("Requested setting not found"));
            return {};
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(m_animations)));
    }

signals:
    void SettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    bool m_animations;
};

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    qRegisterMetaType<QDBusVariant>();  // for SettingChanged to be relayed
    ScreenSaver screenSaver;
    PortalSettings portal(argc < 2 || qstrcmp(argv[1], "off") != 0);
    QDBusConnection bus = QDBusConnection::sessionBus();
    const auto exported = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals;
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver,
                            exported) ||
        !bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")) ||
        !bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal, exported) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "cannot serve: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    QFile input;
    input.open(stdin, QIODevice::ReadOnly);
    QSocketNotifier lines(0, QSocketNotifier::Read);
    QObject::connect(&lines, &QSocketNotifier::activated, [&] {
        const QByteArray line = input.readLine().trimmed();
        if (line.isEmpty()) {
            application.quit();
        } else {
            portal.setAnimations(line == "on");
        }
    });
    say(QStringLiteral("ready"));
    return application.exec();
}

#include "desktop_services_standin.moc"
