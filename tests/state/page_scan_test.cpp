#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "host_paths.h"
#include "page_data.h"
#include "state_fixture.h"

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

TEST_F(PageScan, MissingComicsFolderEmptiesTheTable) {
    writeStateFile("Page.dat", PageFileImage(0, {}, {{12, 3}, {13, 4}}));
    SetHostRoots(comics.filePath("missing"), state.path());
    LoadPage();
    EXPECT_EQ(PagesCnt, 0);
    EXPECT_EQ(pageData[0].key, 0);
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
    makeComicsFolder("Sub");
    writeComicsFile("Sub/b.zip");
    link(comics.filePath("Sub"), "Link");
    LoadPage();
    EXPECT_EQ(tableKeys(), keysOf({"Link/b.zip", "Sub/b.zip"}));
}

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
