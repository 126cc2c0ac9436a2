/*
 * Checks the path from a motion source to the gravity receiver: a fake HID service, an IIO device
 * folder, a replay file or the tilt keys feed reports, and a receiver installed by the fixture
 * collects them in one shared list. What start-up prints is captured and compared as well, since a
 * failed step shows itself as a line on standard output. Sources, roots and replay files have to
 * be set before initialize() runs, because that call picks the source. The hooks are process-wide,
 * so the fixture takes them down again after its tests.
 */
#include "accelerometer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "hid_iio_service.h"
#include "hid_replay_service.h"
#include "keyboard_tilt.h"
#include "sensor_backends.h"

namespace {

// The defaulted comparison is exact, float by float, so tests using it expect values to arrive
// without rounding on the way.
struct Gravity {
    float x, y, z;
    bool operator==(const Gravity &) const = default;
};

// The list outlives a single test, which is why SetUp empties it before installing the receiver
// that appends to it.
std::vector<Gravity> &received() {
    static std::vector<Gravity> reports;
    return reports;
}

// An accelerometer that takes or refuses the interval and the start as told.
class FakeAccelerometer : public HIDService {
public:
    FakeAccelerometer(bool takesInterval, bool starts, int32_t usage = kHIDUsageAccelerometer)
        : HIDService(kHIDUsagePageAccelerometer, usage),
          m_takesInterval(takesInterval),
          m_starts(starts) {}
    // The event lives on this stack frame, so it is valid just for the duration of dispatch().
    // Tests look at received() right after send() and rely on delivery being synchronous.
    void send(int32_t type, float x, float y, float z) {
        HIDEvent event(type, x, y, z);
        dispatch(&event);
    }
    void stop(const QString &failure) { reportFailure(failure); }
    int32_t interval = 0;
    bool started = false;

protected:
    bool setReportInterval(int32_t microseconds) override {
        // Recorded even when the fake then refuses, so a test can read what was asked for.
        interval = microseconds;
        return m_takesInterval;
    }
    bool start() override {
        started = true;
        return m_starts;
    }

private:
    bool m_takesInterval;
    bool m_starts;
};

enum class Fake { Accelerometer, RefusesInterval, FailsToStart, OtherUsage };

// The plain Accelerometer kind is handled by the default branch. OtherUsage differs from it in the
// usage number alone, so it tests the matching of services and not their behaviour.
std::unique_ptr<FakeAccelerometer> makeFake(Fake kind) {
    switch (kind) {
        case Fake::RefusesInterval:
            return std::make_unique<FakeAccelerometer>(false, true);
        case Fake::FailsToStart:
            return std::make_unique<FakeAccelerometer>(true, false);
        case Fake::OtherUsage:
            return std::make_unique<FakeAccelerometer>(true, true, 1);
        default:
            return std::make_unique<FakeAccelerometer>(true, true);
    }
}

class Accelerometer : public testing::Test {
protected:
    void SetUp() override {
        received().clear();
        SetGravityReceiver([](float x, float y, float z) { received().push_back({x, y, z}); });
    }
    // Runs before the fixture is destroyed. The provider set by provide() captures `this`, so
    // leaving it installed would let a later initialize() write through a dead fixture.
    void TearDown() override {
        SetGravityReceiver({});
        SetKeyboardTiltCallback(nullptr);
        HIDEventSystem::setServiceProvider({});
        SetAccelerometerReplayFile({});
    }
    // The machine's services are these fakes; the first is kept in `fake`.
    void provide(std::vector<Fake> kinds) {
        // The kinds are captured by value and the services are built when the provider is called,
        // so `fake` stays null until initialize(). It is a borrowed pointer: ownership leaves with
        // the returned vector.
        HIDEventSystem::setServiceProvider([this, kinds] {
            std::vector<std::unique_ptr<HIDService>> services;
            for (Fake kind : kinds) services.push_back(makeFake(kind));
            fake = services.empty() ? nullptr : static_cast<FakeAccelerometer *>(services[0].get());
            return services;
        });
    }
    // The argument is a rate per second: 30 becomes an interval of 1000000 / 30 = 33333
    // microseconds, as AccelerometerEventsReachTheReceiver checks.
    static std::string initializeAndCapture() {
        testing::internal::CaptureStdout();
        initialize(30);
        return testing::internal::GetCapturedStdout();
    }

    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so these
    // members must be declared before `application`.
    int argc = 1;
    char name[8] = "shell";
    char *argv[2] = {name, nullptr};
    QCoreApplication application{argc, argv};
    FakeAccelerometer *fake = nullptr;
};

struct SetUpCase {
    const char *name;
    std::vector<Fake> services;
    const char *output;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const SetUpCase &row, std::ostream *out) {
    *out << row.name;
}

class AccelerometerSetUp : public Accelerometer, public testing::WithParamInterface<SetUpCase> {};

TEST_P(AccelerometerSetUp, PrintsTheFailedStepOnly) {
    provide(GetParam().services);
    EXPECT_EQ(initializeAndCapture(), GetParam().output);
}

// The counted services are those matching the accelerometer usage: OnlyOtherUsage counts 0 and
// TwoServices 2, so both fail the test for 1. AllSteps also offers two, but one has another usage,
// which leaves 1 and no output.
INSTANTIATE_TEST_SUITE_P(
    Table, AccelerometerSetUp,
    testing::Values(SetUpCase{"NoService", {}, "failed: CFArrayGetCount(srvs)==1\n"},
                    SetUpCase{"TwoServices",
                              {Fake::Accelerometer, Fake::Accelerometer},
                              "failed: CFArrayGetCount(srvs)==1\n"},
                    SetUpCase{
                        "OnlyOtherUsage", {Fake::OtherUsage}, "failed: CFArrayGetCount(srvs)==1\n"},
                    SetUpCase{"IntervalRefused", {Fake::RefusesInterval}, "failed: res == 1\n"},
                    SetUpCase{"OpenFails", {Fake::FailsToStart}, "failed: res != 0\n"},
                    SetUpCase{"AllSteps", {Fake::Accelerometer, Fake::OtherUsage}, ""}),
    [](const testing::TestParamInfo<SetUpCase> &info) { return std::string(info.param.name); });

// Points the search for IIO devices at `root` for as long as it lives.
class IioRoot {
public:
    // The old root is saved in the initializer list, before the body replaces it.
    explicit IioRoot(const QString &root) : m_saved(IioDevicesRoot()) { SetIioDevicesRoot(root); }
    ~IioRoot() { SetIioDevicesRoot(m_saved); }

private:
    QString m_saved;
};

TEST_F(Accelerometer, MachineWithoutSensorHasNoService) {
    if (!RealAccelerometerIdentifier().isEmpty()) GTEST_SKIP() << "this machine has a sensor";
    QTemporaryDir noDevices;
    IioRoot root(noDevices.path());
    EXPECT_EQ(initializeAndCapture(), "failed: CFArrayGetCount(srvs)==1\n");
}

// Raw counts times the scale give m/s², which are reported in units of g: 250 * 0.00980665 =
// 2.4517, divided by 9.80665 is 0.25. In the same way -1000 gives -1.
TEST_F(Accelerometer, IioDeviceIsTheServiceWithoutQtSensor) {
    if (!RealAccelerometerIdentifier().isEmpty()) GTEST_SKIP() << "this machine has a sensor";
    QTemporaryDir devices;
    const QDir device(devices.filePath("iio:device0"));
    ASSERT_TRUE(device.mkpath("."));
    for (const auto &[name, value] : {std::pair{"in_accel_x_raw", "250"},
                                      {"in_accel_y_raw", "-1000"},
                                      {"in_accel_z_raw", "0"},
                                      {"in_accel_scale", "0.00980665"}}) {
        QFile file(device.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(value);
    }
    // Declared after `devices`, so the saved root is back in place before the temporary folder is
    // deleted.
    IioRoot root(devices.path());
    EXPECT_EQ(initializeAndCapture(), "");
    ASSERT_TRUE(QTest::qWaitFor([] { return !received().empty(); }, 5000));
    EXPECT_NEAR(received()[0].x, 0.25f, 1e-5f);
    EXPECT_NEAR(received()[0].y, -1.0f, 1e-5f);
}

TEST_F(Accelerometer, ServiceThatStopsLaterPrintsWhy) {
    provide({Fake::Accelerometer});
    EXPECT_EQ(initializeAndCapture(), "");
    testing::internal::CaptureStdout();
    fake->stop("/dev/accel: gone");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "failed: /dev/accel: gone\n");
}

// A plain TEST without the fixture, so no QCoreApplication exists and start-up stops at its first
// step. No TearDown runs here either, hence the tilt callback is cleared by hand.
TEST(AccelerometerWithoutApplication, HasNoEventSystem) {
    testing::internal::CaptureStdout();
    initialize(30);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "failed: sys\n");
    SetKeyboardTiltCallback(nullptr);
}

