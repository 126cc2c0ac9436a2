#pragma once
// Programs a test starts and talks to line by line, and a D-Bus daemon of the test's own on
// which stand-ins for desktop and device services run.

#include <QProcess>
#include <QString>
#include <QStringList>

class ChildProcess {
public:
    // With `busAddress`, the program's session bus is that bus.
    ChildProcess(const QString &program, const QStringList &arguments,
                 const QString &busAddress = {});
    ~ChildProcess();

    // The next line of output; empty if none comes within a few seconds. Events are handled
    // meanwhile, so that the answers to the calls under test arrive.
    QString line();
    void write(const QByteArray &line);

private:
    QProcess m_process;
};

// A dbus-daemon listening on a socket in `folder`, with the tests' bus configuration.
class PrivateBus {
public:
    explicit PrivateBus(const QString &folder);

    // Empty when the daemon did not start.
    const QString &address() const { return m_address; }

private:
    ChildProcess m_daemon;
    QString m_address;
};
