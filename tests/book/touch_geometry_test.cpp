/*
 * Checks which page action a touch gives, from its down and up points, the screen's turn and the
 * reader's settings, and how two fingers set the zoom. A table of touches made for the phone's
 * screen is run on every size in kTableScreens, with OnScreen moving the points to suit. Reading
 * left to right is checked twice: over a grid of touches against right to left, and by a few
 * results stated outright.
 */
#include "touch_geometry.h"

#include <gtest/gtest.h>

#include "screen_sizes.h"

namespace {

// One touch and the action it must give. The name becomes part of the test's name, so it must be
// unique in the table and hold only letters, digits and underscores.
struct ActionCase {
    const char *name;
    int orient;
    CGPoint down;  // on the phone's screen
    CGPoint up;
    TouchSettings settings;
    TouchAction action;
    // The corner squares of this case overlap only on a screen as narrow as the phone's.
    bool phoneWidthOnly = false;
};

// A point of the phone's screen on a larger one: each coordinate keeps its distance to the
// nearer edge, so the corner squares and edge bands find it where they are.
CGPoint OnScreen(CGPoint p, CGSize screen) {
    // A coordinate in the nearer half stays; one in the farther half moves by the difference in
    // size. With a phone 320 wide and a screen 375 wide, x 30 stays 30 and x 300 becomes 355,
    // still 20 from the right edge.
    const float x = p.x < kPhoneScreen.width / 2 ? p.x : p.x + screen.width - kPhoneScreen.width;
    const float y = p.y < kPhoneScreen.height / 2 ? p.y : p.y + screen.height - kPhoneScreen.height;
    return {x, y};
}

class TouchActionTest : public testing::TestWithParam<std::tuple<CGSize, ActionCase>> {};

TEST_P(TouchActionTest, Chooses) {
    const auto &[screen, c] = GetParam();
    // With squares of 200, x 150 lies in both corners on a width of 320, where the right one
    // starts at 120. On a width of 375 it starts at 175, so only the left square would hold the
    // point.
    if (c.phoneWidthOnly && screen.width != kPhoneScreen.width) GTEST_SKIP() << "wider screen";
    EXPECT_EQ(ChooseTouchAction(c.orient, OnScreen(c.down, screen), OnScreen(c.up, screen), screen,
                                c.settings),
              c.action);
}

// The values are the size of the corner squares and edge bands, whether the two page buttons trade
// places, whether they work, and whether swipes work. leftToRight keeps its default.
constexpr TouchSettings kOn{60.0f, false, true, true};
constexpr TouchSettings kSwapped{60.0f, true, true, true};
constexpr TouchSettings kSlidesOff{60.0f, false, false, false};
constexpr TouchSettings kSwipesOnly{60.0f, false, false, true};
constexpr TouchSettings kBigButtons{200.0f, false, true, false};

// The limits are strict: at size 60 a point at 59.5 is in the home square and one at 60 is not; a
// swipe from 50 to 111 covers 61 and counts, one to 110 covers 60 and does not. A drag can end in
// a button without having started there. Corners and swipes turn with the reader: at orient 3 the
// reader's left is the screen's top, so home lies top right and a swipe down is Next.
const ActionCase kActionCases[] = {
    ActionCase{"bottom_left_is_previous", 1, {30, 470}, {30, 470}, kOn, TouchAction::Previous},
    ActionCase{"bottom_right_is_next", 1, {300, 470}, {300, 470}, kOn, TouchAction::Next},
    ActionCase{"swapped_bottom_left_is_next", 1, {30, 470}, {30, 470}, kSwapped, TouchAction::Next},
    ActionCase{"swapped_bottom_right_is_previous",
               1,
               {300, 470},
               {300, 470},
               kSwapped,
               TouchAction::Previous},
    ActionCase{"home_just_inside", 1, {59.5f, 10}, {59.5f, 10}, kOn, TouchAction::Home},
    ActionCase{"home_edge_is_outside", 1, {60, 10}, {60, 10}, kOn, TouchAction::None},
    ActionCase{"home_with_slides_off", 1, {10, 10}, {10, 10}, kSlidesOff, TouchAction::Home},
    ActionCase{"buttons_off", 1, {300, 470}, {300, 470}, kSlidesOff, TouchAction::None},
    ActionCase{"drag_ending_in_button", 1, {160, 240}, {300, 470}, kOn, TouchAction::Next},
    ActionCase{"swipe_past_button_size", 1, {50, 200}, {111, 200}, kOn, TouchAction::Next},
    ActionCase{"swipe_of_button_size_is_none", 1, {50, 200}, {110, 200}, kOn, TouchAction::None},
    ActionCase{"swipe_ignores_other_axis", 1, {50, 200}, {200, 400}, kOn, TouchAction::Next},
    ActionCase{"swipe_from_right_edge", 1, {270, 200}, {100, 200}, kOn, TouchAction::Previous},
    ActionCase{"swipe_not_from_edge", 1, {60, 200}, {200, 200}, kOn, TouchAction::None},
    ActionCase{
        "swipe_direction_ignores_swap", 1, {50, 200}, {200, 200}, kSwapped, TouchAction::Next},
    ActionCase{"swipes_off", 1, {50, 200}, {200, 200}, kSlidesOff, TouchAction::None},
    ActionCase{"swipe_with_buttons_off", 1, {50, 200}, {200, 200}, kSwipesOnly, TouchAction::Next},
    ActionCase{"turned_swipe_down_is_next", 3, {160, 30}, {160, 120}, kOn, TouchAction::Next},
    ActionCase{
        "other_turn_swipe_down_is_previous", 4, {160, 30}, {160, 120}, kOn, TouchAction::Previous},
    ActionCase{"turned_home_top_right", 3, {300, 10}, {300, 10}, kOn, TouchAction::Home},
    ActionCase{"turned_left_button_top_left", 3, {10, 10}, {10, 10}, kOn, TouchAction::Previous},
    ActionCase{"turned_right_button_bottom_left", 3, {10, 470}, {10, 470}, kOn, TouchAction::Next},
    ActionCase{"other_turn_home_bottom_left", 4, {10, 470}, {10, 470}, kOn, TouchAction::Home},
    ActionCase{
        "other_turn_right_button_top_right", 4, {300, 10}, {300, 10}, kOn, TouchAction::Next},
    ActionCase{"upside_down_home_bottom_right", 2, {300, 470}, {300, 470}, kOn, TouchAction::Home},
    ActionCase{"upside_down_right_button_top_left", 2, {10, 10}, {10, 10}, kOn, TouchAction::Next},
    ActionCase{
        "upside_down_swipe_leftwards_is_next", 2, {300, 200}, {200, 200}, kOn, TouchAction::Next},
    ActionCase{"overlapping_squares_right_wins",
               1,
               {150, 470},
               {150, 470},
               kBigButtons,
               TouchAction::Next,
               true},
};

INSTANTIATE_TEST_SUITE_P(Touches, TouchActionTest,
                         testing::Combine(testing::ValuesIn(kTableScreens),
                                          testing::ValuesIn(kActionCases)),
                         [](const auto &info) { return ScreenCaseName(info); });

// Left to right, every touch does what it does right to left with next and previous traded.
TEST(LeftToRightTouchTest, MirrorsEveryPageActionAndKeepsHome) {
    // Counts the touches that turn a page; if none did, the comparison below would hold without
    // testing anything.
    int turns = 0;
    for (TouchSettings settings : {kOn, kSwapped, kSlidesOff, kSwipesOnly, kBigButtons}) {
        // 0 and 5 lie just outside the four turns of the table; the mirroring must hold for them
        // too.
        for (int orient = 0; orient <= 5; ++orient) {
            for (float x : {10.0f, 59.5f, 60.0f, 150.0f, 270.0f, 300.0f}) {
                for (float y : {10.0f, 200.0f, 470.0f}) {
                    // A step of 61 is just over the usual size of 60, 0 is a tap, and some steps
                    // of 200 end off the screen.
                    for (float dx : {-200.0f, -61.0f, 0.0f, 61.0f, 200.0f}) {
                        const CGPoint down{x, y};
                        for (const CGPoint up : {CGPoint{x + dx, y}, CGPoint{x, y + dx}}) {
                            settings.leftToRight = false;
                            const TouchAction rtl =
                                ChooseTouchAction(orient, down, up, kPhoneScreen, settings);
                            settings.leftToRight = true;
                            const TouchAction ltr =
                                ChooseTouchAction(orient, down, up, kPhoneScreen, settings);
                            const TouchAction mirrored =
                                rtl == TouchAction::Next       ? TouchAction::Previous
                                : rtl == TouchAction::Previous ? TouchAction::Next
                                                               : rtl;
                            EXPECT_EQ(ltr, mirrored) << orient << " " << x << "," << y << " " << dx;
                            turns += rtl == TouchAction::Next || rtl == TouchAction::Previous;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(turns, 100);  // the grid does reach the buttons and the swipes
}

TEST(LeftToRightTouchTest, NextIsBottomRightAndTheSwipeFromTheRightEdge) {
    TouchSettings ltr = kOn;
    // The grid only compares the two directions with each other. These expectations fix the
    // results themselves: bottom left is Next, and so is a swipe that starts near the right edge.
    ltr.leftToRight = true;
    EXPECT_EQ(ChooseTouchAction(1, {300, 470}, {300, 470}, kPhoneScreen, ltr),
              TouchAction::Previous);
    EXPECT_EQ(ChooseTouchAction(1, {30, 470}, {30, 470}, kPhoneScreen, ltr), TouchAction::Next);
    EXPECT_EQ(ChooseTouchAction(1, {270, 200}, {100, 200}, kPhoneScreen, ltr), TouchAction::Next);
    EXPECT_EQ(ChooseTouchAction(1, {50, 200}, {200, 200}, kPhoneScreen, ltr),
              TouchAction::Previous);
    EXPECT_EQ(ChooseTouchAction(1, {10, 10}, {10, 10}, kPhoneScreen, ltr), TouchAction::Home);
}

TEST(PinchTest, FingerDistance) {
    EXPECT_FLOAT_EQ(FingerDistance({0, 0}, {30, 40}), 50.0f);
    EXPECT_FLOAT_EQ(FingerDistance({100, 100}, {100, 100}), 0.0f);
}

TEST(PinchTest, FiftyPointsApartGivesTwoTenths) {
    // Each point of change in the distance adds 0.004: 0.4 + 50 x 0.004 = 0.6, and 100 points
    // closer takes 1.0 down to 0.6.
    EXPECT_FLOAT_EQ(ZoomStep(0.4f, 150.0f - 100.0f), float(0.4f + 50.0 * 0.004));
    EXPECT_NEAR(ZoomStep(1.0f, -100.0f), 0.6f, 1e-6f);
}

}  // namespace
