// The screen-saver inhibition and the desktop's reduce-motion setting, against a stand-in for
// both services on a private bus of the test's own.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

#include "desktop_motion.h"
#include "private_bus.h"
#include "screen_saver_inhibitor.h"

namespace {

class DesktopServices : public testing::Test {
protected:
    void SetUp() override {
        QCoreApplication::setApplicationName(QStringLiteral("desktop"));
        bus = std::make_unique<PrivateBus>(folder.path());
        address = bus->address();
        ASSERT_FALSE(address.isEmpty()) << "dbus-daemon did not start";
        connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("desktop-services-test")));
        ASSERT_TRUE(connection->isConnected());
    }
    void TearDown() override {
        standin.reset();
        // Gives up the connection name, so the next test's SetUp() can open one to its own bus
        // under the same name.
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop-services-test"));
    }

    void startStandin(const QString &animations) {
        standin = std::make_unique<ChildProcess>(QStringLiteral(ZZ_DESKTOP_SERVICES_STANDIN),
                                                 QStringList{animations}, address);
        ASSERT_EQ(standin->line(), "ready");
    }

    // QCoreApplication keeps references to argc and argv, so they are members declared before it
    // and outlive it.
    int argc = 1;
    char name[9] = "desktop";
    char *argv[2] = {name, nullptr};
    std::unique_ptr<QCoreApplication> application = std::make_unique<QCoreApplication>(argc, argv);
    QTemporaryDir folder;
    std::unique_ptr<PrivateBus> bus;
    QString address;
    std::unique_ptr<QDBusConnection> connection;
    std::unique_ptr<ChildProcess> standin;
};

TEST_F(DesktopServices, InhibitsWhileWantedAndReleasesItsCookie) {
    startStandin("on");
    ScreenSaverInhibitor inhibitor(*connection, "Reading a book");
    QSignalSpy held(&inhibitor, &ScreenSaverInhibitor::heldChanged);
    inhibitor.setInhibited(true);
    // A second request would print a second "inhibit" line, and the read after the release would
    // get that instead of "uninhibit 1".
    inhibitor.setInhibited(true);  // once is enough
    EXPECT_EQ(standin->line(), "inhibit desktop Reading a book");
    // The answer may have come in while line() was waiting, and wait() sees only later signals, so
    // the count is looked at first.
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
    // The cookie is not known yet, so the release can only follow the answer to Inhibit.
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
        // Waits until the cookie is held, so the end of the block tests the destructor with
        // something to release.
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
    // Motion starts as not reduced; the first change comes from reading the setting, the second
    // from the portal's SettingChanged.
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
    // "on" matches the starting value, so silence is the expected result and the wait runs its
    // full 300 ms.
    EXPECT_FALSE(changed.wait(300));
    EXPECT_FALSE(motion.reducesMotion());
    EXPECT_FALSE(withoutPortal.reducesMotion());
}

}  // namespace
