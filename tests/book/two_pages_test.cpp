// Two pages side by side while the screen is turned sideways: the pairs are fixed by the pages'
// indices (the cover alone, then the second and third, ...), a page wider than tall or beside a
// member that is no image is alone, a turn moves by the pair, and the pair's first page is
// stored, so that a stored position reopens on the same pair. The pairs are joined by the
// workers that prepare pages ahead.

#include <gtest/gtest.h>

#include <span>

#include "book_fixture.h"
#include "host_paths.h"
#include "page_data.h"
#include "page_images.h"
#include "page_pair.h"
#include "reader_settings.h"
#include "viewing_state.h"
#include "zip_builder.h"

namespace {

constexpr auto kLtr = ReadingDirection::LeftToRight;
constexpr auto kRtl = ReadingDirection::RightToLeft;
constexpr int kPages = 10;

// Each page is one colour of its own, so that a pair's halves tell which page each is.
QRgb Colour(int page) {
    return qRgb(20 * page, 255 - 20 * page, 128);
}

QImage Solid(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

PageImage Page(QSize size, QRgb colour) {
    PageImage page;
    page.bitmap = Solid(size, colour);
    page.size = page.ownSize = CGSizeMake(size.width(), size.height());
    return page;
}

struct PartnerCase {
    uint32_t page, count;
    std::optional<uint32_t> partner;
};

class PairPartnerTest : public testing::TestWithParam<PartnerCase> {};

TEST_P(PairPartnerTest, IsFixedByTheIndex) {
    EXPECT_EQ(PairPartner(GetParam().page, GetParam().count), GetParam().partner);
}

INSTANTIATE_TEST_SUITE_P(Pairs, PairPartnerTest,
                         testing::Values(PartnerCase{0, 10, std::nullopt}, PartnerCase{1, 10, 2},
                                         PartnerCase{2, 10, 1}, PartnerCase{7, 10, 8},
                                         PartnerCase{8, 10, 7}, PartnerCase{9, 10, std::nullopt},
                                         PartnerCase{3, 4, std::nullopt},
                                         PartnerCase{10, 10, std::nullopt}));

struct JoinCase {
    const char *name;
    ReadingDirection direction;
    QSize earlier, later;
    CGSize ownSize;
    QRgb left, right;  // the colours at the pair's left and right edges
    double split;      // where the earlier page's band meets the later's, in the pair's width
};

class JoinPagesTest : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinPagesTest, PutsThePagesSideBySideInReadingOrder) {
    const JoinCase &c = GetParam();
    const QRgb earlierColour = qRgb(255, 0, 0), laterColour = qRgb(0, 0, 255);
    // One panel filling each page.
    const PagePanels whole{QRectF(0, 0, 1, 1)};
    PageDecodeRequest request;
    request.orient = 3;
    const JoinedPages joined = JoinPages(Page(c.earlier, earlierColour), whole,
                                         Page(c.later, laterColour), whole, c.direction, request);
    const PageImage &pair = joined.image;
    EXPECT_TRUE(pair.paired);
    EXPECT_EQ(pair.ownSize, c.ownSize);
    EXPECT_EQ(pair.size, c.ownSize);  // at its own size: no fit rule redraws it
    const int middle = pair.bitmap.height() / 2;
    EXPECT_EQ(pair.bitmap.pixel(0, middle), c.left);
    EXPECT_EQ(pair.bitmap.pixel(pair.bitmap.width() - 1, middle), c.right);
    // The earlier page's panels come first, each in its page's band.
    ASSERT_TRUE(joined.panels);
    ASSERT_EQ(joined.panels->size(), 2u);
    const QRectF earlier = joined.panels->at(0), later = joined.panels->at(1);
    const bool earlierLeft = c.direction == kLtr;
    EXPECT_NEAR(earlierLeft ? earlier.right() : earlier.left(), c.split, 0.01);
    EXPECT_NEAR(earlierLeft ? later.left() : later.right(), c.split, 0.01);
    EXPECT_NEAR(earlier.width() + later.width(), 1.0, 0.01);
    EXPECT_EQ(earlier.height(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, JoinPagesTest,
    testing::Values(JoinCase{"rtl_earlier_on_the_right",
                             kRtl,
                             {100, 150},
                             {100, 150},
                             CGSizeMake(200, 150),
                             qRgb(0, 0, 255),
                             qRgb(255, 0, 0),
                             0.5},
                    JoinCase{"ltr_earlier_on_the_left",
                             kLtr,
                             {100, 150},
                             {100, 150},
                             CGSizeMake(200, 150),
                             qRgb(255, 0, 0),
                             qRgb(0, 0, 255),
                             0.5},
                    // The shorter page is scaled to the taller's height: 50 x 75 counts as 100.
                    JoinCase{"shorter_page_scaled_up",
                             kLtr,
                             {50, 75},
                             {200, 150},
                             CGSizeMake(300, 150),
                             qRgb(255, 0, 0),
                             qRgb(0, 0, 255),
                             1.0 / 3},
                    JoinCase{"rtl_shorter_page_scaled_up",
                             kRtl,
                             {200, 150},
                             {50, 75},
                             CGSizeMake(300, 150),
                             qRgb(0, 0, 255),
                             qRgb(255, 0, 0),
                             1.0 / 3}),
    [](const auto &info) { return std::string(info.param.name); });

// The pages shown: first and last in page order, and the colours at the left and right edges.
struct Shown {
    uint32_t first, last;
    QRgb left, right;
    bool operator==(const Shown &) const = default;
};

void PrintTo(const Shown &shown, std::ostream *out) {
    *out << shown.first << "-" << shown.last << " " << std::hex << shown.left << "|" << shown.right;
}

// The book turned sideways.
class TwoPagesTest : public BookFixture {
protected:
    void SetUp() override {
        BookFixture::SetUp();
        m_owner.orient = 3;
        m_owner.area = {480, 320};
        readerSettings.twoPages = true;
        // Tall pages but for a spread at 4 and a member that is no image at 8.
        ZipBuilder zip;
        for (int page = 0; page < kPages; ++page) {
            const QByteArray name = QByteArray::number(page) + ".png";
            if (page == 8) {
                zip.add(name, "no image at all");
            } else {
                const QSize size = page == 4 ? QSize(300, 150) : QSize(100, 150);
                zip.add(name, EncodeImage(Solid(size, Colour(page)), "png"));
            }
        }
        ASSERT_TRUE(zip.write(HostPath(kBook)));
    }
    // Opens the book at the position stored for it.
    LookedPage open(int stored) {
        SetPageData(kBook, stored);
        m_book.setFile(kBook);
        m_book.setSavedPage(stored);
        IsViewingComic = 1;
        return m_book.lookAtPage(PageVisit::Show);
    }
    Shown shown(const LookedPage &looked) const {
        if (!looked.page) return {};
        const QImage &bitmap = looked.page->image.bitmap;
        const int middle = bitmap.height() / 2;
        return {m_book.firstShown(), m_book.lastShown(), bitmap.pixel(0, middle),
                bitmap.pixel(bitmap.width() - 1, middle)};
    }
    // Pages `first` and `last` shown in reading order, alone when they are the same.
    static Shown pair(uint32_t first, uint32_t last, ReadingDirection direction) {
        const QRgb earlier = Colour(int(first)), later = Colour(int(last));
        return direction == kLtr ? Shown{first, last, earlier, later}
                                 : Shown{first, last, later, earlier};
    }
};

// The pairs a turn comes to from the cover, each stored as its first page; and back.
const std::pair<uint32_t, uint32_t> kForward[] = {{1, 2}, {3, 3}, {4, 4}, {5, 6}, {7, 7}, {9, 9}};
const std::pair<uint32_t, uint32_t> kBackward[] = {{7, 7}, {5, 6}, {4, 4}, {3, 3}, {1, 2}, {0, 0}};

TEST_F(TwoPagesTest, TurnsMoveByThePairInReadingOrderStoringItsFirstPage) {
    for (const ReadingDirection direction : {kRtl, kLtr}) {
        SCOPED_TRACE(direction == kRtl ? "right to left" : "left to right");
        readerSettings.leftToRight = direction == kLtr;
        EXPECT_EQ(shown(open(0)), pair(0, 0, direction));  // the cover alone
        for (bool forward : {true, false}) {
            for (const auto &[first, last] : forward ? std::span(kForward) : std::span(kBackward)) {
                EXPECT_EQ(shown(m_book.turn(forward, PageVisit::Show)),
                          pair(first, last, direction));
                EXPECT_EQ(GetPageData(kBook).page, int32_t(first));
            }
        }
    }
}

TEST_F(TwoPagesTest, AStoredPositionReopensOnTheSamePair) {
    // Each pair, come to either way, and a page stored without pairs (6, the second of a pair).
    const struct {
        int stored;
        uint32_t first, last;
    } cases[] = {{0, 0, 0}, {1, 1, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 6}, {6, 5, 6}, {7, 7, 7}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(shown(open(c.stored)), pair(c.first, c.last, kRtl));
        EXPECT_EQ(GetPageData(kBook).page, int32_t(c.first));
    }
    // The pair come to backwards, from its second page, is stored as its first.
    open(7);
    m_book.turn(false, PageVisit::Show);
    EXPECT_EQ(m_book.currentPosition(), 6u);
    EXPECT_EQ(shown(open(GetPageData(kBook).page)), pair(5, 6, kRtl));
}

TEST_F(TwoPagesTest, ThePairAheadIsJoinedOnAWorker) {
    open(0);
    waitForRest();
    const long long mainDecodes = MainThreadDecodeCount();
    EXPECT_EQ(shown(m_book.turn(true, PageVisit::Show)), pair(1, 2, kRtl));
    EXPECT_EQ(MainThreadDecodeCount(), mainDecodes);
    waitForRest();
    EXPECT_EQ(shown(m_book.turn(true, PageVisit::Show)), pair(3, 3, kRtl));
    EXPECT_EQ(MainThreadDecodeCount(), mainDecodes);
    waitForRest();
    m_book.turn(true, PageVisit::Show);
    EXPECT_EQ(MainThreadDecodeCount(), mainDecodes);
    waitForRest();
    EXPECT_EQ(shown(m_book.turn(false, PageVisit::Show)), pair(3, 3, kRtl));
    EXPECT_EQ(MainThreadDecodeCount(), mainDecodes);
}

TEST_F(TwoPagesTest, APairHeldIsFoundFromEitherOfItsPages) {
    open(0);
    const LookedPage looked = m_book.turn(true, PageVisit::Show);
    m_book.hold(0, *looked.page);  // the pair 1-2, come to from page 1
    EXPECT_EQ(shown(m_book.turn(true, PageVisit::Show)), pair(3, 3, kRtl));
    waitForRest();
    // The turn back comes to page 2, whose pair is held: no worker prepares it, nothing decodes.
    EXPECT_FALSE(m_book.holdsPrepared(m_book.preparedFor(2)));
    const long long decodes = DecodedPageCount();
    EXPECT_EQ(shown(m_book.turn(false, PageVisit::Show)), pair(1, 2, kRtl));
    EXPECT_EQ(DecodedPageCount(), decodes);
    EXPECT_EQ(GetPageData(kBook).page, 1);
}

TEST_F(TwoPagesTest, TurnsThatPassMoveByThePairAndShowTheLast) {
    open(0);
    m_book.turn(true, PageVisit::Pass);
    m_book.turn(true, PageVisit::Pass);
    EXPECT_EQ(m_book.currentPosition(), 3u);
    m_book.turn(true, PageVisit::Pass);
    m_book.turn(true, PageVisit::Pass);
    EXPECT_EQ(GetPageData(kBook).page, 5);
    EXPECT_EQ(shown(m_book.showTurned(true)), pair(5, 6, kRtl));
    m_book.turn(false, PageVisit::Pass);
    m_book.turn(false, PageVisit::Pass);
    EXPECT_EQ(shown(m_book.showTurned(false)), pair(3, 3, kRtl));
}

TEST_F(TwoPagesTest, UprightOrSwitchedOffPagesAreShownOneByOne) {
    for (const bool upright : {true, false}) {
        m_owner.orient = upright ? 1 : 3;
        readerSettings.twoPages = upright;
        EXPECT_EQ(shown(open(0)), pair(0, 0, kRtl));
        for (uint32_t page = 1; page < 4; ++page) {
            EXPECT_EQ(shown(m_book.turn(true, PageVisit::Show)), pair(page, page, kRtl));
            EXPECT_EQ(GetPageData(kBook).page, int32_t(page));
        }
        EXPECT_EQ(shown(open(6)), pair(6, 6, kRtl));
        EXPECT_EQ(GetPageData(kBook).page, 6);
    }
}

}  // namespace
