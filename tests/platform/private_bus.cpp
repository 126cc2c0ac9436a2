/*
 * Starts child programs, exchanges lines with them over their standard streams and ends them on
 * destruction. The private bus is such a child, and its address is the first line it prints.
 */
#include "private_bus.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

ChildProcess::ChildProcess(const QString &program, const QStringList &arguments,
                           const QString &busAddress) {
    if (!busAddress.isEmpty()) {
        // Begins with a copy of the test's environment, because setting one on the process
        // replaces the whole set.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        m_process.setProcessEnvironment(environment);
    }
    m_process.setProgram(program);
    m_process.setArguments(arguments);
    m_process.start();
}

ChildProcess::~ChildProcess() {
    m_process.terminate();
    // After three seconds the child is killed, and the last wait keeps the QProcess from being
    // destroyed while it still runs.
    if (!m_process.waitForFinished(3000)) m_process.kill();
    m_process.waitForFinished();
}

QString ChildProcess::line() {
    // With no events to handle, 500 rounds of 10 ms give up after about five seconds.
    for (int i = 0; i < 500 && !m_process.canReadLine(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        m_process.waitForReadyRead(10);
    }
    return QString::fromUtf8(m_process.readLine()).trimmed();
}

void ChildProcess::write(const QByteArray &line) {
    m_process.write(line + '\n');
}

PrivateBus::PrivateBus(const QString &folder)
    : m_daemon(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--config-file=" ZZ_PRIVATE_BUS_CONFIG),
                QStringLiteral("--address=unix:dir=") + folder, QStringLiteral("--print-address"),
                QStringLiteral("--nofork"), QStringLiteral("--nopidfile")}),
      m_address(m_daemon.line()) {}
