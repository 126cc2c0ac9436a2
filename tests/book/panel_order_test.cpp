#include <gtest/gtest.h>

#include "panel_finder.h"

namespace {

struct OrderCase {
    const char *name;
    ReadingDirection direction;
    std::vector<QRect> ordered;  // the panels in the order expected
};

class PanelOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(PanelOrderTest, ReadsRowsThenAcrossInTheDirection) {
    const OrderCase &c = GetParam();
    for (size_t shift = 0; shift < c.ordered.size(); ++shift) {
        std::vector<QRect> shuffled = c.ordered;
        std::rotate(shuffled.begin(), shuffled.begin() + std::ptrdiff_t(shift), shuffled.end());
        std::reverse(shuffled.begin(), shuffled.end());
        EXPECT_EQ(OrderPanels(shuffled, c.direction), c.ordered) << "starting from " << shift;
    }
}

constexpr auto kLtr = ReadingDirection::LeftToRight;
constexpr auto kRtl = ReadingDirection::RightToLeft;

INSTANTIATE_TEST_SUITE_P(
    Table, PanelOrderTest,
    testing::Values(
        OrderCase{"grid_left_to_right",
                  kLtr,
                  {{0, 0, 40, 40}, {50, 0, 40, 40}, {0, 50, 40, 40}, {50, 50, 40, 40}}},
        OrderCase{"grid_right_to_left",
                  kRtl,
                  {{50, 0, 40, 40}, {0, 0, 40, 40}, {50, 50, 40, 40}, {0, 50, 40, 40}}},
        // Tops a little apart, still one row: they overlap by far more than half.
        OrderCase{"uneven_tops_one_row", kLtr, {{0, 8, 40, 40}, {50, 0, 40, 40}}},
        // The second overlaps the first by less than half of the smaller: rows.
        OrderCase{"little_overlap_two_rows", kRtl, {{0, 0, 90, 40}, {50, 25, 40, 40}}},
        OrderCase{"tall_panel_first_left_to_right",
                  kLtr,
                  {{0, 0, 40, 90}, {50, 0, 40, 40}, {50, 50, 40, 40}, {0, 100, 90, 30}}},
        OrderCase{
            "tall_panel_first_right_to_left",
            kRtl,
            {{50, 0, 40, 90}, {20, 0, 25, 40}, {0, 0, 15, 40}, {0, 50, 40, 40}, {0, 100, 90, 30}}},
        // A tall panel after the row panels beside it in the direction: read within the first
        // row, after the panel before it.
        OrderCase{"tall_panel_last_in_its_first_row",
                  kLtr,
                  {{0, 0, 40, 40}, {50, 0, 40, 90}, {0, 50, 40, 40}}},
        OrderCase{"one_panel", kRtl, {{5, 5, 10, 10}}}),
    [](const testing::TestParamInfo<OrderCase> &info) { return std::string(info.param.name); });

TEST(PanelOrder, NoPanelsGiveNone) {
    EXPECT_TRUE(OrderPanels({}, kLtr).empty());
}

}  // namespace
