// The orientation of a device that runs iio-sensor-proxy, as Qt Sensors reads it from the
// service on the system bus: here a private bus with a stand-in for the service.

#include "orientation_sensor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "private_bus.h"
#include "sensor_backends.h"
#include "ui_hardware.h"

namespace {

// The bus and the service process are shared by the suite, while the application object is made
// anew for a test and can be destroyed inside it.
class IioSensorProxyOrientation : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new QTemporaryDir;
        bus = new PrivateBus(folder->path());
        const QString address = bus->address();
        ASSERT_FALSE(address.isEmpty()) << "dbus-daemon did not start";
        // Qt reads the address when it first connects to the system bus, which is below.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());
        // Started after the variable is set, because a child inherits the test's environment and
        // finds the private bus through it. "left-up" is the orientation it publishes first.
        proxy =
            new ChildProcess(QStringLiteral(ZZ_SENSOR_PROXY_STANDIN), {QStringLiteral("left-up")});
        // Once this line arrives the service owns its name, so Qt finds it when it looks for a
        // sensor.
        ASSERT_EQ(proxy->line(), "ready");
    }
    static void TearDownTestSuite() {
        // Reverse order of starting: the service is a client of the bus, and the bus has its
        // socket in the folder.
        delete proxy;
        delete bus;
        delete folder;
    }

    // QCoreApplication keeps references to argc and argv, so these are members, declared before
    // the application in order to outlive it.
    int argc = 1;
    char name[12] = "orientation";
    char *argv[2] = {name, nullptr};
    std::unique_ptr<QCoreApplication> application = std::make_unique<QCoreApplication>(argc, argv);

    static inline QTemporaryDir *folder = nullptr;
    static inline PrivateBus *bus = nullptr;
    static inline ChildProcess *proxy = nullptr;
};

struct GravityCase {
    const char *name;
    // The code in force before the reading, which is also the answer when gravity decides nothing.
    int previous;
    // Gravity along the device's axes as fractions of its full strength; upright is (0, -1, 0).
    float gx, gy, gz;
    int code;
};

void PrintTo(const GravityCase &row, std::ostream *out) {
    *out << row.name;
}

class OrientationForGravity : public testing::TestWithParam<GravityCase> {};

TEST_P(OrientationForGravity, FollowsTheAxisGravityLeansAlong) {
    const GravityCase &row = GetParam();
    EXPECT_EQ(OrientationCodeForGravity(row.previous, row.gx, row.gy, row.gz), row.code);
}

// The previous code differs from the expected one where a turn is tested, so returning the old
// value fails there. With y at -0.5 the lean is about 30 degrees, under the 35 needed, and code 2
// stays; with x at -0.65 it is about 40 degrees and gives 3. At (0.7, -0.7, 0) neither axis leads,
// so 4 stays.
INSTANTIATE_TEST_SUITE_P(
    Table, OrientationForGravity,
    testing::Values(GravityCase{"Upright", 3, 0, -1, 0, 1},
                    GravityCase{"UprightLeaningBackInTheHand", 4, 0.1f, -0.7f, -0.7f, 1},
                    GravityCase{"UpsideDown", 1, 0, 1, 0, 2},
                    GravityCase{"TurnedAnticlockwiseRightSideUp", 1, -1, 0, 0, 3},
                    GravityCase{"TurnedClockwiseLeftSideUp", 1, 1, 0, 0, 4},
                    GravityCase{"LandscapeLyingHalfBack", 1, -0.65f, 0, -0.76f, 3},
                    GravityCase{"FlatKeepsThePrevious", 3, 0, 0, -1, 3},
                    GravityCase{"LeaningLessThan35DegreesKeepsThePrevious", 2, 0, -0.5f, -0.87f, 2},
                    GravityCase{"DiagonalKeepsThePrevious", 4, 0.7f, -0.7f, 0, 4}),
    [](const testing::TestParamInfo<GravityCase> &info) { return std::string(info.param.name); });

struct OrientationCase {
    const char *published;
    int code;
};

TEST_F(IioSensorProxyOrientation, ClaimsTheAccelerometerFollowsItsOrientationAndReleasesIt) {
    // With another backend chosen, the steps below would not be reading from the service.
    EXPECT_EQ(RealOrientationSensorIdentifier(), "iio-sensor-proxy.orientationsensor");
    ASSERT_TRUE(StartOrientationSensor());
    // Printed by the service when the claim reaches it; line() handles events while it waits, so
    // pending D-Bus traffic can move.
    EXPECT_EQ(proxy->line(), "claimed");
    EXPECT_EQ(UIHardware::deviceOrientation(true), 4);  // "left-up", the first published

    // Order matters: "undefined" comes after "bottom-up" and has to leave its code, 2, in force.
    const OrientationCase cases[] = {{"normal", 1},    {"right-up", 3}, {"bottom-up", 2},
                                     {"undefined", 2}, {"left-up", 4},  {"normal", 1}};
    for (const OrientationCase &row : cases) {
        proxy->write(row.published);
        // The service echoes the value after sending its signal, but the signal reaches this
        // process separately, hence the wait that follows.
        ASSERT_EQ(proxy->line(), row.published);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return UIHardware::deviceOrientation(true) == row.code; }, 5000))
            << row.published << " gave " << UIHardware::deviceOrientation(true);
    }

    application.reset();  // the sensor ends with the application object
    EXPECT_EQ(proxy->line(), "released");
}

}  // namespace
