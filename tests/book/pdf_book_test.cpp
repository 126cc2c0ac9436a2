// PDF books: each document page is a page, drawn at the size it is shown at (sharper than its
// size in points when zoomed in), never into a bitmap above the kept-bitmap bound.

#include "pdf_book.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <future>

#include "page_decoder.h"
#include "page_images.h"
#include "page_list.h"
#include "pdf_engine.h"
#include "pdf_pages.h"

namespace {

class PdfBookTest : public testing::Test {
protected:
    // The file is closed on return, so the bytes are on disk before the caller opens the path.
    // Each call writes the same name, and truncating keeps a shorter file from ending in the tail
    // of the one before.
    QString write(const QByteArray &bytes) {
        const QString path = m_dir.filePath("book.pdf");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(PdfBookTest, EachDocumentPageIsAPage) {
    const std::unique_ptr<PdfBook> book = PdfBook::open(write(MakePdfBook(3, {400, 600})));
    ASSERT_TRUE(book);
    EXPECT_EQ(book->pageCount(), 3);
    EXPECT_EQ(book->pageSize(2), QSizeF(400, 600));
    // Pages count from 0, so 3 is one past the last: its size is empty.
    EXPECT_TRUE(book->pageSize(3).isEmpty());
    const QImage drawn = book->render(1, {200, 300});
    ASSERT_EQ(drawn.size(), QSize(200, 300));
    // Page index 1 is the drawing numbered 2, as the drawings count from 1.
    const QImage expected = DrawPage({200, 300}, 2);
    const QRgb shown = drawn.pixel(100, 40), wanted = expected.pixel(100, 40);
    // The three channel differences are summed: 9 in each gives 27 and passes, 10 in each gives 30
    // and fails.
    EXPECT_LT(std::abs(qRed(shown) - qRed(wanted)) + std::abs(qGreen(shown) - qGreen(wanted)) +
                  std::abs(qBlue(shown) - qBlue(wanted)),
              30);
}

TEST_F(PdfBookTest, APageIsDrawnAtTheSizeShownUpToTheBitmapBound) {
    const std::unique_ptr<PdfBook> book = PdfBook::open(write(MakePdfBook(1, {400, 600})));
    ASSERT_TRUE(book);
    const PageRender render = [&book](QSize size) { return book->render(0, size); };
    PageImage page;
    PageDecodeRequest fit;
    ASSERT_EQ(RenderPage(CGSizeMake(400, 600), fit, render, page), PageReadStatus::Read);
    EXPECT_EQ(page.bitmap.size(), QSize(320, 480));
    EXPECT_EQ(page.size.width, 400);

    PageDecodeRequest zoomed;
    zoomed.zoom = 2.0f;
    ASSERT_EQ(RenderPage(CGSizeMake(400, 600), zoomed, render, page), PageReadStatus::Read);
    EXPECT_EQ(page.bitmap.size(), QSize(800, 1200)) << "sharper than its size in points";

    zoomed.zoom = 4.0f;
    zoomed.devicePixelRatio = 2.0;
    ASSERT_EQ(RenderPage(CGSizeMake(400, 600), zoomed, render, page), PageReadStatus::Read);
    EXPECT_LE(qint64(page.bitmap.width()) * page.bitmap.height(), kMaxBitmapPixels);
    EXPECT_GT(qint64(page.bitmap.width()) * page.bitmap.height(), kMaxBitmapPixels * 9 / 10);
}

TEST_F(PdfBookTest, OtherFilesAreNoBook) {
    // Contents decide, not the name: a PDF header with no document behind it and a PNG named
    // book.pdf are both refused.
    EXPECT_FALSE(PdfBook::open(write("%PDF-1.4\nnot really\n")));
    EXPECT_FALSE(PdfBook::open(write(MakePage({40, 60}, 1, "png"))));
    EXPECT_FALSE(PdfBook::open(m_dir.filePath("absent.pdf")));
    EXPECT_FALSE(PdfBook::inMemory("%PDF-1.4\n"));
}

// Found by fuzzing: a page whose box is under a point on a side has no size to draw at.
TEST_F(PdfBookTest, APageUnderAPointOnASideIsNoImage) {
    QByteArray bytes = MakePdfBook(2, {40, 60});
    const qsizetype box = bytes.indexOf("60.000000");
    ASSERT_GT(box, 0);
    bytes.replace(box, 9, "00.000600");
    const std::unique_ptr<PdfBook> book = PdfBook::inMemory(bytes);
    ASSERT_TRUE(book);
    EXPECT_TRUE(book->pageSize(0).isEmpty());
    const std::vector<BookPage> pages = ReadPageList(*book);
    PageDecodeState state;
    PageImage image;
    EXPECT_NE(DecodeBookPage(*book, pages.at(0), {}, state, image), PageReadStatus::Read);
    EXPECT_EQ(DecodeBookPage(*book, pages.at(1), {}, state, image), PageReadStatus::Read);
}

// Found by fuzzing: Qt PDF never finishes loading this document (a page tree that holds itself,
// a damaged image). It is no book once the engine's patience is spent, and nothing waits on.
// In a process of its own, as the engine then stays busy with it for good.
TEST_F(PdfBookTest, ADocumentTheEngineNeverFinishesIsNoBook) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QFile file(QStringLiteral(ZZ_BOOK_SAMPLES "/pdf_engine_never_done.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EXIT(std::_Exit(PdfBook::inMemory(bytes) ? 1 : 0), testing::ExitedWithCode(0), "");
}

// A call that does not end in time leaves its caller free; while it runs on past every caller's
// patience, later calls are refused at once; once it ends, the engine serves again.
TEST(PdfEngineTest, ACallThatDoesNotEndHoldsNobody) {
    using namespace std::chrono_literals;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    EXPECT_FALSE(PdfEngine::Run([released] { released.wait(); }, 20ms));
    bool ran = false;
    EXPECT_FALSE(PdfEngine::Run([&ran] { ran = true; }, 20ms));
    release.set_value();
    EXPECT_TRUE(PdfEngine::Run([] {}, 10s));
    EXPECT_FALSE(ran);  // its caller had given up before it began
    EXPECT_EQ(PdfEngine::Answer<int>([] { return 7; }), 7);
}

TEST_F(PdfBookTest, IsReadAsABookOfDrawnPages) {
    const QString path = write(MakePdfBook(12, {400, 600}));
    const std::unique_ptr<Archive> archive = OpenHostArchive(QFile::encodeName(path));
    ASSERT_TRUE(archive);
    const std::vector<BookPage> pages = ReadPageList(*archive);
    ASSERT_EQ(pages.size(), 12u);
    EXPECT_EQ(pages[0].name, "01");
    EXPECT_EQ(pages[11].name, "12");
    PageDecodeState state;
    PageImage image;
    ASSERT_EQ(DecodeBookPage(*archive, pages[11], {}, state, image), PageReadStatus::Read);
    EXPECT_EQ(image.bitmap.size(), QSize(320, 480));
    CGSize ownSize;
    EXPECT_EQ(ProbeBookPage(*archive, pages[3], {}, ownSize), PageReadStatus::Read);
    EXPECT_EQ(ownSize.width, 400);
    EXPECT_EQ(DecodeBookPage(*archive, {"13", {0, 12}}, {}, state, image), PageReadStatus::Missing);
    EXPECT_TRUE(PdfBook::inMemory(MakePdfBook(2)));
}

}  // namespace
