/*
 * Checks that the reader's on/off switches survive a trip through Reader.ini and that unusable
 * text falls back to defaults. The file tests set the shared readerSettings, save or load it, and
 * compare the result; their helpers walk kReaderSwitches, so a switch added to that table is
 * turned and compared without a change to them. The ReaderText cases parse text without touching
 * files.
 */
#include "reader_settings.h"

#include <QDir>

#include "pref_data.h"
#include "state_fixture.h"

namespace {

// Spelled out instead of built from kReaderSwitches, this text shows a changed key, order or
// default as a difference.
const QByteArray kDefaultText =
    "[Reading]\npageNumber=on\nslidePages=on\nofferNextBook=on\nkeepScreenOn=on\n"
    "naturalPageOrder=off\npageThumbnails=off\npanelByPanel=off\nleftToRight=off\n"
    "splitWidePages=off\ncropMargins=off\ntwoPages=off\n";

// Every switch the other way from its default.
ReaderSettings AllTurned() {
    ReaderSettings settings;
    // row.field is a pointer to a member, so settings.*row.field reaches the switch that the row
    // describes.
    for (const ReaderSwitch &row : kReaderSwitches) settings.*row.field = !(settings.*row.field);
    return settings;
}

bool Same(const ReaderSettings &a, const ReaderSettings &b) {
    for (const ReaderSwitch &row : kReaderSwitches) {
        if (a.*row.field != b.*row.field) return false;
    }
    return true;
}

using ReaderFile = StateFolders;

TEST_F(ReaderFile, MissingFileGivesDefaultsAndWritesNothing) {
    // Starts from turned switches, so the defaults can only come from the load, which must reset
    // every switch even when there is no file.
    readerSettings = AllTurned();
    LoadReaderSettings();
    EXPECT_TRUE(Same(readerSettings, ReaderSettings()));
    EXPECT_FALSE(stateFileExists("Reader.ini"));
}

TEST_F(ReaderFile, SavedDefaultsAreTheKnownText) {
    LoadReaderSettings();
    ASSERT_TRUE(SaveReaderSettings());
    EXPECT_EQ(readStateFile("Reader.ini"), kDefaultText);
    EXPECT_EQ(QDir(state.path()).entryList(QDir::Files), QStringList{"Reader.ini"});
}

TEST_F(ReaderFile, EverySwitchRoundTrips) {
    readerSettings = AllTurned();
    ASSERT_TRUE(SaveReaderSettings());
    // Puts the defaults back first; otherwise the comparison would pass on values still in memory
    // even if the load did nothing.
    readerSettings = ReaderSettings();
    LoadReaderSettings();
    EXPECT_TRUE(Same(readerSettings, AllTurned()));
}

TEST_F(ReaderFile, SavingLeavesPrefDatAsItWas) {
    const QByteArray pref = Bytes({1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                   17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32});
    writeStateFile("Pref.dat", pref);
    readerSettings = AllTurned();
    ASSERT_TRUE(SaveReaderSettings());
    EXPECT_EQ(readStateFile("Pref.dat"), pref);
}

TEST_F(ReaderFile, SaveCreatesTheSettingsDirectory) {
    ASSERT_TRUE(QDir(state.path()).removeRecursively());
    ASSERT_TRUE(SaveReaderSettings());
    EXPECT_EQ(readStateFile("Reader.ini"), kDefaultText);
}

struct TextCase {
    const char *name;
    QByteArray text;
    bool pageNumber;
    bool slidePages;
};

class ReaderText : public testing::TestWithParam<TextCase> {};

TEST_P(ReaderText, ValidLinesTakeTheirValueAndTheRestKeepDefaults) {
    const ReaderSettings settings = ReaderSettingsFromText(GetParam().text);
    EXPECT_EQ(settings.pageNumber, GetParam().pageNumber);
    EXPECT_EQ(settings.slidePages, GetParam().slidePages);
    EXPECT_TRUE(settings.offerNextBook);
    EXPECT_TRUE(settings.keepScreenOn);
}

// The [Reading] line may be missing, as spaces_and_crlf shows. In cut_short the value ends at
// "of", which is no value, so the default stays. The binary row gives its length because its first
// byte is zero: 3 odd bytes, a line end and 14 bytes of text make 18, and the valid line still
// counts.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReaderText,
    testing::Values(TextCase{"empty", "", true, true},
                    TextCase{"one_switch_off", "[Reading]\npageNumber=off\n", false, true},
                    TextCase{"spaces_and_crlf", " slidePages = off \r\n", true, false},
                    TextCase{"unknown_key", "[Reading]\nfutureSwitch=off\n", true, true},
                    TextCase{"bad_value", "pageNumber=0\nslidePages=yes\n", true, true},
                    TextCase{"cut_short", "[Reading]\npageNumber=of", true, true},
                    TextCase{"binary", QByteArray("\x00\xff\x01\npageNumber=off", 18), false, true},
                    TextCase{"last_line_wins", "pageNumber=off\npageNumber=on\n", true, true}),
    [](const testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

TEST_F(ReaderFile, DamagedFileGivesDefaults) {
    writeStateFile("Reader.ini", QByteArray(5000, '\xee'));
    readerSettings = AllTurned();
    LoadReaderSettings();
    EXPECT_TRUE(Same(readerSettings, ReaderSettings()));
}

}  // namespace
