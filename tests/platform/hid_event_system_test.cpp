/*
 * Checks how accelerometer reports travel from a source, through the event system, to a callback
 * and to the device orientation. Table tests cover the parts that need no event loop: field
 * numbers, service matching, replay file faults and orientation codes. The others run inside an
 * application object: they install a provider of fake services or name a replay file, create the
 * system, open it with a collecting callback, and then compare the x values that arrived. Those
 * values, the provider, the replay file and the orientation setting outlive a single test, so each
 * test has to clear what it reads and put back what it changes.
 */
#include "hid_event_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

#include "hid_replay_service.h"
#include "keyboard_tilt.h"
#include "orientation_sensor.h"
#include "sensor_backends.h"
#include "ui_hardware.h"

namespace {

// A row asks an event of the given type for one field number and names the value it must give.
struct FieldCase {
    const char *name;
    int32_t type;
    int32_t field;
    float value;
};

// GoogleTest finds this overload by argument type and prints the row's name in a failure message
// instead of its raw bytes.
void PrintTo(const FieldCase &row, std::ostream *out) {
    *out << row.name;
}

class HIDEventFields : public testing::TestWithParam<FieldCase> {};

// The field number holds the event type in its upper 16 bits and the component's index in the
// lower ones: 12 << 16 is 0xC0000, so 0xC0001 is y of type 12. The three components are exact in
// binary, so plain equality is enough.
TEST_P(HIDEventFields, CarryTheThreeComponents) {
    const HIDEvent event(GetParam().type, 0.25f, -0.5f, 0.75f);
    EXPECT_EQ(event.type(), GetParam().type);
    EXPECT_EQ(event.floatValue(GetParam().field), GetParam().value);
}

// 0xC0003 has the right type but index 3, and 0xBFFFF belongs to type 11; both read as 0 rather
// than as a neighbouring component. Type 3 answers to 0x30001 and not to 0xC0000. The row names
// become part of the test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, HIDEventFields,
    testing::Values(FieldCase{"X", 12, 0xC0000, 0.25f}, FieldCase{"Y", 12, 0xC0001, -0.5f},
                    FieldCase{"Z", 12, 0xC0002, 0.75f}, FieldCase{"PastZ", 12, 0xC0003, 0.0f},
                    FieldCase{"BeforeX", 12, 0xBFFFF, 0.0f},
                    FieldCase{"OtherTypeHasItsOwnFields", 3, 0x30001, -0.5f},
                    FieldCase{"AccelerometerFieldOfOtherType", 3, 0xC0000, 0.0f}),
    [](const testing::TestParamInfo<FieldCase> &info) { return std::string(info.param.name); });

// A service that reports when told to.
class FakeService : public HIDService {
public:
    FakeService(int32_t usagePage = kHIDUsagePageAccelerometer,
                int32_t usage = kHIDUsageAccelerometer)
        : HIDService(usagePage, usage) {}
    // The event lives on the stack for the length of the call. Tests check the result on the next
    // line, so dispatch has to deliver before it returns.
    void send(float x) {
        HIDEvent event(kHIDEventTypeAccelerometer, x, 0.0f, 0.0f);
        dispatch(&event);
    }
    // The last interval that setProperty let through, in microseconds; 0 until then.
    int32_t interval = 0;

protected:
    bool setReportInterval(int32_t microseconds) override {
        interval = microseconds;
        return true;
    }
    // There is nothing to start, since reports come only from send().
    bool start() override { return true; }
};

// What a client asks for when it wants the accelerometer. 65280 is 0xFF00, and the default
// FakeService has to match both numbers.
const QVariantMap kAccelerometer{{"PrimaryUsagePage", 65280}, {"PrimaryUsage", 3}};

struct MatchCase {
    const char *name;
    QVariantMap matching;
    bool matches;
};

void PrintTo(const MatchCase &row, std::ostream *out) {
    *out << row.name;
}

class HIDServiceMatching : public testing::TestWithParam<MatchCase> {};

