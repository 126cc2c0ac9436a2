// One stream through a RAR, 7z or tar book shared by its readers: a jump passes through the
// archive once, the pages read last and the page before the one jumped to are served from what
// the stream kept, within the bounds every read has, and readers on several threads each get
// their members whole.

#include "shared_stream.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include "archive_builder.h"
#include "book_file.h"
#include "page_images.h"
#include "zip_builder.h"

namespace {

constexpr int kMembers = 8;

QByteArray jpeg(int number) {
    return MakePage({40, 60}, number, "jpeg");
}

bool acceptEvery(const QByteArray &, qint64) {
    return true;
}

bool refuseEvery(const QByteArray &, qint64) {
    return false;
}

// The member at `entry` read whole through `archive`; empty when it is not read.
QByteArray readWhole(Archive &archive, int entry) {
    QByteArray data;
    const MemberRead read =
        archive.readWithin({0, uint64_t(entry)}, 1 << 20, 16, acceptEvery, data);
    return read == MemberRead::Read ? data : QByteArray();
}

struct KindCase {
    const char *name;
    ArchiveKind kind;
};

class SharedStreamTest : public testing::TestWithParam<KindCase> {
protected:
    // The book of `pages` pages, its members listed as a book lists them on opening.
    std::shared_ptr<const BookFile> writeBook(int pages = kMembers) {
        std::vector<ArchiveMember> members;
        for (int n = 0; n < pages; ++n)
            members.push_back({QByteArray::number(n) + ".jpg", jpeg(n)});
        const QString path =
            m_dir.filePath(QStringLiteral("book.") + ArchiveExtension(GetParam().kind));
        EXPECT_TRUE(WriteArchive(GetParam().kind, members, path));
        std::shared_ptr<const BookFile> book = BookFile::open(QFile::encodeName(path));
        EXPECT_TRUE(book && book->sharedStream());
        if (book && book->sharedStream()) {
            EXPECT_EQ(book->sharedStream()->members().size(), size_t(pages));
        }
        return book;
    }

    QTemporaryDir m_dir;
};

TEST_P(SharedStreamTest, AJumpAndThePagesAboutItCostOnePass) {
    const auto book = writeBook(12);
    ASSERT_TRUE(book);
    const std::shared_ptr<SharedStream> stream = book->sharedStream();
    EXPECT_EQ(stream, book->sharedStream()) << "one stream for every reader of the book";
    SharedStreamArchive shown(stream), ahead(stream), before(stream);
    const int listed = stream->passes();
    EXPECT_EQ(readWhole(shown, 10), jpeg(10));
    EXPECT_EQ(readWhole(ahead, 11), jpeg(11));
    EXPECT_EQ(readWhole(before, 9), jpeg(9)) << "kept as the stream passed it";
    EXPECT_EQ(readWhole(shown, 10), jpeg(10)) << "the page shown read again";
    EXPECT_EQ(stream->passes(), listed + 1);
    EXPECT_EQ(readWhole(before, 2), jpeg(2)) << "the eighth page before, kept as it passed";
    EXPECT_EQ(stream->passes(), listed + 1);
    EXPECT_EQ(readWhole(before, 1), jpeg(1));
    EXPECT_EQ(stream->passes(), listed + 2) << "only a read behind what it kept starts it again";
}

// A reader paging backwards shows the page before, held already, and asks for the pages either
// side of it: the new page before is behind the stream each time, and the pass that reaches it
// keeps the run of pages before it for the turns that follow.
TEST_P(SharedStreamTest, TurningBackCostsOnePassPerRunOfPages) {
    constexpr int kPages = 30, kFrom = 25, kTurns = 20, kRun = 8;
    const auto book = writeBook(kPages);
    ASSERT_TRUE(book);
    const std::shared_ptr<SharedStream> stream = book->sharedStream();
    SharedStreamArchive reader(stream);
    for (const int entry : {kFrom, kFrom + 1, kFrom - 1})
        ASSERT_EQ(readWhole(reader, entry), jpeg(entry));
    const int before = stream->passes();
    for (int shown = kFrom - 1; shown > kFrom - 1 - kTurns; --shown) {
        EXPECT_EQ(readWhole(reader, shown - 1), jpeg(shown - 1));
        EXPECT_EQ(readWhole(reader, shown + 1), jpeg(shown + 1));
    }
    EXPECT_LE(stream->passes() - before, (kTurns + kRun - 1) / kRun);
    EXPECT_EQ(readWhole(reader, kFrom), jpeg(kFrom)) << "the pages left behind read again";
}

TEST_P(SharedStreamTest, AKeptMemberIsReadWithinTheBoundsOfEveryRead) {
    const auto book = writeBook();
    ASSERT_TRUE(book);
    SharedStreamArchive archive(book->sharedStream());
    ASSERT_EQ(readWhole(archive, 3), jpeg(3));
    QByteArray data;
    EXPECT_EQ(archive.readWithin({0, 3}, 100, 16, acceptEvery, data), MemberRead::OverLimit);
    EXPECT_EQ(archive.readWithin({0, 3}, 1 << 20, 16, refuseEvery, data), MemberRead::Refused);
    EXPECT_EQ(data, jpeg(3).first(16));
}

TEST_P(SharedStreamTest, ReadersOnSeveralThreadsEachGetTheirMembersWhole) {
    const auto book = writeBook();
    ASSERT_TRUE(book);
    // One reads forwards and one backwards, so that they keep moving the stream under each
    // other; each checks every member it read.
    auto reader = [&book](bool forward, int &wrong) {
        std::unique_ptr<Archive> archive = OpenSharedArchive(*book);
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < kMembers; ++i) {
                const int entry = forward ? i : kMembers - 1 - i;
                if (readWhole(*archive, entry) != jpeg(entry)) ++wrong;
            }
        }
    };
    int wrongForwards = 0, wrongBackwards = 0;
    std::thread forwards(reader, true, std::ref(wrongForwards));
    std::thread backwards(reader, false, std::ref(wrongBackwards));
    forwards.join();
    backwards.join();
    EXPECT_EQ(wrongForwards, 0);
    EXPECT_EQ(wrongBackwards, 0);
}

const KindCase kKinds[] = {
    {"rar5", ArchiveKind::Rar5},
    {"sevenZip", ArchiveKind::SevenZip},
    {"tar", ArchiveKind::Tar},
};

INSTANTIATE_TEST_SUITE_P(Kinds, SharedStreamTest, testing::ValuesIn(kKinds),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SharedStreamFormatTest, AZipBookHasNone) {
    QTemporaryDir dir;
    const QString path = dir.filePath("book.cbz");
    ZipBuilder zip;
    zip.add({.name = "1.jpg", .data = jpeg(1), .deflated = false});
    ASSERT_TRUE(zip.write(path));
    const auto book = BookFile::open(QFile::encodeName(path));
    ASSERT_TRUE(book);
    EXPECT_EQ(book->sharedStream(), nullptr);
    const std::unique_ptr<Archive> archive = OpenSharedArchive(*book);
    ASSERT_TRUE(archive) << "read on a handle of its own";
    QByteArray data;
    EXPECT_EQ(
        archive->readWithin(archive->members().at(0).position, 1 << 20, 16, acceptEvery, data),
        MemberRead::Read);
    EXPECT_EQ(data, jpeg(1));
}

}  // namespace
