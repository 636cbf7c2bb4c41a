// SPDX-License-Identifier: GPL-3.0-or-later
// The rules: the rule table and its keys, rating one value and showing it, and which rules the
// rated points carry. Expected values worked by hand.
#include "checks_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kadrion {
namespace {

using namespace checks_fixture;

// The zone's near end is where the frame's lower edge meets the road, the plate's centre on the
// edge. The rated near point is the first place where the whole plate is in frame: straight
// ahead, where its lower edge (5.6 cm below the centre) reaches the frame's lower edge, a =
// 14.8895 m (a separate pinhole projection of the corner); a millimetre nearer it is not.
TEST(RatedPoints, NearPointIsTheFirstPlaceWithTheWholePlateInFrame)
{
    const CheckResult r = check(Fields::centre, centre_straight_aheadSettings());
    const CheckPoint& n = *r.point(CheckPointId::near);
    EXPECT_NEAR(n.along, 14.8895311323, 1e-9);
    EXPECT_TRUE(n.inFrame);
    EXPECT_NEAR(n.pixelY, 1057.77357368, 1e-6);
    const std::optional<CheckPoint> nearer =
        planPointAt(computedRecord(Fields::centre), typedRecord(Fields::centre), centre_straight_aheadSettings(), n.along - 0.001);
    ASSERT_TRUE(nearer.has_value());
    EXPECT_FALSE(nearer->inFrame);
    for (const RuleResult& rule : r.rules) {
        if (rule.id != RuleId::minFrames) {
            EXPECT_TRUE(rule.values[0].has_value()) << ruleInfo(rule.id).key;
        }
    }
}

// Where no place on the optimum point's side of the zone shows the whole plate, that side keeps
// the zone's end, out of frame: a 35 mm lens crops the near end, and a plate wider than the
// frame is in frame nowhere.
TEST(RatedPoints, OutOfFrameOnlyWhenNoPlaceOnThatSideIs)
{
    CheckSettings s = centre_straight_aheadSettings();
    s.plate.widthM = 20;    // wider than the frame at any depth of the zone
    const CheckResult r = check(Fields::centre, s);
    ASSERT_TRUE(r.point(CheckPointId::near) && r.point(CheckPointId::far));
    EXPECT_FALSE(r.point(CheckPointId::near)->inFrame);
    EXPECT_FALSE(r.point(CheckPointId::far)->inFrame);
    EXPECT_NEAR(r.point(CheckPointId::near)->d, 14.7246154, 1e-9);
    EXPECT_NEAR(r.point(CheckPointId::far)->d, 24.2280829, 1e-9);
}

TEST(CheckSummary, FramesRuleIsImpliedAndFailsWithoutAStretch)
{
    CheckSettings s = with(profile({{RuleId::minCharPx, lim(15)}, {RuleId::maxBlurPx, lim(2)}}));
    const CheckResult r = check(Fields::ip, s);
    ASSERT_FALSE(r.readable.from.has_value());
    EXPECT_EQ(readableText(r.readable), "Читаемого участка нет: в оптимальной точке нарушено правило «Смаз при движении»");
    const auto frames = std::find_if(r.rules.begin(), r.rules.end(),
                                     [](const RuleResult& rule) { return rule.id == RuleId::minFrames; });
    ASSERT_NE(frames, r.rules.end());
    EXPECT_EQ(frames->limit, impliedMinFrames);
    EXPECT_EQ(frames->status, CheckStatus::fail);
    EXPECT_EQ(r.worstStatus(), CheckStatus::fail);
}

TEST(CheckSummary, NoProfileRulesStillRateSharpnessAndFrames)
{
    CheckSettings s;
    s.plate = russianPlate();
    s.shutterS = 1.0 / 2000;
    const CheckResult r = check(Fields::centre, s);
    std::vector<RuleId> ids;
    for (const RuleResult& rule : r.rules)
        ids.push_back(rule.id);
    EXPECT_EQ(ids, (std::vector<RuleId>{RuleId::minFrames, RuleId::depthOfField}));
    EXPECT_EQ(r.worstStatus(), CheckStatus::pass);
    EXPECT_FALSE(r.longestShutterS.has_value());  // no blur rule, no suggestion
    // The entrance angle is shown beside the standard's test angle, never rated.
    ASSERT_TRUE(r.light.entranceDeg && r.light.entranceLimitDeg);
    EXPECT_EQ(*r.light.entranceLimitDeg, 30.0);
}

// The two rules are rated only where the profile sets them, and the skew only with a known
// readout (0: a global shutter, which meets any bound); absent otherwise, as any rule a profile
// lacks. The worst point is the near one, where the plate is largest and fastest.
TEST(RollingShutter, RulesRatedOnlyWhereSetAndKnown)
{
    struct Case {
        const char* name;
        bool skewRule, rotationRule;
        std::optional<double> readoutS;
        std::optional<CheckStatus> skew, rotation;  // empty: no row
        double skewValue;
    };
    const auto pass = CheckStatus::pass;
    const auto fail = CheckStatus::fail;
    for (const Case& c : {Case{"both_rolling", true, true, 0.025, fail, pass, 1.39254},
                          Case{"both_global", true, true, 0.0, pass, pass, 0},
                          Case{"readout_not_known", true, true, std::nullopt, std::nullopt, pass, 0},
                          Case{"rotation_only", false, true, 0.025, std::nullopt, pass, 0},
                          Case{"skew_only", true, false, 0.025, fail, std::nullopt, 1.39254},
                          Case{"neither", false, false, 0.025, std::nullopt, std::nullopt, 0}}) {
        RecognizerProfile p;
        if (c.skewRule)
            p.setRule(RuleId::maxSkewPx, lim(1.2));
        if (c.rotationRule)
            p.setRule(RuleId::maxRotationDeg, lim(10));
        const CheckResult r = check(Fields::rolling, rollingSettings(p, c.readoutS));
        const RuleResult* skew = findRule(r, RuleId::maxSkewPx);
        const RuleResult* rotation = findRule(r, RuleId::maxRotationDeg);
        ASSERT_EQ(skew != nullptr, c.skew.has_value()) << c.name;
        ASSERT_EQ(rotation != nullptr, c.rotation.has_value()) << c.name;
        if (skew) {
            EXPECT_EQ(skew->status, *c.skew) << c.name;
            EXPECT_NEAR(skew->value, c.skewValue, 2e-5) << c.name;
            EXPECT_EQ(skew->worst, CheckPointId::near) << c.name;
        }
        if (rotation) {
            EXPECT_EQ(rotation->status, *c.rotation) << c.name;
            EXPECT_NEAR(rotation->value, 6.74617, 2e-5) << c.name;
            EXPECT_EQ(rotation->worst, CheckPointId::near) << c.name;
        }
        // The profile's rules first, then the frames and the sharpness, in table order.
        EXPECT_TRUE(std::is_sorted(r.rules.begin(), r.rules.end(),
                                   [](const RuleResult& a, const RuleResult& b) { return a.id < b.id; }))
            << c.name;
    }
}

// ---- rating one value ----

struct RateCase {
    const char* name;
    double value;
    RuleLimit limit;
    RuleSense sense;
    CheckStatus status;
};
void PrintTo(const RateCase& c, std::ostream* os)
{
    *os << c.name;
}

class RateValue : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateValue, StatusOnEachSideOfTheBounds)
{
    const RateCase& c = GetParam();
    EXPECT_EQ(statusKey(rateValue(c.value, c.limit, c.sense)), std::string(statusKey(c.status)));
}

