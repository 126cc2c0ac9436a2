/*
 * Exercises the reading direction of single books: a choice stored for one book, the general
 * switch that answers for the others, and the text kept in Directions.ini. The fixture tests go
 * through SetBookDirection and LoadBookDirections, whose result BookDirection then reports; the
 * text tests call the parsing and formatting functions directly and need no folders.
 */
#include "book_directions.h"

#include <QDir>

#include "reader_settings.h"
#include "state_fixture.h"

namespace {

constexpr auto kLtr = ReadingDirection::LeftToRight;
constexpr auto kRtl = ReadingDirection::RightToLeft;
constexpr char kBook[] = "/var/mobile/Media/Comic/Tintin.cbz";
constexpr char kOther[] = "/var/mobile/Media/Comic/Akira.zip";

class BookDirections : public StateFolders {
protected:
    void SetUp() override {
        StateFolders::SetUp();
        readerSettings = ReaderSettings();
        LoadBookDirections();
    }
    void TearDown() override {
        // readerSettings is shared by the whole program, so a turned switch would leak into
        // whichever test runs next.
        readerSettings = ReaderSettings();
        StateFolders::TearDown();
    }
};

TEST_F(BookDirections, ABookWithoutAChoiceFollowsTheSwitch) {
    EXPECT_EQ(BookDirection(kBook), kRtl);
    readerSettings.leftToRight = true;
    EXPECT_EQ(BookDirection(kBook), kLtr);
    EXPECT_FALSE(stateFileExists("Directions.ini"));
}

TEST_F(BookDirections, ABooksOwnChoiceOutlastsTheSwitchAndARestart) {
    const QByteArray pref(32, '\x01'), page = "page bytes";
    writeStateFile("Pref.dat", pref);
    writeStateFile("Page.dat", page);
    ASSERT_TRUE(SetBookDirection(kBook, kLtr));
    const QByteArray expected = "[Directions]\n" + QByteArray::number(KeyOf(kBook)) + "=ltr\n";
    EXPECT_EQ(readStateFile("Directions.ini"), expected);
    // Loading again stands in for a restart, so the answers below have to come from the file.
    LoadBookDirections();
    EXPECT_EQ(BookDirection(kBook), kLtr);
    EXPECT_EQ(BookDirection(kOther), kRtl);
    readerSettings.leftToRight = true;
    ASSERT_TRUE(SetBookDirection(kBook, kRtl));
    EXPECT_EQ(BookDirection(kBook), kRtl);
    EXPECT_EQ(BookDirection(kOther), kLtr);
    EXPECT_EQ(readStateFile("Pref.dat"), pref);
    EXPECT_EQ(readStateFile("Page.dat"), page);
}

TEST_F(BookDirections, SaveCreatesTheSettingsDirectory) {
    ASSERT_TRUE(QDir(state.path()).removeRecursively());
    ASSERT_TRUE(SetBookDirection(kBook, kLtr));
    EXPECT_TRUE(stateFileExists("Directions.ini"));
}

TEST(BookDirectionsText, KeepsTheLastLineOfAKeyAndPassesOverTheRest) {
    const BookDirectionList list = BookDirectionsFromText(
        "[Directions]\n12=ltr\nx=ltr\n13=up\n0=ltr\n-4=rtl\n14=rtl\n12 = rtl\n\n15");
    // The second line for 12 replaces the first and moves to the end, so 14 comes before it.
    // Dropped are a key that is no number, keys of zero or below, the value "up" and a line
    // without a value.
    EXPECT_EQ(list, (BookDirectionList{{14, kRtl}, {12, kRtl}}));
    EXPECT_EQ(BookDirectionsToText(list), "[Directions]\n14=rtl\n12=rtl\n");
}

TEST(BookDirectionsText, KeepsTheLastBooksUpToTheCapacity) {
    QByteArray text;
    for (int key = 1; key <= kBookDirectionsCapacity + 5; ++key)
        text += QByteArray::number(key) + "=ltr\n";
    const BookDirectionList list = BookDirectionsFromText(text);
    ASSERT_EQ(int(list.size()), kBookDirectionsCapacity);
    // Five keys too many push out the first five, 1 to 5, so the list starts at 6.
    EXPECT_EQ(list.front().first, 6);
    EXPECT_EQ(list.back().first, kBookDirectionsCapacity + 5);
}

}  // namespace