TEST_F(Accelerometer, AccelerometerEventsReachTheReceiver) {
    provide({Fake::Accelerometer});
    EXPECT_EQ(initializeAndCapture(), "");
    EXPECT_EQ(fake->interval, 33333);
    EXPECT_TRUE(fake->started);
    fake->send(12, 0.1f, -0.9f, -0.4f);
    // Type 3 is not an accelerometer event and must be dropped, so one report is expected from the
    // two events.
    fake->send(3, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(received(), (std::vector<Gravity>{{0.1f, -0.9f, -0.4f}}));
    SetGravityReceiver({});
    fake->send(12, 0.2f, -0.9f, -0.4f);
    EXPECT_EQ(received().size(), 1u);
}

TEST_F(Accelerometer, ReplayFileDrivesReports) {
    QTemporaryDir folder;
    QFile file(folder.filePath("tilt.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0 -1 0\n0.2 -0.98 0\n-0.2 -0.98 0\n");
    // Closing flushes the three lines to disk before initialize() opens the file by name.
    file.close();
    SetAccelerometerReplayFile(file.fileName());
    EXPECT_EQ(initializeAndCapture(), "");
    EXPECT_TRUE(QTest::qWaitFor([] { return received().size() == 3; }, 5000));
    EXPECT_EQ(received(), (std::vector<Gravity>{
                              {0.0f, -1.0f, 0.0f}, {0.2f, -0.98f, 0.0f}, {-0.2f, -0.98f, 0.0f}}));
}

TEST_F(Accelerometer, KeyboardTiltReachesTheReceiverWithoutSensor) {
    provide({});
    EXPECT_EQ(initializeAndCapture(), "failed: CFArrayGetCount(srvs)==1\n");
    KeyboardTilt(Qt::Key_Right, true);
    // The newest report is examined, not the first, so the tilt may take several reports to pass
    // 0.3.
    EXPECT_TRUE(
        QTest::qWaitFor([] { return !received().empty() && received().back().x > 0.3f; }, 5000));
    KeyboardTilt(Qt::Key_Right, false);
    EXPECT_TRUE(QTest::qWaitFor([] { return !KeyboardTiltReporting(); }, 5000));
}

}  // namespace
