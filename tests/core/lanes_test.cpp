// SPDX-License-Identifier: GPL-3.0-or-later
// Lanes and the vehicles in the way, as tables of hand-worked cases. The following gaps are worked
// by hand from the sight lines to the plate's corners (each case says how); the other expected
// values come from a separate script: the blocking ends by testing each sight line to a plate
// corner against the blocker's box (slab clipping) while stepping the box along the road 1 mm at a
// time and bisecting the ends, and each lane's stretch by projecting the plate's corners through
// the pinhole every 2 mm and bisecting the edges.
#include "lanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

namespace kadrion {
namespace {

const VehicleClass car{"car", "легковой", 1.5, 1.8, 4.5};
const VehicleClass van{"van", "фургон", 2.2, 2.0, 5.5};
const VehicleClass truck{"truck", "грузовик/автобус", 3.5, 2.5, 12};
constexpr double ruPlateHeight = 0.112;
constexpr double ruPlateWidth = 0.520;

// ---- a segment against a box ----

struct SegmentCase {
    const char* name;
    std::array<double, 3> p, q;
    std::array<double, 3> lo, hi;
    std::optional<std::pair<double, double>> t;
};
void PrintTo(const SegmentCase& c, std::ostream* os)
{
    *os << c.name;
}

class SegmentInBoxTable : public testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentInBoxTable, EntersAndLeaves)
{
    const SegmentCase& c = GetParam();
    const auto got = segmentInBox(c.p, c.q, c.lo, c.hi);
    ASSERT_EQ(got.has_value(), c.t.has_value());
    if (c.t) {
        EXPECT_NEAR(got->first, c.t->first, 1e-12);
        EXPECT_NEAR(got->second, c.t->second, 1e-12);
    }
}

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr std::array<double, 3> unitLo{0, 0, 0};
constexpr std::array<double, 3> unitHi{1, 1, 1};

INSTANTIATE_TEST_SUITE_P(
    Lanes, SegmentInBoxTable,
    testing::Values(
        // x runs -1 to 2 over t: inside for x in [0, 1], t in [1/3, 2/3].
        SegmentCase{"through", {-1, 0.5, 0.5}, {2, 0.5, 0.5}, unitLo, unitHi, std::pair{1.0 / 3, 2.0 / 3}},
        SegmentCase{"beside", {-1, 2, 0.5}, {2, 2, 0.5}, unitLo, unitHi, std::nullopt},
        // The box is closed: along its face is inside.
        SegmentCase{"along_a_face", {-1, 1, 0.5}, {2, 1, 0.5}, unitLo, unitHi, std::pair{1.0 / 3, 2.0 / 3}},
        SegmentCase{"starts_inside", {0.5, 0.5, 0.5}, {1.5, 0.5, 0.5}, unitLo, unitHi, std::pair{0.0, 0.5}},
        SegmentCase{"stops_short", {-2, 0.5, 0.5}, {-1, 0.5, 0.5}, unitLo, unitHi, std::nullopt},
        // Down through the top and out of the side: z = 2 - 2t <= 1 from t = 1/2, x = 2t <= 1 to 1/2.
        SegmentCase{"corner", {0, 0.5, 2}, {2, 0.5, 0}, unitLo, unitHi, std::pair{0.5, 0.5}},
        SegmentCase{"infinite_bound", {-5, 0.5, 0.5}, {5, 0.5, 0.5}, {-inf, 0, 0}, {0, 1, 1}, std::pair{0.0, 0.5}},
        SegmentCase{"not_a_number", {std::nan(""), 0.5, 0.5}, {1, 0.5, 0.5}, unitLo, unitHi, std::nullopt}),
    [](const testing::TestParamInfo<SegmentCase>& info) { return std::string(info.param.name); });

// ---- the following gap ----

struct GapCase {
    const char* name;
    GapScene scene;
    std::optional<double> gap;
};
void PrintTo(const GapCase& c, std::ostream* os)
{
    *os << c.name;
}

// A plate of 0.52 x 0.112 m, 0.5 m above the road, behind a vehicle of the given class.
GapScene gapScene(double along, double offset, double H, const VehicleClass& k)
{
    return GapScene{along, offset, H, 0.5, ruPlateWidth, ruPlateHeight, k.heightM, k.widthM};
}
GapScene gapScene(double along, double offset, double H, double vehicleHeight, double vehicleWidth)
{
    return GapScene{along, offset, H, 0.5, ruPlateWidth, ruPlateHeight, vehicleHeight, vehicleWidth};
}

class FollowingGapTable : public testing::TestWithParam<GapCase> {};

TEST_P(FollowingGapTable, LeastGapByTheSightLines)
{
    const GapCase& c = GetParam();
    const std::optional<double> got = followingGap(c.scene);
    ASSERT_EQ(got.has_value(), c.gap.has_value());
    if (c.gap) {
        EXPECT_NEAR(*got, *c.gap, 1e-9);
    }
}

const double a24 = std::sqrt(512.0);    // a at 24 m from the pole on a track 8 m out

INSTANTIATE_TEST_SUITE_P(
    Lanes, FollowingGapTable,
    testing::Values(
        // The lens over the lane, within the vehicle's width: only the roof can be seen over.
        // 6 m camera, 4 m truck, plate 0.5 m up, 20 m along: 20 (3.5 + 0.056) / 6.056.
        GapCase{"camera_6m_truck_4m_at_20m", gapScene(20, 0, 6, 4, 2.5), 11.743725231176},
        GapCase{"car_at_the_near_point", gapScene(14.866068747, 0, 6, car), 2.592233916},
        // 1 m out is still over the truck (its side at -0.25 m): 20 (3 + 0.056) / 6.056.
        GapCase{"lens_over_the_truck_roof_only", gapScene(20, 1, 6, truck), 10.092470277},
        // 2 m out the truck's near side is at 0.75 m: the line to the far lower corner (2.26 m,
        // -0.056 m) is beside it until t = 0.75 / 2.26 = 0.332, over the roof until
        // t = 3 / 6.056 = 0.495: the roof still binds, 10.0925 m.
        GapCase{"offset_2m_the_roof_binds", gapScene(20, 2, 6, truck), 10.092470277},
        // 8 m out, 24 m from the pole (a = sqrt(24^2 - 8^2) = 22.627 m), 6 m camera, truck:
        // over the roof alone a (3 + 0.056) / 6.056 = 11.418 m. The line to the far lower corner
        // (y = 8.26 m) reaches the truck's near side (6.75 m) only at t = 6.75 / 8.26 = 0.817,
        // later than the roof (t = 0.505): the rear need only stay in front of 0.817 a, so
        // g = a (8.26 - 6.75) / 8.26 = 4.136 m. The near corners enter at 6.75 / 7.74 (2.894 m).
        GapCase{"offset_8m_beside_the_truck", gapScene(a24, 8, 6, truck), 4.136489064},
        GapCase{"offset_8m_the_far_side_of_the_pole", gapScene(a24, -8, 6, truck), 4.136489064},
        // The roof level with the lens: over the lane never, beside it 20 (1.51 / 8.26).
        GapCase{"roof_at_camera_height_never", gapScene(20, 0, 3, truck), std::nullopt},
        GapCase{"roof_above_camera_never", gapScene(20, 0, 2.5, truck), std::nullopt},
        GapCase{"roof_at_camera_height_seen_beside", gapScene(20, 8, 3, truck), 3.656174334},
        // Lower than the plate's bottom edge hides nothing.
        GapCase{"below_the_plate_needs_none", gapScene(20, 0, 6, 0.3, 1.8), 0},
        GapCase{"at_the_pole_needs_none", gapScene(0, 0, 6, truck), 0},
        GapCase{"not_finite", gapScene(std::nan(""), 0, 6, truck), std::nullopt},
        GapCase{"behind_the_pole", gapScene(-1, 0, 6, truck), std::nullopt},
        GapCase{"negative_width", gapScene(20, 0, 6, 3.5, -1), std::nullopt}),
    [](const testing::TestParamInfo<GapCase>& info) { return std::string(info.param.name); });

TEST(FollowingGap, AMillimetreCloserALineIsCut)
{
    // The 8 m offset case: with the truck's rear 1 mm nearer the plate than the gap, the line
    // to the far lower corner meets its box; 1 mm farther, no line does.
    const GapScene s = gapScene(a24, 8, 6, truck);
    const double g = followingGap(s).value();
    const auto cut = [&](double gap) {
        bool any = false;
        for (double dy : {-ruPlateWidth / 2, ruPlateWidth / 2})
            for (double dz : {-ruPlateHeight / 2, ruPlateHeight / 2})
                any = any || segmentInBox({0, 0, 6}, {a24, 8 + dy, dz}, {a24 - gap - truck.lengthM, 6.75, -0.5},
                                          {a24 - gap, 9.25, 3}).has_value();
        return any;
    };
    EXPECT_TRUE(cut(g - 0.001));
    EXPECT_FALSE(cut(g + 0.001));
}

// ---- blocking from another lane ----

struct BlockCase {
    const char* name;
    BlockingScene scene;
    std::optional<double> from, to;
};
void PrintTo(const BlockCase& c, std::ostream* os)
{
    *os << c.name;
}

BlockingScene scene(double a, double plateY, double laneY, const VehicleClass& k)
{
    return BlockingScene{6, a, plateY, ruPlateWidth, ruPlateHeight, 0.5, laneY, k};
}

class BlockingTable : public testing::TestWithParam<BlockCase> {};

TEST_P(BlockingTable, FrontBumperInterval)
{
    const BlockCase& c = GetParam();
    const auto got = blockingInterval(c.scene);
    ASSERT_EQ(got.has_value(), c.from.has_value());
    if (c.from) {
        EXPECT_NEAR(got->first, *c.from, 1e-6);
        EXPECT_NEAR(got->second, *c.to, 1e-6);
    }
}

// The pole beside lane 1 (road edge 0.5 m out, lanes 3.5 m): lane 1's centre at 2.25 m, the plate
// in lane 2 at 5.75 m, 20 m along.
INSTANTIATE_TEST_SUITE_P(
    Lanes, BlockingTable,
    testing::Values(
        // The truck's roof cuts the lines from x = -2.09 (its front past the pole) to 12.75 m.
        BlockCase{"truck_in_lane_1_hides_lane_2", scene(20, 5.75, 2.25, truck), -2.092470277, 12.750455373},
        // Lower vehicles pass under every line.
        BlockCase{"car_in_lane_1_hides_nothing", scene(20, 5.75, 2.25, car), std::nullopt, std::nullopt},
        BlockCase{"van_in_lane_1_hides_nothing", scene(20, 5.75, 2.25, van), std::nullopt, std::nullopt},
        // A lane beyond the plate: no line crosses a truck there...
        BlockCase{"truck_beyond_the_plate", scene(19.8997487421324, 2, 5.5, truck), std::nullopt, std::nullopt},
        // ...but a 7 m wide load reaches into the lines, so it is computed, not assumed away.
        BlockCase{"wide_load_beyond_the_plate",
                  scene(20, 2, 5.5, VehicleClass{"load", "негабарит", 3.5, 7, 12}), 5.699115044, 20}),
    [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST(Blocking, NotFiniteIsNone)
{
    EXPECT_FALSE(blockingInterval(scene(std::nan(""), 5.75, 2.25, truck)));
    EXPECT_FALSE(blockingInterval(scene(20, 5.75, std::numeric_limits<double>::infinity(), truck)));
}

// ---- lanes read by the installed camera ----

// H 6 m, L 20 m, h 2 m, 60 km/h; IP 1920 x 1080 on 1/2.7" with a 16 mm lens, 1/1000 s;
// three lanes of 3.5 m from the default edge (0.25 m): centres 2, 5.5 and 9 m.
struct Site {
    CalcRecord computed = defaultRecord();
    CalcRecord typed = defaultRecord();
    CheckSettings settings;
};

Site threeLaneSite()
{
    Site s;
    CalcRecord& r = s.computed;
    r.HStand = 6;
    r.L = 20;
    r.h = 2;
    r.V = 60;
    r.roadWidth = 3.5;
    r.F = 0.016;
    r.exposure = 0.001;
    r.zoneNear = 15;
    r.zoneFar = 25;
    r.frameNear = 14;
    r.frameFar = 32;
    r.cameraW = 1920;
    r.cameraH = 1080;
    s.typed.cameraW = 1920;
    s.typed.cameraH = 1080;
    s.typed.matrixType = 3;
    RecognizerProfile& p = s.settings.profile;
    p.setRule(RuleId::minCharPx, RuleLimit{10, {}});
    p.setRule(RuleId::maxVerticalDeg, RuleLimit{35, {}});
    p.setRule(RuleId::maxHorizontalDeg, RuleLimit{35, {}});
    p.setRule(RuleId::maxBlurPx, RuleLimit{3, {}});
    p.setRule(RuleId::minFrames, RuleLimit{2, {}});
    s.settings.plate = PlateStandard{"ru", "Российский", ruPlateWidth, ruPlateHeight, 0.058, 0.009, 30.0};
    s.settings.shutterS = 0.001;
    return s;
}

LanesResult analyse(const Site& s, const LaneSettings& lanes, const std::vector<VehicleClass>& classes)
{
    const CheckResult checks = runInstallerChecks(s.computed, s.typed, s.settings);
    return analyseLanes(s.computed, s.typed, s.settings, checks, lanes, classes);
}

TEST(Lanes, ThreeLanesTheThirdOutOfFrame)
{
    const Site site = threeLaneSite();
    const LanesResult r = analyse(site, LaneSettings{3, {}, {}}, {car, van, truck});
    EXPECT_DOUBLE_EQ(r.edge, 0.25);
    EXPECT_DOUBLE_EQ(r.plateHeight, 0.5);
    EXPECT_EQ(r.plannedLane, 1);
    ASSERT_EQ(r.lanes.size(), 3u);

    struct Want {
        double offset;
        std::optional<double> inFrom, inTo, fromD, toD;
        double length, frames;
        const char* status;
    };
    const Want want[] = {
        {2, 14.463284874, 31.026912068, 14.600911, 29.465721, 14.934482, 22, "readable"},
        {5.5, 19.376430352, 30.675148833, 20.141898, 29.571033, 9.678621, 14, "readable"},
        {9, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0, 0, "outOfFrame"},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        const LaneReading& lane = r.lanes[i];
        const Want& w = want[i];
        EXPECT_EQ(lane.index, int(i) + 1);
        EXPECT_DOUBLE_EQ(lane.offset, w.offset);
        EXPECT_EQ(lane.planned, i == 0);
        EXPECT_EQ(lane.inFrame, w.inFrom.has_value());
        ASSERT_EQ(lane.inFrameFrom.has_value(), w.inFrom.has_value());
        if (w.inFrom) {
            // The in-frame ends are exact: each corner's bound is linear along the track.
            EXPECT_NEAR(*lane.inFrameFrom, *w.inFrom, 1e-6);
            EXPECT_NEAR(*lane.inFrameTo, *w.inTo, 1e-6);
        }
        ASSERT_EQ(lane.readable.from.has_value(), w.fromD.has_value());
        if (w.fromD) {
            EXPECT_NEAR(*lane.readable.from, *w.fromD, 0.01);
            EXPECT_NEAR(*lane.readable.to, *w.toD, 0.01);
            EXPECT_NEAR(lane.readable.length, w.length, 0.01);
        }
        EXPECT_EQ(lane.readable.frames, w.frames);
        EXPECT_STREQ(laneStatusKey(lane), w.status);
    }
    EXPECT_EQ(laneStatusText(r.lanes[0]), "читается");
    EXPECT_EQ(laneStatusText(r.lanes[2]), "номер вне кадра");

    // The planned lane is the planned track: the same stretch as the checks.
    const CheckResult checks = runInstallerChecks(site.computed, site.typed, site.settings);
    EXPECT_EQ(r.lanes[0].readable.from, checks.readable.from);
    EXPECT_EQ(r.lanes[0].readable.to, checks.readable.to);
}

// The same camera with a 16 mm lens 8 m up, aimed 50 m out: the far lanes run into the frame's
// side well past the place nearest the axis, and are seen there over some 50-70 m.
Site farAimedSite()
{
    Site s = threeLaneSite();
    CalcRecord& r = s.computed;
    r.HStand = 8;
    r.L = 50;
    r.zoneNear = 40;
    r.zoneFar = 60;
    r.frameNear = 35;
    r.frameFar = 70;
    // A fixed circle of 2 px, which the far places' spot keeps within: their rules are what fail.
    s.settings.cocPx = 2.0;
    return s;
}

struct StatusCase {
    const char* name;
    double minCharPx, maxHorizontalDeg;
    const char* status;
    std::optional<RuleId> rule;
    bool byStrokes = false;  // no circle: the spot against the stroke
};
void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << c.name;
}

class LaneStatusTable : public testing::TestWithParam<StatusCase> {};

// Lanes 5 and 6 (16 m and 19.5 m out) are in frame over a = 72.1-141.0 m and 87.8-140.9 m, while
// the places nearest the axis are off the frame's side. With the 16 mm lens a character is
// about 4.5 px there (0.058 m at 73 m depth and more, 2.8 um pixels), and the horizontal angle is at most
// atan(16 / 72.1) = 12.5 degrees.
TEST_P(LaneStatusTable, NamesTheFirstCauseWhereThePlateIsInFrame)
{
    const StatusCase& c = GetParam();
    Site site = farAimedSite();
    site.settings.profile.setRule(RuleId::minCharPx, RuleLimit{c.minCharPx, {}});
    site.settings.profile.setRule(RuleId::maxHorizontalDeg, RuleLimit{c.maxHorizontalDeg, {}});
    if (c.byStrokes)
        site.settings.cocPx.reset();
    const LanesResult r = analyse(site, LaneSettings{6, {}, {}}, {});
    ASSERT_EQ(r.lanes.size(), 6u);
    const double seenFrom[] = {72.08, 87.82};
    const double seenTo[] = {141.01, 140.87};
    for (std::size_t i = 4; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        const LaneReading& lane = r.lanes[i];
        ASSERT_TRUE(lane.inFrameFrom && lane.inFrameTo);
        EXPECT_NEAR(*lane.inFrameFrom, seenFrom[i - 4], 0.01);
        EXPECT_NEAR(*lane.inFrameTo, seenTo[i - 4], 0.01);
        EXPECT_FALSE(lane.readable.fromAlong);
        EXPECT_STREQ(laneStatusKey(lane), c.status);
        ASSERT_TRUE(lane.readable.why);
        EXPECT_EQ(lane.readable.why->rule, c.rule);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lanes, LaneStatusTable,
    testing::Values(
        // The characters are too small everywhere the plate is seen.
        StatusCase{"characters_too_small", 10, 35, "rule", RuleId::minCharPx},
        // Both fail everywhere: the first in the table is named.
        StatusCase{"two_rules_fail_the_first_is_named", 10, 5, "rule", RuleId::minCharPx},
        // Characters of 1 px pass; a 5 degree angle needs a over 183 m, past the frame.
        StatusCase{"only_the_angle_fails", 1, 5, "rule", RuleId::maxHorizontalDeg},
        // By the strokes: a stroke there is some 0.7 px (a sixth of a 4.5 px character) while the
        // Airy disc alone at f/1.6 is 3.32 um, 1.19 px: not sharp anywhere, whatever the focus,
        // and sharpness is tried before the rules.
        StatusCase{"by_strokes_the_spot_is_wider_than_the_stroke", 1, 35, "notSharp", std::nullopt, true}),
    [](const testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST(Lanes, StatusTextOfALaneSeenOffTheAxis)
{
    const LanesResult r = analyse(farAimedSite(), LaneSettings{5, {}, {}}, {});
    ASSERT_EQ(r.lanes.size(), 5u);
    EXPECT_EQ(laneStatusText(r.lanes[4]), "нарушено правило «Высота символа»");
}

TEST(Lanes, APlateSeenOverAFewCentimetresIsStillRead)
{
    // A lane 8.574 m out clips the frame's corner: the plate is whole on the sensor only for
    // a = 30.325-30.366 m, shorter than the 0.25 m search step. With 1 px characters every rule
    // holds there.
    Site site = threeLaneSite();
    site.settings.profile.setRule(RuleId::minCharPx, RuleLimit{1, {}});
    const LanesResult r = analyse(site, LaneSettings{1, 8.574 - 1.75, {}}, {});
    ASSERT_EQ(r.lanes.size(), 1u);
    const LaneReading& lane = r.lanes[0];
    ASSERT_TRUE(lane.inFrameFrom && lane.inFrameTo);
    EXPECT_NEAR(*lane.inFrameFrom, 30.3252, 1e-3);
    EXPECT_NEAR(*lane.inFrameTo, 30.3662, 1e-3);
    ASSERT_TRUE(lane.readable.fromAlong && lane.readable.toAlong);
    EXPECT_NEAR(*lane.readable.fromAlong, 30.3252, readableResolutionM);
    EXPECT_NEAR(*lane.readable.toAlong, 30.3662, readableResolutionM);
    EXPECT_STREQ(laneStatusKey(lane), "readable");
}

TEST(Lanes, FollowingGapsAtThePlannedPoints)
{
    const LanesResult r = analyse(threeLaneSite(), LaneSettings{3, {}, {}}, {car, van, truck});
    ASSERT_EQ(r.following.size(), 3u);
    // a = 14.866, 19.900, 24.920 m for d = 15, 20, 25 m on the track 2 m out; v = 16.667 m/s.
    struct Want {
        const char* id;
        std::array<double, 3> gap, seconds;
    };
    const Want want[] = {
        {"car", {2.592233916, 3.469969398, 4.345340885}, {0.155534035, 0.208198164, 0.260720453}},
        {"van", {4.310570793, 5.770138506, 7.225775183}, {0.258634248, 0.346208310, 0.433546511}},
        {"truck", {7.501767849, 10.041881135, 12.575153166}, {0.450106071, 0.602512868, 0.754509190}},
    };
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(want[k].id);
        const FollowingGap& g = r.following[k];
        EXPECT_EQ(g.classId, want[k].id);
        for (std::size_t p = 0; p < 3; ++p) {
            ASSERT_TRUE(g.gapM[p] && g.seconds[p]);
            EXPECT_NEAR(*g.gapM[p], want[k].gap[p], 1e-6);
            EXPECT_NEAR(*g.seconds[p], want[k].seconds[p], 1e-6);
            // Every gap is under 2 s at 60 km/h (33.3 m) and over a queue's 1.5 m.
            EXPECT_TRUE(g.inFlow[p]);
            EXPECT_FALSE(g.inQueue[p]);
        }
    }
    EXPECT_EQ(flowVerdict(r.following[2], CheckPointId::optimum), "в потоке виден");
    EXPECT_EQ(queueVerdict(r.following[2], CheckPointId::optimum), "в пробке закрыт");
}

TEST(Lanes, VerdictsAtWalkingPaceAndUnderALowCamera)
{
    Site site = threeLaneSite();
    // 5 km/h: two seconds are 2.78 m, under the truck's 10 m gap.
    site.computed.V = 5;
    LanesResult r = analyse(site, LaneSettings{}, {truck});
    EXPECT_EQ(flowVerdict(r.following[0], CheckPointId::optimum), "в потоке закрыт");
    // A 3 m camera behind a 3.5 m truck on a 0.5 m plate: its roof is level with the lens, but
    // the track is 2 m out and the truck's near side at 0.75 m, so the line to the far lower
    // corner (2.26 m out) passes beside it until t = 0.75 / 2.26: at a = 19.900 m the rear must
    // stay 19.900 (2.26 - 0.75) / 2.26 = 13.296 m ahead.
    site.computed.HStand = 3;
    r = analyse(site, LaneSettings{}, {truck});
    ASSERT_TRUE(r.following[0].gapM[1]);
    EXPECT_NEAR(*r.following[0].gapM[1], 13.295849823, 1e-6);
    EXPECT_FALSE(r.following[0].inFlow[1]);
    EXPECT_EQ(queueVerdict(r.following[0], CheckPointId::optimum), "в пробке закрыт");
    // With the track 1 m out the lens is over the truck (its sides at -0.25 and 2.25 m): never.
    site.computed.h = 1;
    r = analyse(site, LaneSettings{}, {truck});
    EXPECT_FALSE(r.following[0].gapM[1]);
    EXPECT_FALSE(r.following[0].inFlow[1]);
    EXPECT_EQ(queueVerdict(r.following[0], CheckPointId::optimum), "в пробке закрыт");
}

TEST(Lanes, BlockingListsEveryOtherLaneAndClass)
{
    Site site = threeLaneSite();
    // The pole beside lane 1: the plate's track in lane 2 (h = 5.75 m with the edge at 0.5 m).
    site.computed.h = 5.75;
    site.computed.L = std::hypot(20.0, 5.75);
    const LanesResult r = analyse(site, LaneSettings{2, 0.5, {}}, {car, truck});
    EXPECT_EQ(r.plannedLane, 2);
    EXPECT_NEAR(r.optimumAlong, 20, 1e-12);
    ASSERT_EQ(r.blocking.size(), 2u);   // lane 1: car, truck
    EXPECT_EQ(r.blocking[0].lane, 1);
    EXPECT_EQ(r.blocking[0].classId, "car");
    EXPECT_FALSE(r.blocking[0].from);
    EXPECT_EQ(r.blocking[0].length, 0);
    EXPECT_EQ(r.blocking[1].classId, "truck");
    ASSERT_TRUE(r.blocking[1].from && r.blocking[1].seconds);
    EXPECT_NEAR(*r.blocking[1].from, -2.092470277, 1e-6);
    EXPECT_NEAR(*r.blocking[1].to, 12.750455373, 1e-6);
    EXPECT_NEAR(r.blocking[1].length, 14.842925651, 1e-6);
    EXPECT_NEAR(*r.blocking[1].seconds, 0.890575539, 1e-6);
}

TEST(Lanes, OneLaneAndNoClassIsThePlannedTrackAlone)
{
    const LanesResult r = analyse(threeLaneSite(), LaneSettings{}, {});
    ASSERT_EQ(r.lanes.size(), 1u);
    EXPECT_TRUE(r.lanes[0].planned);
    EXPECT_TRUE(r.following.empty());
    EXPECT_TRUE(r.blocking.empty());
}

TEST(Lanes, CountIsHeldToOneToSix)
{
    EXPECT_EQ(analyse(threeLaneSite(), LaneSettings{0, {}, {}}, {}).lanes.size(), 1u);
    EXPECT_EQ(analyse(threeLaneSite(), LaneSettings{40, {}, {}}, {}).lanes.size(), 6u);
}

TEST(Lanes, TrackOnNoLane)
{
    // The road starts 3 m past the planned track: every lane is another lane.
    const LanesResult r = analyse(threeLaneSite(), LaneSettings{2, 5.0, {}}, {truck});
    EXPECT_EQ(r.plannedLane, 0);
    EXPECT_EQ(r.blocking.size(), 2u);
}

TEST(Lanes, NoCameraSaysNoPoint)
{
    Site site = threeLaneSite();
    site.typed.cameraW = 0;
    const LanesResult r = analyse(site, LaneSettings{2, {}, {}}, {car});
    ASSERT_EQ(r.lanes.size(), 2u);
    EXPECT_STREQ(laneStatusKey(r.lanes[1]), "noPoint");
    EXPECT_FALSE(r.lanes[1].inFrame);
    EXPECT_TRUE(r.footprint.empty());
}

TEST(Lanes, FootprintIsTheFrameOnThePlateLevel)
{
    const LanesResult r = analyse(threeLaneSite(), LaneSettings{3, {}, {}}, {});
    // All four frame corners look down: the footprint is where their rays meet z = 0.
    const std::array<std::array<double, 2>, 4> corners{{{14.073241089, 4.274076778},
                                                        {14.642306808, -1.388055626},
                                                        {31.814884438, -2.650458733},
                                                        {30.651152120, 8.928531624}}};
    ASSERT_EQ(r.footprint.size(), 4u);
    for (const auto& want : corners) {
        bool found = false;
        for (const auto& got : r.footprint)
            found = found || (std::fabs(got[0] - want[0]) < 1e-6 && std::fabs(got[1] - want[1]) < 1e-6);
        EXPECT_TRUE(found) << want[0] << ", " << want[1];
    }
}

TEST(Lanes, FootprintOfAFrameAboveTheHorizonIsCut)
{
    CameraAim aim;
    aim.position = {0, 0, 5};
    aim.axis = {1, 0, 0};     // level: the upper half of the frame never meets the road
    aim.right = {0, -1, 0};
    aim.up = {0, 0, 1};
    aim.tanHalfWidth = 0.5;
    aim.tanHalfHeight = 0.25;
    const auto footprint = frameFootprint(aim, 0, 100, -100, 100);
    // The lower edge meets the road at x = 5 / 0.25 = 20 m; beyond it the cut at 100 m.
    double xMin = 1e9, xMax = -1e9;
    for (const auto& p : footprint) {
        xMin = std::min(xMin, p[0]);
        xMax = std::max(xMax, p[0]);
    }
    EXPECT_NEAR(xMin, 20, 1e-9);
    EXPECT_NEAR(xMax, 100, 1e-9);
    EXPECT_TRUE(frameFootprint(aim, 0, 10, -100, 100).empty());
}

TEST(Lanes, CentresFromTheEdge)
{
    EXPECT_DOUBLE_EQ(laneCentre(0.25, 3.5, 1), 2);
    EXPECT_DOUBLE_EQ(laneCentre(0.25, 3.5, 3), 9);
    EXPECT_DOUBLE_EQ(laneCentre(-1, 3, 1), 0.5);
}

}  // namespace
}  // namespace kadrion
