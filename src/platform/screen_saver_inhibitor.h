#pragma once
// Holds off the desktop's screen saver and screen blanking while wanted, through the freedesktop
// ScreenSaver service on the session bus (Inhibit, and UnInhibit with its cookie). Calls are
// asynchronous: nothing waits for the desktop. Where no session bus or no such service answers,
// nothing happens.

#include <QDBusConnection>
#include <QObject>
#include <QString>

class ScreenSaverInhibitor : public QObject {
    Q_OBJECT
public:
    ScreenSaverInhibitor(const QDBusConnection &bus, const QString &reason,
                         QObject *parent = nullptr);
    ~ScreenSaverInhibitor() override;

    // Asks for the screen to stay on, or lets it go; repeated calls change nothing.
    void setInhibited(bool inhibited);
    bool isInhibited() const { return m_wanted; }
    // Whether the service holds an inhibition of ours now.
    bool holdsCookie() const { return m_held; }

signals:
    // The service answered: the screen is held (a cookie came), or it is let go again.
    void heldChanged(bool held);

private:
    void inhibit();
    void release();

    QDBusConnection m_bus;
    QString m_reason;
    bool m_wanted = false;
    bool m_waiting = false;  // an Inhibit call has not answered yet
    bool m_held = false;
    uint m_cookie = 0;
};
