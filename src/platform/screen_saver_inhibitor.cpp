/*
 * Keeps the caller's wish (m_wanted) and the service's state (m_held, m_cookie) in step over
 * asynchronous D-Bus calls. setInhibited records the wish and calls inhibit or release, unless an
 * Inhibit reply is still due; the reply's handler then stores the cookie and releases it if the
 * wish has changed. At most one Inhibit call is under way, so one cookie is enough.
 */
#include "screen_saver_inhibitor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

QDBusMessage screenSaverCall(const QString &method) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    // A desktop without the service is not asked to start one.
    call.setAutoStartService(false);
    return call;
}

}  // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(const QDBusConnection &bus, const QString &reason,
                                           QObject *parent)
    : QObject(parent), m_bus(bus), m_reason(reason) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    if (m_held) {
        QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
        call << m_cookie;
        // Sent directly and not through release(), so that no heldChanged leaves an object being
        // destroyed.
        m_bus.call(call, QDBus::NoBlock);
    }
}

void ScreenSaverInhibitor::setInhibited(bool inhibited) {
    if (inhibited == m_wanted) return;
    m_wanted = inhibited;
    // On, off and on again before the reply sends a single Inhibit and keeps its cookie.
    if (m_waiting) return;  // the answer to come decides
    if (m_wanted) {
        inhibit();
    } else {
        release();
    }
}

void ScreenSaverInhibitor::inhibit() {
    if (!m_bus.isConnected()) return;
    QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << m_reason;
    m_waiting = true;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        m_waiting = false;
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError()) return;
        m_cookie = reply.value();
        m_held = true;
        emit heldChanged(true);
        // Let go while the call was under way.
        if (!m_wanted) release();
    });
}

void ScreenSaverInhibitor::release() {
    if (!m_held) return;
    QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
    call << m_cookie;
    // Cleared before the signal, so a slot that calls setInhibited(true) starts from a released
    // state.
    m_held = false;
    m_bus.call(call, QDBus::NoBlock);
    emit heldChanged(false);
}
