#include "window_scale.h"

#include <gtest/gtest.h>

namespace {

struct Screen {
    const char *name;
    QSize size;
    // Limits a window only. With full screen asked on 1920 x 1080 the full height counts: 1080 /
    // 480 = 2.25, where the available 1053 would give 2.0.
    QSize available;  // without the desktop's panels
    bool fullScreenAsked;
    WindowPlacement expected;
};

class WindowPlacementRule : public ::testing::TestWithParam<Screen> {};

TEST_P(WindowPlacementRule, TakesTheScaleThatFits) {
    const Screen &screen = GetParam();
    const WindowPlacement placement =
        FittingPlacement(screen.size, screen.available, screen.fullScreenAsked);
    EXPECT_EQ(placement.scale, screen.expected.scale);
    EXPECT_EQ(placement.fullScreen, screen.expected.fullScreen);
}

// A window takes the largest quarter step at which it and its frame's room (16 x 48) fit inside
// the available area; a full screen the largest scale at which it holds 320 x 480 points.
const Screen kScreens[] = {
    {"sxga_1280x1024", {1280, 1024}, {1280, 1024}, false, {2.0, false}},
    {"full_hd_with_panel", {1920, 1080}, {1920, 1053}, false, {2.0, false}},
    {"qhd_with_panel", {2560, 1440}, {2560, 1400}, false, {2.75, false}},
    {"laptop_1366x768", {1366, 768}, {1366, 740}, false, {1.25, false}},
    {"svga_800x600", {800, 600}, {800, 600}, false, {1.0, false}},
    {"vga_640x480", {640, 480}, {640, 480}, false, {0.75, false}},
    {"exact_fit_with_frame", {1100, 1008}, {1100, 1008}, false, {2.0, false}},
    {"one_pixel_short", {1100, 1007}, {1100, 1007}, false, {1.75, false}},
    {"uhd_4k", {3840, 2160}, {3840, 2160}, false, {4.25, false}},
    {"phone_360x720", {360, 720}, {360, 690}, false, {1.125, true}},
    {"phone_540x960", {540, 960}, {540, 960}, false, {1.6875, true}},
    {"phone_1080x1080_square", {1080, 1080}, {1080, 1080}, false, {2.0, false}},
    {"portrait_monitor_1080x1920", {1080, 1920}, {1080, 1890}, false, {3.25, false}},
    {"tiny_phone_240x320", {240, 320}, {240, 320}, false, {320.0 / 480.0, true}},
    // A phone its compositor turned holds the phone's screen turned, 480 x 320 points.
    {"turned_phone_720x360", {720, 360}, {720, 360}, false, {1.125, true}},
    {"turned_phone_1080x540", {1080, 540}, {1080, 540}, false, {1.6875, true}},
    // Wider than a phone's screen: filled when asked, as a desktop's, 480 points high.
    {"full_screen_asked_1440x720", {1440, 720}, {1440, 720}, true, {1.5, true}},
    {"turned_phone_640x360", {640, 360}, {640, 360}, false, {1.125, true}},
    {"netbook_1024x600", {1024, 600}, {1024, 572}, false, {1.0, false}},
    {"full_screen_asked_1920x1080", {1920, 1080}, {1920, 1053}, true, {2.25, true}},
    {"full_screen_asked_1280x1024", {1280, 1024}, {1280, 1000}, true, {1024.0 / 480.0, true}},
};

void PrintTo(const Screen &screen, std::ostream *out) {
    *out << screen.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowPlacementRule, ::testing::ValuesIn(kScreens),
                         [](const auto &info) { return std::string(info.param.name); });

// The screen in points that a window of these pixels shows: 320 x 480 at least, the other side
// growing; on a phone's screen turned to landscape, 480 x 320 at least.
TEST(WindowPlacement, FillingScaleKeepsThePhoneScreenInTheWindow) {
    const struct {
        QSize pixels;
        bool turns;
        QSize points;
    } windows[] = {{{360, 720}, false, {320, 640}}, {{1280, 800}, false, {768, 480}},
                   {{900, 700}, false, {617, 480}}, {{640, 960}, false, {320, 480}},
                   {{320, 480}, false, {320, 480}}, {{360, 720}, true, {320, 640}},
                   {{720, 360}, true, {640, 320}},  {{1440, 720}, true, {640, 320}},
                   {{720, 360}, false, {960, 480}}};
    for (const auto &window : windows) {
        const double scale = FillingScale(window.pixels, window.turns);
        const QSize points(qRound(window.pixels.width() / scale),
                           qRound(window.pixels.height() / scale));
        EXPECT_EQ(points, window.points)
            << window.pixels.width() << " x " << window.pixels.height();
    }
    EXPECT_DOUBLE_EQ(FillingScale({360, 720}), 1.125);
}

TEST(WindowPlacement, PhoneScreenIsPortraitOrTurnedAndAtMost1080) {
    EXPECT_TRUE(IsPhoneScreen({1080 - 1, 1080}));
    EXPECT_FALSE(IsPhoneScreen({1080, 1081 + 20}));
    EXPECT_FALSE(IsPhoneScreen({800, 800}));
    EXPECT_TRUE(IsPhoneScreen({720, 360}));
    EXPECT_TRUE(IsPhoneScreen({1080, 540}));
    EXPECT_FALSE(IsPhoneScreen({1280, 640}));
    EXPECT_FALSE(IsPhoneScreen({1024, 600}));
    EXPECT_FALSE(IsPhoneScreen({800, 600}));
}

}  // namespace
