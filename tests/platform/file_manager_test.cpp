/*
 * Checks name ordering, listing, existence checks, folder creation and display paths, mostly
 * against two temporary folders on disk. SetHostRoots() maps the logical comics and state roots
 * onto them: the helpers create entries by host path, while the manager is asked by logical path,
 * and the two must not be mixed up. The mapping is shared by the whole process, so the fixture
 * sets it before each test and clears it afterwards.
 */
#include "file_manager.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "host_paths.h"
#include "path_bytes.h"

namespace {

const QString kComics = QStringLiteral("/var/mobile/Media/Comic");
const QString kState = QStringLiteral("/private/var/mobile/Library/Folivo");

struct OrderCase {
    const char *name;
    const char *before;
    const char *after;
};

void PrintTo(const OrderCase &row, std::ostream *out) {
    *out << row.name;
}

class NaturalOrder : public testing::TestWithParam<OrderCase> {};

// Both directions are checked, because a comparison that is true both ways gives no order a sort
// could use.
TEST_P(NaturalOrder, PutsFirstNameBeforeSecond) {
    const QString before = QString::fromUtf8(GetParam().before);
    const QString after = QString::fromUtf8(GetParam().after);
    EXPECT_TRUE(NaturalLess(before, after));
    EXPECT_FALSE(NaturalLess(after, before));
}

// Digit runs compare as numbers, so 2 comes before 10, and letters compare without case. Names
// still equal then fall back to code order: "007" and "7" are both 7, and '0' comes before '7';
// "ABC" and "abc" differ only in case, and 'A' (0x41) comes before 'a' (0x61). The two long runs
// exceed 64 bits, so they can't be compared as built-in integers.
const OrderCase kOrderCases[] = {
    {"DigitRunsByValue", "Vol 2.zip", "Vol 10.zip"},
    {"CaseIgnored", "apple", "Banana"},
    {"CaseIgnoredBothWays", "Apple", "banana"},
    {"ShorterPrefixFirst", "Vol", "Vol 1"},
    {"LeadingZerosEqualThenPlainTieBreak", "007", "7"},
    {"EqualIgnoringCaseThenPlainTieBreak", "ABC", "abc"},
    {"DigitsBeforeLetters", "1 one", "a one"},
    {"LongDigitRunWithoutOverflow", "99999999999999999999998", "99999999999999999999999"},
    {"SecondRunDecides", "ch1-p9", "ch1-p10"},
    {"HiddenNamesFirst", ".hidden", "A.zip"},
};

INSTANTIATE_TEST_SUITE_P(Table, NaturalOrder, testing::ValuesIn(kOrderCases),
                         [](const testing::TestParamInfo<OrderCase> &info) {
                             // Names within a table must be unique and made of letters and digits,
                             // since GoogleTest builds the test name from them.
                             return std::string(info.param.name);
                         });

TEST(NaturalOrderTotal, EqualNamesAreNotLess) {
    EXPECT_FALSE(NaturalLess("Vol 2", "Vol 2"));
    EXPECT_FALSE(NaturalLess("", ""));
}

class FileManagerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(comics.isValid() && state.isValid());
        SetHostRoots(comics.path(), state.path());
    }
    void TearDown() override { SetHostRoots({}, {}); }

    void makeFile(const QString &relative) {
        QFile file(comics.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void makeFolder(const QString &relative) { ASSERT_TRUE(QDir(comics.path()).mkpath(relative)); }
    // The target is stored as given: "nowhere" names nothing beside the link and so dangles, while
    // the host paths from filePath() resolve.
    void makeLink(const QString &target, const QString &relative) {
        ASSERT_TRUE(QFile::link(target, comics.filePath(relative)));
    }

    NSFileManager *manager = NSFileManager::defaultManager();
    QTemporaryDir comics;
    QTemporaryDir state;
};

TEST_F(FileManagerTest, ListsEveryEntryInNaturalOrder) {
    for (const char *name : {"vol 10.zip", "Vol 2.zip", ".hidden", "b.ZIP", "A.zip"})
        makeFile(name);
    makeFolder("Sub");
    makeLink("nowhere", "dangling");
    // Case is ignored across files, folders and links alike, and the dangling link is listed
    // although a look-up says it does not exist.
    const QStringList expected = {".hidden", "A.zip",     "b.ZIP",     "dangling",
                                  "Sub",     "Vol 2.zip", "vol 10.zip"};
    EXPECT_EQ(manager->directoryContentsAtPath(kComics + "/"), expected);
    EXPECT_EQ(manager->directoryContentsAtPath(kComics), expected);
}

TEST_F(FileManagerTest, EntriesTellFoldersAsALookUpWould) {
    makeFile("A.zip");
    makeFolder("Sub");
    makeLink(comics.filePath("Sub"), "LinkToSub");
    makeLink(comics.filePath("A.zip"), "LinkToBook");
    makeLink("nowhere", "Dangling");
    QStringList names;
    for (const DirectoryEntry &entry : manager->directoryEntriesAtPath(kComics + "/")) {
        names << entry.name;
        // The look-up's return value is ignored: for Dangling it is false, and the flag must then
        // read false, as in the entry.
        bool isDirectory = false;
        manager->fileExistsAtPathIsDirectory(kComics + "/" + entry.name, &isDirectory);
        EXPECT_EQ(entry.isDirectory, isDirectory) << entry.name.toStdString();
    }
    EXPECT_EQ(names, manager->directoryContentsAtPath(kComics));
    // An empty listing would pass both the loop and the comparison, so the count is checked too.
    EXPECT_EQ(names.size(), 5);
}

TEST_F(FileManagerTest, ListsNothingWhereNothingCanBeListed) {
    makeFile("A.zip");
    makeFolder("Sub");
    EXPECT_TRUE(manager->directoryContentsAtPath(kComics + "/Missing").isEmpty());
    EXPECT_TRUE(manager->directoryContentsAtPath(kComics + "/A.zip").isEmpty());
    // This path leads to the comics folder, which holds two entries, so an empty answer means that
    // ".." is refused. The next path is the host's own name for that folder, which is not a
    // logical path.
    EXPECT_TRUE(manager->directoryContentsAtPath(kComics + "/Sub/..").isEmpty());
    EXPECT_TRUE(manager->directoryContentsAtPath(comics.path()).isEmpty());
    EXPECT_TRUE(manager->directoryContentsAtPath("/").isEmpty());
}

struct ExistsCase {
    const char *name;
    const char *path;
    bool exists;
    bool isDirectory;
};

void PrintTo(const ExistsCase &row, std::ostream *out) {
    *out << row.name;
}

class FileManagerExists : public FileManagerTest, public testing::WithParamInterface<ExistsCase> {};

TEST_P(FileManagerExists, FollowsLinksAndStaysInsideRoots) {
    makeFile("A.zip");
    makeFolder("Sub/Inner");
    makeLink(comics.filePath("Sub"), "LinkToSub");
    makeLink(comics.filePath("A.zip"), "LinkToBook");
    makeLink("nowhere", "Dangling");
    const ExistsCase &row = GetParam();
    const QString path = QString::fromUtf8(row.path);
    // Starts as the opposite of the expected value, so the call has to write the flag, also when
    // nothing exists.
    bool isDirectory = !row.isDirectory;
    EXPECT_EQ(manager->fileExistsAtPathIsDirectory(path, &isDirectory), row.exists);
    EXPECT_EQ(isDirectory, row.isDirectory);
    EXPECT_EQ(manager->fileExistsAtPath(path), row.exists);
}

// Links count as what they lead to. "Sub/Inner/../../A.zip" would resolve to a book that is there,
// yet a path with ".." is not found. "Comics" starts with the text of the root "Comic" but is
// another folder, so a bare prefix test would accept it.
const ExistsCase kExistsCases[] = {
    {"Book", "/var/mobile/Media/Comic/A.zip", true, false},
    {"Folder", "/var/mobile/Media/Comic/Sub", true, true},
    {"FolderWithSlash", "/var/mobile/Media/Comic/Sub/", true, true},
    {"ComicsRoot", "/var/mobile/Media/Comic/", true, true},
    {"StateRoot", "/private/var/mobile/Library/Folivo/", true, true},
    {"LinkToFolder", "/var/mobile/Media/Comic/LinkToSub", true, true},
    {"LinkToBook", "/var/mobile/Media/Comic/LinkToBook", true, false},
    {"DanglingLink", "/var/mobile/Media/Comic/Dangling", false, false},
    {"Missing", "/var/mobile/Media/Comic/B.zip", false, false},
    {"DotDotInside", "/var/mobile/Media/Comic/Sub/Inner/../../A.zip", false, false},
    {"DotDotOutOfRoot", "/var/mobile/Media/Comic/../Comic/A.zip", false, false},
    {"OutsideRoots", "/tmp", false, false},
    {"RootNamePrefix", "/var/mobile/Media/Comics", false, false},
    {"Empty", "", false, false},
};

INSTANTIATE_TEST_SUITE_P(Table, FileManagerExists, testing::ValuesIn(kExistsCases),
                         [](const testing::TestParamInfo<ExistsCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(FileManagerTest, CreatesOnlyTheLastFolder) {
    EXPECT_TRUE(manager->createDirectoryAtPathAttributes(kState + "/New/"));
    EXPECT_TRUE(QFileInfo(state.filePath("New")).isDir());
    // A folder that already exists counts as a failure, and a missing parent is not made along the
    // way.
    EXPECT_FALSE(manager->createDirectoryAtPathAttributes(kState + "/New/"));
    EXPECT_FALSE(manager->createDirectoryAtPathAttributes(kState + "/Missing/Deeper"));
    EXPECT_FALSE(QFileInfo::exists(state.filePath("Missing")));
    EXPECT_FALSE(manager->createDirectoryAtPathAttributes("/private/var/mobile/Library/Other"));
    EXPECT_FALSE(manager->createDirectoryAtPathAttributes(kState + "/../Escape"));
}

// Names in Shift JIS, Latin-1 and broken UTF-8, as a Linux disk may hold them: each is listed
// with its own bytes, and the listed name reaches the same entry again.
TEST_F(FileManagerTest, NamesThatAreNotUtf8KeepTheirBytes) {
    // Entries are made by system calls on bytes, so no QString conversion can alter the names
    // before the listing sees them.
    const QByteArray root = QFile::encodeName(comics.path()) + "/";
    const QByteArray folder = "\x8a\xbf\x8e\x9a";  // Shift JIS
    // 0xE3 0x81 begins a three-byte UTF-8 character whose last byte is missing. The last two names
    // differ in one byte that is not valid UTF-8; swapped for replacement characters they would
    // read alike and could not both be reached again.
    const QByteArray books[] = {"caf\xe9.zip", "broken\xe3\x81.zip", "\x82\xa0.zip",
                                "\x82\xa2.zip"};
    ASSERT_EQ(::mkdir((root + folder).constData(), 0755), 0);
    for (const QByteArray &book : books) {
        const int fd = ::open((root + book).constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    QList<QByteArray> listed;
    for (const DirectoryEntry &entry : manager->directoryEntriesAtPath(kComics)) {
        listed << PathBytes(entry.name);
        bool isDirectory = false;
        EXPECT_TRUE(manager->fileExistsAtPathIsDirectory(kComics + "/" + entry.name, &isDirectory));
        EXPECT_EQ(isDirectory, entry.isDirectory);
        EXPECT_EQ(entry.isDirectory, PathBytes(entry.name) == folder);
    }
    std::sort(listed.begin(), listed.end());
    QList<QByteArray> expected(std::begin(books), std::end(books));
    expected << folder;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

struct DisplayCase {
    const char *name;
    QByteArray logical;
    bool homeHoldsComics;
    const char16_t *shown;  // "<comics>" stands for the comics folder's host path
};

void PrintTo(const DisplayCase &row, std::ostream *out) {
    *out << row.name;
}

class HostPathDisplay : public FileManagerTest, public testing::WithParamInterface<DisplayCase> {};

TEST_P(HostPathDisplay, ShowsThePathAsItsUserKnowsIt) {
    const DisplayCase &row = GetParam();
    const QByteArray home = qgetenv("HOME");
    // HOME becomes the parent of the comics folder, so the path shown starts with "~/" and the
    // folder's name; with the other value the full host path is expected.
    qputenv("HOME", row.homeHoldsComics ? QFile::encodeName(QFileInfo(comics.path()).path())
                                        : QByteArray("/nonexistent-home"));
    const QString shown = HostPathForDisplay(PathFromBytes(row.logical));
    qputenv("HOME", home);
    const QString comicsName = QFileInfo(comics.path()).fileName();
    EXPECT_EQ(shown.toStdU16String(),
              QString::fromUtf16(row.shown)
                  .replace("<comics>", row.homeHoldsComics ? "~/" + comicsName : comics.path())
                  .toStdU16String());
}

// The byte 0xE9 is shown as U+FFFD, since this text is for reading and not for opening the file. A
// path outside both roots has no host path and is shown unchanged.
const DisplayCase kDisplayCases[] = {
    {"UnderHome", "/var/mobile/Media/Comic/Sub/Vol 1.zip", true, u"<comics>/Sub/Vol 1.zip"},
    {"Elsewhere", "/var/mobile/Media/Comic/Vol 1.zip", false, u"<comics>/Vol 1.zip"},
    {"NotUtf8", "/var/mobile/Media/Comic/caf\xe9.zip", true, u"<comics>/caf\uFFFD.zip"},
    {"Unreachable", "/tmp/x.zip", true, u"/tmp/x.zip"},
};

INSTANTIATE_TEST_SUITE_P(Table, HostPathDisplay, testing::ValuesIn(kDisplayCases),
                         [](const testing::TestParamInfo<DisplayCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(FileManagerTest, RootsThatAreNotSetAreNotFound) {
    // Unsets only the comics root, after SetUp() had set both; its logical path must then find
    // nothing.
    SetHostRoots({}, state.path());
    EXPECT_FALSE(manager->fileExistsAtPath(kComics));
    EXPECT_TRUE(manager->directoryContentsAtPath(kComics).isEmpty());
}

}  // namespace
