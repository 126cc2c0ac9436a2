/*
 * Checks how the last book and the reading positions pass between the globals tmpFile, pageData
 * and PagesCnt and the bytes of Page.dat. Tests fill the globals and call SavePage, or write the
 * file and call LoadPage, and compare the result. The file holds a little-endian 32-bit length,
 * the last book's path without its first 22 bytes, then eight-byte entries of key and page.
 * LoadPage also walks the comics folder, so the books must be on disk before it runs.
 */
#include <sys/stat.h>

#include <QDir>
#include <cstring>
#include <functional>

#include "host_paths.h"
#include "page_data.h"
#include "state_fixture.h"

namespace {

// Length 9, the nine bytes c/A/b.zip, then key 0x64F2 = 25842 and page 3: 21 bytes in all. The
// path's first 22 bytes, /var/mobile/Media/Comi, are not stored.
const QByteArray kKnownImage = Bytes({0x09, 0x00, 0x00, 0x00,                                //
                                      0x63, 0x2F, 0x41, 0x2F, 0x62, 0x2E, 0x7A, 0x69, 0x70,  //
                                      0xF2, 0x64, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00});

void SetLastBook(const char *path) {
    // strncpy fills the rest with zeros, so a longer earlier path leaves nothing behind. It does
    // not touch the last byte of tmpFile, which must already be zero.
    std::strncpy(tmpFile, path, sizeof tmpFile - 1);
}

using PageFile = StateFolders;

TEST_F(PageFile, KnownVectorIsWritten) {
    SetLastBook("/var/mobile/Media/Comic/A/b.zip");
    pageData[0] = {25842, 3};
    PagesCnt = 1;
    SavePage();
    EXPECT_EQ(readStateFile("Page.dat"), kKnownImage);
    EXPECT_EQ(QDir(state.path()).entryList(QDir::Files), QStringList{"Page.dat"});
}

TEST_F(PageFile, KnownVectorIsRead) {
    makeComicsFolder("A");
    writeComicsFile("A/b.zip");
    writeStateFile("Page.dat", kKnownImage);
    LoadPage();
    EXPECT_STREQ(tmpFile, "/var/mobile/Media/Comic/A/b.zip");
    ASSERT_EQ(PagesCnt, 1);
    EXPECT_EQ(pageData[0].key, 25842);
    EXPECT_EQ(pageData[0].page, 3);
}

struct ShortPathCase {
    const char *name;
    const char *lastBook;
};

void PrintTo(const ShortPathCase &row, std::ostream *out) {
    *out << row.name;
}

class PageFileShortPath : public StateFolders, public testing::WithParamInterface<ShortPathCase> {};

// A path of 22 bytes or fewer has nothing left to store, so the file is just the length 0.
// LoadPage must then clear the path that is still in tmpFile.
TEST_P(PageFileShortPath, WritesLengthZeroAndLoadsNoLastBook) {
    SetLastBook(GetParam().lastBook);
    SavePage();
    EXPECT_EQ(readStateFile("Page.dat"), LittleEndian(0));
    LoadPage();
    EXPECT_STREQ(tmpFile, "");
}

INSTANTIATE_TEST_SUITE_P(Table, PageFileShortPath,
                         testing::Values(ShortPathCase{"Empty", ""},
                                         ShortPathCase{"TwentyTwoBytes", "/var/mobile/Media/Comi"},
                                         ShortPathCase{"ShortOtherPath", "/tmp/x.zip"}),
                         [](const testing::TestParamInfo<ShortPathCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(PageFile, EntryWithKeyZeroIsNeverWritten) {
    pageData[0] = {0, 5};
    pageData[1] = {7, 1};
    PagesCnt = 2;
    SavePage();
    EXPECT_EQ(readStateFile("Page.dat"), PageFileImage(0, {}, {{7, 1}}));
}

// The first 22 bytes are cut off whatever they are, here /private/var/mobile/Li. LoadPage puts
// /var/mobile/Media/Comi in their place, before the stored brary.
TEST_F(PageFile, PathOutsideComicsFolderComesBackWithItsHeadReplaced) {
    SetLastBook("/private/var/mobile/Library/Folivo/x.zip");
    SavePage();
    LoadPage();
    EXPECT_STREQ(tmpFile, "/var/mobile/Media/Comibrary/Folivo/x.zip");
}

TEST_F(PageFile, LongestPathFitsAndComesBack) {
    // 24 + 487 = 511 bytes, which leaves one byte of the buffer for the terminator. The stored
    // length is 511 - 22 = 489.
    const QByteArray path = "/var/mobile/Media/Comic/" + QByteArray(487, 'x');
    ASSERT_EQ(path.size(), kBookPathSize - 1);
    std::memcpy(tmpFile, path.constData(), path.size());
    SavePage();
    EXPECT_EQ(readStateFile("Page.dat").left(4), LittleEndian(489));
    LoadPage();
    EXPECT_EQ(QByteArray(tmpFile), path);
}

TEST_F(PageFile, SavingReplacesTheOldFileWhole) {
    writeStateFile("Page.dat", QByteArray(5000, '\x7f'));
    SavePage();
    EXPECT_EQ(readStateFile("Page.dat"), LittleEndian(0));
}

TEST_F(PageFile, PipeInPlaceOfTheFileIsNotWaitedFor) {
    writeComicsFile("A.zip");
    // Opening a pipe for reading normally blocks until a writer comes, which would hang the test.
    // The walk must still run and add A.zip as unread.
    ASSERT_EQ(::mkfifo(state.filePath("Page.dat").toUtf8().constData(), 0600), 0);
    LoadPage();
    ASSERT_EQ(PagesCnt, 1);
    EXPECT_EQ(pageData[0].page, kPageUnread);
}

TEST(PageFileMissingDirectory, SaveCreatesTheDirectoryAndLoadCopesWithout) {
    QTemporaryDir parent;
    const QString directory = parent.filePath("zizarir");
    SetHostRoots(parent.filePath("comics"), directory);
    ResetStoredState();
    LoadPage();
    EXPECT_EQ(PagesCnt, 0);
    SavePage();
    EXPECT_TRUE(QFile::exists(directory + "/Page.dat"));
    SetHostRoots({}, {});
}

// Hostile files, read with three books b0.zip, b1.zip, b2.zip on disk whose keys are k[0..2].
struct HostileCase {
    const char *name;
    // A function, because the keys follow from the book paths and are known only once the test has
    // made the books.
    std::function<QByteArray(const std::vector<int32_t> &k)> file;
    QByteArray lastBook;
    std::vector<std::pair<int, int32_t>> table;  // (book, page) in table order
};

void PrintTo(const HostileCase &row, std::ostream *out) {
    *out << row.name;
}

class PageFileHostile : public StateFolders, public testing::WithParamInterface<HostileCase> {};

// The expected order is the kept entries as they stand in the file, then the remaining books as
// unread in walk order.
TEST_P(PageFileHostile, LoadsWhatCanBeTrusted) {
    const QStringList books = makeBooksWithDistinctKeys(3, "b");
    std::vector<int32_t> keys;
    for (const QString &book : books) keys.push_back(KeyOf(book.toUtf8()));
    writeStateFile("Page.dat", GetParam().file(keys));
    LoadPage();
    EXPECT_EQ(QByteArray(tmpFile), GetParam().lastBook);
    std::vector<PageEntry> expected;
    for (auto [book, page] : GetParam().table) expected.push_back({keys[book], page});
    const std::vector<PageEntry> actual = UsedEntries();
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].key, expected[i].key) << i;
        EXPECT_EQ(actual[i].page, expected[i].page) << i;
    }
}

