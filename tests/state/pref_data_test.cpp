/*
 * Checks that the global prefData and the 32 bytes of Pref.dat turn into each other unchanged, and
 * what LoadPref does when the file is missing, short, long or not a file. LoadPref fills the
 * record, SavePref writes it out, and RecordImage gives its bytes for comparison. The record
 * outlives a single test, so tests without the fixture reset it and set the host folders
 * themselves, then clear the folders at the end.
 */
#include "pref_data.h"

#include <sys/stat.h>

#include <QDir>

#include "host_paths.h"
#include "state_fixture.h"

namespace {

// Numbers are little-endian: the 0x55 at offset 8 is scrollSpeed 85, and the 0x3C at offset 16 is
// buttonSize 60.
const QByteArray kDefaultImage =
    Bytes({0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x55, 0x00, 0x00,
           0x00, 0x01, 0x01, 0x00, 0x00, 0x3C, 0x00, 0x00, 0x00, 0x01, 0x01,
           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00});

QByteArray RecordImage() {
    uint8_t bytes[kPrefDataSize];
    PrefDataToBytes(prefData, bytes);
    return QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes);
}

// Every byte different, so a field read from the wrong place shows.
QByteArray CountingImage(int size) {
    QByteArray bytes;
    // The byte at offset n is 0x81 + n. In the sizes used here none is zero, so bytes from the
    // file stand out from zero fill.
    for (int i = 0; i < size; ++i) bytes.append(static_cast<char>(0x81 + i));
    return bytes;
}

using PrefFile = StateFolders;

TEST_F(PrefFile, FirstStartTakesDefaultsAndWritesNothing) {
    LoadPref();
    EXPECT_EQ(RecordImage(), kDefaultImage);
    EXPECT_EQ(prefData.scrollSpeed, 85);
    EXPECT_EQ(prefData.buttonSize, 60);
    EXPECT_FALSE(stateFileExists("Pref.dat"));
}

TEST_F(PrefFile, SavedDefaultsAreTheKnownBytes) {
    LoadPref();
    SavePref();
    EXPECT_EQ(readStateFile("Pref.dat"), kDefaultImage);
    EXPECT_EQ(QDir(state.path()).entryList(QDir::Files), QStringList{"Pref.dat"});
}

// Values outside the usual range are neither corrected nor rejected, and the padding is kept too:
// padding22[1] lies at offset 23, and 0x81 + 23 = 0x98.
TEST_F(PrefFile, RoundTripKeepsEveryByteIncludingPadding) {
    writeStateFile("Pref.dat", CountingImage(32));
    LoadPref();
    EXPECT_EQ(prefData.initMark, static_cast<int32_t>(0x84838281));
    EXPECT_EQ(prefData.scrollSpeed, static_cast<int32_t>(0x8c8b8a89));
    EXPECT_EQ(prefData.padding22[1], 0x98);
    EXPECT_EQ(prefData.swipeSlide, 0x9f);
    SavePref();
    EXPECT_EQ(readStateFile("Pref.dat"), CountingImage(32));
}

TEST_F(PrefFile, ChangedValuesComeBack) {
    LoadPref();
    prefData.scrollSpeed = 100;
    prefData.rotationMode = 3;
    prefData.gravitySlide = 1;
    const QByteArray saved = RecordImage();
    SavePref();
    // Without this reset the record would still hold the changed values, and the comparison would
    // pass even if LoadPref read nothing.
    ResetStoredState();
    LoadPref();
    EXPECT_EQ(RecordImage(), saved);
}

struct LoadCase {
    const char *name;
    QByteArray file;
    QByteArray record;
};

void PrintTo(const LoadCase &row, std::ostream *out) {
    *out << row.name;
}

class PrefFileContents : public StateFolders, public testing::WithParamInterface<LoadCase> {};

TEST_P(PrefFileContents, LoadAsTheRecordImage) {
    writeStateFile("Pref.dat", GetParam().file);
    LoadPref();
    EXPECT_EQ(RecordImage(), GetParam().record);
}

// An existing file never brings in the defaults: bytes it does not supply become zero, so an empty
// file gives 32 zeros, unlike a missing one.
INSTANTIATE_TEST_SUITE_P(
    Table, PrefFileContents,
    testing::Values(LoadCase{"EmptyFileGivesAllZero", {}, QByteArray(32, '\0')},
                    LoadCase{"ShortFileFillsItsBytesOnly", CountingImage(5),
                             CountingImage(5) + QByteArray(27, '\0')},
                    LoadCase{"LongerFileReadsFirst32", CountingImage(40), CountingImage(32)},
                    LoadCase{"ExactDefaults", kDefaultImage, kDefaultImage}),
    [](const testing::TestParamInfo<LoadCase> &info) { return std::string(info.param.name); });

TEST_F(PrefFile, SomethingOtherThanAFileGivesTheDefaults) {
    ASSERT_EQ(::mkfifo(state.filePath("Pref.dat").toUtf8().constData(), 0600), 0);
    LoadPref();
    EXPECT_EQ(RecordImage(), kDefaultImage);
    ResetStoredState();
    // The pipe has to go first, as mkdir fails while the name is taken.
    ASSERT_TRUE(QFile::remove(state.filePath("Pref.dat")));
    ASSERT_TRUE(QDir(state.path()).mkdir("Pref.dat"));
    LoadPref();
    EXPECT_EQ(RecordImage(), kDefaultImage);
}

TEST(PrefFileMissingDirectory, FirstSaveCreatesTheDirectory) {
    QTemporaryDir parent;
    const QString directory = parent.filePath("zizarir");
    SetHostRoots(parent.filePath("comics"), directory);
    ResetStoredState();
    LoadPref();
    SavePref();
    QFile file(directory + "/Pref.dat");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kDefaultImage);
    SetHostRoots({}, {});
}

// SavePref creates only the last folder of the path. Here its parent is missing too, so nothing
// appears on disk and the record in memory keeps its values.
TEST(PrefFileUnwritable, SaveWithoutParentWritesNothing) {
    QTemporaryDir parent;
    SetHostRoots(parent.filePath("comics"), parent.filePath("missing/zizarir"));
    ResetStoredState();
    LoadPref();
    SavePref();
    EXPECT_TRUE(QDir(parent.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_EQ(prefData.scrollSpeed, 85);
    SetHostRoots({}, {});
}

}  // namespace
