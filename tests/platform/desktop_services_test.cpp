// The screen-saver inhibition and the desktop's reduce-motion setting, against a stand-in for
// both services on a private bus of the test's own.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

#include "desktop_motion.h"
#include "screen_saver_inhibitor.h"

namespace {

// A program whose output is read line by line.
class Child {
public:
    Child(const QString &program, const QStringList &arguments, const QString &busAddress = {}) {
        if (!busAddress.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
            m_process.setProcessEnvironment(environment);
        }
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_process.start();
    }
    ~Child() {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) m_process.kill();
        m_process.waitForFinished();
    }

    // The next line of output; empty if none comes within a few seconds. Events are handled
    // meanwhile, so that the answers to the calls under test arrive.
    QString line() {
        for (int i = 0; i < 500 && !m_process.canReadLine(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            m_process.waitForReadyRead(10);
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    void write(const QByteArray &line) { m_process.write(line + '\n'); }

private:
    QProcess m_process;
};

class DesktopServices : public testing::Test {
protected:
    void SetUp() override {
        QCoreApplication::setApplicationName(QStringLiteral("desktop"));
        bus = std::make_unique<Child>(
            QStringLiteral("dbus-daemon"),
            QStringList{QStringLiteral("--config-file=" ZZ_PRIVATE_BUS_CONFIG),
                        QStringLiteral("--address=unix:dir=") + folder.path(),
                        QStringLiteral("--print-address"), QStringLiteral("--nofork"),
                        QStringLiteral("--nopidfile")});
        address = bus->line();
        ASSERT_FALSE(address.isEmpty()) << "dbus-daemon did not start";
        connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("desktop-services-test")));
        ASSERT_TRUE(connection->isConnected());
    }
    void TearDown() override {
        standin.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop-services-test"));
    }

    void startStandin(const QString &animations) {
        standin = std::make_unique<Child>(QStringLiteral(ZZ_DESKTOP_SERVICES_STANDIN),
                                          QStringList{animations}, address);
        ASSERT_EQ(standin->line(), "ready");
    }

    int argc = 1;
    char name[9] = "desktop";
    char *argv[2] = {name, nullptr};
    std::unique_ptr<QCoreApplication> application = std::make_unique<QCoreApplication>(argc, argv);
    QTemporaryDir folder;
    std::unique_ptr<Child> bus;
    QString address;
    std::unique_ptr<QDBusConnection> connection;
    std::unique_ptr<Child> standin;
};

TEST_F(DesktopServices, InhibitsWhileWantedAndReleasesItsCookie) {
    startStandin("on");
    ScreenSaverInhibitor inhibitor(*connection, "Reading a book");
    QSignalSpy held(&inhibitor, &ScreenSaverInhibitor::heldChanged);
    inhibitor.setInhibited(true);
    inhibitor.setInhibited(true);  // once is enough
    EXPECT_EQ(standin->line(), "inhibit desktop Reading a book");
    ASSERT_TRUE(held.count() == 1 || held.wait(3000));
    EXPECT_TRUE(inhibitor.holdsCookie());
    inhibitor.setInhibited(false);
    EXPECT_EQ(standin->line(), "uninhibit 1");
    EXPECT_FALSE(inhibitor.holdsCookie());
    inhibitor.setInhibited(true);
    EXPECT_EQ(standin->line(), "inhibit desktop Reading a book");
}

TEST_F(DesktopServices, LetGoBeforeTheAnswerStillReleases) {
    startStandin("on");
    ScreenSaverInhibitor inhibitor(*connection, "Reading a book");
    inhibitor.setInhibited(true);
    inhibitor.setInhibited(false);
    EXPECT_EQ(standin->line(), "inhibit desktop Reading a book");
    EXPECT_EQ(standin->line(), "uninhibit 1");
    EXPECT_FALSE(inhibitor.holdsCookie());
}

TEST_F(DesktopServices, LeavingWhileHeldReleases) {
    startStandin("on");
    {
        ScreenSaverInhibitor inhibitor(*connection, "Reading a book");
        QSignalSpy held(&inhibitor, &ScreenSaverInhibitor::heldChanged);
        inhibitor.setInhibited(true);
        ASSERT_TRUE(held.wait(3000));
    }
    EXPECT_EQ(standin->line(), "inhibit desktop Reading a book");
    EXPECT_EQ(standin->line(), "uninhibit 1");
}

TEST_F(DesktopServices, NoServiceHoldsNothing) {
    ScreenSaverInhibitor inhibitor(*connection, "Reading a book");
    QSignalSpy held(&inhibitor, &ScreenSaverInhibitor::heldChanged);
    inhibitor.setInhibited(true);
    EXPECT_FALSE(held.wait(300));
    EXPECT_FALSE(inhibitor.holdsCookie());
    inhibitor.setInhibited(false);  // nothing to let go
}

TEST_F(DesktopServices, AnimationsOffReduceMotionAndFollowChanges) {
    startStandin("off");
    DesktopMotion motion(*connection);
    QSignalSpy changed(&motion, &DesktopMotion::reducesMotionChanged);
    ASSERT_TRUE(changed.wait(3000));
    EXPECT_TRUE(motion.reducesMotion());
    standin->write("on");
    ASSERT_TRUE(changed.wait(3000));
    EXPECT_FALSE(motion.reducesMotion());
}

TEST_F(DesktopServices, AnimationsOnOrNoPortalWelcomeMotion) {
    DesktopMotion withoutPortal(*connection);
    startStandin("on");
    DesktopMotion motion(*connection);
    QSignalSpy changed(&motion, &DesktopMotion::reducesMotionChanged);
    EXPECT_FALSE(changed.wait(300));
    EXPECT_FALSE(motion.reducesMotion());
    EXPECT_FALSE(withoutPortal.reducesMotion());
}

}  // namespace
