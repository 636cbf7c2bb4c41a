// SPDX-License-Identifier: GPL-3.0-or-later
// The label placement rules: cells as the canvas places them, and the nearest clear place.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "label_place.h"

namespace kadrion {
namespace {

TEST(TextCell, FollowsTheCanvasAlignmentRules)
{
    const QSize extent(45, 15);
    EXPECT_EQ(textCell(100, 50, extent, TextHAlign::Left, TextVAlign::Top), (LabelBox{100, 50, 145, 65}));
    // A centred text starts half its width, rounded down, to the left.
    EXPECT_EQ(textCell(100, 50, extent, TextHAlign::Center, TextVAlign::Top), (LabelBox{78, 50, 123, 65}));
    EXPECT_EQ(textCell(100, 50, extent, TextHAlign::Right, TextVAlign::Bottom), (LabelBox{55, 35, 100, 50}));
}

TEST(Overlaps, SharedPixelsOnlyAndNeverForAnEmptyBox)
{
    const LabelBox a{0, 0, 10, 10};
    EXPECT_TRUE(overlaps(a, {9, 9, 20, 20}));
    EXPECT_FALSE(overlaps(a, {10, 0, 20, 10}));   // side by side
    EXPECT_FALSE(overlaps(a, {0, 10, 10, 20}));   // one under the other
    EXPECT_FALSE(overlaps(a, {5, 5, 5, 8}));      // empty
    EXPECT_TRUE(contains({0, 0, 10, 10}, a));
    EXPECT_FALSE(contains({0, 0, 10, 10}, a.moved(0, 1)));
}

struct ShiftCase {
    std::string name;
    LabelBox box;
    LabelBox area;
    std::vector<LabelBox> obstacles;
    LabelFreedom freedom;
    std::optional<LabelShift> expected;
};

void PrintTo(const ShiftCase& c, std::ostream* os)
{
    *os << c.name;
}

class NearestClearShift : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(NearestClearShift, FindsTheNearestPlaceOrNone)
{
    const ShiftCase& c = GetParam();
    const std::optional<LabelShift> shift = nearestClearShift(c.box, c.area, c.obstacles, c.freedom);
    ASSERT_EQ(shift.has_value(), c.expected.has_value());
    if (!shift)
        return;
    EXPECT_EQ(shift->dx, c.expected->dx);
    EXPECT_EQ(shift->dy, c.expected->dy);
    EXPECT_TRUE(isClear(c.box.moved(shift->dx, shift->dy), c.area, c.obstacles));
}

const LabelBox area{0, 0, 200, 100};
const LabelBox label{50, 40, 90, 55};   // 40 x 15

INSTANTIATE_TEST_SUITE_P(
    LabelPlace, NearestClearShift,
    ::testing::Values(
        ShiftCase{"clear_stays", label, area, {{0, 0, 10, 10}}, LabelFreedom::Both, LabelShift{0, 0}},
        // Cut by the lower edge: up by the overhang.
        ShiftCase{"cut_below_moves_up", label.moved(0, 50), area, {}, LabelFreedom::Vertical, LabelShift{0, -5}},
        ShiftCase{"cut_right_moves_left", label.moved(120, 0), area, {}, LabelFreedom::Horizontal,
                  LabelShift{-10, 0}},
        // An obstacle over the lower part: up is 3 px, down 20 px away.
        ShiftCase{"nearer_side_wins", label, area, {{60, 52, 70, 60}}, LabelFreedom::Vertical, LabelShift{0, -3}},
        // Equally far both ways: down first.
        ShiftCase{"tie_goes_down", label, area, {{60, 45, 70, 50}}, LabelFreedom::Vertical, LabelShift{0, 10}},
        // Free in both directions: a short step sideways beats a long one up or down.
        ShiftCase{"sideways_when_nearer", label, area, {{85, 30, 120, 70}}, LabelFreedom::Both, LabelShift{-5, 0}},
        ShiftCase{"column_kept_when_vertical", label, area, {{85, 30, 120, 70}}, LabelFreedom::Vertical,
                  LabelShift{0, -25}},
        // A stack of obstacles with a gap just tall enough between them.
        ShiftCase{"fits_the_gap", label, area, {{0, 0, 200, 20}, {0, 35, 200, 62}, {0, 77, 200, 100}},
                  LabelFreedom::Vertical, LabelShift{0, -20}},
        ShiftCase{"no_place_left_out", label, area, {{0, 0, 200, 30}, {0, 40, 200, 100}}, LabelFreedom::Vertical,
                  std::nullopt},
        ShiftCase{"larger_than_the_area", LabelBox{0, 0, 300, 15}, area, {}, LabelFreedom::Both, std::nullopt}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kadrion
