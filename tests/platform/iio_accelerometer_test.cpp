/*
 * Checks the reading of a Linux IIO accelerometer, from its text files up to the reports an
 * application receives. A temporary folder of plain files plays the part of the kernel's device
 * folder, and a test changes, removes or replaces those files to act as the hardware. The first
 * tests call the reader and the device search directly. The last group runs the service through
 * the event system, where a worker does the reading and the test's event loop must run for reports
 * and failures to arrive. There a device has to be added before open(), since the service is made
 * from what the folder then holds.
 */
#include "iio_accelerometer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "hid_event_system.h"
#include "hid_iio_service.h"

namespace {

using Files = std::map<QString, QByteArray>;

// A folder of IIO devices such as /sys/bus/iio/devices, made of plain files.
class FakeIioTree {
public:
    QString root() const { return m_root.path(); }

    // Returns the device's full path, which the failure texts begin with and which write() takes
    // to change a value later.
    QString addDevice(const QString &name, const Files &files) {
        const QString folder = m_root.filePath(name);
        QDir().mkpath(folder);
        for (const auto &[file, bytes] : files) write(folder, file, bytes);
        return folder;
    }

    // Replaces the file at once, as a device's next value appears.
    static void write(const QString &folder, const QString &file, const QByteArray &bytes) {
        // The bytes are written and closed under another name first, so a reader that opens the
        // real name does not find a half-written number.
        QFile out(QDir(folder).filePath(file + ".new"));
        // ASSERT macros return from the function they stand in, which is why this helper returns
        // void. A failure here ends only the helper, not the test that called it.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        QDir(folder).remove(file);
        ASSERT_TRUE(QDir(folder).rename(file + ".new", file));
    }

private:
    QTemporaryDir m_root;
};

// 1 g is 1000 counts at this scale: raw values read as thousandths of g.
const QByteArray kMilliG = "0.00980665\n";

// A device held upright at rest, with a single scale for all axes and neither offset nor mount
// matrix. For y, -1000 x 0.00980665 is -9.80665 m/s², which is -1 g.
Files upright() {
    return {{"name", "accel\n"},
            {"in_accel_x_raw", "0\n"},
            {"in_accel_y_raw", "-1000\n"},
            {"in_accel_z_raw", "0\n"},
            {"in_accel_scale", kMilliG}};
}

// Changes a copy of the files: null bytes take a file away, anything else adds or replaces it. An
// empty literal is not null, so "" leaves an empty file while QByteArray() leaves none.
Files with(Files files, const Files &changes) {
    for (const auto &[file, bytes] : changes) {
        if (bytes.isNull()) {
            files.erase(file);
        } else {
            files[file] = bytes;
        }
    }
    return files;
}

struct GravityCase {
    const char *name;
    Files files;
    IioAccelerometer::Vector gravity;
};

void PrintTo(const GravityCase &row, std::ostream *out) {
    *out << row.name;
}

class IioGravity : public testing::TestWithParam<GravityCase> {};

// A missing reading must stop the test before the optional is dereferenced. The small tolerance
// covers the rounding of decimal scales.
TEST_P(IioGravity, IsInGAlongTheDevicesAxes) {
    FakeIioTree tree;
    IioAccelerometer device(tree.addDevice("iio:device0", GetParam().files));
    QString failure;
    const std::optional<IioAccelerometer::Vector> gravity = device.readGravity(&failure);
    ASSERT_TRUE(gravity) << failure.toStdString();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR((*gravity)[axis], GetParam().gravity[axis], 1e-5f) << "axis " << axis;
    }
}