// Every key in the request must be known and equal. One differing number or an unknown key refuses
// the service, while an empty request has nothing to refuse and so matches.
TEST_P(HIDServiceMatching, ComparesTheUsageNumbers) {
    EXPECT_EQ(FakeService().matches(GetParam().matching), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HIDServiceMatching,
    testing::Values(MatchCase{"Accelerometer", kAccelerometer, true},
                    MatchCase{
                        "OtherUsage", {{"PrimaryUsagePage", 65280}, {"PrimaryUsage", 1}}, false},
                    MatchCase{"OtherPage", {{"PrimaryUsagePage", 1}, {"PrimaryUsage", 3}}, false},
                    MatchCase{"UnknownKey", {{"Transport", 3}}, false},
                    MatchCase{"Nothing", {}, true}),
    [](const testing::TestParamInfo<MatchCase> &info) { return std::string(info.param.name); });

// Both refused calls return false and leave the earlier interval in place: the first has the right
// key with text that is no number, the second a number under an unknown key.
TEST(HIDServiceProperty, OnlyTheReportIntervalAsANumber) {
    FakeService service;
    EXPECT_TRUE(service.setProperty("ReportInterval", 33333));
    EXPECT_EQ(service.interval, 33333);
    EXPECT_FALSE(service.setProperty("ReportInterval", "often"));
    EXPECT_FALSE(service.setProperty("Interval", 20000));
    EXPECT_EQ(service.interval, 33333);
}

class WithApplication : public testing::Test {
protected:
    // The provider and the replay file are process-wide. The providers set by these tests also
    // capture a local variable by reference, so they must not be left installed once the test body
    // has ended.
    void TearDown() override {
        HIDEventSystem::setServiceProvider({});
        SetAccelerometerReplayFile({});
    }

    // QCoreApplication keeps references to argc and argv, so these members are declared before it
    // and are destroyed after it. The array of 8 holds the seven letters and the closing zero.
    int argc = 1;
    char name[8] = "sensors";
    char *argv[2] = {name, nullptr};
    QCoreApplication application{argc, argv};
};

// Shared by all the tests that use collect, so each of them clears it before the reports it wants
// to count.
std::vector<float> &receivedX() {
    static std::vector<float> values;
    return values;
}

void collect(void *, void *, HIDService *, HIDEvent *event) {
    receivedX().push_back(event->floatValue(kHIDEventFieldAccelerometerX));
}

using HIDEventSystemTest = WithApplication;

// Uses no fixture, so no application object exists while it runs, and create() must answer with
// null.
TEST(HIDEventSystemWithoutApplication, IsNotCreated) {
    EXPECT_EQ(HIDEventSystem::create(), nullptr);
}

TEST_F(HIDEventSystemTest, OpenedServicesReportToTheCallback) {
    // Not an owner: the services move to the caller of the provider, but the object stays at the
    // same address, so the pointer remains good for sending reports.
    FakeService *fake = nullptr;
    HIDEventSystem::setServiceProvider([&fake] {
        std::vector<std::unique_ptr<HIDService>> services;
        services.push_back(std::make_unique<FakeService>());
        // A service with another usage, which the accelerometer request below must leave out.
        services.push_back(std::make_unique<FakeService>(1, 6));
        fake = static_cast<FakeService *>(services.front().get());
        return services;
    });
    HIDEventSystem *system = HIDEventSystem::create();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->copyMatchingServices(kAccelerometer), QList<HIDService *>{fake});
    receivedX().clear();
    // Sent before open(), this report has no callback to go to and must not be kept for later;
    // only the second one may arrive.
    fake->send(0.5f);
    EXPECT_TRUE(receivedX().empty());
    EXPECT_TRUE(system->open(collect, nullptr, nullptr));
    fake->send(0.5f);
    EXPECT_EQ(receivedX(), std::vector<float>{0.5f});
}

