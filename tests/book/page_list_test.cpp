/*
 * Checks how a zip directory becomes a book's page list: which members count, how their names are
 * decoded, and how they are sorted. Most tests build an archive in memory, open it from that
 * buffer and compare the listed names. The natural order is checked against the code-value order
 * through the positions that both listings share. The last tests write real archives under a
 * temporary comics root and open them by logical path.
 */
#include "page_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

#include "host_paths.h"
#include "path_bytes.h"
#include "zip_archive.h"
#include "zip_builder.h"

namespace {

QStringList namesOf(const std::vector<BookPage> &pages) {
    QStringList names;
    for (const BookPage &page : pages) names << page.name;
    return names;
}

QStringList pageNames(QByteArray archive) {
    // Damaged archives come through here too. Where no handle can be opened, a ZipArchive on null
    // simply lists no pages.
    ZipArchive zipfile(OpenMemoryArchive(&archive));
    const QStringList names = namesOf(ReadPageList(zipfile));
    return names;
}

// `members` are in the order they are stored, `expected` in the order they must be listed.
struct OrderCase {
    const char *name;
    std::vector<ZipMember> members;
    QStringList expected;
};

class PageListOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(PageListOrderTest, ListsNonEmptyMembersInCodeValueOrder) {
    ZipBuilder builder;
    for (const ZipMember &member : GetParam().members) builder.add(member);
    EXPECT_EQ(pageNames(builder.bytes()), GetParam().expected);
}

// One byte of data is enough to be listed. It is no image, so the tests also hold the listing to
// ignoring the content.
ZipMember page(const QByteArray &name) {
    return {.name = name, .data = "x"};
}
ZipMember folder(const QByteArray &name) {
    return {.name = name, .data = {}, .folder = true};
}

// Names compare character by character: "1.JPG" comes before "10.jpg" because '.' is below '0',
// and "10.jpg" before "2.jpg" because '1' is below '2'. In "names_in_every_encoding" the first
// name is Shift-JIS, the second is flagged as UTF-8, and the third falls back to code page 437,
// where 0x80 is Ç and 0xFF a no-break space. They are sorted by the decoded characters, not by the
// stored bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, PageListOrderTest,
    testing::Values(
        OrderCase{"digits_as_characters_folder_left_out",
                  {page("2.jpg"), page("10.jpg"), page("1.JPG"), folder("a/")},
                  {"1.JPG", "10.jpg", "2.jpg"}},
        OrderCase{"case_sensitive_capitals_first",
                  {page("page1.jpg"), page("Page2.jpg"), page("Page10.jpg")},
                  {"Page10.jpg", "Page2.jpg", "page1.jpg"}},
        OrderCase{"full_names_with_folder_empty_member_left_out",
                  {folder("pics/"),
                   page("pics/02.jpg"),
                   page("pics/01.jpg"),
                   {.name = "pics/readme.txt", .data = {}}},
                  {"pics/01.jpg", "pics/02.jpg"}},
        OrderCase{
            "text_member_is_a_page", {page("notes.txt"), page("1.jpg")}, {"1.jpg", "notes.txt"}},
        OrderCase{"duplicate_names_stay",
                  {page("a/1.jpg"), page("b/1.jpg"), page("a/1.jpg")},
                  {"a/1.jpg", "a/1.jpg", "b/1.jpg"}},
        OrderCase{"all_members_empty", {folder("a/"), {.name = "empty.jpg", .data = {}}}, {}},
        OrderCase{"names_in_every_encoding",
                  {page("\x83\x79\x81\x5B\x83\x57.jpg"),
                   {.name = "\xE2\x98\x85.jpg", .data = "x", .utf8Name = true},
                   page("\x80\xFF.jpg")},
                  {u"Ç\u00A0.jpg"_qs, u"★.jpg"_qs, u"ページ.jpg"_qs}}),
    [](const testing::TestParamInfo<OrderCase> &info) { return std::string(info.param.name); });

struct NaturalCase {
    const char *name;
    std::vector<ZipMember> members;
    QStringList expected;
    // Entry i belongs to page i of the natural order.
    std::vector<uint32_t> storedIndex;  // each page's index in code-value order
};

class NaturalPageOrderTest : public testing::TestWithParam<NaturalCase> {};

