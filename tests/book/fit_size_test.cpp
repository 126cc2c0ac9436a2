/*
 * Checks the sizes to which a page is redrawn and the test for a notable change of size between
 * two pages. Each of the three functions has its own table and a body that compares one result. A
 * size of {0, 0} means the image is kept as it is.
 */
#include "fit_size.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    const char *name;
    CGSize image;
    int orient;
    QSize expected;
};

class FitScreenSizeTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitScreenSizeTest, GivesTheScreenFittedSize) {
    const FitCase &c = GetParam();
    EXPECT_EQ(FitScreenSize(c.image, c.orient), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FitScreenSizeTest,
    testing::Values(FitCase{"screen_shape_exact_o1", {800, 1200}, 1, {320, 480}},
                    FitCase{"screen_shape_exact_o2", {800, 1200}, 2, {320, 480}},
                    FitCase{"close_to_screen_shape_stretched", {700, 1000}, 1, {320, 480}},
                    FitCase{"narrow_page_fits_height", {600, 1200}, 1, {240, 480}},
                    FitCase{"small_square_enlarged", {100, 100}, 1, {320, 320}},
                    FitCase{"spread_portrait_o1", {800, 600}, 1, {640, 480}},
                    FitCase{"spread_landscape_o3", {800, 600}, 3, {960, 720}},
                    FitCase{"spread_landscape_o4", {800, 600}, 4, {960, 720}},
                    FitCase{"page_landscape_o3", {800, 1200}, 3, {480, 720}},
                    FitCase{"page_landscape_o4", {800, 1200}, 4, {480, 720}},
                    FitCase{"tall_narrow_fits_height", {640, 1440}, 1, {213, 480}},
                    FitCase{"wide_page_fits_width", {1000, 1200}, 1, {320, 384}},
                    FitCase{"truncates_not_rounds", {700, 1000}, 3, {480, 685}},
                    FitCase{"unknown_orientation_no_redraw", {800, 1200}, 0, {0, 0}},
                    FitCase{"hostile_strip_saturates", {67108864, 1}, 1, {INT_MAX, 480}}),
    [](const testing::TestParamInfo<FitCase> &info) { return std::string(info.param.name); });

struct LimitCase {
    const char *name;
    CGSize image;
    QSize expected;
};

class LimitedSizeTest : public testing::TestWithParam<LimitCase> {};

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
    // The new image goes first and the previous one second, the reverse of the case's fields.
    EXPECT_EQ(DiffersByMoreThan5Percent(c.image, c.previous), c.expected);
}

// The change is measured against the previous size: 800/760 is 1.0526, though 40 is exactly 5
// percent of 800. Each side counts by itself, so halving both is a change even with the shape
// kept. A previous size of zero makes the ratio infinite and flags the first decode, but 0/0 is
// NaN, which fails every ordered comparison and so reports no change.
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
