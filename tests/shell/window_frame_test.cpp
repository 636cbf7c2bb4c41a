// SPDX-License-Identifier: GPL-3.0-or-later
// Placing a window by its frame: the decorations read off a window, what move() and resize() get
// for a wanted frame (a title bar and borders faked where the offscreen desktop draws only thin
// ones), and a shown window whose frame lands where it was asked.
#include "window_frame.h"

#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

namespace kadrion {
namespace {

struct MarginsCase {
    const char* name;
    QRect frame;
    QRect inside;
    QMargins expected;
};
void PrintTo(const MarginsCase& c, std::ostream* os) { *os << c.name; }

class WindowFrameMargins : public ::testing::TestWithParam<MarginsCase> {};

TEST_P(WindowFrameMargins, EachSideOfTheFramePastTheInside)
{
    const MarginsCase& c = GetParam();
    EXPECT_EQ(frameMargins(c.frame, c.inside), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowFrameMargins,
    ::testing::Values(
        // Not yet shown: frame and inside are the same rectangle.
        MarginsCase{"none", {100, 50, 880, 940}, {100, 50, 880, 940}, {0, 0, 0, 0}},
        // A 30 px title bar and 4 px borders: frame 888 x 968 around an 880 x 934 inside.
        MarginsCase{"title_and_borders", {1017, 0, 888, 968}, {1021, 30, 880, 934}, {4, 30, 4, 4}},
        // Left of a second screen: negative coordinates change nothing.
        MarginsCase{"negative_coordinates", {-1920, -40, 800, 600}, {-1919, -16, 798, 575}, {1, 24, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlacementCase {
    const char* name;
    QRect frame;
    QMargins decorations;
    FramePlacement expected;
};
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class WindowFramePlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(WindowFramePlacement, MoveToTheFramesCornerAndSizeTheInside)
{
    const PlacementCase& c = GetParam();
    EXPECT_EQ(placementForFrame(c.frame, c.decorations), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowFramePlacement,
    ::testing::Values(
        // No decorations known (before the first show): the inside is the whole frame.
        PlacementCase{"none", {1017, 0, 880, 940}, {0, 0, 0, 0}, {{1017, 0}, {880, 940}}},
        // Right of a main window ending at x = 1017: the frame starts there and the inside is
        // 880 - 2 * 4 wide and 940 - 30 - 4 high, so the frame neither overlaps the main window
        // nor runs 34 px further down.
        PlacementCase{"title_and_borders", {1017, 0, 880, 940}, {4, 30, 4, 4}, {{1017, 0}, {872, 906}}},
        // Uneven sides (a thicker left border, a status edge at the bottom).
        PlacementCase{"uneven", {0, 100, 500, 400}, {6, 22, 2, 10}, {{0, 100}, {492, 368}}},
        // On a screen left of and above the primary one.
        PlacementCase{"negative_coordinates", {-1280, -300, 640, 480}, {1, 24, 1, 1}, {{-1280, -300}, {638, 455}}},
        // Decorations larger than the frame: an empty inside, never a negative size.
        PlacementCase{"decorations_larger", {10, 10, 20, 20}, {15, 30, 15, 5}, {{10, 10}, {0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A real window on the offscreen desktop, which adds a thin frame once the window is shown: its
// frame, not its inside, ends up on the wanted rectangle, first and on a later placement.
TEST(WindowFrameShown, TheFrameLandsOnTheWantedRectangle)
{
    QWidget owner;
    QDialog window(&owner);
    const QRect wanted(120, 80, 500, 360);
    showAtFrameGeometry(window, wanted);
    ASSERT_TRUE(window.isVisible());
    // The desktop did draw a frame, else this would pass with move() and resize() alone.
    ASSERT_LT(window.geometry().width(), wanted.width());
    EXPECT_EQ(window.frameGeometry(), wanted);

    const QRect moved(300, 40, 420, 300);
    setFrameGeometry(window, moved);
    EXPECT_EQ(window.frameGeometry(), moved);
}

}  // namespace
}  // namespace kadrion