TEST_P(NaturalPageOrderTest, ComparesDigitRunsByValueAndKnowsEachCodeValueIndex) {
    ZipBuilder builder;
    for (const ZipMember &member : GetParam().members) builder.add(member);
    QByteArray archive = builder.bytes();
    ZipArchive zipfile(OpenMemoryArchive(&archive));
    const PageSequence natural = ReadPageSequence(zipfile, PageOrder::Natural);
    EXPECT_EQ(namesOf(natural.pages), GetParam().expected);
    EXPECT_EQ(natural.storedIndex, GetParam().storedIndex);
    const std::vector<BookPage> codeValue = ReadPageList(zipfile);
    for (size_t i = 0; i < natural.pages.size(); ++i) {
        // Names may repeat, so the position in the archive is what proves that both orders mean
        // the same member.
        EXPECT_EQ(codeValue.at(natural.storedIndex[i]).position, natural.pages[i].position);
    }
    // In code-value order each page's index would be its own place, so the table is left empty; a
    // caller has to treat empty as "no translation".
    EXPECT_TRUE(ReadPageSequence(zipfile, PageOrder::CodeValue).storedIndex.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, NaturalPageOrderTest,
    testing::Values(NaturalCase{"numbers_by_value",
                                {page("2.jpg"), page("10.jpg"), page("1.JPG"), folder("a/")},
                                {"1.JPG", "2.jpg", "10.jpg"},
                                {0, 2, 1}},
                    NaturalCase{"letters_without_case_leading_zeros_ignored",
                                {page("page1.jpg"), page("Page10.jpg"), page("Page02.jpg")},
                                {"page1.jpg", "Page02.jpg", "Page10.jpg"},
                                {2, 0, 1}},
                    NaturalCase{"folders_by_value_then_pages",
                                {page("v10/1.jpg"), page("v9/2.jpg"), page("v9/1.jpg")},
                                {"v9/1.jpg", "v9/2.jpg", "v10/1.jpg"},
                                {1, 2, 0}},
                    NaturalCase{"duplicate_names_keep_archive_order",
                                {page("b/1.jpg"), page("a/1.jpg"), page("a/1.jpg")},
                                {"a/1.jpg", "a/1.jpg", "b/1.jpg"},
                                {0, 1, 2}}),
    [](const testing::TestParamInfo<NaturalCase> &info) { return std::string(info.param.name); });

// The name is 604 bytes long and must come back uncut. It is added first but listed second, since
// 'a' sorts before 'n'.
TEST(PageListTest, LongNameIsReadWhole) {
    const QByteArray longName = QByteArray(600, 'n') + ".jpg";
    EXPECT_EQ(pageNames(ZipBuilder().add(longName, "x").add("a.jpg", "x").bytes()),
              QStringList({"a.jpg", QString::fromLatin1(longName)}));
}

TEST(PageListTest, NameEndsAtItsFirstZeroByte) {
    QByteArray archive = ZipBuilder().add("ab#cd.jpg", "x").bytes();
    // The replacement is as long as what it replaces, so name lengths and offsets stay valid. The
    // explicit 5 is needed because a plain literal would end at the zero byte.
    archive.replace("ab#cd", QByteArray("ab\0cd", 5));  // in the local and the central header
    EXPECT_EQ(pageNames(archive), QStringList({"ab"}));
}

TEST(PageListTest, PositionsLeadBackToEachMember) {
    ZipBuilder builder;
    // The names are stored from 49 down to 0, so the sorted list runs in another order than the
    // archive and a position cannot be mistaken for a place in the list.
    for (int i = 0; i < 50; ++i) builder.add(QByteArray::number(49 - i) + ".jpg", "x");
    QByteArray archive = builder.bytes();
    // A separate minizip handle on the same buffer follows the positions, so they are shown to
    // work outside the archive object that produced them.
    unzFile zipfile = OpenMemoryArchive(&archive);
    ASSERT_NE(zipfile, nullptr);
    ZipArchive listed(OpenMemoryArchive(&archive));
    for (const BookPage &page : ReadPageList(listed)) {
        unz64_file_pos position{page.position.offset, page.position.index};
        ASSERT_EQ(unzGoToFilePos64(zipfile, &position), UNZ_OK);
        // The longest name here, "49.jpg", fits with room to spare, so minizip writes the ending
        // zero that fromLatin1 relies on.
        char name[64];
        unzGetCurrentFileInfo64(zipfile, nullptr, name, sizeof name, nullptr, 0, nullptr, 0);
        EXPECT_EQ(QString::fromLatin1(name), page.name);
    }
    unzClose(zipfile);
}

TEST(PageListTest, NoArchiveNoPages) {
    ZipArchive none(nullptr);
    EXPECT_TRUE(ReadPageList(none).empty());
}

// Cut or overwritten archives: whatever opens lists without crashing.
TEST(PageListTest, DamagedArchivesNeverCrash) {
    ZipBuilder builder;
    for (int i = 0; i < 20; ++i) builder.add(QByteArray::number(i) + ".jpg", QByteArray(300, 'p'));
    const QByteArray archive = builder.bytes();
    // Each round damages a fresh copy in two ways, at every seventh offset from 0, so the first
    // round lists an empty archive. Damage may hide members, but the list may never grow past the
    // 20 that were stored.
    for (qsizetype cut = 0; cut < archive.size(); cut += 7) {
        QByteArray truncated = archive.left(cut);
        EXPECT_LE(pageNames(truncated).size(), 20);
        QByteArray overwritten = archive;
        overwritten.replace(cut, 4, "\xFF\xFF\xFF\xFF");
        EXPECT_LE(pageNames(overwritten).size(), 20);
    }
}

class OpenBookArchiveTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(comics.isValid());
        // The roots are shared by the whole process. From here on, logical paths under kComicsRoot
        // lead into this temporary folder.
        SetHostRoots(comics.path(), comics.path() + "/state");
    }
    // The roots are reset before the fixture's destructor removes the folder, so later tests do
    // not inherit paths to a deleted place.
    void TearDown() override { SetHostRoots(QString(), QString()); }
    QString logical(const QString &name) const { return QString(kComicsRoot) + "/" + name; }
    QTemporaryDir comics;
};

