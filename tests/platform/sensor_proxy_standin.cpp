// A stand-in for iio-sensor-proxy on the bus that DBUS_SYSTEM_BUS_ADDRESS names: it publishes the
// accelerometer's orientation as that service does (first argument, else "normal") and changes
// it to each line read on standard input, announcing the change with PropertiesChanged. It prints
// "ready" once it owns its name, "claimed" and "released" for each ClaimAccelerometer and
// ReleaseAccelerometer, and the new orientation once it has announced it; it ends at the end of
// its input.

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QSocketNotifier>
#include <cstdio>

namespace {

const QString kService = QStringLiteral("net.hadess.SensorProxy");
const QString kPath = QStringLiteral("/net/hadess/SensorProxy");

void say(const QString &line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

}  // namespace

class SensorProxy : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.hadess.SensorProxy")
    Q_PROPERTY(bool HasAccelerometer READ hasAccelerometer)
    Q_PROPERTY(QString AccelerometerOrientation READ accelerometerOrientation)

public:
    SensorProxy(QObject *object, const QString &orientation)
        : QDBusAbstractAdaptor(object), m_orientation(orientation) {}

    bool hasAccelerometer() const { return true; }
    QString accelerometerOrientation() const { return m_orientation; }

    void setOrientation(const QString &orientation) {
        m_orientation = orientation;
        QDBusMessage changed =
            QDBusMessage::createSignal(kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                       QStringLiteral("PropertiesChanged"));
        changed << kService
                << QVariantMap{{QStringLiteral("AccelerometerOrientation"), orientation}}
                << QStringList();
        QDBusConnection::systemBus().send(changed);
        say(orientation);
    }

public slots:
    void ClaimAccelerometer() { say(QStringLiteral("claimed")); }
    void ReleaseAccelerometer() { say(QStringLiteral("released")); }

private:
    QString m_orientation;
};

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    QObject object;
    auto *proxy = new SensorProxy(
        &object, argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("normal"));
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.registerObject(kPath, &object) || !bus.registerService(kService)) {
        std::fprintf(stderr, "cannot serve %s: %s\n", qPrintable(kService),
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    QFile input;
    input.open(stdin, QIODevice::ReadOnly);
    QSocketNotifier lines(0, QSocketNotifier::Read);
    QObject::connect(&lines, &QSocketNotifier::activated, [&] {
        const QByteArray line = input.readLine();
        if (line.isEmpty()) {
            application.quit();
        } else {
            proxy->setOrientation(QString::fromUtf8(line.trimmed()));
        }
    });
    say(QStringLiteral("ready"));
    return application.exec();
}

#include "sensor_proxy_standin.moc"
