// Books in RAR4, RAR5, 7z and tar archives read as one stream of members: the members listed
// with their Unicode names and read whole, encrypted members refused, the stream kept where it
// is for reading on and started again only for a read behind it.

#include "stream_archive.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "archive_builder.h"
#include "page_decoder.h"
#include "page_images.h"
#include "page_list.h"

namespace {

QByteArray jpeg(int number) {
    return MakePage({40, 60}, number, "jpeg");
}

MemberPosition at(int entry) {
    return {0, uint64_t(entry)};
}

// The member at `entry` read whole; empty when it cannot be opened or read.
QByteArray readWhole(StreamArchive &book, int entry) {
    uint64_t size = 0;
    if (book.openMember(at(entry), size) != MemberOpen::Opened) return {};
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    return book.readMember(data.data(), int64_t(size)) == int64_t(size) ? data : QByteArray();
}

struct KindCase {
    const char *name;
    ArchiveKind kind;
};

class StreamArchiveTest : public testing::TestWithParam<KindCase> {
protected:
    // Writes the archive of `members` and opens it.
    std::unique_ptr<StreamArchive> open(const std::vector<ArchiveMember> &members) {
        const QString path = m_dir.filePath(QStringLiteral("book.") + ArchiveExtension(kind()));
        EXPECT_TRUE(WriteArchive(kind(), members, path));
        std::unique_ptr<StreamArchive> book = StreamArchive::open(QFile::encodeName(path));
        EXPECT_TRUE(book);
        return book;
    }
    ArchiveKind kind() const { return GetParam().kind; }

    QTemporaryDir m_dir;
};

TEST_P(StreamArchiveTest, ListsRegularNonEmptyMembersInArchiveOrder) {
    const auto book = open({
        {"b.jpg", jpeg(2)},
        {"sub", {}, true},
        {"sub/ページ01.jpg", jpeg(3)},
        {"empty.jpg", {}},
        {"a.txt", "credits\n"},
    });
    ASSERT_TRUE(book);
    const std::vector<StreamMember> &members = book->listing();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].name, "b.jpg");
    EXPECT_EQ(members[1].name, QString::fromUtf8("sub/ページ01.jpg"));
    EXPECT_EQ(members[1].size, jpeg(3).size());
    EXPECT_EQ(members[2].name, "a.txt");
    // Entries count every member, folders and empty files too (a 7z keeps those last).
    EXPECT_LT(members[0].entry, members[1].entry);
    EXPECT_LT(members[1].entry, members[2].entry);
    EXPECT_EQ(readWhole(*book, members[1].entry), jpeg(3));
}

TEST_P(StreamArchiveTest, ReadsMembersWhole) {
    const auto book = open({{"1.jpg", jpeg(1)}, {"notes.txt", "not a page\n"}, {"2.jpg", jpeg(2)}});
    EXPECT_EQ(readWhole(*book, 0), jpeg(1));
    EXPECT_EQ(readWhole(*book, 1), "not a page\n");
    EXPECT_EQ(readWhole(*book, 2), jpeg(2));
    uint64_t size = 0;
    EXPECT_EQ(book->openMember(at(7), size), MemberOpen::Missing);
}

TEST_P(StreamArchiveTest, ReadingOnKeepsTheStreamAndOnlyAReadBehindStartsItAgain) {
    std::vector<ArchiveMember> members;
    for (int n = 0; n < 8; ++n) members.push_back({QByteArray::number(n) + ".jpg", jpeg(n)});
    const auto book = open(members);
    EXPECT_EQ(book->passes(), 1) << "opening reads the first header";
    for (int entry : {0, 1, 2, 5, 7}) EXPECT_EQ(readWhole(*book, entry), jpeg(entry));
    EXPECT_EQ(book->passes(), 1) << "one stream for every read forwards";
    EXPECT_EQ(readWhole(*book, 6), jpeg(6));
    EXPECT_EQ(book->passes(), 2);
    EXPECT_EQ(readWhole(*book, 6), jpeg(6)) << "the same member again";
    EXPECT_EQ(book->passes(), 3);
    // A member opened and left partly read is passed over by the next one.
    uint64_t size = 0;
    char head[16];
    ASSERT_EQ(book->openMember(at(7), size), MemberOpen::Opened);
    EXPECT_EQ(book->readMember(head, sizeof head), qint64(sizeof head));
    EXPECT_EQ(readWhole(*book, 7), jpeg(7));
}

