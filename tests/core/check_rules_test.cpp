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

}  // namespace
}  // namespace kadrion
