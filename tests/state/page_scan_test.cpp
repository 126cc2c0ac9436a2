#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>

#include "host_paths.h"
#include "page_data.h"
#include "state_fixture.h"
#include "termination_signals.h"

namespace {

class PageScan : public StateFolders {
protected:
    // The keys of the logical paths under the comics folder, given relative to it.
    static std::vector<int32_t> keysOf(const QStringList &relative) {
        std::vector<int32_t> keys;
        for (const QString &path : relative) {
            keys.push_back(KeyOf((QString::fromUtf8(kComicsFolder) + path).toUtf8()));
        }
        return keys;
    }
    static std::vector<int32_t> tableKeys() {
        std::vector<int32_t> keys;
        for (const PageEntry &entry : UsedEntries()) keys.push_back(entry.key);
        return keys;
    }
    void link(const QString &target, const QString &relative) {
        ASSERT_TRUE(QFile::link(target, comics.filePath(relative)));
    }
};

TEST_F(PageScan, FirstStartGivesUnreadEntriesInWalkOrder) {
    writeComicsFile("Vol 10.zip");
    writeComicsFile("Vol 2.zip");
    LoadPage();
    EXPECT_EQ(tableKeys(), keysOf({"Vol 2.zip", "Vol 10.zip"}));
    EXPECT_EQ(pageData[0].page, kPageUnread);
    EXPECT_EQ(pageData[1].page, kPageUnread);
    EXPECT_EQ(PagesAccCnt[0] + PagesAccCnt[1], 2);
}

TEST_F(PageScan, WalksDepthFirstAndCountsEveryFile) {
    makeComicsFolder("A/Empty");
    writeComicsFile("A/x.zip");
    writeComicsFile("b.zip");
    writeComicsFile("a.zip");
    writeComicsFile(".hidden");
    writeComicsFile("notes.txt");
    LoadPage();
    EXPECT_EQ(tableKeys(), keysOf({".hidden", "A/x.zip", "a.zip", "b.zip", "notes.txt"}));
}

TEST_F(PageScan, GoneBooksAreDroppedAndNewOnesFollow) {
    for (const char *name : {"A.zip", "B.zip", "C.zip"}) writeComicsFile(name);
    const std::vector<int32_t> keys = keysOf({"C.zip", "B.zip", "A.zip", "D.zip"});
    writeStateFile("Page.dat",
                   PageFileImage(0, {}, {{keys[0], 3}, {keys[1], 2}, {keys[2], kPageFinished}}));
    ASSERT_TRUE(QFile::remove(comics.filePath("B.zip")));
    writeComicsFile("D.zip");
    LoadPage();
    EXPECT_EQ(tableKeys(), (std::vector<int32_t>{keys[0], keys[2], keys[3]}));
    EXPECT_EQ(pageData[0].page, 3);
    EXPECT_EQ(pageData[1].page, kPageFinished);
    EXPECT_EQ(pageData[2].page, kPageUnread);
}

struct UnlistedFolderCase {
    const char *name;
    const char *hostComics;  // relative to the temporary comics folder
};

void PrintTo(const UnlistedFolderCase &row, std::ostream *out) {
    *out << row.name;
}

class PageScanUnlistedFolder : public PageScan,
                               public testing::WithParamInterface<UnlistedFolderCase> {};

// A comics folder that cannot be listed (an unmounted drive) prunes nothing: the positions and
// the last book are written back byte for byte.
TEST_P(PageScanUnlistedFolder, KeepsEveryPosition) {
    writeComicsFile("file");
    link("nowhere", "dangling");
    const QByteArray image =
        PageFileImage(9, "c/A/b.zip", {{25842, 3}, {KeyOf("x"), kPageFinished}, {17, 0}});
    writeStateFile("Page.dat", image);
    SetHostRoots(comics.filePath(GetParam().hostComics), state.path());
    LoadPage();
    EXPECT_EQ(PagesCnt, 3);
    SavePage();
    EXPECT_EQ(readStateFile("Page.dat"), image);
}

INSTANTIATE_TEST_SUITE_P(Table, PageScanUnlistedFolder,
                         testing::Values(UnlistedFolderCase{"Missing", "missing"},
                                         UnlistedFolderCase{"AFile", "file"},
                                         UnlistedFolderCase{"DanglingLink", "dangling"}),
                         [](const testing::TestParamInfo<UnlistedFolderCase> &info) {
                             return std::string(info.param.name);
                         });

// Beside it, a book gone from a folder that is there is still dropped, down to the bytes.
TEST_F(PageScan, GoneBookIsDroppedFromThePageFile) {
    makeComicsFolder("A");
    writeComicsFile("A/b.zip");
    const std::vector<int32_t> keys = keysOf({"A/b.zip", "A/gone.zip"});
    writeStateFile("Page.dat", PageFileImage(9, "c/A/b.zip", {{keys[1], 4}, {keys[0], 3}}));
    LoadPage();
    SavePage();
    EXPECT_EQ(readStateFile("Page.dat"), PageFileImage(9, "c/A/b.zip", {{keys[0], 3}}));
}

// A signal to end the program during the scan stops it and prunes nothing; the program then
// ends without writing (checked end to end). Run in a child: the request cannot be taken back.
TEST_F(PageScan, TerminationSignalStopsTheScanWithoutPruning) {
    writeComicsFile("a.zip");
    writeStateFile("Page.dat", PageFileImage(0, {}, {{12, 3}}));
    EXPECT_EXIT(
        {
            CatchTerminationSignals();
            ::raise(SIGTERM);
            LoadPage();
            std::_Exit(PagesCnt == 1 && pageData[0].key == 12 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(PageScan, LinksBackIntoTheWalkAreNotFollowedAgain) {
    writeComicsFile("a.zip");
    makeComicsFolder("Sub/Deeper");
    writeComicsFile("Sub/Deeper/c.zip");
    link(comics.path(), "Sub/ToRoot");
    link(comics.filePath("Sub"), "Sub/Deeper/ToParent");
    link(".", "Sub/Deeper/Self");
    LoadPage();
    EXPECT_EQ(tableKeys(), keysOf({"a.zip", "Sub/Deeper/c.zip"}));
}

TEST_F(PageScan, LinkToAFolderElsewhereIsWalkedLikeAFolder) {
    QTemporaryDir drive;
    ASSERT_TRUE(QDir(drive.path()).mkpath("Series"));
    QFile(drive.filePath("Series/b.zip")).open(QIODevice::WriteOnly);
    link(drive.path(), "Drive");
    LoadPage();
    EXPECT_EQ(tableKeys(), keysOf({"Drive/Series/b.zip"}));
}

struct SecondPathCase {
    const char *name;
    const char *book;    // where the book lies, its position stored
    const char *target;  // the folder linked to
    const char *link;    // the link's place
    const char *second;  // the book's path through the link
};

void PrintTo(const SecondPathCase &row, std::ostream *out) {
    *out << row.name;
}

class PageScanSecondPath : public PageScan, public testing::WithParamInterface<SecondPathCase> {};

// A folder linked into a second place keeps its books' positions under their own paths, and
// the books are present under the link's path too: down to the bytes of Page.dat.
TEST_P(PageScanSecondPath, KeepsThePositionAndMarksBothPaths) {
    const SecondPathCase &row = GetParam();
    makeComicsFolder(QFileInfo(QString(row.book)).path());
    writeComicsFile(row.book);
    const QString target = comics.filePath(row.target);
    makeComicsFolder(QFileInfo(QString(row.link)).path());
    link(target, row.link);
    const std::vector<int32_t> keys = keysOf({row.book, row.second});
    writeStateFile("Page.dat", PageFileImage(9, "c/A/b.zip", {{keys[0], 5}}));
    LoadPage();
    SavePage();
    EXPECT_EQ(readStateFile("Page.dat"),
              PageFileImage(9, "c/A/b.zip", {{keys[0], 5}, {keys[1], kPageUnread}}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageScanSecondPath,
    testing::Values(SecondPathCase{"LinkBesideTheFolder", "Captain Quill/x.zip", "Captain Quill",
                                   "A Favourites", "A Favourites/x.zip"},
                    SecondPathCase{"LinkToADeeperSubfolder", "Series/Vol 1/x.zip", "Series/Vol 1",
                                   "Current", "Current/x.zip"},
                    SecondPathCase{"LinkFromAnotherBranch", "B/x.zip", "B", "A/Also B",
                                   "A/Also B/x.zip"}),
    [](const testing::TestParamInfo<SecondPathCase> &info) {
        return std::string(info.param.name);
    });

// Each level holds a folder "n", two links to it and a book: every book is marked under each
// of its 3^depth paths.
TEST_F(PageScan, BranchingLinksMarkEveryPath) {
    QString level;
    for (int depth = 0; depth < 5; ++depth) {
        makeComicsFolder(level + "n");
        link(comics.filePath(level + "n"), level + "a");
        link(comics.filePath(level + "n"), level + "b");
        writeComicsFile(level + "book.zip");
        level += "n/";
    }
    LoadPage();
    EXPECT_EQ(PagesCnt, 1 + 3 + 9 + 27 + 81);
    EXPECT_NE(GetPageData("/var/mobile/Media/Comic/a/b/n/a/book.zip").key, 0);
}

// Each level holds a folder "n" and two links to it: 3^20 paths, 20 folders. Past the budget of
// paths each folder is marked by its first path only, and nothing is pruned.
TEST_F(PageScan, BranchingLinksTwentyLevelsDeepEndAtOnce) {
    QString level;
    for (int depth = 0; depth < 20; ++depth) {
        makeComicsFolder(level + "n");
        link(comics.filePath(level + "n"), level + "a");
        link(comics.filePath(level + "n"), level + "b");
        writeComicsFile(level + "book.zip");
        level += "n/";
    }
    writeStateFile("Page.dat", PageFileImage(0, {}, {{12, 3}}));
    EXPECT_EQ(FindFileRecursively(QString::fromUtf8(kComicsFolder)), ScanResult::OverBudget);
    ResetStoredState();
    LoadPage();
    EXPECT_EQ(PagesCnt, 21);
    EXPECT_EQ(pageData[0].key, 12);
}

struct EnclosingLinkCase {
    const char *name;
    bool toRoot;  // else to the folder that holds the comics folder, as a home folder does
};

void PrintTo(const EnclosingLinkCase &row, std::ostream *out) {
    *out << row.name;
}

class PageScanEnclosingLink : public PageScan,
                              public testing::WithParamInterface<EnclosingLinkCase> {};

// A link to "/" or to the home folder holds the comics folder: it is not followed, so the scan
// never walks the disk; the links beside it still are.
TEST_P(PageScanEnclosingLink, IsNotFollowed) {
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath("Comics"));
    ASSERT_TRUE(QDir(home.path()).mkpath("Drive"));
    QFile(home.filePath("Drive/d.zip")).open(QIODevice::WriteOnly);
    QFile(home.filePath("Comics/c.zip")).open(QIODevice::WriteOnly);
    SetHostRoots(home.filePath("Comics"), state.path());
    ASSERT_TRUE(QFile::link(GetParam().toRoot ? "/" : home.path(), home.filePath("Comics/Up")));
    ASSERT_TRUE(QFile::link(home.filePath("Drive"), home.filePath("Comics/Drive")));
    LoadPage();
    EXPECT_EQ(tableKeys(), keysOf({"c.zip", "Drive/d.zip"}));
}

INSTANTIATE_TEST_SUITE_P(Table, PageScanEnclosingLink,
                         testing::Values(EnclosingLinkCase{"Root", true},
                                         EnclosingLinkCase{"Home", false}),
                         [](const testing::TestParamInfo<EnclosingLinkCase> &info) {
                             return std::string(info.param.name);
                         });

struct IncompleteTreeCase {
    const char *name;
    void (*make)(PageScan *scan);
    ScanResult result;
};

void PrintTo(const IncompleteTreeCase &row, std::ostream *out) {
    *out << row.name;
}

class PageScanIncompleteTree : public PageScan,
                               public testing::WithParamInterface<IncompleteTreeCase> {
public:
    void writeBook() { writeComicsFile("a.zip"); }
    void makeFolder(const QString &relative) { makeComicsFolder(relative); }
    void makeLink(const QString &target, const QString &relative) { link(target, relative); }
    void makeLockedFolder(const QString &relative) {
        makeComicsFolder(relative);
        ::chmod(QFile::encodeName(comics.filePath(relative)).constData(), 0);
    }
};

// A tree that finds no book, or holds a folder or link that cannot be listed, says nothing of
// which books are gone: every position stays, down to the bytes of Page.dat.
TEST_P(PageScanIncompleteTree, KeepsEveryPosition) {
    if (::geteuid() == 0 && std::string(GetParam().name) == "UnreadableFolder") {
        GTEST_SKIP() << "root reads every folder";
    }
    GetParam().make(this);
    const QByteArray image = PageFileImage(
        9, "c/A/b.zip", {{KeyOf(kComicsFolder + QByteArray("a.zip")), 3}, {KeyOf("gone"), 4}});
    writeStateFile("Page.dat", image);
    EXPECT_EQ(FindFileRecursively(QString::fromUtf8(kComicsFolder)), GetParam().result);
    ResetStoredState();
    LoadPage();
    SavePage();
    EXPECT_EQ(readStateFile("Page.dat"), image);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageScanIncompleteTree,
    testing::Values(
        IncompleteTreeCase{"EmptyComicsFolder", [](PageScan *) {}, ScanResult::NothingFound},
        IncompleteTreeCase{
            "OnlyEmptyFolders",
            [](PageScan *scan) { static_cast<PageScanIncompleteTree *>(scan)->makeFolder("A/B"); },
            ScanResult::NothingFound},
        IncompleteTreeCase{"DanglingLinkToADrive",
                           [](PageScan *scan) {
                               auto *tree = static_cast<PageScanIncompleteTree *>(scan);
                               tree->writeBook();
                               tree->makeLink("/nonexistent-drive/Comics", "Drive");
                           },
                           ScanResult::Unlisted},
        IncompleteTreeCase{"LinkLoop",
                           [](PageScan *scan) {
                               auto *tree = static_cast<PageScanIncompleteTree *>(scan);
                               tree->writeBook();
                               tree->makeLink("Loop", "Loop");
                           },
                           ScanResult::Unlisted},
        IncompleteTreeCase{"UnreadableFolder",
                           [](PageScan *scan) {
                               auto *tree = static_cast<PageScanIncompleteTree *>(scan);
                               tree->writeBook();
                               tree->makeLockedFolder("Locked");
                           },
                           ScanResult::Unlisted}),
    [](const testing::TestParamInfo<IncompleteTreeCase> &info) {
        return std::string(info.param.name);
    });

TEST_F(PageScan, PathThatDoesNotFitTheBufferGetsNoEntry) {
    const QString folder = QString(200, 'd') + "/" + QString(200, 'e');
    makeComicsFolder(folder);
    const QString fits = folder + "/" + QString(81, 'f') + ".zip";
    const QString tooLong = folder + "/" + QString(82, 'g') + ".zip";
    ASSERT_EQ((QString::fromUtf8(kComicsFolder) + fits).toUtf8().size(), kBookPathSize - 1);
    writeComicsFile(fits);
    writeComicsFile(tooLong);
    LoadPage();
    EXPECT_EQ(tableKeys(), keysOf({fits}));
}

// A folder named in Shift JIS is walked, and each file is keyed by the bytes of its path as the
// file system gave them: two names that differ only in bytes that are not UTF-8 keep two keys.
TEST_F(PageScan, NamesThatAreNotUtf8AreWalkedAndKeyedByTheirBytes) {
    const QByteArray root = QFile::encodeName(comics.path()) + "/";
    ASSERT_EQ(::mkdir((root + "\x8a\xbf").constData(), 0755), 0);
    const QByteArray books[] = {"\x8a\xbf/caf\xe9.zip", "\x82\xa0.zip", "\x82\xa2.zip"};
    std::vector<int32_t> keys;
    for (const QByteArray &book : books) {
        const int fd = ::open((root + book).constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
        keys.push_back(KeyOf(kComicsFolder + book));
    }
    LoadPage();
    EXPECT_EQ(tableKeys(), (std::vector<int32_t>{keys[1], keys[2], keys[0]}));
    EXPECT_NE(keys[1], keys[2]);
}

TEST_F(PageScan, FullTableLeavesLaterBooksOut) {
    const QStringList books = makeBooksWithDistinctKeys(kPageDataCapacity + 2, "b");
    LoadPage();
    ASSERT_EQ(PagesCnt, kPageDataCapacity);
    EXPECT_EQ(pageData[kPageDataCapacity - 1].key, KeyOf(books[kPageDataCapacity - 1].toUtf8()));
    EXPECT_EQ(GetPageData(books.last().toUtf8().constData()).key, 0);
}

}  // namespace