// The offset is added before scaling: in the second row x is (110 - 10) counts of a thousandth,
// 0.1 g, and y is -500 counts at double that scale, -1 g. Its z value lacks a newline and must
// still be read. Each matrix row gives one output axis: with 0, 1, 0 first, x takes the chip's y
// of 0.2, and 1, 0, 0 gives y the chip's x of -1. In the last row y and z change sign.
INSTANTIATE_TEST_SUITE_P(
    Table, IioGravity,
    testing::Values(
        GravityCase{"UprightWithSharedScale", upright(), {0, -1, 0}},
        GravityCase{"PerChannelScaleAndOffset",
                    with(upright(), {{"in_accel_scale", QByteArray()},
                                     {"in_accel_x_raw", "110\n"},
                                     {"in_accel_x_offset", "-10\n"},
                                     {"in_accel_x_scale", kMilliG},
                                     {"in_accel_y_raw", "-500\n"},
                                     {"in_accel_y_scale", "0.0196133\n"},
                                     {"in_accel_z_raw", "-250"},
                                     {"in_accel_z_scale", kMilliG}}),
                    {0.1f, -1, -0.25f}},
        GravityCase{
            "SharedOffset", with(upright(), {{"in_accel_offset", "500\n"}}), {0.5f, -0.5f, 0.5f}},
        GravityCase{"MountMatrixSwapsXAndY",
                    with(upright(), {{"in_accel_x_raw", "-1000\n"},
                                     {"in_accel_y_raw", "200\n"},
                                     {"in_accel_mount_matrix", "0, 1, 0; 1, 0, 0; 0, 0, 1\n"}}),
                    {0.2f, -1, 0}},
        GravityCase{"MountMatrixUnderItsShortNameTurnsTheChipOver",
                    with(upright(), {{"in_accel_y_raw", "1000\n"},
                                     {"in_accel_z_raw", "300\n"},
                                     {"mount_matrix", "1, 0, 0; 0, -1, 0; 0, 0, -1\n"}}),
                    {0, -1, -0.3f}}),
    [](const testing::TestParamInfo<GravityCase> &info) { return std::string(info.param.name); });

struct FailureCase {
    const char *name;
    Files files;
    const char *failure;  // the end of the failure text
};

void PrintTo(const FailureCase &row, std::ostream *out) {
    *out << row.name;
}

class IioFailure : public testing::TestWithParam<FailureCase> {};

// A failure text is the full path of the file at fault, a colon and a reason, so the test checks
// the folder at its start and the file and reason at its end.
TEST_P(IioFailure, GivesNoReadingAndSaysWhy) {
    FakeIioTree tree;
    const QString folder = tree.addDevice("iio:device0", GetParam().files);
    IioAccelerometer device(folder);
    QString failure;
    EXPECT_FALSE(device.readGravity(&failure));
    EXPECT_TRUE(failure.startsWith(folder + "/")) << failure.toStdString();
    EXPECT_TRUE(failure.endsWith(GetParam().failure)) << failure.toStdString();
}