constexpr double inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Bounds, RateValue,
    ::testing::Values(
        // At least 15: 10 % to spare is 16.5.
        RateCase{"least_spare_reached", 16.5, lim(15), RuleSense::atLeast, CheckStatus::pass},
        RateCase{"least_just_short_of_spare", std::nextafter(16.5, 0.0), lim(15), RuleSense::atLeast,
                 CheckStatus::marginal},
        RateCase{"least_at_limit", 15, lim(15), RuleSense::atLeast, CheckStatus::marginal},
        RateCase{"least_just_below", std::nextafter(15.0, 0.0), lim(15), RuleSense::atLeast, CheckStatus::fail},
        // At most 30: 10 % to spare is 27.
        RateCase{"most_spare_reached", 27, lim(30), RuleSense::atMost, CheckStatus::pass},
        RateCase{"most_just_over_spare", std::nextafter(27.0, inf), lim(30), RuleSense::atMost, CheckStatus::marginal},
        RateCase{"most_at_limit", 30, lim(30), RuleSense::atMost, CheckStatus::marginal},
        RateCase{"most_just_above", std::nextafter(30.0, inf), lim(30), RuleSense::atMost, CheckStatus::fail},
        // An ideal bound replaces the spare: 15 ideal, 30 allowed.
        RateCase{"ideal_met", 15, lim(30, 15), RuleSense::atMost, CheckStatus::pass},
        RateCase{"ideal_missed", std::nextafter(15.0, inf), lim(30, 15), RuleSense::atMost, CheckStatus::marginal},
        RateCase{"ideal_beyond_limit", std::nextafter(30.0, inf), lim(30, 15), RuleSense::atMost, CheckStatus::fail},
        RateCase{"least_ideal_met", 250, lim(200, 250), RuleSense::atLeast, CheckStatus::pass},
        RateCase{"least_ideal_missed", 249, lim(200, 250), RuleSense::atLeast, CheckStatus::marginal},
        // A zero limit has nothing to spare.
        RateCase{"zero_least_limit", 0, lim(0), RuleSense::atLeast, CheckStatus::pass}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- showing a rated value ----

struct ShownValueCase {
    const char* name;
    double value;
    RuleSense sense;
    double limit;
    int decimals;
    const char* shown;
};
void PrintTo(const ShownValueCase& c, std::ostream* os)
{
    *os << c.name;
}

class RatedValueText : public ::testing::TestWithParam<ShownValueCase> {};

// The nearest rounding, never across the limit from the value: a failing value shows failing,
// a passing one passing.
TEST_P(RatedValueText, NeverCrossesTheLimit)
{
    const ShownValueCase& c = GetParam();
    EXPECT_EQ(ratedValueText(c.value, c.sense, c.limit, c.decimals), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RatedValueText,
    ::testing::Values(
        // At least 15.
        ShownValueCase{"least_failing_just_below", 14.97, RuleSense::atLeast, 15, 1, "14.9"},
        ShownValueCase{"least_failing_a_hair_below", std::nextafter(15.0, 0.0), RuleSense::atLeast, 15, 1, "14.9"},
        ShownValueCase{"least_failing_rounds_down_anyway", 14.94, RuleSense::atLeast, 15, 1, "14.9"},
        ShownValueCase{"least_at_the_limit", 15, RuleSense::atLeast, 15, 1, "15.0"},
        ShownValueCase{"least_passing_just_over", 15.04, RuleSense::atLeast, 15, 1, "15.0"},
        ShownValueCase{"least_far_from_the_limit", 24.46, RuleSense::atLeast, 15, 1, "24.5"},
        // A limit between two shown values: the passing value is not rounded below it.
        ShownValueCase{"least_passing_limit_between", 14.93, RuleSense::atLeast, 14.92, 1, "15.0"},
        ShownValueCase{"least_failing_limit_between", 14.91, RuleSense::atLeast, 14.92, 1, "14.9"},
        // Whole pixels.
        ShownValueCase{"least_whole_failing", 169.6, RuleSense::atLeast, 170, 0, "169"},
        ShownValueCase{"least_whole_passing", 170.4, RuleSense::atLeast, 170, 0, "170"},
        // At most 2.
        ShownValueCase{"most_failing_just_over", 2.03, RuleSense::atMost, 2, 1, "2.1"},
        ShownValueCase{"most_failing_a_hair_over", std::nextafter(2.0, 3.0), RuleSense::atMost, 2, 1, "2.1"},
        ShownValueCase{"most_passing_just_under", 1.96, RuleSense::atMost, 2, 1, "2.0"},
        ShownValueCase{"most_passing_limit_between", 14.951, RuleSense::atMost, 14.96, 1, "14.9"},
        ShownValueCase{"most_failing_two_decimals", 22.004, RuleSense::atMost, 22, 2, "22.01"},
        ShownValueCase{"most_far_from_the_limit", 0.64, RuleSense::atMost, 2, 1, "0.6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RuleKeys, ProfileKeysNameTheirRulesOnly)
{
    EXPECT_EQ(profileRuleFromKey("minCharPx"), RuleId::minCharPx);
    EXPECT_EQ(profileRuleFromKey("minFrames"), RuleId::minFrames);
    EXPECT_EQ(profileRuleFromKey("maxAngleSumDeg"), RuleId::maxAngleSumDeg);
    EXPECT_EQ(profileRuleFromKey("maxObservationDeg"), RuleId::maxObservationDeg);
    EXPECT_EQ(profileRuleFromKey("retroreflection"), std::nullopt);  // a test angle, not a rule
    EXPECT_EQ(profileRuleFromKey("depthOfField"), std::nullopt);  // rated from the settings
    EXPECT_EQ(profileRuleFromKey("mincharpx"), std::nullopt);
    EXPECT_EQ(profileRuleFromKey(""), std::nullopt);
    for (std::size_t i = 0; i < ruleCount; ++i)
        EXPECT_EQ(static_cast<std::size_t>(ruleTable()[i].id), i) << ruleTable()[i].key;
}

TEST(RuleKeys, SkewAndRotationAreTheProfilesOwn)
{
    EXPECT_EQ(profileRuleFromKey("maxSkewPx"), RuleId::maxSkewPx);
    EXPECT_EQ(profileRuleFromKey("maxRotationDeg"), RuleId::maxRotationDeg);
    EXPECT_STREQ(ruleInfo(RuleId::maxSkewPx).label, "Перекос строк");
    EXPECT_STREQ(ruleInfo(RuleId::maxSkewPx).unit, "пикс");
    EXPECT_EQ(ruleInfo(RuleId::maxSkewPx).sense, RuleSense::atMost);
    EXPECT_EQ(ruleInfo(RuleId::maxSkewPx).decimals, 1);
    EXPECT_STREQ(ruleInfo(RuleId::maxRotationDeg).label, "Поворот номера");
    EXPECT_STREQ(ruleInfo(RuleId::maxRotationDeg).unit, "°");
    EXPECT_EQ(ruleInfo(RuleId::maxRotationDeg).sense, RuleSense::atMost);
    EXPECT_EQ(ruleInfo(RuleId::maxRotationDeg).decimals, 1);
    RecognizerProfile p;
    EXPECT_TRUE(p.setRule(RuleId::maxSkewPx, lim(1)));
    EXPECT_TRUE(p.setRule(RuleId::maxRotationDeg, lim(5)));
    EXPECT_FALSE(p.setRule(RuleId::depthOfField, lim(1)));
}

// ---- the plate's own sizes, the frame's share and the horizontal bars ----

// A 720 x 576 camera of 5 um pixels behind a fixed 8 mm lens, straight ahead on the pole's line
// (H 5, L 20, h 0): the axis through the optimum point (20, 0, 0) from (0, 0, 5) has no sideways
// part, so the plate's width, a segment across the road, is F w / (pitch z) pixels with z the
// depth of its centre, (20 a + 25) / sqrt(425) at a along the road. Its 10.2° half field takes the
// whole planned zone (14.7246-24.2281 m) in frame, so the rated points are the zone's ends:
//   near  a 14.7246154, z 15.49760: 0.008 x 0.52 / (5e-6 x 15.49760) = 53.6855 px, 0.0745633 of 720
//   opt.  a 20,         z 20.61553:                                     40.3579 px, 0.0560527
//   far   a 24.2280829, z 24.71737:                                     33.6605 px, 0.0467507
// The plate's height: its ends (a, 0, +-s) show at y = F (5a - 100 +- 20 s) / (20 a + 25 -+ 5 s)
// on the sensor, so at the optimum 2 F 20 s 425 / (425^2 - 25 s^2) = 42.1647 um for s = 0.056:
// 8.43294 rows of the frame, 4.21647 of an interlaced field.
CheckSettings analogSettings(RecognizerProfile p, ScanMode scan)
{
    CheckSettings s = with(std::move(p), 1.0 / 1000);
    s.resolution = std::array<int, 2>{720, 576};
    s.pixelM = std::array<double, 2>{5e-6, 5e-6};
    s.lens = LensChoice::fixed(0.008);
    s.scan = scan;
    s.cocPx = 50;   // every place sharp: only the rules set decide
    return s;
}

struct PlateRuleCase {
    const char* name;
    std::vector<std::pair<RuleId, RuleLimit>> rules;
    ScanMode scan;
    RuleId rated;                   // the rule that is rated
    std::optional<RuleId> absent;   // a rule of the profile that is not
    CheckStatus status;
    std::array<double, checkPointCount> values;
    CheckPointId worst;
};
void PrintTo(const PlateRuleCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlateRules : public ::testing::TestWithParam<PlateRuleCase> {};

TEST_P(PlateRules, RatedAtEachPointAgainstTheirBound)
{
    const PlateRuleCase& c = GetParam();
    const CheckResult r = check(Fields::centre, analogSettings(profile(c.rules), c.scan));
    for (const std::optional<CheckPoint>& p : r.points)
        ASSERT_TRUE(p && p->inFrame);
    const RuleResult* rated = findRule(r, c.rated);
    ASSERT_NE(rated, nullptr);
    EXPECT_EQ(statusKey(rated->status), std::string(statusKey(c.status)));
    EXPECT_EQ(rated->worst, c.worst);
    for (std::size_t i = 0; i < checkPointCount; ++i) {
        ASSERT_TRUE(rated->values[i].has_value()) << i;
        EXPECT_NEAR(*rated->values[i], c.values[i], 2e-4 * c.values[i]) << i;
    }
    if (c.absent) {
        EXPECT_EQ(findRule(r, *c.absent), nullptr) << ruleInfo(*c.absent).key;
    }
}

constexpr std::array<double, checkPointCount> platePx{53.685547, 40.357928, 33.660538};
constexpr std::array<double, checkPointCount> plateShare{0.0745633, 0.0560527, 0.0467507};

INSTANTIATE_TEST_SUITE_P(
    Cases, PlateRules,
    ::testing::Values(
        // The same pixels fail the interlaced bound of 40 px at the far point, 33.66 px, where the
        // progressive camera meets its 30 px with the spare (33.66 >= 33).
        PlateRuleCase{"interlaced_takes_its_own_bound", {{RuleId::minPlatePx, lim(30)}, {RuleId::minPlatePxInterlaced, lim(40)}},
                      ScanMode::interlaced, RuleId::minPlatePxInterlaced, RuleId::minPlatePx, CheckStatus::fail, platePx,
                      CheckPointId::far},
        PlateRuleCase{"progressive_keeps_the_plain_bound", {{RuleId::minPlatePx, lim(30)}, {RuleId::minPlatePxInterlaced, lim(40)}},
                      ScanMode::progressive, RuleId::minPlatePx, RuleId::minPlatePxInterlaced, CheckStatus::pass, platePx,
                      CheckPointId::far},
        // Without an interlaced bound the plain one holds for an interlaced camera too.
        PlateRuleCase{"interlaced_without_its_own_bound", {{RuleId::minPlatePx, lim(30)}}, ScanMode::interlaced,
                      RuleId::minPlatePx, std::nullopt, CheckStatus::pass, platePx, CheckPointId::far},
        // The share of the frame's 720 px: least at the far point, greatest at the near one.
        PlateRuleCase{"least_share_met", {{RuleId::minPlateShare, lim(0.04)}}, ScanMode::progressive, RuleId::minPlateShare,
                      std::nullopt, CheckStatus::pass, plateShare, CheckPointId::far},
        PlateRuleCase{"greatest_share_passed_near", {{RuleId::maxPlateShare, lim(0.07)}}, ScanMode::progressive,
                      RuleId::maxPlateShare, std::nullopt, CheckStatus::fail, plateShare, CheckPointId::near},
        PlateRuleCase{"greatest_share_the_same_interlaced", {{RuleId::maxPlateShare, lim(0.08)}}, ScanMode::interlaced,
                      RuleId::maxPlateShare, std::nullopt, CheckStatus::marginal, plateShare, CheckPointId::near}),
    [](const auto& info) { return std::string(info.param.name); });

// An interlaced bound alone says nothing of a progressive camera: no row, and the plate is read.
TEST(PlateRules, InterlacedBoundAloneIsNotRatedForAProgressiveCamera)
{
    const CheckResult r = check(Fields::centre, analogSettings(profile({{RuleId::minPlatePxInterlaced, lim(400)}}),
                                                               ScanMode::progressive));
    EXPECT_EQ(findRule(r, RuleId::minPlatePxInterlaced), nullptr);
    EXPECT_EQ(findRule(r, RuleId::minPlatePx), nullptr);
    EXPECT_TRUE(r.answer.reads);
    const CheckResult field = check(Fields::centre, analogSettings(profile({{RuleId::minPlatePxInterlaced, lim(400)}}),
                                                                   ScanMode::interlaced));
    ASSERT_NE(findRule(field, RuleId::minPlatePxInterlaced), nullptr);
    EXPECT_FALSE(field.answer.reads);
    EXPECT_STREQ(answerCauseKey(field.answer), "minPlatePxInterlaced");
}

// The plate's height and a horizontal bar are counted in the rows read: an interlaced field has
// half the frame's. The bar: a 9 mm stroke (s = 0.0045) at the optimum covers
// 2 F 20 s 425 / (425^2 - 25 s^2) = 8.28 um, which behind a 19.55 mm lens on 3 um pixels is
// 2.76 rows of the full frame and 1.38 field rows.
TEST(PlateRules, HeightAndHorizontalBarsInRowsAsRead)
{
    struct Case {
        const char* name;
        ScanMode scan;
        double plateHeightPx, strokeRows;
    };
    for (const Case& c : {Case{"progressive", ScanMode::progressive, 8.432945, 2.76},
                          Case{"interlaced", ScanMode::interlaced, 4.216472, 1.38}}) {
        const CheckSettings analog = analogSettings(RecognizerProfile{}, c.scan);
        const std::optional<CheckPoint> o =
            planPointAt(computedRecord(Fields::centre), typedRecord(Fields::centre), analog, 20.0);
        ASSERT_TRUE(o.has_value()) << c.name;
        EXPECT_NEAR(o->plateHeightPx, c.plateHeightPx, 1e-5) << c.name;
        CheckSettings bars = analog;
        bars.resolution = std::array<int, 2>{1920, 1080};
        bars.pixelM = std::array<double, 2>{3e-6, 3e-6};
        bars.lens = LensChoice::fixed(0.01955);
        const std::optional<CheckPoint> b =
            planPointAt(computedRecord(Fields::centre), typedRecord(Fields::centre), bars, 20.0);
        ASSERT_TRUE(b.has_value()) << c.name;
        EXPECT_NEAR(b->horizontalStrokeRows, c.strokeRows, 1e-6) << c.name;
        // The vertical strokes are counted across, the same whatever the scan.
        EXPECT_NEAR(b->strokePx, 0.01955 * 0.009 / (3e-6 * std::sqrt(425.0)), 1e-9) << c.name;
    }
}

// Rated where a profile sets them: at least 1.5 rows of bar passes progressive (2.76 at the
// optimum, more nearer) and fails interlaced, where the optimum alone has 1.38.
TEST(PlateRules, HorizontalBarsFailInAFieldWhereTheFrameHasThem)
{
    for (const auto& [scan, status] : {std::pair{ScanMode::progressive, CheckStatus::pass},
                                       std::pair{ScanMode::interlaced, CheckStatus::fail}}) {
        CheckSettings s = analogSettings(profile({{RuleId::minHorizontalStrokeRows, lim(1.5)}}), scan);
        s.resolution = std::array<int, 2>{1920, 1080};
        s.pixelM = std::array<double, 2>{3e-6, 3e-6};
        s.lens = LensChoice::fixed(0.01955);
        const CheckResult r = check(Fields::centre, s);
        const RuleResult* bars = findRule(r, RuleId::minHorizontalStrokeRows);
        ASSERT_NE(bars, nullptr);
        ASSERT_TRUE(bars->values[1].has_value());
        EXPECT_NEAR(*bars->values[1], scan == ScanMode::interlaced ? 1.38 : 2.76, 1e-6);
        EXPECT_EQ(statusKey(bars->status), std::string(statusKey(status)));
        EXPECT_EQ(bars->worst, CheckPointId::far);
    }
}

TEST(RuleKeys, PlateSizeRulesAreTheProfilesOwn)
{
    struct Case {
        const char* key;
        RuleId id;
        RuleSense sense;
        const char* label;
        const char* unit;
        int decimals;
    };
    for (const Case& c : {Case{"minHorizontalStrokeRows", RuleId::minHorizontalStrokeRows, RuleSense::atLeast,
                               "Толщина горизонтального штриха", "строк", 2},
                          Case{"minPlatePxInterlaced", RuleId::minPlatePxInterlaced, RuleSense::atLeast,
                               "Ширина номера при чересстрочной развёртке", "пикс", 0},
                          Case{"minPlateHeightPx", RuleId::minPlateHeightPx, RuleSense::atLeast, "Высота номера", "пикс", 1},
                          Case{"minPlateShare", RuleId::minPlateShare, RuleSense::atLeast, "Доля номера в ширине кадра", "", 3},
                          Case{"maxPlateShare", RuleId::maxPlateShare, RuleSense::atMost, "Доля номера в ширине кадра", "", 3}}) {
        EXPECT_EQ(profileRuleFromKey(c.key), c.id) << c.key;
        const RuleInfo& info = ruleInfo(c.id);
        EXPECT_STREQ(info.key, c.key);
        EXPECT_EQ(info.sense, c.sense) << c.key;
        EXPECT_STREQ(info.label, c.label) << c.key;
        EXPECT_STREQ(info.unit, c.unit) << c.key;
        EXPECT_EQ(info.decimals, c.decimals) << c.key;
        RecognizerProfile p;
        EXPECT_TRUE(p.setRule(c.id, lim(1))) << c.key;
    }
}

// ---- the images needed at the plan's speed ----

// Rows 30 -> 3, 60 -> 5, 120 -> 8 images: a speed takes the row at or above it (the faster
// neighbour, as a faster plate needs more), the last row beyond it; a fixed count beside the
// table is a floor.
TEST(FramesAtSpeed, TheRowAtOrAboveTheSpeed)
{
    struct Case {
        double speedKmh;
        std::optional<double> fixed;
        double needed;
    };
    RecognizerProfile p;
    p.minFramesAtSpeed = {{30, 3}, {60, 5}, {120, 8}};
    for (const Case& c : {Case{10, std::nullopt, 3}, Case{30, std::nullopt, 3}, Case{30.5, std::nullopt, 5},
                          Case{45, std::nullopt, 5}, Case{60, std::nullopt, 5}, Case{61, std::nullopt, 8},
                          Case{120, std::nullopt, 8}, Case{200, std::nullopt, 8},
                          Case{45, 6, 6}, Case{100, 6, 8}, Case{200, 9, 9}}) {
        RecognizerProfile q = p;
        if (c.fixed)
            q.setRule(RuleId::minFrames, lim(*c.fixed));
        EXPECT_EQ(framesNeededAt(q, c.speedKmh).limit, c.needed) << c.speedKmh << " " << c.fixed.value_or(0);
    }
    // Without a table, minFrames as it is, with its ideal; without either, one image.
    RecognizerProfile fixedOnly;
    fixedOnly.setRule(RuleId::minFrames, lim(4, 6));
    EXPECT_EQ(framesNeededAt(fixedOnly, 200).limit, 4);
    EXPECT_EQ(framesNeededAt(fixedOnly, 200).ideal, 6.0);
    EXPECT_EQ(framesNeededAt(RecognizerProfile{}, 60).limit, impliedMinFrames);
}

// The pass rates the stretch's images against the table read at the plan's V: centre's 60 km/h
// takes the 60 km/h row's 5 images, 14 in the stretch; at 61 km/h the 120 km/h row's 20 are
// more than its stretch holds.
TEST(FramesAtSpeed, TheStretchIsRatedAtThePlansSpeed)
{
    CheckSettings s = centre_straight_aheadSettings();
    s.profile.setRule(RuleId::minFrames, std::nullopt);
    s.profile.minFramesAtSpeed = {{30, 3}, {60, 5}, {120, 20}};
    const CheckResult at60 = check(Fields::centre, s);
    const RuleResult* frames = findRule(at60, RuleId::minFrames);
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->limit, 5);
    EXPECT_EQ(frames->value, 14);
    EXPECT_EQ(at60.framesAtSpeedKmh, 60.0);
    EXPECT_TRUE(at60.answer.reads);
    EXPECT_EQ(at60.answer.needed, 5);

    RecordFields faster = Fields::centre;
    faster.V = 61;
    const CheckResult at61 = check(faster, s);
    EXPECT_EQ(findRule(at61, RuleId::minFrames)->limit, 20);
    EXPECT_EQ(at61.answer.needed, 20);
    EXPECT_FALSE(at61.answer.reads);
    // A profile without a table says nothing of the speed.
    EXPECT_FALSE(check(Fields::centre, centre_straight_aheadSettings()).framesAtSpeedKmh.has_value());
}

}  // namespace
}  // namespace kadrion

namespace kadrion {
namespace {

using namespace checks_fixture;

// ---- the headlights ----

// The lens at H above the plate's level, the headlights 0.65 m up on the plate's track: seen from
// them at the ground distance g the lens is atan((H - 0.65) / g) up, and the dipped beam's bright
// part ends 1° up. A camera 6 m up, its pole 2 m beside the track, points 15, 20 and 25 m along it:
//   15 m: g = sqrt(229) = 15.13275, atan(5.35 / 15.13275) = 19.47043°, 18.47043° above the beam
//   20 m: g = sqrt(404) = 20.09975, 14.90498°, 13.90498°
//   25 m: g = sqrt(629) = 25.07987, 12.04176°, 11.04176°
TEST(Headlights, AngleAboveTheBeamAtThePointsOfAPlan)
{
    struct Case {
        double along, above;
    };
    RecordFields f = Fields::ip;
    f.H = 6;
    const CheckSettings s = with(basicProfile(), 1.0 / 1000);
    for (const Case& c : {Case{15, 18.470434}, Case{20, 13.904977}, Case{25, 11.041761}}) {
        const std::optional<CheckPoint> p = planPointAt(computedRecord(f), typedRecord(f), s, c.along);
        ASSERT_TRUE(p && p->aboveHeadlightsDeg) << c.along;
        EXPECT_NEAR(*p->aboveHeadlightsDeg, c.above, 1e-5) << c.along;
        EXPECT_NEAR(*aboveHeadlightsDeg(HeadlightBeam{}, 6, std::hypot(c.along, 2.0)), c.above, 1e-5) << c.along;
    }
    // A lens below the headlights looks up at them from inside the beam: 0.5 m up, 10 m away,
    // atan(-0.15 / 10) - 1 = -1.85937°. No distance, no angle.
    EXPECT_NEAR(*aboveHeadlightsDeg(HeadlightBeam{}, 0.5, 10), -1.859372, 1e-6);
    EXPECT_NEAR(*aboveHeadlightsDeg(HeadlightBeam{0.8, 0.57}, 0.8, 10), -0.57, 1e-12);
    EXPECT_EQ(aboveHeadlightsDeg(HeadlightBeam{}, 6, 0), std::nullopt);
    EXPECT_EQ(aboveHeadlightsDeg(HeadlightBeam{}, std::nan(""), 10), std::nullopt);
    EXPECT_EQ(aboveHeadlightsDeg(HeadlightBeam{}, 6, std::numeric_limits<double>::infinity()), 0.0 - 1.0);
}

// Straight ahead (H 5, h 0) the points are a = 14.72462, 20 and 24.22808 m along, the lens
// 4.35 m above the headlights: atan(4.35 / a) - 1 = 15.45839°, 11.27072° and 9.17865°.
constexpr std::array<double, checkPointCount> aboveBeam{15.458388, 11.270720, 9.178649};

TEST(Headlights, RatedForFrontPlatesWhereTheProfileSetsIt)
{
    struct Case {
        const char* name;
        PlateSide side;
        std::optional<double> limit;        // empty: the profile leaves the rule out
        std::optional<CheckStatus> status;  // empty: no row
    };
    const auto pass = CheckStatus::pass;
    for (const Case& c : {Case{"front_well_above", PlateSide::front, 5.0, pass},
                          Case{"front_within_the_spare", PlateSide::front, 9.0, CheckStatus::marginal},
                          Case{"front_too_low_at_the_far_point", PlateSide::front, 10.0, CheckStatus::fail},
                          Case{"front_not_asked", PlateSide::front, std::nullopt, std::nullopt},
                          Case{"rear_never_rated", PlateSide::rear, 10.0, std::nullopt}}) {
        RecognizerProfile p;
        if (c.limit)
            p.setRule(RuleId::minAboveHeadlightsDeg, lim(*c.limit));
        CheckSettings s = analogSettings(p, ScanMode::progressive);
        s.plateSide = c.side;
        const CheckResult r = check(Fields::centre, s);
        const RuleResult* rule = findRule(r, RuleId::minAboveHeadlightsDeg);
        ASSERT_EQ(rule != nullptr, c.status.has_value()) << c.name;
        if (rule) {
            EXPECT_EQ(rule->status, *c.status) << c.name;
            EXPECT_EQ(rule->worst, CheckPointId::far) << c.name;
            EXPECT_NEAR(rule->value, aboveBeam[2], 1e-5) << c.name;
        }
        const bool front = c.side == PlateSide::front;
        for (std::size_t i = 0; i < checkPointCount; ++i) {
            ASSERT_TRUE(r.points[i]) << c.name;
            ASSERT_EQ(r.points[i]->aboveHeadlightsDeg.has_value(), front) << c.name << i;
            if (front)
                EXPECT_NEAR(*r.points[i]->aboveHeadlightsDeg, aboveBeam[i], 1e-5) << c.name << i;
        }
        ASSERT_EQ(r.light.aboveHeadlightsDeg.has_value(), front) << c.name;
        if (front) {
            EXPECT_NEAR(*r.light.aboveHeadlightsDeg, aboveBeam[2], 1e-5) << c.name;
            EXPECT_EQ(r.light.headlightsPoint, CheckPointId::far) << c.name;
        }
    }
}

// The angle falls along the track, so where 10° above the beam is asked the readable stretch ends
// where the lens is 11° up: a = 4.35 / tan 11° = 22.37881 m; the rear plate's stretch goes on.
TEST(Headlights, TheStretchEndsWhereTheBeamComesTooClose)
{
    CheckSettings s = analogSettings(profile({{RuleId::minAboveHeadlightsDeg, lim(10)}}), ScanMode::progressive);
    const CheckResult front = check(Fields::centre, s);
    ASSERT_TRUE(front.readable.toAlong);
    EXPECT_NEAR(*front.readable.toAlong, 22.378810, 0.01);
    s.plateSide = PlateSide::rear;
    const CheckResult rear = check(Fields::centre, s);
    ASSERT_TRUE(rear.readable.toAlong);
    EXPECT_GT(*rear.readable.toAlong, 24.2);
}

TEST(Headlights, KeyLabelAndSide)
{
    EXPECT_EQ(profileRuleFromKey("minAboveHeadlightsDeg"), RuleId::minAboveHeadlightsDeg);
    EXPECT_STREQ(ruleInfo(RuleId::minAboveHeadlightsDeg).label, "Камера выше луча фар");
    EXPECT_STREQ(ruleInfo(RuleId::minAboveHeadlightsDeg).unit, "°");
    EXPECT_EQ(ruleInfo(RuleId::minAboveHeadlightsDeg).sense, RuleSense::atLeast);
    EXPECT_EQ(ruleInfo(RuleId::minAboveHeadlightsDeg).decimals, 1);
    EXPECT_EQ(parsePlateSide("front"), PlateSide::front);
    EXPECT_EQ(parsePlateSide("rear"), PlateSide::rear);
    EXPECT_EQ(parsePlateSide("Front"), std::nullopt);
    EXPECT_EQ(parsePlateSide(""), std::nullopt);
    EXPECT_STREQ(plateSideKey(PlateSide::rear), "rear");
    EXPECT_STREQ(plateSideText(PlateSide::front), "спереди");
    EXPECT_EQ(CheckSettings{}.plateSide, PlateSide::front);
}

// The line under the table: above the beam by the least angle, or dazzled at the point where the
// lens is lowest; nothing for plates read from the rear.
TEST(Headlights, AnswerLine)
{
    struct Case {
        std::optional<double> above;
        std::optional<CheckPointId> at;
        const char* text;
    };
    for (const Case& c : {Case{12.04, CheckPointId::far, "Фары: камера выше луча на 12.0°."},
                          Case{0.0, CheckPointId::optimum, "Фары: камера выше луча на 0.0°."},
                          Case{-0.3, CheckPointId::near, "Фары слепят на ближней точке."},
                          Case{-2.5, CheckPointId::optimum, "Фары слепят на оптимальной точке."},
                          Case{-0.01, CheckPointId::far, "Фары слепят на дальней точке."},
                          Case{std::nullopt, std::nullopt, ""}})
        EXPECT_EQ(headlightsText(c.above, c.at), c.text) << c.text;
}

}  // namespace
}  // namespace kadrion
