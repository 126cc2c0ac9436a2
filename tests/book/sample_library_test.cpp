// The generated demo library opens as the books it promises, through the logical paths.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

#include "host_paths.h"
#include "page_decoder.h"
#include "page_list.h"

namespace {

// One generated library serves the whole suite, and each test only points the host roots at it.
// Tests must leave its files as they found them, since later tests read the same directory.
class SampleLibraryTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        library = new QTemporaryDir;
        // The single quotes keep a path with spaces as one word for the shell that std::system
        // starts.
        const QString command = QString("'%1' '%2'").arg(ZZ_SAMPLE_LIBRARY_TOOL, library->path());
        ASSERT_EQ(std::system(command.toLocal8Bit().constData()), 0);
    }
    // Deleting the QTemporaryDir also removes the generated files, so this has to wait until the
    // last test is done.
    static void TearDownTestSuite() { delete library; }
    void SetUp() override { SetHostRoots(library->path(), library->path()); }
    // The roots outlive the fixture object, so they are reset before the directory they name goes
    // away.
    void TearDown() override { SetHostRoots(QString(), QString()); }

    // Each page's name and the status of decoding it, in page order.
    static std::vector<std::pair<QString, PageReadStatus>> read(const QString &book) {
        std::vector<std::pair<QString, PageReadStatus>> result;
        const std::unique_ptr<Archive> zipfile = OpenBookArchive(QString(kComicsRoot) + "/" + book);
        // A book that does not open gives an empty list, so a test expecting pages fails on the
        // comparison instead of dereferencing null.
        if (zipfile == nullptr) return result;
        // One state is carried through every page of the book, while the image is new for each
        // page and dropped once its status is noted.
        PageDecodeState state;
        for (const BookPage &page : ReadPageList(*zipfile)) {
            PageImage image;
            result.emplace_back(page.name, DecodeBookPage(*zipfile, page, {1, true}, state, image));
        }
        return result;
    }
    static inline QTemporaryDir *library = nullptr;
};

constexpr auto Read = PageReadStatus::Read;
constexpr auto NoSignature = PageReadStatus::NoSignature;

// The text file is still listed as a page; it is decoding that turns it away, with NoSignature.
TEST_F(SampleLibraryTest, FormatsBookSkipsTheTextAndTheEmptyMember) {
    EXPECT_EQ(read("Samples/Formats.zip"),
              (std::vector<std::pair<QString, PageReadStatus>>{{"001.jpg", Read},
                                                               {"002.png", Read},
                                                               {"003.webp", Read},
                                                               {"004.jpg", Read},
                                                               {"extras/005.jpg", Read},
                                                               {"notes.txt", NoSignature}}));
}

TEST_F(SampleLibraryTest, JapaneseNamesDecode) {
    EXPECT_EQ(read(u"Samples/日本語/Shift JIS names.zip"_qs),
              (std::vector<std::pair<QString, PageReadStatus>>{{u"第1話/02～03.jpg"_qs, Read},
                                                               {u"第1話/①②.png"_qs, Read},
                                                               {u"第1話/ページ01.jpg"_qs, Read}}));
    EXPECT_EQ(read(u"Samples/日本語/UTF-8 names.zip"_qs).at(2),
              std::make_pair(u"ページ3.webp"_qs, Read));
}

// Statuses are compared by position: the third page is over the byte limit and the eighth over the
// pixel bound. The Read after each shows that a refused page does not stop those that follow.
TEST_F(SampleLibraryTest, SizeLimitsSkipTheOversizedAndTheHostilePages) {
    const auto pages = read("Limits/Size limits.zip");
    std::vector<PageReadStatus> statuses;
    for (const auto &page : pages) statuses.push_back(page.second);
    EXPECT_EQ(statuses,
              (std::vector<PageReadStatus>{Read, Read, PageReadStatus::OverByteLimit, Read, Read,
                                           Read, Read, PageReadStatus::OverPixelBound, Read}));
}

TEST_F(SampleLibraryTest, BooksHaveTheirPageCounts) {
    const std::pair<const char *, size_t> books[] = {
        {"Long/1000 pages.zip", 1000},     {"Series/Volume 02.zip", 12},
        {"Series/Extras/Sketches.zip", 4}, {"Broken/Not an archive.zip", 0},
        {"Broken/Cut in half.zip", 0},
    };
    for (const auto &[book, count] : books) {
        const std::unique_ptr<Archive> zipfile = OpenBookArchive(QString(kComicsRoot) + "/" + book);
        // A broken book passes with 0 whether opening it gives null or an archive with no pages.
        EXPECT_EQ(zipfile ? ReadPageList(*zipfile).size() : 0u, count) << book;
    }
}

}  // namespace
