#include "panel_cursor.h"

#include <gtest/gtest.h>

#include <string>

#include "fit_geometry.h"

namespace {

// A page of `count` panels stacked from top to bottom, each across the page.
PagePanels Stacked(int count) {
    PagePanels panels;
    for (int i = 0; i < count; ++i) panels.emplace_back(0.0, double(i) / count, 1.0, 1.0 / count);
    return panels;
}

// A reader stepping through a book in panel view: pages turn when a turn passes the panels.
struct Reading {
    std::vector<int> counts;
    int page = 0;
    PanelCursor cursor;
    QPointF centre{0.5, 0.5};

    explicit Reading(std::vector<int> pages) : counts(std::move(pages)) { come(true); }
    void come(bool forward) {
        cursor.pageCame(Stacked(counts[size_t(page)]), forward);
        cursor.show(cursor.arrivalPanel());
    }
    void turn(bool forward) {
        const PanelTurn turn = cursor.turn(forward, centre);
        if (!turn.turnsPage) {
            cursor.show(turn.panel);
            return;
        }
        page += forward ? 1 : -1;
        come(forward);
    }
    std::string place() const {
        return std::to_string(page) + "." + std::to_string(cursor.shown());
    }
};

// Actions: 'n' a turn forwards, 'p' backwards, 'z' a pinch that leaves the middle of the
// screen at the row's `pinchedAt`.
struct StepCase {
    const char *name;
    std::vector<int> panelsPerPage;
    std::string actions;
    QPointF pinchedAt;
    std::vector<std::string> places;  // page.panel after each action
};

class PanelSteps : public testing::TestWithParam<StepCase> {};

TEST_P(PanelSteps, EachTurnComesToItsPanel) {
    const StepCase &row = GetParam();
    Reading reading(row.panelsPerPage);
    EXPECT_EQ(reading.place(), "0.0");
    ASSERT_EQ(row.actions.size(), row.places.size());
    for (size_t i = 0; i < row.actions.size(); ++i) {
        if (row.actions[i] == 'z') {
            reading.cursor.leave();
            reading.centre = row.pinchedAt;
        } else {
            reading.turn(row.actions[i] == 'n');
        }
        EXPECT_EQ(reading.place(), row.places[i]) << "after action " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PanelSteps,
    testing::Values(
        StepCase{"forward_through_the_panels_then_the_next_page_first",
                 {3, 2},
                 "nnnn",
                 {},
                 {"0.1", "0.2", "1.0", "1.1"}},
        StepCase{"backward_to_the_last_panel_of_the_page_before",
                 {3, 2},
                 "nnnpp",
                 {},
                 {"0.1", "0.2", "1.0", "0.2", "0.1"}},
        StepCase{
            "a_page_of_one_panel_turns_at_each_turn", {1, 1, 1}, "nnp", {}, {"1.0", "2.0", "1.0"}},
        StepCase{"after_a_pinch_forward_from_the_nearest_panel",
                 {4, 2},
                 "zn",
                 {0.5, 0.6},
                 {"0.-1", "0.3"}},
        StepCase{"after_a_pinch_backward_from_the_nearest_panel",
                 {4, 2},
                 "zp",
                 {0.5, 0.6},
                 {"0.-1", "0.1"}},
        StepCase{"after_a_pinch_near_the_last_panel_the_page_turns",
                 {3, 2},
                 "zn",
                 {0.5, 0.9},
                 {"0.-1", "1.0"}},
        StepCase{"a_pinch_outside_every_panel_takes_the_nearest_edge",
                 {2, 2},
                 "zp",
                 {0.5, 1.4},
                 {"0.-1", "0.0"}}),
    [](const testing::TestParamInfo<StepCase> &info) { return std::string(info.param.name); });

TEST(PanelCursor, PanelsNotYetFoundTurnThePageAndComeLater) {
    PanelCursor cursor;
    cursor.pageCame(std::nullopt, false);
    EXPECT_EQ(cursor.arrivalPanel(), -1);
    EXPECT_TRUE(cursor.turn(true, {0.5, 0.5}).turnsPage);
    cursor.panelsFound(Stacked(3));
    EXPECT_TRUE(cursor.isArriving());
    EXPECT_EQ(cursor.arrivalPanel(), 2);  // come backwards: the last panel
    cursor.leave();
    EXPECT_FALSE(cursor.isArriving());
}

struct FrameCase {
    const char *name;
    int orient;
    QRectF panel;
    CGSize image;
    float zoom;
    CGPoint offset;
};

class PanelFrames : public testing::TestWithParam<FrameCase> {};

// On a 320 x 480 screen (480 x 320 as the reader holds it turned), never below the page's fit
// for the orientation, at most 2.
TEST_P(PanelFrames, FillTheScreenCentredWithinThePage) {
    const FrameCase &row = GetParam();
    const CGSize screen{320, 480};
    const float fit = FitZoom(row.image, screen, IsPortrait(row.orient));
    const PanelFrame frame = FramePanel(row.panel, row.orient, row.image, screen, fit, 2.0f);
    EXPECT_NEAR(frame.zoom, row.zoom, 1e-4);
    EXPECT_NEAR(frame.offset.x, row.offset.x, 1e-3);
    EXPECT_NEAR(frame.offset.y, row.offset.y, 1e-3);
}

const QRectF kTopRightQuarter{0.5, 0.0, 0.5, 0.5};
const QRectF kStrip{0.0, 0.25, 1.0, 0.25};

INSTANTIATE_TEST_SUITE_P(
    Table, PanelFrames,
    testing::Values(
        // A strip across the page fills the width, which is the fit: the whole page shows.
        FrameCase{"wide_panel_fills_the_width", 1, {0.0, 0.5, 1.0, 0.25}, {320, 480}, 1.0f, {0, 0}},
        FrameCase{
            "wide_panel_of_a_long_page", 1, {0.0, 0.5, 1.0, 0.25}, {320, 960}, 1.0f, {0, 360}},
        FrameCase{"half_page_panel_at_twice", 1, kTopRightQuarter, {320, 480}, 2.0f, {320, 0}},
        // A small panel would want 4: held at the scroller's maximum, centred on the panel.
        FrameCase{
            "small_panel_at_the_maximum", 1, {0.25, 0.25, 0.25, 0.25}, {320, 480}, 2.0f, {80, 120}},
        // A tall panel fills the height; its middle off the page's middle.
        FrameCase{"tall_panel_fills_the_height", 1, {0.0, 0.0, 0.5, 1.0}, {320, 480}, 1.0f, {0, 0}},
        FrameCase{"whole_page_is_the_fit", 1, {0.0, 0.0, 1.0, 1.0}, {320, 480}, 1.0f, {0, 0}},
        // At the page's edge the page's edge stays at the screen's: the offset stops there.
        FrameCase{"corner_panel_stops_at_the_edge",
                  1,
                  {0.9, 0.9, 0.1, 0.1},
                  {320, 480},
                  2.0f,
                  {320, 480}},
        // Upside down, the page's top right lies at the screen's bottom left.
        FrameCase{"upside_down_quarter", 2, kTopRightQuarter, {320, 480}, 2.0f, {0, 480}},
        // Turned, the page's width runs along the screen's 480-point side: a strip across the
        // page fills it at 1.5, which is the turned page's fit; its top lies on the right (3)
        // or on the left (4).
        FrameCase{"turned_right_strip", 3, kStrip, {320, 480}, 1.5f, {290, 0}},
        FrameCase{"turned_left_strip", 4, kStrip, {320, 480}, 1.5f, {110, 0}},
        FrameCase{
            "turned_right_quarter_at_the_fit", 3, kTopRightQuarter, {320, 480}, 1.5f, {380, 0}},
        FrameCase{
            "turned_left_quarter_at_the_fit", 4, kTopRightQuarter, {320, 480}, 1.5f, {20, 0}}),
    [](const testing::TestParamInfo<FrameCase> &info) { return std::string(info.param.name); });

// The middle of the screen showing a panel is the panel's middle, in every orientation.
TEST(PanelFrames, CentreIsThePanelsInEveryOrientation) {
    const QRectF panel{0.5, 0.25, 0.25, 0.25};
    const CGSize image{320, 480}, screen{320, 480};
    for (int orient = 1; orient <= 4; ++orient) {
        SCOPED_TRACE(orient);
        const PanelFrame frame = FramePanel(panel, orient, image, screen, 1.0f, 2.0f);
        const QPointF centre = FrameCentre(frame, orient, image, screen);
        EXPECT_NEAR(centre.x(), panel.center().x(), 1e-5);
        EXPECT_NEAR(centre.y(), panel.center().y(), 1e-5);
        const QPointF back = UnturnedPoint(TurnedRect(panel, orient).center(), orient);
        EXPECT_NEAR(back.x(), panel.center().x(), 1e-9);
        EXPECT_NEAR(back.y(), panel.center().y(), 1e-9);
    }
}

TEST(PanelFrames, CentreAndBlend) {
    const PanelFrame from{1.0f, {0, 0}}, to{2.0f, {320, 480}};
    const QPointF centre = FrameCentre(to, 1, {320, 480}, {320, 480});
    EXPECT_DOUBLE_EQ(centre.x(), 0.75);
    EXPECT_DOUBLE_EQ(centre.y(), 0.75);
    const PanelFrame half = BlendFrames(from, to, 0.5f);
    EXPECT_FLOAT_EQ(half.zoom, 1.5f);
    EXPECT_FLOAT_EQ(half.offset.x, 160.0f);
    EXPECT_TRUE(SameFrame(to, {2.001f, {320.2f, 480}}));
    EXPECT_FALSE(SameFrame(to, {2.0f, {318.0f, 480}}));
}

}  // namespace