// A report that is not finite, or beyond what any phone reads (16 g), is a fault of its source:
// it reaches neither the callback nor the orientation, and the reports after it do.
TEST_F(HIDEventSystemTest, ImplausibleReportsAreDropped) {
    FakeService *fake = nullptr;
    HIDEventSystem::setServiceProvider([&fake] {
        std::vector<std::unique_ptr<HIDService>> services;
        services.push_back(std::make_unique<FakeService>());
        fake = static_cast<FakeService *>(services.front().get());
        return services;
    });
    ASSERT_TRUE(HIDEventSystem::create()->open(collect, nullptr, nullptr));
    receivedX().clear();
    HIDEventSystem::setReportsGiveOrientation(true);
    // The starting point for the check after the loop. Any large x that got through would turn the
    // orientation to 3 or 4.
    UIHardware::setDeviceOrientation(1);
    // 3e38 still fits a float, so a test for finite values alone would let it pass. 16.5 lies just
    // beyond the limit on either side.
    for (const float x :
         {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
          std::numeric_limits<float>::quiet_NaN(), 3e38f, -3e38f, 16.5f, -16.5f}) {
        fake->send(x);
    }
    EXPECT_EQ(UIHardware::deviceOrientation(true), 1);
    // The limit itself is allowed. The small value after it shows that a dropped report does not
    // stop the service.
    fake->send(16.0f);
    fake->send(-0.25f);
    EXPECT_EQ(receivedX(), (std::vector<float>{16.0f, -0.25f}));
    // The fixture does not reset these two, so the test does, or later tests would start with
    // another orientation.
    HIDEventSystem::setReportsGiveOrientation(false);
    UIHardware::setDeviceOrientation(1);
}

TEST_F(HIDEventSystemTest, ReportsSetTheOrientationOnlyWhenTheyGiveIt) {
    FakeService *fake = nullptr;
    HIDEventSystem::setServiceProvider([&fake] {
        std::vector<std::unique_ptr<HIDService>> services;
        services.push_back(std::make_unique<FakeService>());
        fake = static_cast<FakeService *>(services.front().get());
        return services;
    });
    ASSERT_TRUE(HIDEventSystem::create()->open(collect, nullptr, nullptr));
    UIHardware::setDeviceOrientation(1);
    // The setting is still off here, so the callback gets the report but the orientation must stay
    // at 1.
    fake->send(-1.0f);  // right side up
    EXPECT_EQ(UIHardware::deviceOrientation(true), 1);
    HIDEventSystem::setReportsGiveOrientation(true);
    fake->send(-1.0f);
    EXPECT_EQ(UIHardware::deviceOrientation(true), 3);
    fake->send(1.0f);  // left side up
    EXPECT_EQ(UIHardware::deviceOrientation(true), 4);
    HIDEventSystem::setReportsGiveOrientation(false);
    UIHardware::setDeviceOrientation(1);
}

