#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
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
    link("nowhere", "dangling");
    LoadPage();
    EXPECT_EQ(tableKeys(),
              keysOf({".hidden", "A/x.zip", "a.zip", "b.zip", "dangling", "notes.txt"}));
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

// A folder reached twice, through a link and by its own name, is walked the first time only.
TEST_F(PageScan, EveryFolderIsWalkedOnce) {
    makeComicsFolder("Sub");
    writeComicsFile("Sub/b.zip");
    link(comics.filePath("Sub"), "Link");
    LoadPage();
    EXPECT_EQ(tableKeys(), keysOf({"Link/b.zip"}));
}

// Each level holds a folder "n" and two links to it: 2^20 paths, 20 folders.
TEST_F(PageScan, BranchingLinksTwentyLevelsDeepEndAtOnce) {
    QString level;
    for (int depth = 0; depth < 20; ++depth) {
        makeComicsFolder(level + "n");
        link(comics.filePath(level + "n"), level + "a");
        link(comics.filePath(level + "n"), level + "b");
        writeComicsFile(level + "book.zip");
        level += "n/";
    }
    LoadPage();
    EXPECT_EQ(PagesCnt, 20);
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
