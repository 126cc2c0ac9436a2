// The generated demo library opens as the books it promises, through the logical paths.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

#include "host_paths.h"
#include "page_decoder.h"
#include "page_list.h"

namespace {

// The tool runs once for the whole suite and the tests share the library it writes. The host roots
// are set before each test and cleared after it, so none stay pointed at the directory once it is
// deleted.
class SampleLibraryTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        library = new QTemporaryDir;
        // The single quotes keep a path with spaces one argument to the shell. Both places are
        // filled in one call, so a "%2" inside the first path is not replaced.
        const QString command = QString("'%1' '%2'").arg(ZZ_SAMPLE_LIBRARY_TOOL, library->path());
        ASSERT_EQ(std::system(command.toLocal8Bit().constData()), 0);
    }
    // Deleting the QTemporaryDir also removes the generated books from disk.
    static void TearDownTestSuite() { delete library; }
    void SetUp() override { SetHostRoots(library->path(), library->path()); }
    void TearDown() override { SetHostRoots(QString(), QString()); }

    // Each page's name and the status of decoding it, in page order.
    static std::vector<std::pair<QString, PageReadStatus>> read(const QString &book) {
        std::vector<std::pair<QString, PageReadStatus>> result;
        const std::unique_ptr<Archive> zipfile = OpenBookArchive(QString(kComicsRoot) + "/" + book);
        // A book that does not open gives an empty list, so the comparison in the test fails
        // instead of a null archive being read.
        if (zipfile == nullptr) return result;
        PageDecodeState state;
        for (const BookPage &page : ReadPageList(*zipfile)) {
            // A fresh image for each page, while the decode state is carried from one page to the
            // next.
            PageImage image;
            result.emplace_back(page.name, DecodeBookPage(*zipfile, page, {1, true}, state, image));
        }
        return result;
    }
    static inline QTemporaryDir *library = nullptr;
};

constexpr auto Decoded = PageReadStatus::Decoded;
constexpr auto NotImage = PageReadStatus::NotImage;

// The two are skipped differently: the text file is listed and refused when decoded, while the
// empty member gets no entry at all.
TEST_F(SampleLibraryTest, FormatsBookSkipsTheTextAndTheEmptyMember) {
    EXPECT_EQ(read("Samples/Formats.zip"),
              (std::vector<std::pair<QString, PageReadStatus>>{{"001.jpg", Decoded},
                                                               {"002.png", Decoded},
                                                               {"003.webp", Decoded},
                                                               {"004.jpg", Decoded},
                                                               {"extras/005.jpg", Decoded},
                                                               {"notes.txt", NotImage}}));
}

TEST_F(SampleLibraryTest, JapaneseNamesDecode) {
    // The order expected is that of the code points: the digit 0, then the circled ①, then the
    // katakana ペ.
    EXPECT_EQ(
        read(u"Samples/日本語/Shift JIS names.zip"_qs),
        (std::vector<std::pair<QString, PageReadStatus>>{{u"第1話/02～03.jpg"_qs, Decoded},
                                                         {u"第1話/①②.png"_qs, Decoded},
                                                         {u"第1話/ページ01.jpg"_qs, Decoded}}));
    // With fewer than three pages, at() throws and the test fails, where [] would read past the
    // end.
    EXPECT_EQ(read(u"Samples/日本語/UTF-8 names.zip"_qs).at(2),
              std::make_pair(u"ページ3.webp"_qs, Decoded));
}

TEST_F(SampleLibraryTest, SizeLimitsSkipTheOversizedAndTheHostilePages) {
    const auto pages = read("Limits/Size limits.zip");
    std::vector<PageReadStatus> statuses;
    // Only the statuses are compared, so a page is told by its place: the third and the eighth of
    // nine are refused.
    for (const auto &page : pages) statuses.push_back(page.second);
    EXPECT_EQ(statuses, (std::vector<PageReadStatus>{Decoded, Decoded, NotImage, Decoded, Decoded,
                                                     Decoded, Decoded, NotImage, Decoded}));
}

TEST_F(SampleLibraryTest, BooksHaveTheirPageCounts) {
    const std::pair<const char *, size_t> books[] = {
        {"Long/1000 pages.zip", 1000},     {"Series/Volume 02.zip", 12},
        {"Series/Extras/Sketches.zip", 4}, {"Broken/Not an archive.zip", 0},
        {"Broken/Cut in half.zip", 0},
    };
    for (const auto &[book, count] : books) {
        const std::unique_ptr<Archive> zipfile = OpenBookArchive(QString(kComicsRoot) + "/" + book);
        // A book that does not open counts as 0 pages, so the two broken books pass whether
        // opening fails or gives an archive without pages.
        EXPECT_EQ(zipfile ? ReadPageList(*zipfile).size() : 0u, count) << book;
    }
}

}  // namespace