// Must stay above kHostileCases, whose rows copy it during static initialization, which runs in
// order of definition.
const std::vector<std::pair<int, int32_t>> kAllUnread = {
    {0, kPageUnread}, {1, kPageUnread}, {2, kPageUnread}};

const HostileCase kHostileCases[] = {
    {"Empty", [](auto &) { return QByteArray(); }, "", kAllUnread},
    {"TwoBytesOfLengthZero",
     [](auto &) {
         return Bytes({0, 0});
     },
     "", kAllUnread},
    {"TruncatedInsideTail", [](auto &) { return LittleEndian(9) + "c/A"; },
     "/var/mobile/Media/Comic/A", kAllUnread},
    {"TailLengthNegative",
     [](auto &k) {
         // A negative length counts as 0, so the entries start right after it, at byte 4.
         return PageFileImage(-5, {}, {{k[1], 4}});
     },
     "",
     {{1, 4}, {0, kPageUnread}, {2, kPageUnread}}},
    {"TailLengthHuge",
     [](auto &k) {
         return PageFileImage(0x7fffffff, "c/b0.zip", {{k[1], 4}});
     },
     "", kAllUnread},
    {"TailLength600SkippedEntriesKept",
     [](auto &k) {
         return PageFileImage(600, QByteArray(600, 'x'), {{k[2], 1}});
     },
     "",
     {{2, 1}, {0, kPageUnread}, {1, kPageUnread}}},
    {"TailLength490SkippedEntriesKept",
     [](auto &k) {
         // 490 is the first length that does not fit, as 22 + 490 = 512 leaves no room for the
         // terminator. The path is dropped, but its bytes are stepped over to reach the entry.
         return PageFileImage(490, QByteArray(490, 'x'), {{k[0], 6}});
     },
     "",
     {{0, 6}, {1, kPageUnread}, {2, kPageUnread}}},
    {"TailWithNulStopsThePath",
     [](auto &k) {
         // The path ends at the zero byte, but the entries still start after all 6 bytes.
         return PageFileImage(6, Bytes({'c', '/', 'b', 0, 'x', 'y'}), {{k[0], 2}});
     },
     "/var/mobile/Media/Comic/b",
     {{0, 2}, {1, kPageUnread}, {2, kPageUnread}}},
    {"DuplicateEntryDropped",
     [](auto &k) {
         return PageFileImage(0, {}, {{k[0], 1}, {k[0], 2}, {k[2], 3}});
     },
     "",
     {{0, 1}, {2, 3}, {1, kPageUnread}}},
    {"StrayEntriesDropped",
     [](auto &k) {
         return PageFileImage(0, {}, {{0, 9}, {-7, 9}, {k[1], 8}, {99999, 9}});
     },
     "",
     {{1, 8}, {0, kPageUnread}, {2, kPageUnread}}},
    {"LastPieceShorterThanAnEntry",
     [](auto &k) {
         return PageFileImage(0, {}, {{k[1], 5}}) + Bytes({1, 2, 3});
     },
     "",
     {{1, 5}, {0, kPageUnread}, {2, kPageUnread}}},
    {"Garbage",
     [](auto &) {
         // These four bytes read as the length -2. The 301 bytes after them make 37 entries and 5
         // spare bytes, and no entry matches a book.
         QByteArray bytes = Bytes({0xFE, 0xFF, 0xFF, 0xFF});
         for (int i = 0; i < 301; ++i) bytes.append(static_cast<char>(i * 37 + 11));
         return bytes;
     },
     "", kAllUnread},
};

INSTANTIATE_TEST_SUITE_P(Table, PageFileHostile, testing::ValuesIn(kHostileCases),
                         [](const testing::TestParamInfo<HostileCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(PageFile, MoreThanAThousandEntriesReadsTheFirstThousand) {
    const QStringList books = makeBooksWithDistinctKeys(kPageDataCapacity + 1, "b");
    std::vector<PageEntry> entries;
    for (int i = 0; i < books.size(); ++i) entries.push_back({KeyOf(books[i].toUtf8()), i});
    writeStateFile("Page.dat", PageFileImage(0, {}, entries));
    LoadPage();
    ASSERT_EQ(PagesCnt, kPageDataCapacity);
    for (int i = 0; i < kPageDataCapacity; ++i) ASSERT_EQ(pageData[i].page, i) << i;
    // The last book is on disk and in the file, but the full table has no slot for it, so the
    // lookup answers with key 0.
    EXPECT_EQ(GetPageData(books.last().toUtf8().constData()).key, 0);
}

}  // namespace