// Offsets and the mount matrix are optional, but one that is present and unreadable is a failure
// and is not passed over. A scale is required, so taking it away fails with the system's own error
// text. inf is refused although many parsers accept it as a number, and a matrix needs all three
// rows and nothing but numbers.
INSTANTIATE_TEST_SUITE_P(
    Table, IioFailure,
    testing::Values(FailureCase{"GarbageRawValue", with(upright(), {{"in_accel_y_raw", "-1x00\n"}}),
                                "in_accel_y_raw: not a number"},
                    FailureCase{"EmptyRawValue", with(upright(), {{"in_accel_z_raw", ""}}),
                                "in_accel_z_raw: empty"},
                    FailureCase{"GarbageScale", with(upright(), {{"in_accel_scale", "\x01\xff\n"}}),
                                "in_accel_scale: not a number"},
                    FailureCase{"InfiniteScale", with(upright(), {{"in_accel_scale", "inf\n"}}),
                                "in_accel_scale: not a number"},
                    FailureCase{"NoScale", with(upright(), {{"in_accel_scale", QByteArray()}}),
                                "in_accel_scale: No such file or directory"},
                    FailureCase{"GarbageOffset", with(upright(), {{"in_accel_y_offset", "half\n"}}),
                                "in_accel_y_offset: not a number"},
                    FailureCase{"MountMatrixWithTwoRows",
                                with(upright(), {{"in_accel_mount_matrix", "1, 0, 0; 0, 1, 0\n"}}),
                                "in_accel_mount_matrix: not a mount matrix"},
                    FailureCase{
                        "MountMatrixWithWords",
                        with(upright(), {{"mount_matrix", "1, 0, 0; 0, one, 0; 0, 0, 1\n"}}),
                        "mount_matrix: not a mount matrix"}),
    [](const testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

TEST(IioAccelerometerTest, FollowsTheRawValuesAndFailsOnceTheDeviceIsGone) {
    FakeIioTree tree;
    const QString folder = tree.addDevice("iio:device0", upright());
    IioAccelerometer device(folder);
    QString failure;
    ASSERT_TRUE(device.readGravity(&failure));
    // The same object must read the raw file again on each call: 350 counts give 0.35 g.
    FakeIioTree::write(folder, "in_accel_x_raw", "350\n");
    EXPECT_NEAR((*device.readGravity(&failure))[0], 0.35f, 1e-5f);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_FALSE(device.readGravity(&failure));
    // With the whole folder gone, the failure names the x value.
    EXPECT_EQ(failure, folder + "/in_accel_x_raw: No such file or directory");
}

// The light sensor has no acceleration channels and the second device lacks z, so neither counts.
// The last two are both complete, and the one earlier in order wins.
TEST(FindIioAccelerometerTest, TakesTheFirstDeviceWithAccelerationChannels) {
    FakeIioTree tree;
    tree.addDevice("iio:device0", {{"name", "als\n"}, {"in_illuminance_raw", "40\n"}});
    tree.addDevice("iio:device1", with(upright(), {{"in_accel_z_raw", QByteArray()}}));
    const QString second = tree.addDevice("iio:device2", upright());
    tree.addDevice("iio:device3", upright());
    EXPECT_EQ(FindIioAccelerometer(tree.root()), second);
}

TEST(FindIioAccelerometerTest, PrefersTheLidOfAConvertibleToItsBase) {
    FakeIioTree tree;
    const QString base =
        tree.addDevice("iio:device0", with(upright(), {{"label", "accel-base\n"}}));
    // A base sensor is still taken when it is the only one. Once the lid is added it wins,
    // although its folder comes later in order.
    EXPECT_EQ(FindIioAccelerometer(tree.root()), base);
    const QString lid =
        tree.addDevice("iio:device1", with(upright(), {{"label", "accel-display\n"}}));
    EXPECT_EQ(FindIioAccelerometer(tree.root()), lid);
}

// A label that is a named pipe would hold up the search, before any window, for ever: it is not
// read, and the device counts as a lid.
TEST(FindIioAccelerometerTest, LabelThatIsAPipeIsNotWaitedFor) {
    FakeIioTree tree;
    const QString device = tree.addDevice("iio:device0", upright());
    // Without a writer, a plain open of this pipe for reading would block, so a search that tried
    // to read the label would hang the test here.
    ASSERT_EQ(mkfifo(QFile::encodeName(QDir(device).filePath("label")).constData(), 0600), 0);
    EXPECT_EQ(FindIioAccelerometer(tree.root()), device);
}

// An empty folder and an absent one give the same answer, an empty path, and the service is then
// null instead of an object that fails later.
TEST(FindIioAccelerometerTest, FindsNothingWithoutDevicesOrFolder) {
    FakeIioTree tree;
    EXPECT_EQ(FindIioAccelerometer(tree.root()), QString());
    EXPECT_EQ(FindIioAccelerometer(tree.root() + "/absent"), QString());
    EXPECT_EQ(LinuxAccelerometerService(tree.root()), nullptr);
}

// The service, driven through the event system as the application drives it.
class IioServiceTest : public testing::Test {
protected:
    // The provider is only stored here and runs later, when the system is created. That fills in
    // service, which open() uses right after create().
    void SetUp() override {
        HIDEventSystem::setServiceProvider([this] {
            std::vector<std::unique_ptr<HIDService>> services;
            services.push_back(LinuxAccelerometerService(tree.root()));
            service = static_cast<IioAccelerometerService *>(services.front().get());
            return services;
        });
    }
    // Runs while the application object and the folder still exist, because members are destroyed
    // after TearDown. The provider is removed since it captures this fixture, and deleting system
    // is harmless when open() was not called, as it is then null.
    void TearDown() override {
        HIDEventSystem::setReportsWanted(false);
        HIDEventSystem::setServiceProvider({});
        delete system;  // the service, and its worker, go with it
    }

    void open() {
        system = HIDEventSystem::create();
        // Set before open(), so that a failure of the very first reading is recorded too.
        system->setFailureCallback([this](const QString &failure) { failures.append(failure); });
        ASSERT_TRUE(service->setProperty("ReportInterval", 33333));
        ASSERT_TRUE(system->open(
            [](void *, void *context, HIDService *, HIDEvent *event) {
                // The callback is a plain function pointer and can capture nothing, so the fixture
                // travels as the context given to open().
                static_cast<IioServiceTest *>(context)->reports.push_back(
                    {event->floatValue(kHIDEventFieldAccelerometerX),
                     event->floatValue(kHIDEventFieldAccelerometerY),
                     event->floatValue(kHIDEventFieldAccelerometerZ)});
            },
            nullptr, this));
    }

    int argc = 1;
    char name[8] = "sensors";
    char *argv[2] = {name, nullptr};
    QCoreApplication application{argc, argv};
    FakeIioTree tree;
    HIDEventSystem *system = nullptr;
    IioAccelerometerService *service = nullptr;
    std::vector<IioAccelerometer::Vector> reports;
    QStringList failures;
};

// A single reading is made at the start so that a first report exists even when nobody has asked
// for reports. Periodic reading then follows setReportsWanted, and reporting() changes at once
// with it.
TEST_F(IioServiceTest, ReadsOnceAtStartThenOnlyWhileReportsAreWanted) {
    const QString folder = tree.addDevice("iio:device0", upright());
    open();
    EXPECT_FALSE(service->reporting());
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.size() == 1; }, 5000));
    EXPECT_EQ(reports[0], (IioAccelerometer::Vector{0, -1, 0}));

    HIDEventSystem::setReportsWanted(true);
    EXPECT_TRUE(service->reporting());
    FakeIioTree::write(folder, "in_accel_x_raw", "200\n");
    // 200 counts are 0.2 g; the limit lies a little lower to leave room for rounding. back() is
    // valid because the first report is already there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.back()[0] > 0.19f; }, 5000));
    HIDEventSystem::setReportsWanted(false);
    EXPECT_FALSE(service->reporting());
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(IioServiceTest, ReportsAVanishedDeviceOnceAndStops) {
    const QString folder = tree.addDevice("iio:device0", upright());
    open();
    HIDEventSystem::setReportsWanted(true);
    // One report comes from the start, so three prove that periodic reading is under way before
    // the device is taken away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.size() >= 3; }, 5000));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.isEmpty(); }, 5000));
    // Comparing the whole list also shows that the failure was reported once and not again for
    // each later reading.
    EXPECT_EQ(failures, QStringList{folder + "/in_accel_x_raw: No such file or directory"});
    EXPECT_FALSE(service->reporting());
    // Turning the reports off and on again must not revive a service whose device has failed.
    HIDEventSystem::setReportsWanted(false);
    HIDEventSystem::setReportsWanted(true);
    EXPECT_FALSE(service->reporting());
}

