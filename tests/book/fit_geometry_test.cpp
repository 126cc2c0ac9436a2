/*
 * Checks the geometry that places a page on the screen: the zoom that fits it, the extent it then
 * covers, the corner reading starts from and the matrix for a turn. The fitting test chains the
 * functions, passing the zoom it gets on to the extent, so an error in the first shows in both.
 * Tables hold worked numbers, and rules in terms of the area cover screens for which no numbers
 * are listed. Orientations 1 and 2 are upright, 3 and 4 turned.
 */
#include "fit_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "screen_sizes.h"

namespace {

// The zoom and extent hold for the phone screen only. The extent is in screen axes, so a turned
// image has its sides swapped: 800x600 at 1.2 covers 600 * 1.2 = 720 across and 800 * 1.2 = 960
// down.
struct FitCase {
    const char *name;
    CGSize image;
    int orient;
    float zoom;
    CGSize extent;
};

// An upright page takes the smaller of the two side ratios: 600x1200 on 320x480 gives min(0.533,
// 0.4) = 0.4. An upright spread takes the height ratio even though its width then overflows: 480 /
// 600 = 0.8 makes it 640 wide.
const FitCase kFitCases[] = {
    {"page_800x1200_upright", {800, 1200}, 1, 0.4f, {320, 480}},
    {"spread_800x600_upright_fills_height", {800, 600}, 1, 0.8f, {640, 480}},
    {"spread_800x600_turned_shows_half", {800, 600}, 3, 1.2f, {720, 960}},
    {"page_800x1200_turned_fills_width", {800, 1200}, 4, 0.6f, {720, 480}},
    {"small_square_enlarged_by_width", {100, 100}, 1, 3.2f, {320, 320}},
    {"narrow_page_by_height", {600, 1200}, 2, 0.4f, {240, 480}},
    {"wide_short_page_by_width", {640, 700}, 1, 0.5f, {320, 350}},
};

// The tuple's order must match the order of the generators given to Combine below.
class FitTest : public testing::TestWithParam<std::tuple<CGSize, FitCase>> {};

TEST_P(FitTest, ZoomAndExtent) {
    const auto &[area, c] = GetParam();
    const bool isvert = IsPortrait(c.orient);
    const float zoom = FitZoom(c.image, area, isvert);
    const CGSize extent = ZoomedExtent(c.image, zoom, isvert);
    if (area == kPhoneScreen) {
        EXPECT_FLOAT_EQ(zoom, c.zoom);
        EXPECT_FLOAT_EQ(extent.width, c.extent.width);
        EXPECT_FLOAT_EQ(extent.height, c.extent.height);
    }
    // The comparison is strict, so a square counts as a page and must fit whole.
    const bool spread = c.image.width > c.image.height;
    if (!isvert) {
        // Turned, the page fills the reader's width, the area's height; a spread shows half.
        EXPECT_FLOAT_EQ(extent.height, spread ? 2 * area.height : area.height);
    } else if (spread) {
        EXPECT_FLOAT_EQ(extent.height, area.height);
    } else {
        // Upright, the whole page lies inside the area and fills its width or its height.
        const float slack = 1e-4f * area.height;
        EXPECT_LE(extent.width, area.width + slack);
        EXPECT_LE(extent.height, area.height + slack);
        EXPECT_TRUE(std::abs(extent.width - area.width) <= slack ||
                    std::abs(extent.height - area.height) <= slack);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, FitTest,
                         testing::Combine(testing::ValuesIn(kTableScreens),
                                          testing::ValuesIn(kFitCases)),
                         [](const auto &info) { return ScreenCaseName(info); });

// The parameterized suite is registered as Pages/FitTest, so this plain test can share the name
// without a clash.
TEST(FitTest, StatusBarAreaFitsByItsHeight) {
    // The width alone would allow 320 / 800 = 0.4, but the page would then be 480 high in an area
    // of 460, so the height decides.
    EXPECT_FLOAT_EQ(FitZoom({800, 1200}, {320, 460}, true), 460.0f / 1200.0f);
}

struct CornerCase {
    const char *name;
    int orient;
    CGSize image;
    // A zoom factor despite the name: 0.8 puts the right edge of an 800 wide image at 640.
    float percent;
    StartCorner corner;
    // The default lets right-to-left rows leave the direction out.
    ReadingDirection direction = ReadingDirection::RightToLeft;
};

constexpr auto kLtr = ReadingDirection::LeftToRight;

class StartCornerTest : public testing::TestWithParam<CornerCase> {};

TEST_P(StartCornerTest, RectOrOffset) {
    const CornerCase &c = GetParam();
    const StartCorner corner = StartCornerFor(c.orient, c.image, c.percent, c.direction);
    EXPECT_EQ(corner.scrollToRect, c.corner.scrollToRect);
    // The origin is a product of image side and zoom, so it is compared with a float tolerance;
    // the size and offset are fixed values and must match exactly.
    EXPECT_FLOAT_EQ(corner.rect.origin.x, c.corner.rect.origin.x);
    EXPECT_FLOAT_EQ(corner.rect.origin.y, c.corner.rect.origin.y);
    EXPECT_EQ(corner.rect.size, c.corner.rect.size);
    EXPECT_EQ(corner.offset, c.corner.offset);
}

// A start at the top left is given as a zero offset, any other corner as a 1x1 rect whose origin
// lies on the zoomed extent. For 800x1200 turned at 0.6 the extent is 720x480, so its bottom left
// is {0, 480}.
INSTANTIATE_TEST_SUITE_P(
    Orientations, StartCornerTest,
    testing::Values(
        CornerCase{"upright_top_right", 1, {800, 600}, 0.8f, {true, {{640, 0}, {1, 1}}, {}}},
        CornerCase{"upside_down_screen_top_left", 2, {800, 600}, 0.8f, {false, {}, {0, 0}}},
        CornerCase{"turned_bottom_right", 3, {800, 600}, 1.2f, {true, {{720, 960}, {1, 1}}, {}}},
        CornerCase{"turned_other_way_top_left", 4, {800, 1200}, 0.6f, {false, {}, {0, 0}}},
        // Left to right: the page's top-left corner.
        CornerCase{"ltr_upright_top_left", 1, {800, 600}, 0.8f, {false, {}, {0, 0}}, kLtr},
        CornerCase{"ltr_upside_down_bottom_right",
                   2,
                   {800, 600},
                   0.8f,
                   {true, {{640, 480}, {1, 1}}, {}},
                   kLtr},
        CornerCase{
            "ltr_turned_top_right", 3, {800, 600}, 1.2f, {true, {{720, 0}, {1, 1}}, {}}, kLtr},
        CornerCase{"ltr_turned_other_way_bottom_left",
                   4,
                   {800, 1200},
                   0.6f,
                   {true, {{0, 480}, {1, 1}}, {}},
                   kLtr}),
    [](const auto &info) { return std::string(info.param.name); });

struct RotationCase {
    const char *name;
    int from;
    int to;
    CGAffineTransform expected;  // residues of sine and cosine compared with a tolerance
};

class RotationTest : public testing::TestWithParam<RotationCase> {};

TEST_P(RotationTest, Matrix) {
    const RotationCase &c = GetParam();
    // The target orientation comes first here, the reverse of the table's order; swapping them
    // would test the opposite turn.
    const auto rotation = RotationFor(c.to, c.from, IsPortrait(c.from), 320.0f);
    // The test must stop here when there is no value, because the lines below dereference the
    // optional.
    ASSERT_TRUE(rotation.has_value());
    EXPECT_EQ(rotation->isvert, IsPortrait(c.to));
    const CGAffineTransform t = rotation->transform;
    const float tolerance = 1e-5f;
    EXPECT_NEAR(t.a, c.expected.a, tolerance);
    EXPECT_NEAR(t.b, c.expected.b, tolerance);
    EXPECT_NEAR(t.c, c.expected.c, tolerance);
    EXPECT_NEAR(t.d, c.expected.d, tolerance);
    // Translations reach 1.4375 * 160 = 230, where float rounding is coarser than in the
    // coefficients, so they get a wider tolerance.
    EXPECT_NEAR(t.tx, c.expected.tx, 1e-3f);
    EXPECT_NEAR(t.ty, c.expected.ty, 1e-3f);
}

constexpr float kGrow = 1.4375f;

// The angle depends on the target alone: 1 to 3 and 2 to 3 expect the same matrix, and 3 to 1
// expects the identity. The start decides the growth, which applies only when going from upright
// to turned. The 160 is half of the 320 passed in, scaled by the growth where there is one.
INSTANTIATE_TEST_SUITE_P(
    Turns, RotationTest,
    testing::Values(
        RotationCase{"upright_to_turned_grows", 1, 3, {0, kGrow, -kGrow, 0, -kGrow * 160, 0}},
        RotationCase{"upright_to_other_turn_grows", 1, 4, {0, -kGrow, kGrow, 0, kGrow * 160, 0}},
        RotationCase{"turned_to_turned_keeps_size", 3, 4, {0, -1, 1, 0, 160, 0}},
        RotationCase{"turned_to_upright_keeps_size", 3, 1, {1, 0, 0, 1, 0, 0}},
        RotationCase{"upright_to_upside_down", 1, 2, {-1, 0, 0, -1, 0, 0}},
        RotationCase{"upside_down_to_turned_grows", 2, 3, {0, kGrow, -kGrow, 0, -kGrow * 160, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RotationTest, SameOrInvalidOrientationIsNoTurn) {
    // The start is 1, so the first value is no change and the others lie outside 1 to 4.
    for (int orient : {1, 0, 5, 6, -1}) {
        EXPECT_FALSE(RotationFor(orient, 1, true, 320.0f).has_value()) << orient;
    }
}

TEST(RotationTest, QuarterTurnResiduesAreSinglePrecision) {
    const CGAffineTransform t = RotationFor(3, 1, true, 320.0f)->transform;
    // The float nearest to a quarter turn is not exactly one, so its cosine is about -4.4e-8
    // rather than zero. A double precision angle would leave a far smaller residue and fail here,
    // though it would pass the tolerance of the table above.
    EXPECT_FLOAT_EQ(t.a, kGrow * std::cos(1.5707964f));
    EXPECT_NE(t.a, 0.0f);
}

}  // namespace
