#include "suspension_watcher.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QWidget>
#include <array>

namespace {

// The only safe thing to do in a signal handler: write a byte that the main loop will read.
std::array<int, 2> signalPipe{-1, -1};

void onUnixSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

SuspensionWatcher::SuspensionWatcher(QWidget *window, std::function<void()> willSuspend)
    : m_window(window), m_willSuspend(std::move(willSuspend)) {
    m_window->installEventFilter(this);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            [this] { suspend(); });
    if (signalPipe[0] < 0 && ::pipe2(signalPipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { onSignal(); });
    struct sigaction action {};
    action.sa_handler = onUnixSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

SuspensionWatcher::~SuspensionWatcher() {
    if (m_notifier) {
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::signal(signal, SIG_DFL);
    }
}

void SuspensionWatcher::onSignal() {
    char bytes[16];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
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