// No provider is installed, so the replay file has to supply the service by itself. The comment
// line and the blank line give no report, and spaces or tabs may surround and separate the
// numbers, which leaves three reports with x of 0.1, 0.2 and 0.3.
TEST_F(HIDEventSystemTest, ReplayFileIsTheOnlyServiceAndPlaysEveryReport) {
    QTemporaryDir folder;
    QFile file(folder.filePath("tilt.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# held tilt\n0.1 -0.9 -0.3\n\n0.2 -0.9 -0.3\n 0.3\t-0.9 -0.3 \n");
    file.close();
    SetAccelerometerReplayFile(file.fileName());
    HIDEventSystem *system = HIDEventSystem::create();
    const QList<HIDService *> services = system->copyMatchingServices(kAccelerometer);
    ASSERT_EQ(services.size(), 1);
    // 33333 microseconds is a thirtieth of a second, so the three reports take about a tenth of a
    // second, far inside the five seconds allowed below.
    ASSERT_TRUE(services.first()->setProperty("ReportInterval", 33333));
    receivedX().clear();
    ASSERT_TRUE(system->open(collect, nullptr, nullptr));
    EXPECT_TRUE(QTest::qWaitFor([] { return receivedX().size() == 3; }, 5000));
    EXPECT_EQ(receivedX(), (std::vector<float>{0.1f, 0.2f, 0.3f}));
}

TEST(AccelerometerReplay, LineThatIsNotAReportIsAFault) {
    QTemporaryDir folder;
    QFile file(folder.filePath("tilt.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# held tilt\n0.1 -0.9 -0.3\n\n0.2 -0.9 nan\n0.3 -0.9 -0.3\n");
    file.close();
    std::vector<AccelerometerReport> reports;
    ReplayFileFault fault;
    EXPECT_FALSE(ReadAccelerometerReplay(file.fileName(), &reports, &fault));
    EXPECT_EQ(fault.line, 4);
    EXPECT_EQ(fault.text, "0.2 -0.9 nan");
    SetAccelerometerReplayFile(file.fileName());
    EXPECT_EQ(AccelerometerReplayService(), nullptr);
    SetAccelerometerReplayFile({});
}

// Only a regular file is read, and no line past 256 bytes: a pipe or a device would be read
// before any window for ever, a huge line would take its size in memory. A bad line is shown
// escaped, on one line.
struct ReplayFaultCase {
    const char *name;
    QByteArray contents;  // null: the file is a named pipe
    int line;
    QByteArray text;
};

void PrintTo(const ReplayFaultCase &row, std::ostream *out) {
    *out << row.name;
}

class AccelerometerReplayFault : public testing::TestWithParam<ReplayFaultCase> {};

TEST_P(AccelerometerReplayFault, IsFoundWithoutReadingOn) {
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath("tilt.txt"));
    // Tests for null, not for empty: an empty but non-null array would mean an ordinary file with
    // no contents. If the reader opened the pipe and waited for a writer, this test would hang.
    if (GetParam().contents.isNull()) {
        ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
    } else {
        // The file is closed, and its bytes written out, at the end of this block, before the
        // reader opens it.
        QFile file(folder.filePath("tilt.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().contents);
    }
    std::vector<AccelerometerReport> reports;
    ReplayFileFault fault;
    EXPECT_FALSE(ReadAccelerometerReplay(QFile::decodeName(path), &reports, &fault));
    EXPECT_EQ(fault.line, GetParam().line);
    EXPECT_EQ(fault.text, GetParam().text);
    if (GetParam().line == 0) {
        EXPECT_EQ(fault.reason, "not a regular file");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, AccelerometerReplayFault,
    testing::Values(ReplayFaultCase{"NamedPipe", QByteArray(), 0, {}},
                    ReplayFaultCase{"LineOver256Bytes", "0 -1 0\n" + QByteArray(300, '0') + "\n", 2,
                                    QByteArray(40, '0')},
                    ReplayFaultCase{
                        "LongLineWithoutEnd", "0 -1 0\n" + QByteArray(1 << 20, ' '), 2, {}},
                    ReplayFaultCase{"ControlBytesShownEscaped", "0 -1 0\n0 \x1b[2J\\ \xff\r1\n", 2,
                                    "0 \\x1b[2J\\\\ \\xff\\x0d1"}),
    [](const testing::TestParamInfo<ReplayFaultCase> &info) {
        return std::string(info.param.name);
    });

// A file that cannot be opened is treated like a faulty one: reading returns false and no service
// is made. The fault argument may be left out.
TEST(AccelerometerReplay, UnreadableFileGivesNoService) {
    std::vector<AccelerometerReport> reports;
    EXPECT_FALSE(ReadAccelerometerReplay("/nonexistent/tilt.txt", &reports));
    SetAccelerometerReplayFile("/nonexistent/tilt.txt");
    EXPECT_EQ(AccelerometerReplayService(), nullptr);
    SetAccelerometerReplayFile({});
}

TEST_F(HIDEventSystemTest, DummySensorsAreNoSensors) {
    EXPECT_TRUE(IsDummySensor("dummy.accelerometer"));
    EXPECT_FALSE(IsDummySensor("iio-sensor-proxy.accelerometer"));
    const QByteArray accelerometer = RealAccelerometerIdentifier();
    EXPECT_FALSE(IsDummySensor(accelerometer));
    // The checks above hold on any machine; those below are true only where there is no real
    // accelerometer, so the test stops here if it finds one.
    if (!accelerometer.isEmpty()) GTEST_SKIP() << "this machine has an accelerometer";
    EXPECT_EQ(RealOrientationSensorIdentifier(), QByteArray());
    EXPECT_FALSE(StartOrientationSensor());
    EXPECT_TRUE(HIDEventSystem::create()->copyMatchingServices(kAccelerometer).isEmpty());
}

using KeyboardTiltTest = WithApplication;

// A key that is no arrow starts nothing. Pressing Left starts a whole gesture that the release
// does not cut short, and reporting ends by itself once the last settling report has gone out.
TEST_F(KeyboardTiltTest, PlaysOneTiltPerPressThenStops) {
    receivedX().clear();
    SetKeyboardTiltCallback(collect);
    KeyboardTilt(Qt::Key_A, true);
    EXPECT_FALSE(KeyboardTiltReporting());
    KeyboardTilt(Qt::Key_Left, true);
    KeyboardTilt(Qt::Key_Left, false);  // the tilt plays whatever the hold
    EXPECT_TRUE(KeyboardTiltReporting());
    EXPECT_TRUE(QTest::qWaitFor([] { return !KeyboardTiltReporting(); }, 5000));
    // At rest, one lean of two reports, at rest again: one report each 1/30 s, then none.
    const std::vector<float> lean(TiltGesture::kTiltReports, -TiltGesture::kLean);
    // Must stop the test if it fails, because the iterators below would run past the end of a
    // shorter list.
    ASSERT_EQ(receivedX().size(), size_t(TiltGesture::kLeadInReports + TiltGesture::kTiltReports +
                                         TiltGesture::kSettleReports));
    EXPECT_EQ(std::vector<float>(
                  receivedX().begin() + TiltGesture::kLeadInReports,
                  receivedX().begin() + TiltGesture::kLeadInReports + TiltGesture::kTiltReports),
              lean);
    EXPECT_EQ(receivedX().back(), 0.0f);
    // The fixture's TearDown does not remove this callback.
    SetKeyboardTiltCallback(nullptr);
}

struct OrientationCase {
    const char *name;
    QOrientationReading::Orientation reading;
    int code;
};

void PrintTo(const OrientationCase &row, std::ostream *out) {
    *out << row.name;
}

class OrientationCodes : public testing::TestWithParam<OrientationCase> {};

TEST_P(OrientationCodes, FollowThePhonesNumbering) {
    EXPECT_EQ(OrientationCodeForReading(GetParam().reading), GetParam().code);
}

// The codes agree with those the raw reports give above: right edge up is 3 and left edge up is 4.
// A device lying flat, or an unknown reading, gives 0, which is no orientation and leaves the last
// one standing.
INSTANTIATE_TEST_SUITE_P(
    Table, OrientationCodes,
    testing::Values(OrientationCase{"Portrait", QOrientationReading::TopUp, 1},
                    OrientationCase{"UpsideDown", QOrientationReading::TopDown, 2},
                    OrientationCase{"TurnedAnticlockwise", QOrientationReading::RightUp, 3},
                    OrientationCase{"TurnedClockwise", QOrientationReading::LeftUp, 4},
                    OrientationCase{"FaceUpKeepsLast", QOrientationReading::FaceUp, 0},
                    OrientationCase{"FaceDownKeepsLast", QOrientationReading::FaceDown, 0},
                    OrientationCase{"UndefinedKeepsLast", QOrientationReading::Undefined, 0}),
    [](const testing::TestParamInfo<OrientationCase> &info) {
        return std::string(info.param.name);
    });

}  // namespace
