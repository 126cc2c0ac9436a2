// PDF books: each document page is a page, drawn at the size it is shown at (sharper than its
// size in points when zoomed in), never into a bitmap above the kept-bitmap bound.

#include "pdf_book.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "page_decoder.h"
#include "page_images.h"
#include "pdf_pages.h"

namespace {

class PdfBookTest : public testing::Test {
protected:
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
    PdfBook book(write(MakePdfBook(3, {400, 600})));
    ASSERT_TRUE(book.valid());
    EXPECT_EQ(book.pageCount(), 3);
    EXPECT_EQ(book.pageSize(2), QSizeF(400, 600));
    EXPECT_TRUE(book.pageSize(3).isEmpty());
    const QImage drawn = book.render(1, {200, 300});
    ASSERT_EQ(drawn.size(), QSize(200, 300));
    const QImage expected = DrawPage({200, 300}, 2);
    const QRgb shown = drawn.pixel(100, 40), wanted = expected.pixel(100, 40);
    EXPECT_LT(std::abs(qRed(shown) - qRed(wanted)) + std::abs(qGreen(shown) - qGreen(wanted)) +
                  std::abs(qBlue(shown) - qBlue(wanted)),
              30);
}

TEST_F(PdfBookTest, APageIsDrawnAtTheSizeShownUpToTheBitmapBound) {
    PdfBook book(write(MakePdfBook(1, {400, 600})));
    const PageRender render = [&book](QSize size) { return book.render(0, size); };
    PageImage page;
    PageDecodeRequest fit;
    ASSERT_TRUE(RenderPage(CGSizeMake(400, 600), fit, render, page));
    EXPECT_EQ(page.bitmap.size(), QSize(320, 480));
    EXPECT_EQ(page.size.width, 400);

    PageDecodeRequest zoomed;
    zoomed.zoom = 2.0f;
    ASSERT_TRUE(RenderPage(CGSizeMake(400, 600), zoomed, render, page));
    EXPECT_EQ(page.bitmap.size(), QSize(800, 1200)) << "sharper than its size in points";

    zoomed.zoom = 4.0f;
    zoomed.devicePixelRatio = 2.0;
    ASSERT_TRUE(RenderPage(CGSizeMake(400, 600), zoomed, render, page));
    EXPECT_LE(qint64(page.bitmap.width()) * page.bitmap.height(), kMaxBitmapPixels);
    EXPECT_GT(qint64(page.bitmap.width()) * page.bitmap.height(), kMaxBitmapPixels * 9 / 10);
}

TEST_F(PdfBookTest, OtherFilesAreNoBook) {
    EXPECT_FALSE(PdfBook(write("%PDF-1.4\nnot really\n")).valid());
    EXPECT_FALSE(PdfBook(write(MakePage({40, 60}, 1, "png"))).valid());
    EXPECT_FALSE(PdfBook(m_dir.filePath("absent.pdf")).valid());
    EXPECT_EQ(PdfBook(m_dir.filePath("absent.pdf")).pageCount(), 0);
}

}  // namespace