TEST_F(OpenBookArchiveTest, OpensAZipArchiveByItsLogicalPath) {
    ASSERT_TRUE(ZipBuilder().add("1.jpg", "x").write(comics.filePath("sub/book.zip")));
    const std::unique_ptr<Archive> zipfile = OpenBookArchive(logical("sub/book.zip"));
    ASSERT_NE(zipfile, nullptr);
    EXPECT_EQ(namesOf(ReadPageList(*zipfile)), QStringList({"1.jpg"}));
}

// The listing's names carry the bytes the disk gave; the archive opens by them, whatever they are.
TEST_F(OpenBookArchiveTest, OpensAnArchiveWhoseNameIsNotUtf8) {
    // 0x8a and 0xbf are continuation bytes with no lead byte, and 0xe9 opens a sequence that '.'
    // breaks off, so neither the folder nor the file name is valid UTF-8.
    const QByteArray name = "\x8a\xbf/caf\xe9.zip";
    ASSERT_TRUE(QDir(comics.path()).mkdir("tmp"));
    ASSERT_TRUE(ZipBuilder().add("1.jpg", "x").write(comics.filePath("tmp/book.zip")));
    const QByteArray root = QFile::encodeName(comics.path()) + "/";
    // The archive is first written under a plain name and then moved with POSIX calls, which take
    // the raw bytes as they are and do not pass them through a QString.
    ASSERT_EQ(::mkdir((root + "\x8a\xbf").constData(), 0755), 0);
    ASSERT_EQ(::rename((root + "tmp/book.zip").constData(), (root + name).constData()), 0);
    const std::unique_ptr<Archive> zipfile = OpenBookArchive(logical(PathFromBytes(name)));
    ASSERT_NE(zipfile, nullptr);
    EXPECT_EQ(namesOf(ReadPageList(*zipfile)), QStringList({"1.jpg"}));
}

// Covers a file that is no zip, a folder with a zip's name, a missing file, a path with a ".."
// step, and a host path given in place of a logical one. The last names a good archive that
// exists, so it is refused for not being a logical path.
TEST_F(OpenBookArchiveTest, RefusesWhatIsNoReachableArchive) {
    QFile text(comics.filePath("not_an_archive.zip"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just some words, no zip here");
    text.close();
    QDir(comics.path()).mkdir("folder.zip");
    ASSERT_TRUE(ZipBuilder().add("1.jpg", "x").write(comics.filePath("book.zip")));
    for (const QString &path :
         {logical("not_an_archive.zip"), logical("folder.zip"), logical("missing.zip"),
          logical("sub/../book.zip"), comics.filePath("book.zip")}) {
        EXPECT_EQ(OpenBookArchive(path), nullptr) << path.toStdString();
    }
}

}  // namespace
