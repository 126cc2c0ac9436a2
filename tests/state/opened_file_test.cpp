// The positions of books opened from outside the comics folder: their own table, keyed by the
// book's host path, in Opened.dat beside Page.dat.

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "host_paths.h"
#include "page_data.h"
#include "position_table.h"
#include "state_file.h"
#include "state_fixture.h"

namespace {

// Gives each test one more temporary folder, besides those of StateFolders, to play the place
// outside the comics folder that books are opened from.
class OpenedFile : public StateFolders {
protected:
    void SetUp() override {
        StateFolders::SetUp();
        ASSERT_TRUE(outside.isValid());
        // Sets the host folder that stands behind kOpenedRoot, so that the logical paths from
        // opened() lead to the same host paths that keyOf() takes its keys from.
        SetOpenedFolder(outside.path());
    }
    // The logical path a book of the outside folder is opened by, and its key.
    static QByteArray opened(const QByteArray &name) { return kOpenedRoot + ('/' + name); }
    QByteArray hostPath(const QByteArray &name) const {
        return QFile::encodeName(outside.path()) + '/' + name;
    }
    int32_t keyOf(const QByteArray &name) const { return KeyOf(hostPath(name)); }

    QTemporaryDir outside;
};

TEST_F(OpenedFile, KnownVectorIsWrittenAndPageDatIsNot) {
    SetPageData(opened("b.cbz").constData(), 3);
    SaveOpened();
    // The position was set by the logical path, yet the entry must carry the key of the host path.
    // The last-book part of the image stays empty.
    EXPECT_EQ(readStateFile("Opened.dat"), PageFileImage(0, {}, {{keyOf("b.cbz"), 3}}));
    EXPECT_EQ(QDir(state.path()).entryList(QDir::Files), QStringList{"Opened.dat"});
    EXPECT_EQ(PagesCnt, 0);
}

TEST_F(OpenedFile, IsWrittenOnlyWhenAPositionChanged) {
    SaveOpened();
    EXPECT_FALSE(stateFileExists("Opened.dat"));
    SetPageData(opened("b.cbz").constData(), 3);
    SaveOpened();
    // The save above already wrote the position, so nothing is pending. This marker text would be
    // lost if the next save wrote regardless.
    writeStateFile("Opened.dat", "left alone");
    SaveOpened();
    EXPECT_EQ(readStateFile("Opened.dat"), "left alone");
}

TEST_F(OpenedFile, RoundTripKeepsEveryPositionByTheBooksHostPath) {
    SetPageData(opened("a.cbz").constData(), 7);
    SetPageData(opened("b.pdf").constData(), kPageFinished);
    SaveOpened();
    // Clears the tables in memory, so the pages below can only come from Opened.dat. The folder is
    // set again before the lookups, which need it to form host paths.
    ResetStoredState();
    SetOpenedFolder(outside.path());
    LoadOpened();
    EXPECT_EQ(GetPageData(opened("a.cbz").constData()).page, 7);
    EXPECT_EQ(GetPageData(opened("b.pdf").constData()).page, kPageFinished);
    EXPECT_EQ(GetPageData(opened("c.cbz").constData()).key, 0);
    // The same name in another folder is another book.
    QTemporaryDir other;
    SetOpenedFolder(other.path());
    EXPECT_EQ(GetPageData(opened("a.cbz").constData()).key, 0);
}

// The comics folder's table is untouched by outside books, and the other way round, even for
// a path whose bytes are the same.
TEST_F(OpenedFile, TheTwoTablesAreApart) {
    // With the comics folder as the opened folder too, both paths lead to the same host file, and
    // the logical prefix, kComicsFolder or kOpenedRoot, decides the table.
    SetOpenedFolder(comics.path());
    const QByteArray inside = QByteArray(kComicsFolder) + "a.cbz";
    SetPageData(inside.constData(), 2);
    SetPageData(opened("a.cbz").constData(), 5);
    EXPECT_EQ(GetPageData(inside.constData()).page, 2);
    EXPECT_EQ(GetPageData(opened("a.cbz").constData()).page, 5);
    EXPECT_EQ(PagesCnt, 1);
    EXPECT_EQ(OpenedCnt, 1);
}

// Nothing prunes the table: a new book that finds it full takes the oldest entry's place.
TEST_F(OpenedFile, FullTableDropsItsOldestEntry) {
    // The loop runs on OpenedCnt, not on i, because two names may give the same key and then share
    // an entry without the table growing.
    for (int i = 0; OpenedCnt < kPageDataCapacity; ++i) {
        SetPageData(opened(QByteArray::number(i) + ".cbz").constData(), i);
    }
    const PageEntry oldest = openedData[0];
    const PageEntry second = openedData[1];
    QByteArray fresh;
    // Seeks a name whose key is not in the table yet; a lookup that finds nothing gives key 0. A
    // name whose key is present would update that entry and push nothing out.
    for (int i = 0; fresh.isEmpty(); ++i) {
        const QByteArray name = "new" + QByteArray::number(i) + ".cbz";
        if (GetPageData(opened(name).constData()).key == 0) fresh = name;
    }
    SetPageData(opened(fresh).constData(), 42);
    EXPECT_EQ(OpenedCnt, kPageDataCapacity);
    EXPECT_NE(openedData[0].key, oldest.key);
    // The rest moves down one place: the entry from index 1 is now at 0, and the new book sits
    // last.
    EXPECT_EQ(openedData[0].key, second.key);
    EXPECT_EQ(openedData[kPageDataCapacity - 1].key, keyOf(fresh));
    EXPECT_EQ(openedData[kPageDataCapacity - 1].page, 42);
}

TEST_F(OpenedFile, PipeInPlaceOfTheFileIsNeitherWaitedForNorReplaced) {
    // Opening a pipe for reading normally blocks until a writer appears, so a load that opened it
    // plainly would hang the test.
    ASSERT_EQ(::mkfifo(state.filePath("Opened.dat").toUtf8().constData(), 0600), 0);
    LoadOpened();
    EXPECT_EQ(OpenedCnt, 0);
    // A changed position is needed here, or the save would have nothing to write and would prove
    // nothing about the pipe.
    SetPageData(opened("b.cbz").constData(), 1);
    SaveOpened();
    struct stat info {};
    ASSERT_EQ(::lstat(state.filePath("Opened.dat").toUtf8().constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(OpenedFile, LeftoverOfACutSaveIsRemoved) {
    writeStateFile(".Opened.dat.zizarir-save-999999999-abcdef.tmp", "cut short");
    RemoveTemporaryLeftovers();
    // The leftover's name begins with a dot, so without QDir::Hidden the listing would be empty
    // even if the file were still there.
    EXPECT_EQ(QDir(state.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// Hostile files: what is kept, as (key, page) pairs in table order; k are three books' keys.
struct HostileOpenedCase {
    const char *name;
    // Both members are functions because the keys depend on the temporary folder's path, which is
    // known only once the fixture is set up.
    std::function<QByteArray(const std::vector<int32_t> &k)> file;
    std::function<std::vector<PageEntry>(const std::vector<int32_t> &k)> table;
};

void PrintTo(const HostileOpenedCase &row, std::ostream *out) {
    *out << row.name;
}

class OpenedFileHostile : public OpenedFile,
                          public testing::WithParamInterface<HostileOpenedCase> {};

TEST_P(OpenedFileHostile, LoadsWhatCanBeTrusted) {
    const std::vector<int32_t> keys = {keyOf("b0.cbz"), keyOf("b1.cbz"), keyOf("b2.cbz")};
    writeStateFile("Opened.dat", GetParam().file(keys));
    LoadOpened();
    const std::vector<PageEntry> expected = GetParam().table(keys);
    ASSERT_EQ(OpenedCnt, int32_t(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(openedData[i].key, expected[i].key) << i;
        EXPECT_EQ(openedData[i].page, expected[i].page) << i;
    }
    EXPECT_EQ(PagesCnt, 0);
    // A last-book path found in Opened.dat, as in the TailIsPassedOver case, must not reach the
    // state that belongs to Page.dat.
    EXPECT_STREQ(tmpFile, "");
}

const HostileOpenedCase kHostileOpenedCases[] = {
    {"Empty", [](auto &) { return QByteArray(); }, [](auto &) { return std::vector<PageEntry>{}; }},
    {"TruncatedLength",
     [](auto &) {
         return Bytes({0, 0});
     },
     [](auto &) { return std::vector<PageEntry>{}; }},
    {"TailIsPassedOver",
     [](auto &k) {
         return PageFileImage(9, "c/A/b.zip", {{k[1], 4}});
     },
     [](auto &k) {
         return std::vector<PageEntry>{{k[1], 4}};
     }},
    {"TailLengthHuge",
     [](auto &k) {
         // The length claims 0x7fffffff bytes for a path of one, so the whole file is refused, its
         // valid entry included.
         return PageFileImage(0x7fffffff, "x", {{k[1], 4}});
     },
     [](auto &) { return std::vector<PageEntry>{}; }},
    {"DuplicateKeepsTheFirst",
     [](auto &k) {
         // The key k[0] comes with page 1 and again with page 2; page 1 stays and the later entry
         // is dropped.
         return PageFileImage(0, {}, {{k[0], 1}, {k[2], 3}, {k[0], 2}});
     },
     [](auto &k) {
         return std::vector<PageEntry>{{k[0], 1}, {k[2], 3}};
     }},
    {"KeysNoPathGivesAreDropped",
     [](auto &k) {
         return PageFileImage(0, {}, {{0, 9}, {-7, 9}, {k[1], 8}, {34943, 9}});
     },
     [](auto &k) {
         return std::vector<PageEntry>{{k[1], 8}};
     }},
    {"LastPieceShorterThanAnEntry",
     [](auto &k) {
         return PageFileImage(0, {}, {{k[2], 5}}) + Bytes({1, 2, 3});
     },
     [](auto &k) {
         return std::vector<PageEntry>{{k[2], 5}};
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, OpenedFileHostile, testing::ValuesIn(kHostileOpenedCases),
                         [](const testing::TestParamInfo<HostileOpenedCase> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