// open() still succeeds here, because the first reading happens after it; the bad scale arrives
// through the failure callback, and no report is sent.
TEST_F(IioServiceTest, ReportsGarbageAtStart) {
    const QString folder =
        tree.addDevice("iio:device0", with(upright(), {{"in_accel_scale", "lots\n"}}));
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.isEmpty(); }, 5000));
    EXPECT_EQ(failures, QStringList{folder + "/in_accel_scale: not a number"});
    EXPECT_TRUE(reports.empty());
}

// A named pipe stands in for a device that does not answer: opening it waits for a writer.
TEST_F(IioServiceTest, GivesUpOnADeviceSilentForASecondWithoutHoldingUpTheLoop) {
    const QString folder = tree.addDevice("iio:device0", upright());
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.size() == 1; }, 5000));
    const QString pipe = QDir(folder).filePath("in_accel_x_raw");
    // The ordinary file has to go first, since mkfifo fails if the name is taken.
    QFile::remove(pipe);
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    HIDEventSystem::setReportsWanted(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.isEmpty(); }, 5000));
    // The text names only the folder, because the time limit concerns the device's answer as a
    // whole and not the contents of a file.
    EXPECT_EQ(failures, QStringList{folder + ": no answer within a second"});
    EXPECT_FALSE(service->reporting());
    // Let the worker's read finish, so that it ends with the service.
    const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY);
    // Opening a pipe for writing waits for a reader; the worker blocked at the other end is what
    // lets this call return.
    ASSERT_GE(writer, 0);
    // Gives the worker a complete number, and closing the pipe after it marks the end of the file,
    // so its read can return.
    ASSERT_EQ(::write(writer, "0\n", 2), 2);
    ::close(writer);
}

// A raw value that overflows a float gives a reading that is not finite: the service drops it
// and goes on with the next.
TEST_F(IioServiceTest, ReadingThatOverflowsIsDroppedAndTheNextComes) {
    // 1e39 is beyond the largest float, about 3.4e38, so this value becomes infinite.
    const QString folder =
        tree.addDevice("iio:device0", with(upright(), {{"in_accel_x_raw", "1e39\n"}}));
    open();
    HIDEventSystem::setReportsWanted(true);
    // Reporting stays on although the readings so far could not be delivered: an overflow is not
    // treated as a failed device.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->reporting(); }, 5000));
    // This value may be replaced before the worker sees it. If it is read, it is finite but some
    // 3e35 g, and it must not be delivered either.
    FakeIioTree::write(folder, "in_accel_x_raw", "3e38\n");
    FakeIioTree::write(folder, "in_accel_x_raw", "250\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.empty(); }, 5000));
    // Looks at the first report, not the last, so a bad reading delivered earlier would fail the
    // test.
    EXPECT_NEAR(reports.front()[0], 0.25f, 1e-5f);
    EXPECT_TRUE(failures.isEmpty());
}

}  // namespace