TEST_P(StreamArchiveTest, ACutArchiveKeepsTheMembersBeforeTheCut) {
    const QByteArray whole =
        BuildArchive(kind(), {{"1.jpg", jpeg(1)}, {"2.jpg", jpeg(2)}, {"3.jpg", jpeg(3)}});
    // Cut in the middle of the last member's bytes where they are stored as they are, else
    // three quarters in.
    const qsizetype last = whole.indexOf(jpeg(3));
    const qsizetype cut = last > 0 ? last + jpeg(3).size() / 2 : whole.size() * 3 / 4;
    const QString path = m_dir.filePath("cut");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(whole.left(cut));
    file.close();
    std::unique_ptr<StreamArchive> book = StreamArchive::open(QFile::encodeName(path));
    // A 7z keeps its member list at its end: cut, it is no archive. The others keep what they
    // hold before the cut.
    if (!book) {
        EXPECT_EQ(kind(), ArchiveKind::SevenZip);
        return;
    }
    EXPECT_EQ(readWhole(*book, 0), jpeg(1));
    const QByteArray third = readWhole(*book, book->listing().back().entry);
    if (kind() == ArchiveKind::SevenZip) {
        EXPECT_TRUE(third.isEmpty() || third == jpeg(3)) << "never other bytes";
    } else {
        EXPECT_TRUE(third.isEmpty()) << "the member cut short";
    }
}

TEST_P(StreamArchiveTest, IsReadAsABookByTheZipRule) {
    const QString path = m_dir.filePath(QStringLiteral("book.") + ArchiveExtension(kind()));
    ASSERT_TRUE(WriteArchive(kind(),
                             {{"2.jpg", jpeg(2)},
                              {"10.jpg", jpeg(10)},
                              {"a", {}, true},
                              {"1.JPG", jpeg(1)},
                              {"notes.txt", "not a page\n"}},
                             path));
    const std::unique_ptr<Archive> archive = OpenHostArchive(QFile::encodeName(path));
    ASSERT_TRUE(archive);
    const std::vector<BookPage> pages = ReadPageList(*archive);
    std::vector<QString> names;
    for (const BookPage &page : pages) names.push_back(page.name);
    EXPECT_EQ(names, (std::vector<QString>{"1.JPG", "10.jpg", "2.jpg", "notes.txt"}));
    PageDecodeState state;
    PageImage image;
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(DecodeBookPage(*archive, pages[i], {}, state, image),
                  i < 3 ? PageReadStatus::Read : PageReadStatus::NoSignature)
            << names[i].toStdString();
    }
    EXPECT_EQ(DecodeBookPage(*archive, {"gone", {0, 99}}, {}, state, image),
              PageReadStatus::Missing);
}

// Names of 2,000 bytes: RAR5 takes no longer ones.
TEST_P(StreamArchiveTest, ListsNoMoreNameBytesThanTheBound) {
    constexpr int kNameBytes = 2000;
    std::vector<ArchiveMember> members;
    for (int n = 0; n < kMaxPageNameBytes / kNameBytes + 10; ++n) {
        members.push_back({QByteArray::number(n).rightJustified(kNameBytes, 'a'), "x"});
    }
    const auto book = open(members);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->members().size(), size_t(kMaxPageNameBytes / kNameBytes));
}

const KindCase kKinds[] = {
    {"rar4", ArchiveKind::Rar4},
    {"rar5", ArchiveKind::Rar5},
    {"sevenzip", ArchiveKind::SevenZip},
    {"tar", ArchiveKind::Tar},
};

INSTANTIATE_TEST_SUITE_P(Kinds, StreamArchiveTest, testing::ValuesIn(kKinds),
                         [](const auto &info) { return std::string(info.param.name); });

class RarEncryptionTest : public testing::TestWithParam<KindCase> {};

TEST_P(RarEncryptionTest, AnEncryptedMemberIsListedAndSkipped) {
    QTemporaryDir dir;
    const QString path = dir.filePath("book.cbr");
    ASSERT_TRUE(
        WriteArchive(GetParam().kind, {{"1.jpg", jpeg(1), false, true}, {"2.jpg", jpeg(2)}}, path));
    std::unique_ptr<StreamArchive> book = StreamArchive::open(QFile::encodeName(path));
    ASSERT_TRUE(book);
    ASSERT_EQ(book->listing().size(), 2u);
    EXPECT_TRUE(book->listing()[0].encrypted);
    uint64_t size = 0;
    EXPECT_EQ(book->openMember(at(0), size), MemberOpen::Unreadable);
    EXPECT_EQ(readWhole(*book, 1), jpeg(2));
}

// RAR4 only: libarchive 3.6 does not flag encrypted RAR5 members; their bytes are read as they
// are stored, which is ciphertext, and refused as no image by their first bytes or their decode.
INSTANTIATE_TEST_SUITE_P(Rar, RarEncryptionTest, testing::ValuesIn(kKinds, kKinds + 1),
                         [](const auto &info) { return std::string(info.param.name); });

