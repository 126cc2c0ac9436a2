/*
 * Checks the whole-number sizes a page image is redrawn to: fitted to a screen, limited on its
 * longer side, and compared with an earlier size to tell whether it changed enough to matter. The
 * fitted sizes are tested twice over, against worked numbers on the phone screen and against rules
 * that hold on each screen of the table. A size of {0, 0} stands for no redraw.
 */
#include "fit_size.h"

#include <gtest/gtest.h>

#include "screen_sizes.h"

namespace {

// The expected size is for the phone screen and stays in the image's own axes, so a turned 800x600
// spread is 960x720, not 720x960.
struct FitCase {
    const char *name;
    CGSize image;
    int orient;
    QSize expected;
};

// Sides are cut to whole points, not rounded: 480 * 1000 / 700 = 685.7 gives 685. A shape near the
// screen's takes the screen's size outright, so 700x1000 becomes 320x480 instead of keeping its
// ratio. The strip would need 480 * 67108864 points of width, more than an int holds, so it must
// stop at INT_MAX.
const FitCase kFitCases[] = {
    {"screen_shape_exact_o1", {800, 1200}, 1, {320, 480}},
    {"screen_shape_exact_o2", {800, 1200}, 2, {320, 480}},
    {"close_to_screen_shape_stretched", {700, 1000}, 1, {320, 480}},
    {"narrow_page_fits_height", {600, 1200}, 1, {240, 480}},
    {"small_square_enlarged", {100, 100}, 1, {320, 320}},
    {"spread_portrait_o1", {800, 600}, 1, {640, 480}},
    {"spread_landscape_o3", {800, 600}, 3, {960, 720}},
    {"spread_landscape_o4", {800, 600}, 4, {960, 720}},
    {"page_landscape_o3", {800, 1200}, 3, {480, 720}},
    {"page_landscape_o4", {800, 1200}, 4, {480, 720}},
    {"tall_narrow_fits_height", {640, 1440}, 1, {213, 480}},
    {"wide_page_fits_width", {1000, 1200}, 1, {320, 384}},
    {"truncates_not_rounds", {700, 1000}, 3, {480, 685}},
    {"unknown_orientation_no_redraw", {800, 1200}, 0, {0, 0}},
    {"hostile_strip_saturates", {67108864, 1}, 1, {INT_MAX, 480}},
};

class FitScreenSizeTest : public testing::TestWithParam<std::tuple<CGSize, FitCase>> {};

TEST_P(FitScreenSizeTest, GivesTheScreenFittedSize) {
    const auto &[screen, c] = GetParam();
    const QSize size = FitScreenSize(c.image, c.orient, screen);
    if (screen == kPhoneScreen) {
        EXPECT_EQ(size, c.expected);
        // Leaving the screen out must mean the phone screen.
        EXPECT_EQ(FitScreenSize(c.image, c.orient), c.expected);
    }
    const int W = int(screen.width), H = int(screen.height);
    const bool spread = c.image.width > c.image.height;
    // A side computed as a product may truncate to one point short of the screen's.
    const auto fills = [](int side, int screenSide) {
        return side == screenSide || side == screenSide - 1;
    };
    switch (c.orient) {
        case 1:
        case 2:
            // Upright, a spread fills the height; a page shows whole and fills one side.
            if (spread) {
                // The width is not checked here, as it may run past the screen or saturate; the
                // phone rows pin it down.
                EXPECT_EQ(size.height(), H);
            } else {
                EXPECT_LE(size.width(), W);
                EXPECT_LE(size.height(), H);
                EXPECT_TRUE(fills(size.width(), W) || fills(size.height(), H)) << size.width();
            }
            break;
        case 3:
        case 4:
            // Turned, the page fills the reader's width, the screen's height; a spread twice it.
            EXPECT_EQ(size.width(), spread ? 2 * H : H);
            break;
        default:
            // An orientation outside 1 to 4 gives no redraw on any screen.
            EXPECT_EQ(size, QSize(0, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FitScreenSizeTest,
                         testing::Combine(testing::ValuesIn(kTableScreens),
                                          testing::ValuesIn(kFitCases)),
                         [](const auto &info) { return ScreenCaseName(info); });

struct LimitCase {
    const char *name;
    CGSize image;
    QSize expected;
};

class LimitedSizeTest : public testing::TestWithParam<LimitCase> {};

// The limit that triggers and the size aimed for differ: a side of 1390 is kept, while 1391 is
// brought down to 1000, not to 1390.
TEST_P(LimitedSizeTest, BringsTheLongerSideTo1000) {
    const LimitCase &c = GetParam();
    EXPECT_EQ(LimitedSize(c.image), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LimitedSizeTest,
    testing::Values(LimitCase{"tall", {2000, 3000}, {666, 1000}},
                    LimitCase{"wide", {3000, 2000}, {1000, 666}},
                    LimitCase{"just_above_limit", {1391, 1000}, {1000, 718}},
                    LimitCase{"square_at_limit_kept", {1390, 1390}, {0, 0}},
                    LimitCase{"square_above_limit", {1400, 1400}, {1000, 1000}},
                    LimitCase{"small_kept", {800, 1200}, {0, 0}}),
    [](const testing::TestParamInfo<LimitCase> &info) { return std::string(info.param.name); });

struct BandCase {
    const char *name;
    CGSize previous;
    CGSize image;
    bool expected;
};

class BandTest : public testing::TestWithParam<BandCase> {};

TEST_P(BandTest, FlagsChangesAbove5Percent) {
    const BandCase &c = GetParam();
    // The new image goes first and the previous one second, the reverse of the table's order.
    EXPECT_EQ(DiffersByMoreThan5Percent(c.image, c.previous), c.expected);
}

// The change is measured against the previous size: 800 / 760 is 5.26 percent up, whereas 760 /
// 800 would be just 5 percent down. In floating point 800 / 0 is infinite, so a first decode
// counts as changed, but 0 / 0 is NaN, which is neither above nor below a bound. Halving both
// sides counts too, though the shape stays the same.
INSTANTIATE_TEST_SUITE_P(
    Table, BandTest,
    testing::Values(BandCase{"first_decode", {0, 0}, {800, 1200}, true},
                    BandCase{"same_size", {800, 1200}, {800, 1200}, false},
                    BandCase{"wider_by_5_26_percent", {760, 1200}, {800, 1200}, true},
                    BandCase{"wider_by_4_percent", {770, 1200}, {800, 1200}, false},
                    BandCase{"taller_by_6_percent", {800, 1200}, {800, 1272}, true},
                    BandCase{"same_shape_half_size", {800, 1200}, {400, 600}, true},
                    BandCase{"all_nan_inside_band", {0, 0}, {0, 0}, false}),
    [](const testing::TestParamInfo<BandCase> &info) { return std::string(info.param.name); });

}  // namespace
