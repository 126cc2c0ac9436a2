#pragma once
// Whether the desktop asks programs to spare the user animations: GNOME's "enable-animations"
// off, or KDE's animation speed set to instant (AnimationDurationFactor 0). Read from the
// desktop's settings portal on the session bus without waiting for it, and followed as the
// setting changes; no portal, no answer or no such setting means animations are welcome.

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QVariant>

class DesktopMotion : public QObject {
    Q_OBJECT
public:
    explicit DesktopMotion(const QDBusConnection &bus, QObject *parent = nullptr);

    bool reducesMotion() const { return m_gnomeOff || m_kdeInstant; }

signals:
    void reducesMotionChanged(bool reduces);

private slots:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void read(const QString &group, const QString &key);
    void take(const QString &group, const QString &key, const QVariant &value);

    QDBusConnection m_bus;
    bool m_gnomeOff = false;
    bool m_kdeInstant = false;
};