// Compressed RAR: samples from libarchive's own test suite (libarchive/test/*.rar.uu, decoded),
// as no free tool writes RAR.
QByteArray sample(const char *name) {
    return QByteArrayLiteral(ZZ_BOOK_SAMPLES "/") + name;
}

// The members of that sample: 32-bit little-endian values k * k - 3 * k + 1 + n, for k from 1,
// in member n.
bool holdsSampleValues(const QByteArray &data, int n) {
    for (qsizetype k = 1; k * 4 <= data.size(); ++k) {
        const qint64 value = std::max<qint64>(0, k * k - 3 * k + 1 + n);
        if (qFromLittleEndian<quint32>(data.constData() + (k - 1) * 4) != quint32(value)) {
            return false;
        }
    }
    return true;
}

TEST(CompressedRarTest, ASolidRar5IsReadInOnePass) {
    const auto book = StreamArchive::open(sample("test_read_format_rar5_multiple_files_solid.rar"));
    ASSERT_TRUE(book);
    ASSERT_EQ(book->listing().size(), 4u);
    EXPECT_EQ(book->listing()[3].name, "test4.bin");
    EXPECT_EQ(book->listing()[3].size, 4096);
    for (int n : {1, 2, 4}) {
        const QByteArray data = readWhole(*book, n - 1);
        EXPECT_EQ(data.size(), 4096);
        EXPECT_TRUE(holdsSampleValues(data, n)) << n;
    }
    EXPECT_EQ(book->passes(), 2);
    EXPECT_TRUE(holdsSampleValues(readWhole(*book, 1), 2)) << "behind the stream";
    EXPECT_EQ(book->passes(), 3);
}

TEST(CompressedRarTest, ARar4KeepsItsRegularMembers) {
    const auto book = StreamArchive::open(sample("test_read_format_rar.rar"));
    ASSERT_TRUE(book);
    ASSERT_EQ(book->listing().size(), 2u);
    EXPECT_EQ(book->listing()[0].name, "test.txt");
    EXPECT_EQ(book->listing()[1].name, "testdir/test.txt");
    EXPECT_EQ(readWhole(*book, book->listing()[1].entry), "test text document\r\n");
}

TEST(CompressedRarTest, ASolidEncryptedRar4HasNoPage) {
    const auto book = StreamArchive::open(sample("test_read_format_rar4_solid_encrypted.rar"));
    ASSERT_TRUE(book);
    for (const StreamMember &member : book->listing()) {
        EXPECT_TRUE(member.encrypted);
        uint64_t size = 0;
        EXPECT_EQ(book->openMember(at(member.entry), size), MemberOpen::Unreadable);
    }
}

TEST(StreamArchiveBoundTest, ListsNoMoreRecordsThanTheBound) {
    std::vector<ArchiveMember> members(size_t(kMaxBookMembers) + 100, {"", "x"});
    for (size_t n = 0; n < members.size(); ++n) members[n].name = QByteArray::number(qulonglong(n));
    const auto book = StreamArchive::inMemory(BuildArchive(ArchiveKind::Rar5, members));
    ASSERT_TRUE(book);
    EXPECT_EQ(book->members().size(), size_t(kMaxBookMembers));
}

// Reaching a member of a RAR or 7z may inflate all before it: the listing ends before a member
// too large to pass in about a second. A tar member is passed by a seek.
TEST(StreamArchiveBoundTest, AHugeMemberEndsASolidFormatsListing) {
    const std::vector<ArchiveMember> members = {
        {"1.jpg", jpeg(1)},
        {"huge.bin", QByteArray(64 * 1024 * 1024 + 1, '\0')},
        {"2.jpg", jpeg(2)}};
    for (ArchiveKind kind : {ArchiveKind::Rar5, ArchiveKind::Tar}) {
        const auto book = StreamArchive::inMemory(BuildArchive(kind, members));
        ASSERT_TRUE(book);
        EXPECT_EQ(book->members().size(), kind == ArchiveKind::Tar ? 3u : 1u);
    }
}

TEST(StreamArchiveOpenTest, OtherFilesAreNoArchive) {
    QTemporaryDir dir;
    for (const QByteArray &bytes : {QByteArray("plain text, not an archive\n"), QByteArray(),
                                    QByteArray("PK\x03\x04", 4) + QByteArray(100, '\0')}) {
        QFile file(dir.filePath("book.cbr"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        EXPECT_FALSE(StreamArchive::open(QFile::encodeName(file.fileName())));
    }
    EXPECT_FALSE(StreamArchive::open(QFile::encodeName(dir.filePath("absent.cbr"))));
}

}  // namespace
