// SPDX-License-Identifier: GPL-3.0-or-later
#include "compute.h"
#include "scene_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace kadrion {
namespace {

constexpr int schemeWidth = 621;
constexpr int schemeHeight = 368;

CalcRecord computed(double H, double L, double h, int cameraRange = 1)
{
    CalcRecord r = defaultRecord();
    r.HStand = H;
    r.L = L;
    r.h = h;
    r.cameraRange = cameraRange;
    EXPECT_TRUE(computeRecord(r));
    return r;
}

struct CrossCase {
    const char* name;
    PointD p1, p2, p3, p4;
    CrossingKind kind;
    double x, y;
};
void PrintTo(const CrossCase& c, std::ostream* os) { *os << c.name; }

class IntersectSegmentsTest : public ::testing::TestWithParam<CrossCase> {};

TEST_P(IntersectSegmentsTest, KindAndPoint)
{
    const CrossCase& c = GetParam();
    const SegmentCrossing result = intersectSegments(c.p1, c.p2, c.p3, c.p4);
    EXPECT_EQ(result.kind, c.kind);
    EXPECT_DOUBLE_EQ(result.x, c.x);
    EXPECT_DOUBLE_EQ(result.y, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, IntersectSegmentsTest,
    ::testing::Values(CrossCase{"inside", {0, 0}, {2, 2}, {0, 2}, {2, 0}, CrossingKind::Inside, 1, 1},
                      CrossCase{"endToEnd", {0, 0}, {1, 1}, {1, 1}, {2, 0}, CrossingKind::AtEnd, 1, 1},
                      CrossCase{"touchingMiddle", {0, 0}, {2, 0}, {1, 0}, {1, 5}, CrossingKind::AtEnd, 1, 0},
                      CrossCase{"beyondFirst", {0, 0}, {1, 1}, {3, 0}, {0, 3}, CrossingKind::Outside, 1.5, 1.5},
                      CrossCase{"beyondSecond", {0, 0}, {4, 4}, {3, 0}, {2.5, 0.5}, CrossingKind::Outside, 1.5, 1.5},
                      CrossCase{"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, CrossingKind::Parallel, 0, 0},
                      CrossCase{"collinear", {0, 0}, {1, 0}, {2, 0}, {3, 0}, CrossingKind::Collinear, 0, 0},
                      CrossCase{"degenerateFirst", {1, 1}, {1, 1}, {0, 0}, {2, 2}, CrossingKind::Collinear, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rounding, RndAndTruncSaturate)
{
    EXPECT_EQ(rnd(2.5), 3);
    EXPECT_EQ(rnd(2.49), 2);
    EXPECT_EQ(rnd(-1.7), -1);  // adds 0.5, then truncates toward zero
    EXPECT_EQ(rnd(-2.5), -2);
    EXPECT_EQ(truncToInt(-1.7), -1);
    EXPECT_EQ(truncToInt(1.99), 1);
    EXPECT_EQ(truncToInt(1e12), 100000000);
    EXPECT_EQ(rnd(-1e300), -100000000);
    EXPECT_EQ(rnd(std::numeric_limits<double>::infinity()), 100000000);
    EXPECT_EQ(truncToInt(std::nan("")), 0);
}

// A hand-made record: only the fields the margins read.
struct MarginCase {
    double alongRoad;
    double zoneFar;
    int rightMargin;
    int leftMargin;
};
void PrintTo(const MarginCase& c, std::ostream* os)
{
    *os << "A " << c.alongRoad << " zoneFar " << c.zoneFar << " -> R " << c.rightMargin << " M " << c.leftMargin;
}

class MarginTest : public ::testing::TestWithParam<MarginCase> {};

TEST_P(MarginTest, RightAndLeftMargins)
{
    const MarginCase& c = GetParam();
    CalcRecord r;
    r.roadWidth = 2.5;
    r.viewAngleH = 0.2;
    r.HStand = 2;
    r.alongRoad = c.alongRoad;
    r.zoneFar = c.zoneFar;
    const SceneLayout s = layoutScene(r, true, schemeWidth, schemeHeight, 0);
    ASSERT_TRUE(s.hasScene);
    EXPECT_EQ(s.rightMarginM, c.rightMargin);
    EXPECT_EQ(s.leftMarginM, c.leftMargin);
    EXPECT_DOUBLE_EQ(s.scale, schemeWidth / (c.leftMargin + c.alongRoad + c.rightMargin));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarginTest,
    ::testing::Values(
        // reach = sqrt(100^2 - 2^2) = 99.98: capped by 2A for short roads.
        MarginCase{30, 100, 2, 34}, MarginCase{40, 100, 2, 44}, MarginCase{40.001, 100, 3, 44},
        MarginCase{65, 100, 3, 39}, MarginCase{85.5, 100, 5, 18}, MarginCase{85, 100, 4, 19}, MarginCase{100, 100, 5, 4},
        MarginCase{115, 100, 5, -10}, MarginCase{116, 100, 6, -11},
        // reach (about 7.73) below A: M = truncToInt(reach - A + 4.5)
        MarginCase{10, 8, 2, 2}));

TEST(SceneLayout, DefaultSetAtTheSchemeSize)
{
    const CalcRecord r = computed(2, 15, 2);
    const SceneLayout s = layoutScene(r, true, schemeWidth, schemeHeight, 0);
    ASSERT_TRUE(s.hasScene);
    EXPECT_EQ(s.rightMarginM, 2);
    EXPECT_EQ(s.leftMarginM, 7);
    EXPECT_DOUBLE_EQ(s.scale, schemeWidth / (7 + std::sqrt(221.0) + 2));
    EXPECT_EQ(s.roadCentreY, 129);  // rnd(368 * 7 / 20) = rnd(128.8)
    EXPECT_DOUBLE_EQ(s.plateX, 7 * s.scale);
    EXPECT_DOUBLE_EQ(s.cameraY, 129 + 2 * s.scale);
    // The wedge is clamped to the lens, so the track leaves through the near and far edges.
    EXPECT_EQ(s.roadSideCrossing.kind, CrossingKind::Outside);
    EXPECT_EQ(s.outerCrossing.kind, CrossingKind::Outside);
    EXPECT_EQ(s.nearCrossing.kind, CrossingKind::Inside);
    EXPECT_EQ(s.farCrossing.kind, CrossingKind::Inside);
    EXPECT_EQ(s.pathNearX, s.nearCrossing.x);
    EXPECT_EQ(s.pathFarX, s.farCrossing.x);
    EXPECT_TRUE(s.hasPath);
    EXPECT_DOUBLE_EQ(s.dL, (s.pathNearX - s.pathFarX) / s.scale);
    EXPECT_NEAR(s.dL, 7.4045, 0.0001);
    // The recognition quadrilateral spans the zone's near limit to the zone's far limit.
    EXPECT_EQ(s.nearD, r.zoneNear);
    EXPECT_EQ(s.farD, r.zoneFar);
}

TEST(SceneLayout, AxisPassesThroughThePlatePoint)
{
    for (int mirrored : {0, 1}) {
        const CalcRecord r = computed(3, 20, 4);
        const SceneLayout s = layoutScene(r, true, schemeWidth, schemeHeight, mirrored);
        ASSERT_TRUE(s.hasScene);
        const double c = std::cos(s.axisAngle);
        const double n = std::sin(s.axisAngle);
        EXPECT_NEAR(s.cameraX - r.L * c * s.scale, s.plateX, 1e-9) << mirrored;
        EXPECT_NEAR(s.cameraY - r.L * n * s.scale, s.roadCentreY, 1e-9) << mirrored;
    }
}

TEST(SceneLayout, MirroredSceneGivesTheSameDl)
{
    const CalcRecord records[] = {computed(2, 15, 2), computed(6, 30, 1), computed(3, 20, 6, 2),
                                  computed(1, 40, 12), computed(0.5, 8, 3)};
    for (const CalcRecord& r : records) {
        const SceneLayout plain = layoutScene(r, true, schemeWidth, schemeHeight, 0);
        const SceneLayout mirrored = layoutScene(r, true, schemeWidth, schemeHeight, 1);
        ASSERT_TRUE(plain.hasScene);
        ASSERT_TRUE(mirrored.hasScene);
        EXPECT_EQ(plain.roadCentreY + mirrored.roadCentreY, schemeHeight);
        EXPECT_LT(mirrored.cameraY, mirrored.roadCentreY);  // the pole stands above the track
        EXPECT_GT(plain.cameraY, plain.roadCentreY);
        EXPECT_NEAR(mirrored.dL, plain.dL, 1e-9) << "H " << r.HStand << " L " << r.L << " h " << r.h;
        EXPECT_EQ(mirrored.hasPath, plain.hasPath);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(mirrored.quad[i].x, plain.quad[i].x, 1e-9);
            EXPECT_NEAR(mirrored.quad[i].y, schemeHeight - plain.quad[i].y, 1e-9);
        }
    }
}

TEST(SceneLayout, NoSceneCases)
{
    const CalcRecord good = computed(2, 15, 2);
    EXPECT_FALSE(layoutScene(good, false, schemeWidth, schemeHeight, 0).hasScene);
    EXPECT_FALSE(layoutScene(good, true, 0, schemeHeight, 0).hasScene);
    EXPECT_FALSE(layoutScene(good, true, -5, schemeHeight, 0).hasScene);
    CalcRecord noRoad = good;
    noRoad.roadWidth = 0;
    EXPECT_FALSE(layoutScene(noRoad, true, schemeWidth, schemeHeight, 0).hasScene);
    CalcRecord noLens = good;
    noLens.viewAngleH = 0;
    EXPECT_FALSE(layoutScene(noLens, true, schemeWidth, schemeHeight, 0).hasScene);
    CalcRecord noZone = good;
    noZone.zoneFar = 0;  // negative reach radicand with H > 0
    EXPECT_FALSE(layoutScene(noZone, true, schemeWidth, schemeHeight, 0).hasScene);
    CalcRecord broken = good;
    broken.alongRoad = std::nan("");
    EXPECT_FALSE(layoutScene(broken, true, schemeWidth, schemeHeight, 0).hasScene);
}

TEST(SceneLayout, TrackMissingTheFieldGivesNoPath)
{
    // Axis along the road below the track and no wedge: the field is a line that never meets it.
    CalcRecord r;
    r.roadWidth = 2.5;
    r.viewAngleH = 0.2;
    r.HStand = 2;
    r.alongRoad = 15;
    r.h = 2;
    r.zoneNear = 10;
    r.zoneFar = 18;
    r.frameNear = 9;
    r.frameFar = 30;
    r.fieldMin = 1;
    r.fieldMax = 2;
    const SceneLayout s = layoutScene(r, true, schemeWidth, schemeHeight, 0);
    ASSERT_TRUE(s.hasScene);
    EXPECT_FALSE(s.hasPath);
    EXPECT_EQ(s.dL, 0);
}

struct PathCase {
    const char* name;
    double H, L, h;
    CrossingKind roadSide, outer, nearEdge, farEdge;
    bool hasPath;
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class PathTest : public ::testing::TestWithParam<PathCase> {};

// Which crossings the path takes: the sides first, the near and far edges otherwise.
TEST_P(PathTest, PathEndsFromTheCountingCrossings)
{
    const PathCase& c = GetParam();
    const CalcRecord r = computed(c.H, c.L, c.h);
    const SceneLayout s = layoutScene(r, true, schemeWidth, schemeHeight, 0);
    ASSERT_TRUE(s.hasScene);
    EXPECT_EQ(s.roadSideCrossing.kind, c.roadSide);
    EXPECT_EQ(s.outerCrossing.kind, c.outer);
    EXPECT_EQ(s.nearCrossing.kind, c.nearEdge);
    EXPECT_EQ(s.farCrossing.kind, c.farEdge);
    EXPECT_EQ(s.pathNearX, c.roadSide == CrossingKind::Inside ? s.roadSideCrossing.x : s.nearCrossing.x);
    EXPECT_EQ(s.pathFarX, c.outer == CrossingKind::Inside ? s.outerCrossing.x : s.farCrossing.x);
    EXPECT_EQ(s.hasPath, c.hasPath);
    if (c.hasPath)
        EXPECT_DOUBLE_EQ(s.dL, (s.pathNearX - s.pathFarX) / s.scale);
    else
        EXPECT_EQ(s.dL, 0);  // the ends cross over: no negative length
}

constexpr CrossingKind kIn = CrossingKind::Inside;
constexpr CrossingKind kOut = CrossingKind::Outside;

INSTANTIATE_TEST_SUITE_P(
    Cases, PathTest,
    ::testing::Values(PathCase{"nearAndFarEdges", 2, 15, 2, kOut, kOut, kIn, kIn, true},
                      PathCase{"roadSideAndFarEdge", 2, 15, 3, kIn, kOut, kOut, kIn, true},
                      PathCase{"bothSides", 5, 10, 5, kIn, kIn, kOut, kOut, true},
                      PathCase{"sidesCrossedOver", 1, 10, 8, kIn, kIn, kOut, kOut, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kadrion
