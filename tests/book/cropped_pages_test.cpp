// Margins cropped in the open book: the page shown is the part of it inside its margins, sized
// as a page of its own; a page prepared ahead on a worker and the same page decoded there and
// then are alike; with wide pages split, the page is cropped first and its part then halved; in
// panel view the panels are found on the part, in its own fractions.

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>

#include "book.h"
#include "book_fixture.h"
#include "host_paths.h"
#include "margin_pages.h"
#include "page_images.h"
#include "reader_settings.h"
#include "viewing_state.h"
#include "zip_builder.h"

namespace {

const QRect kArt(100, 150, 600, 900);         // on pages of 800 x 1200
const QRect kSpreadArt(100, 100, 1400, 800);  // on a spread of 1600 x 1000
const QRgb kLeft = qRgb(40, 180, 60), kRight = qRgb(40, 80, 220);

// A spread with margins whose art's left half is green and right half blue.
QImage SpreadWithMargins() {
    QImage page = DrawMarginPage({1600, 1000}, kSpreadArt, Qt::white);
    QPainter painter(&page);
    const QRect half(kSpreadArt.topLeft(), QSize(kSpreadArt.width() / 2, kSpreadArt.height()));
    painter.fillRect(half, QColor(kLeft));
    painter.fillRect(half.translated(half.width(), 0), QColor(kRight));
    return page;
}

// Two panels one above the other, each 600 x 420, a gutter of 60 between them, on white paper.
QImage TwoPanelsWithMargins() {
    QImage page = DrawMarginPage({800, 1200}, {100, 150, 600, 420}, Qt::white);
    QPainter painter(&page);
    painter.drawImage(QPoint(100, 630), DrawMarginPage({600, 420}, {0, 0, 600, 420}, Qt::white));
    return page;
}

bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 &&
           std::abs(qBlue(a) - qBlue(b)) < 24;
}

class CroppedPagesTest : public BookFixture {
protected:
    void SetUp() override {
        BookFixture::SetUp();
        readerSettings.cropMargins = true;
        ZipBuilder zip;
        zip.add("1.png", EncodeImage(DrawMarginPage({800, 1200}, kArt, Qt::white), "png"));
        zip.add("2.jpg", EncodeImage(DrawMarginPage({800, 1200}, kArt, Qt::black), "jpeg", 90));
        zip.add("3.png", EncodeImage(SpreadWithMargins(), "png"));
        zip.add("4.png", EncodeImage(TwoPanelsWithMargins(), "png"));
        ASSERT_TRUE(zip.write(HostPath(kBook)));
    }
    Page open(int page) {
        m_book.setFile(kBook);
        m_book.setPage(page);
        IsViewingComic = 1;
        LookedPage looked = m_book.lookAtPage(PageVisit::Show);
        EXPECT_TRUE(looked.page.has_value());
        return looked.page ? *looked.page : Page();
    }
    void waitForRest() {
        for (int i = 0; i < 2; ++i) {
            QCoreApplication::processEvents();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !m_book.isPreparing(); }));
        }
    }
    static void expectThePart(const PageImage &image) {
        EXPECT_TRUE(image.crop.contains(kArt));
        EXPECT_TRUE(kArt.adjusted(-12, -12, 12, 12).contains(image.crop));
        EXPECT_EQ(image.size, CGSizeMake(image.crop.width(), image.crop.height()));
        EXPECT_EQ(image.ownSize, image.size);
    }
};

TEST_F(CroppedPagesTest, ThePageShownIsThePartInsideItsMargins) {
    const Page first = open(0);
    expectThePart(first.image);
    // Fitted as a page of its own: the part fills the screen's width.
    EXPECT_EQ(first.image.bitmap.width(), 320);
    EXPECT_TRUE(first.preparedFor.crop);
    readerSettings.cropMargins = false;
    const Page whole = open(0);
    EXPECT_TRUE(whole.image.crop.isNull());
    EXPECT_EQ(whole.image.size, CGSizeMake(800, 1200));
}

TEST_F(CroppedPagesTest, APagePreparedAheadIsTheSameAsOneDecodedThereAndThen) {
    open(0);
    waitForRest();
    ASSERT_TRUE(m_book.holdsPrepared(m_book.preparedFor(1)));
    const long long decodes = DecodedPageCount();
    const LookedPage ahead = m_book.turn(true, PageVisit::Show);
    EXPECT_EQ(DecodedPageCount(), decodes);  // cropped on the worker
    ASSERT_TRUE(ahead.page);
    expectThePart(ahead.page->image);
    const Page there = open(1);  // a book opened again has nothing prepared
    EXPECT_GT(DecodedPageCount(), decodes);
    EXPECT_EQ(there.image.crop, ahead.page->image.crop);
    EXPECT_EQ(there.image.size, ahead.page->image.size);
    EXPECT_EQ(there.image.bitmap, ahead.page->image.bitmap);
}

TEST_F(CroppedPagesTest, AWideSpreadIsCroppedThenHalved) {
    readerSettings.splitWidePages = true;
    open(1);
    waitForRest();
    for (const QRgb colour : {kRight, kLeft}) {  // right to left: the right half first
        const LookedPage looked = m_book.turn(true, PageVisit::Show);
        ASSERT_TRUE(looked.page);
        const PageImage &half = looked.page->image;
        EXPECT_TRUE(half.halved);
        EXPECT_TRUE(half.crop.contains(kSpreadArt));
        EXPECT_EQ(half.ownSize, CGSizeMake(half.crop.width() / 2.0f, half.crop.height()));
        // The half is one colour from edge to edge: no margin kept, nothing of the other half
        // but at the seam, blurred as the half is scaled up.
        const int w = half.bitmap.width() - 1, h = half.bitmap.height() - 1;
        for (const QPoint at :
             {QPoint(6, 2), QPoint(w - 6, 2), QPoint(6, h - 2), QPoint(w - 6, h - 2)})
            EXPECT_TRUE(Near(half.bitmap.pixel(at), colour)) << at.x() << "," << at.y();
        waitForRest();
    }
}

TEST_F(CroppedPagesTest, PanelsAreFoundOnThePartKept) {
    readerSettings.panelByPanel = true;
    open(2);
    waitForRest();
    const LookedPage looked = m_book.turn(true, PageVisit::Show);
    ASSERT_TRUE(looked.page && looked.page->panels);
    const PagePanels &panels = *looked.page->panels;
    ASSERT_EQ(panels.size(), 2u);
    // The part is the two panels and their gutter: each panel spans its width, the first from
    // its top, the second to its foot.
    for (const QRectF &panel : panels) {
        EXPECT_LT(panel.left(), 0.03);
        EXPECT_GT(panel.right(), 0.97);
    }
    EXPECT_LT(panels[0].top(), 0.03);
    EXPECT_GT(panels[1].bottom(), 0.97);
}

}  // namespace
