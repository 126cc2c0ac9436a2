#pragma once
// Turns the desktop's ways of putting a program away into one "will suspend" call: the window
// minimised or hidden, the program quitting (window closed, Ctrl+Q), and SIGTERM, SIGINT or
// SIGHUP, after which the program quits cleanly.

#include <QObject>
#include <functional>

class QSocketNotifier;
class QWidget;

class SuspensionWatcher : public QObject {
    Q_OBJECT
public:
    SuspensionWatcher(QWidget *window, std::function<void()> willSuspend);
    ~SuspensionWatcher() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void suspend();
    void onSignal();

    QWidget *m_window;
    std::function<void()> m_willSuspend;
    QSocketNotifier *m_notifier = nullptr;
    bool m_suspended = false;  // shown again after the last suspension?
};
