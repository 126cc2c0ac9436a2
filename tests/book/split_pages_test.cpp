// Pages wider than tall split in two while upright: a turn steps half by half, in the book's
// reading order, both halves storing the page's index; turned, such a page is whole. The halves
// are cut by the workers that prepare pages ahead.

#include <gtest/gtest.h>

#include "book_fixture.h"
#include "host_paths.h"
#include "page_data.h"
#include "page_images.h"
#include "reader_settings.h"
#include "viewing_state.h"
#include "zip_builder.h"

namespace {

constexpr auto kLtr = ReadingDirection::LeftToRight;
constexpr auto kRtl = ReadingDirection::RightToLeft;

// A page whose left half is green and right half blue, to tell the halves apart.
QImage TwoHalves(QSize size) {
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::green);
    for (int y = 0; y < size.height(); ++y)
        for (int x = size.width() / 2; x < size.width(); ++x) page.setPixel(x, y, qRgb(0, 0, 255));
    return page;
}

const QRgb kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255);

struct CutCase {
    const char *name;
    QSize size;
    PageHalf half;
    ReadingDirection direction;
    bool cut;
    QRgb colour;  // of the bitmap kept, at its left edge
};

class CutHalfTest : public testing::TestWithParam<CutCase> {};

TEST_P(CutHalfTest, KeepsTheHalfInReadingOrder) {
    const CutCase &c = GetParam();
    PageImage image;
    image.bitmap = TwoHalves(c.size);
    image.size = image.ownSize = CGSizeMake(c.size.width(), c.size.height());
    EXPECT_EQ(CutHalf(image, c.half, c.direction, {}), c.cut);
    EXPECT_EQ(image.halved, c.cut);
    const int width = c.cut ? c.size.width() / 2 : c.size.width();
    // A half's bitmap is scaled to the pixels it covers fitted; a whole page keeps its own.
    if (!c.cut) {
        EXPECT_EQ(image.bitmap.size(), c.size);
    }
    EXPECT_EQ(image.size, CGSizeMake(width, c.size.height()));
    EXPECT_EQ(image.ownSize, image.size);
    EXPECT_EQ(image.bitmap.pixel(0, 0), c.colour);
    // A half is one colour; a whole page still shows its right half at its right edge.
    EXPECT_EQ(image.bitmap.pixel(image.bitmap.width() - 1, image.bitmap.height() - 1),
              c.cut ? c.colour : kBlue);
}

INSTANTIATE_TEST_SUITE_P(
    Halves, CutHalfTest,
    testing::Values(
        CutCase{"rtl_first_is_right", {600, 400}, PageHalf::First, kRtl, true, kBlue},
        CutCase{"rtl_second_is_left", {600, 400}, PageHalf::Second, kRtl, true, kGreen},
        CutCase{"ltr_first_is_left", {600, 400}, PageHalf::First, kLtr, true, kGreen},
        CutCase{"ltr_second_is_right", {600, 400}, PageHalf::Second, kLtr, true, kBlue},
        CutCase{"whole_asked", {600, 400}, PageHalf::Whole, kRtl, false, kGreen},
        CutCase{"tall_page_stays_whole", {400, 600}, PageHalf::First, kRtl, false, kGreen},
        CutCase{"square_page_stays_whole", {500, 500}, PageHalf::Second, kRtl, false, kGreen}),
    [](const auto &info) { return std::string(info.param.name); });

class SplitPagesTest : public BookFixture {
protected:
    void SetUp() override {
        BookFixture::SetUp();
        readerSettings.splitWidePages = true;
        // A tall page, a spread, a tall page.
        ZipBuilder zip;
        zip.add("1.png", MakePage({100, 150}, 1, "png"));
        zip.add("2.png", EncodeImage(TwoHalves({600, 400}), "png"));
        zip.add("3.png", MakePage({120, 150}, 3, "png"));
        ASSERT_TRUE(zip.write(HostPath(kBook)));
    }
    void open(int page) {
        m_book.setFile(kBook);
        m_book.setPage(page);
        IsViewingComic = 1;
        ASSERT_EQ(m_book.lookAtPage(PageVisit::Show).result, 0);
    }
    // The colour of a shown page: a half's own, or none for a page not split.
    static QRgb shown(const LookedPage &looked) {
        if (!looked.page || !looked.page->image.halved) return 0;
        return looked.page->image.bitmap.pixel(0, 0);
    }
};

TEST_F(SplitPagesTest, TurnsStepHalfByHalfStoringThePage) {
    for (const ReadingDirection direction : {kRtl, kLtr}) {
        readerSettings.leftToRight = direction == kLtr;
        const QRgb first = direction == kRtl ? kBlue : kGreen;
        const QRgb second = direction == kRtl ? kGreen : kBlue;
        open(0);
        const struct {
            bool forward;
            uint32_t page;
            QRgb colour;
        } steps[] = {{true, 1, first},   {true, 1, second}, {true, 2, 0},
                     {false, 1, second}, {false, 1, first}, {false, 0, 0}};
        for (const auto &step : steps) {
            const LookedPage looked = m_book.turn(step.forward, PageVisit::Show);
            EXPECT_EQ(m_book.currentPosition(), step.page);
            EXPECT_EQ(GetPageData(kBook).page, int32_t(step.page));
            EXPECT_EQ(shown(looked), step.colour);
            if (step.colour) {
                EXPECT_EQ(looked.page->image.size, CGSizeMake(300, 400));
            }
        }
    }
}

TEST_F(SplitPagesTest, TheOtherHalfIsPreparedAhead) {
    open(0);
    m_book.turn(true, PageVisit::Show);
    waitForRest();
    EXPECT_TRUE(m_book.holdsPrepared(m_book.preparedFor(1, PageHalf::Second, true)));
    EXPECT_TRUE(m_book.holdsPrepared(m_book.preparedFor(0, PageHalf::Second, false)));
    const long long decodes = DecodedPageCount();
    EXPECT_EQ(shown(m_book.turn(true, PageVisit::Show)), kGreen);
    EXPECT_EQ(DecodedPageCount(), decodes);  // the half came cut from its worker
}

TEST_F(SplitPagesTest, TurnsThatPassHalvesStoreThePageAndShowTheLast) {
    open(0);
    m_book.turn(true, PageVisit::Pass);
    m_book.turn(true, PageVisit::Pass);
    EXPECT_EQ(m_book.currentPosition(), 1u);
    EXPECT_EQ(shown(m_book.showTurned(true)), kGreen);
    m_book.turn(true, PageVisit::Pass);
    EXPECT_EQ(m_book.currentPosition(), 2u);
}

TEST_F(SplitPagesTest, TurnedOrSwitchedOffASpreadIsOnePage) {
    m_owner.orient = 3;
    open(0);
    EXPECT_EQ(shown(m_book.turn(true, PageVisit::Show)), 0u);
    EXPECT_EQ(m_book.turn(true, PageVisit::Show).page->image.size, CGSizeMake(120, 150));
    m_owner.orient = 1;
    readerSettings.splitWidePages = false;
    open(0);
    EXPECT_EQ(m_book.turn(true, PageVisit::Show).page->image.size, CGSizeMake(600, 400));
    EXPECT_EQ(m_book.turn(true, PageVisit::Show).page->image.size, CGSizeMake(120, 150));
}

}  // namespace
