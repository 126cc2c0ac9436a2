/*
 * Follows two desktop settings over D-Bus and merges them into one answer on whether to reduce
 * motion. The constructor subscribes to changes and then asks for both current values without
 * blocking. Replies and change signals alike end in take, which updates the flag of the matching
 * setting and signals only when the merged answer changes.
 */
#include "desktop_motion.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGnomeGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kGnomeKey = QStringLiteral("enable-animations");
const QString kKdeGroup = QStringLiteral("org.kde.kdeglobals.KDE");
const QString kKdeKey = QStringLiteral("AnimationDurationFactor");

// The portal's Read answers a variant holding the value's variant.
QVariant unwrapped(QVariant value) {
    // Peels off as many layers as there are, since a Read reply and a change signal may wrap the
    // value differently.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

}  // namespace

DesktopMotion::DesktopMotion(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), m_bus(bus) {
    if (!m_bus.isConnected()) return;
    qRegisterMetaType<QDBusVariant>();
    // Subscribed before the first reads, so that a change made while they are under way is not
    // missed.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                  SLOT(settingChanged(QString, QString, QDBusVariant)));
    read(kGnomeGroup, kGnomeKey);
    read(kKdeGroup, kKdeKey);
}

void DesktopMotion::read(const QString &group, const QString &key) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << group << key;
    call.setAutoStartService(false);  // a desktop without a portal is not asked to start one
    // Owned by this object, so a reply that comes after its destruction calls nothing; otherwise
    // the watcher deletes itself once finished.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, group, key](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                const QDBusPendingReply<QDBusVariant> reply = *w;
                // An error, such as no portal or an unknown setting, leaves the flag as it was, at
                // first false.
                if (!reply.isError()) take(group, key, reply.value().variant());
            });
}

void DesktopMotion::settingChanged(const QString &group, const QString &key,
                                   const QDBusVariant &value) {
    take(group, key, value.variant());
}

void DesktopMotion::take(const QString &group, const QString &key, const QVariant &value) {
    const bool before = reducesMotion();
    const QVariant plain = unwrapped(value);
    bool isNumber = false;
    const double factor = plain.toDouble(&isNumber);  // KDE's portal may give it as text
    // The type is checked because toBool would also turn numbers and text into an answer.
    if (group == kGnomeGroup && key == kGnomeKey && plain.typeId() == QMetaType::Bool) {
        m_gnomeOff = !plain.toBool();
    } else if (group == kKdeGroup && key == kKdeKey && isNumber) {
        // Only exactly zero counts: "0" or 0.0 sets the flag, 0.5 clears it.
        m_kdeInstant = factor == 0.0;
    }
    // Compares the merged answer: with GNOME's animations already off, a KDE factor going from 1
    // to 0 emits nothing.
    if (reducesMotion() != before) emit reducesMotionChanged(reducesMotion());
}
