#include "suspension_watcher.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWidget>

#include "termination_signals.h"

SuspensionWatcher::SuspensionWatcher(QWidget *window, std::function<void()> willSuspend)
    : m_window(window), m_willSuspend(std::move(willSuspend)) {
    m_window->installEventFilter(this);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            [this] { suspend(); });
    CatchTerminationSignals();
    const int descriptor = TerminationSignalDescriptor();
    if (descriptor < 0) return;
    // A signal that came before the run loop started has left its byte: it is seen at once.
    m_notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { onSignal(); });
}

SuspensionWatcher::~SuspensionWatcher() {
    if (m_notifier) RestoreTerminationSignals();
}

void SuspensionWatcher::onSignal() {
    char bytes[16];
    while (::read(TerminationSignalDescriptor(), bytes, sizeof bytes) > 0) {
    }
    // Input that reached the program before the signal (keys that turn pages) is handled first,
    // as it would have been had the program gone on.
    QGuiApplication::sync();
    QCoreApplication::quit();  // aboutToQuit then saves
}

bool SuspensionWatcher::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window) {
        if (event->type() == QEvent::WindowStateChange && m_window->isMinimized()) suspend();
        if (event->type() == QEvent::Hide) suspend();
        if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) {
            m_suspended = false;
        }
    }
    return QObject::eventFilter(watched, event);
}

void SuspensionWatcher::suspend() {
    // Minimising hides the window too: one save per time the program is put away.
    if (m_suspended) return;
    m_suspended = true;
    m_willSuspend();
}
