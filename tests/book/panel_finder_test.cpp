/*
 * Checks FindPanels against pages drawn by the test itself, so the panels expected are known
 * exactly. Pages of each kind in kPanelPageKinds are drawn from a seed and scored together, with a
 * share of misses allowed, while single pages pin down particular cases. Pages with nothing to
 * divide must give the whole page as one box, and a null image none.
 */
#include "panel_finder.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <iostream>

#include "panel_pages.h"

namespace {

constexpr int kPagesPerKind = 10;

ReadingDirection directionOf(const PanelPage &page) {
    return page.rightToLeft ? ReadingDirection::RightToLeft : ReadingDirection::LeftToRight;
}

std::string describe(const std::vector<QRect> &boxes) {
    std::string text;
    for (const QRect &r : boxes)
        text += " [" + std::to_string(r.x()) + "," + std::to_string(r.y()) + "," +
                std::to_string(r.width()) + "," + std::to_string(r.height()) + "]";
    return text;
}

// Every kind of drawn page, scored together against the goals: at least 95 % of the panels
// found (IoU >= 0.9), 95 % of the pages found whole and in order, at most 2 % spurious boxes.
TEST(PanelFinderScore, MeetsTheGoalsOnDrawnPages) {
    PanelScore total;
    for (PanelPageKind kind : kPanelPageKinds) {
        for (int seed = 0; seed < kPagesPerKind; ++seed) {
            const PanelPage page = DrawPanelPage(kind, seed);
            const std::vector<QRect> found = FindPanels(page.image, directionOf(page));
            // A score of its own for this page, since the total cannot tell which page failed.
            // When the page is not whole and in order, its kind and seed are printed, enough to
            // draw it again.
            PanelScore one;
            one.add(page.panels, found);
            total.add(page.panels, found);
            if (one.pagesInOrder == 0) {
                std::cerr << "missed: " << PanelPageKindName(kind) << " " << seed
                          << "\n drawn:" << describe(page.panels) << "\n found:" << describe(found)
                          << "\n";
            }
        }
    }
    EXPECT_GE(total.foundShare(), 0.95);
    EXPECT_GE(total.orderShare(), 0.95);
    EXPECT_LE(total.spuriousShare(), 0.02);
}

TEST(PanelFinder, FramesWithWhiteInsidesAreWholePanels) {
    // Inside a frame drawn on white paper only the frame is drawing: no line across it may be
    // taken for a gutter.
    const std::vector<QRect> panels{{40, 40, 500, 330}, {40, 400, 240, 370}, {300, 400, 240, 370}};
    // The white gaps between the frames are 30 pixels under the upper one (370 to 400) and 20
    // between the lower two (280 to 300).
    std::vector<QPolygonF> frames;
    for (const QRect &r : panels) frames.push_back(QPolygonF(QRectF(r)));
    const QImage page = DrawFramedPanels({580, 820}, frames);
    PanelScore score;
    score.add(panels, FindPanels(page, ReadingDirection::LeftToRight));
    EXPECT_EQ(score.pagesInOrder, 1) << describe(FindPanels(page, ReadingDirection::LeftToRight));
}

TEST(PanelFinder, LargePageGivesBoxesInItsOwnPixels) {
    // A box 5 pixels too large on every side still passes, 1400 x 2100 against 1410 x 2110 being
    // 0.988; at 10 pixels it is 0.977 and fails.
    const QRect panel(100, 150, 1400, 2100);
    const QImage page = DrawFramedPanels({1600, 2400}, {QPolygonF(QRectF(panel))});
    const std::vector<QRect> found = FindPanels(page, ReadingDirection::RightToLeft);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_GE(IntersectionOverUnion(found[0], panel), 0.98) << describe(found);
}

struct WholeCase {
    // The page is given as a function, so it is drawn when its test runs and not when the table is
    // built.
    const char *name;
    QImage (*draw)();
};

class WholePageTest : public testing::TestWithParam<WholeCase> {};

TEST_P(WholePageTest, IsOnePanel) {
    const QImage page = GetParam().draw();
    EXPECT_EQ(FindPanels(page, ReadingDirection::LeftToRight), std::vector<QRect>{page.rect()});
}

QImage blankPage() {
    QImage page(600, 900, QImage::Format_RGB32);
    page.fill(QColor(250, 245, 230));
    return page;
}

// Art to every edge, no flat colour anywhere.
QImage fullBleedArt() {
    QImage page(600, 900, QImage::Format_RGB32);
    // One pixel to the right changes red by 7 and one pixel down changes green by 3, both modulo
    // 256, so no row or column has two equal neighbours.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            page.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 3) % 256, (x ^ y) % 256));
    return page;
}

QImage onePixel() {
    QImage page(1, 1, QImage::Format_RGB32);
    page.fill(Qt::white);
    return page;
}

// Only a page number: too small to be a panel.
QImage onlySpecks() {
    QImage page = blankPage();
    // The painter is a temporary: it ends with this statement, before the image is returned. The
    // mark covers 300 of 540,000 pixels.
    QPainter(&page).fillRect(290, 850, 20, 15, Qt::black);
    return page;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WholePageTest,
    testing::Values(WholeCase{"blank_page", blankPage}, WholeCase{"full_bleed_art", fullBleedArt},
                    WholeCase{"one_pixel", onePixel}, WholeCase{"only_a_page_number", onlySpecks}),
    [](const testing::TestParamInfo<WholeCase> &info) { return std::string(info.param.name); });

TEST(PanelFinder, NullImageHasNoPanels) {
    EXPECT_TRUE(FindPanels(QImage(), ReadingDirection::LeftToRight).empty());
}

}  // namespace
