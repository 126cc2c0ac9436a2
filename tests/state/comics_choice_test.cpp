/*
 * Checks how the chosen comics folder is parsed from text and stored in ComicsFolder.txt. Paths
 * are compared as bytes, since a folder name need not be valid UTF-8.
 */
#include "comics_choice.h"

#include "path_bytes.h"
#include "state_fixture.h"

namespace {

struct ChoiceTextCase {
    const char *name;
    QByteArray text;
    QByteArray folder;  // the bytes read back; empty for none
};

void PrintTo(const ChoiceTextCase &row, std::ostream *out) {
    *out << row.name;
}

class ComicsChoiceText : public testing::TestWithParam<ChoiceTextCase> {};

TEST_P(ComicsChoiceText, ReadsOneAbsolutePath) {
    const QString folder = ComicsChoiceFromText(GetParam().text);
    EXPECT_EQ(PathBytes(folder), GetParam().folder);
    // An empty expected folder stands for a refusal, which must come back as a null string, not
    // merely an empty one.
    EXPECT_EQ(folder.isNull(), GetParam().folder.isEmpty());
}

// The Nul case passes its length of 5, because a plain literal would end at the zero byte and
// leave "/a", a valid path.
INSTANTIATE_TEST_SUITE_P(
    Table, ComicsChoiceText,
    testing::Values(ChoiceTextCase{"Plain", "/home/a/Books\n", "/home/a/Books"},
                    ChoiceTextCase{"NoLineEnd", "/media/drive", "/media/drive"},
                    ChoiceTextCase{"LinesAfterPassedOver", "/x\n/y\n", "/x"},
                    ChoiceTextCase{"NotUtf8", "/home/caf\xe9\n", "/home/caf\xe9"},
                    ChoiceTextCase{"Relative", "Books\n", ""}, ChoiceTextCase{"Empty", "", ""},
                    ChoiceTextCase{"Nul", QByteArray("/a\0b\n", 5), ""}),
    [](const testing::TestParamInfo<ChoiceTextCase> &info) {
        return std::string(info.param.name);
    });

using ComicsChoiceFile = StateFolders;

TEST_F(ComicsChoiceFile, IsWrittenBesidePrefDatAndReadBack) {
    EXPECT_TRUE(LoadChosenComicsFolder().isNull());
    // The byte e9 before a slash is not valid UTF-8, so a save that converted to UTF-8 would not
    // give these bytes back.
    const QString folder = PathFromBytes("/media/caf\xe9/Comics");
    ASSERT_TRUE(SaveChosenComicsFolder(folder));
    EXPECT_EQ(readStateFile("ComicsFolder.txt"), "/media/caf\xe9/Comics\n");
    EXPECT_EQ(LoadChosenComicsFolder(), folder);
    EXPECT_FALSE(stateFileExists("Pref.dat"));
}

}  // namespace
