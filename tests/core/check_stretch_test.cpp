// SPDX-License-Identifier: GPL-3.0-or-later
// The readable stretch: short stretches found with their ends, the answer it gives and the
// automatic shutter. Expected values worked by hand.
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

// ---- short readable stretches ----

// Readable as the checks define it, judged from the point alone: the whole plate in frame,
// sharp, within the illuminator's reach and every profile rule met (an unknown blur fails).
bool readableAt(const RecordFields& f, const CheckSettings& s, double along)
{
    const std::optional<CheckPoint> p = planPointAt(computedRecord(f), typedRecord(f), s, along);
    if (!p || !p->inFrame || !p->sharp || p->withinRange == false)
        return false;
    const std::pair<RuleId, std::optional<double>> values[] = {
        {RuleId::minCharPx, p->charPx},
        {RuleId::minStrokePx, p->strokePx},
        {RuleId::minPlatePx, p->platePx},
        {RuleId::minPpm, p->ppm},
        {RuleId::maxVerticalDeg, p->verticalDeg},
        {RuleId::maxHorizontalDeg, p->horizontalDeg},
        {RuleId::maxAngleSumDeg, p->verticalDeg + p->horizontalDeg},
        {RuleId::maxBlurPx, p->blurPx},
        {RuleId::maxObservationDeg, p->observationDeg},
    };
    for (const auto& [id, value] : values) {
        const std::optional<RuleLimit>& limit = s.profile.rule(id);
        if (!limit || (!value && id == RuleId::maxObservationDeg))
            continue;
        if (!value || rateValue(*value, *limit, ruleInfo(id).sense) == CheckStatus::fail)
            return false;
    }
    return true;
}

// Straight ahead (h = 0, H = 5, L = 20) the depth of the road point a is (20 a + 25) / sqrt(425).
double alongForDepthStraightAhead(double depth)
{
    return (depth * std::sqrt(425.0) - 25) / 20;
}

struct ShortStretchCase {
    const char* name;
    CheckSettings settings;
    // The ends worked by hand where a closed form gives them; else only the property below.
    std::optional<double> from, to;
};
void PrintTo(const ShortStretchCase& c, std::ostream* os)
{
    *os << c.name;
}

CheckSettings verticalAngleAgainstCharacter()
{
    // The vertical angle allows only d >= 24.26 m; the character is tall enough up to 24.307 m
    // (the straight-ahead case above).
    CheckSettings s = centre_straight_aheadSettings();
    s.profile.setRule(RuleId::maxVerticalDeg, lim(std::atan2(5.0, 24.26) * 180 / std::numbers::pi));
    return s;
}
CheckSettings blurAgainstCharacter()
{
    // A shutter long enough that the blur (falling with distance) passes only from about 24.23 m.
    return with(basicProfile(), 0.5e-3 * 2 / 0.446227483341);
}
CheckSettings narrowDepthOfField()
{
    // A circle of confusion a hair over the diffraction disc: sharp only a few centimetres round
    // a focus 2.25 m beyond the optimum point, where no check point lies.
    CheckSettings s = centre_straight_aheadSettings();
    s.cocPx = 1.08783;
    s.focusM = (20 * 22.25 + 25) / std::sqrt(425.0);
    return s;
}

class ShortStretch : public ::testing::TestWithParam<ShortStretchCase> {};

// A readable stretch of a few centimetres, shorter than the search's coarse step, is found with
// its ends to the centimetre: they are readable and a centimetre beyond each is not.
TEST_P(ShortStretch, IsFoundWithItsEnds)
{
    const ShortStretchCase& c = GetParam();
    const CheckResult r = check(Fields::centre, c.settings);
    ASSERT_TRUE(r.readable.fromAlong.has_value());
    const double from = *r.readable.fromAlong;
    const double to = *r.readable.toAlong;
    EXPECT_GE(to - from, 0.03);
    EXPECT_LE(to - from, 0.09);
    if (c.from) {
        EXPECT_NEAR(*r.readable.from, *c.from, 0.01);
        EXPECT_NEAR(*r.readable.to, *c.to, 0.01);
    }
    EXPECT_TRUE(readableAt(Fields::centre, c.settings, from));
    EXPECT_TRUE(readableAt(Fields::centre, c.settings, to));
    EXPECT_FALSE(readableAt(Fields::centre, c.settings, from - 0.01));
    EXPECT_FALSE(readableAt(Fields::centre, c.settings, to + 0.01));
}

INSTANTIATE_TEST_SUITE_P(Cases, ShortStretch,
                         ::testing::Values(ShortStretchCase{"vertical_angle_against_character",
                                                            verticalAngleAgainstCharacter(), 24.26, 24.307},
                                           ShortStretchCase{"blur_against_character", blurAgainstCharacter(),
                                                            std::nullopt, std::nullopt},
                                           ShortStretchCase{"narrow_depth_of_field", narrowDepthOfField(),
                                                            std::nullopt, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sharp zone the depth of field gives is the stretch, where every other rule holds there.
TEST(ShortStretch, NarrowSharpZoneIsTheDepthOfField)
{
    const CheckSettings s = narrowDepthOfField();
    const CheckResult r = check(Fields::centre, s);
    ASSERT_TRUE(r.depthOfField && r.depthOfField->nearM && r.depthOfField->farM);
    ASSERT_TRUE(r.readable.fromAlong.has_value());
    EXPECT_NEAR(*r.readable.fromAlong, alongForDepthStraightAhead(*r.depthOfField->nearM), 0.01);
    EXPECT_NEAR(*r.readable.toAlong, alongForDepthStraightAhead(*r.depthOfField->farM), 0.01);
}

struct RetypeCase {
    const char* name;
    RecordFields record;
    std::optional<double> cocPx;
};
void PrintTo(const RetypeCase& c, std::ostream* os)
{
    *os << c.name;
}

class HintedFocus : public ::testing::TestWithParam<RetypeCase> {};

// Typing the hinted focus back never costs the readable stretch any length (to the search's
// centimetre), and the zone it was hinted for is then sharp.
TEST_P(HintedFocus, TypedBackKeepsTheStretch)
{
    const RetypeCase& c = GetParam();
    CheckSettings s = with(basicProfile(), 1.0 / 2000);
    s.cocPx = c.cocPx;
    const CheckResult before = check(c.record, s);
    ASSERT_TRUE(before.depthOfField.has_value());
    s.focusM = before.depthOfField->bestFocus;
    const CheckResult after = check(c.record, s);
    EXPECT_GE(after.readable.length, before.readable.length - readableResolutionM)
        << before.readable.length << " -> " << after.readable.length;
    ASSERT_TRUE(after.depthOfField.has_value());
    if (before.depthOfField->apertureMin && *before.depthOfField->apertureMin <= 1.6
        && 1.6 <= *before.depthOfField->apertureMax) {
        EXPECT_TRUE(after.depthOfField->sharp);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HintedFocus,
                         ::testing::Values(RetypeCase{"centre_fixed_circle", Fields::centre, 2.0},
                                           RetypeCase{"centre_by_strokes", Fields::centre, std::nullopt},
                                           RetypeCase{"wide_fixed_circle", Fields::wide, 2.0},
                                           RetypeCase{"wide_by_strokes", Fields::wide, std::nullopt},
                                           RetypeCase{"uhd_small_by_strokes", Fields::uhdSmall, std::nullopt},
                                           RetypeCase{"ip_by_strokes", Fields::ip, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the answer and the automatic shutter ----

struct AnswerCase {
    const char* name;
    RecordFields record;
    CheckSettings settings;
    const char* shutter;    // as shown
    ShutterMode mode;
    bool reads;
    const char* cause;      // null when reading
    const char* text;
};
void PrintTo(const AnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

CheckSettings automatic(CheckSettings s)
{
    s.shutterS.reset();
    s.planShutter = false;
    return s;
}

class Answer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(Answer, ReadsOnTheStretchOrNamesWhy)
{
    const AnswerCase& c = GetParam();
    const CheckResult r = check(c.record, c.settings);
    EXPECT_EQ(formatShutter(r.shutterS), c.shutter);
    EXPECT_EQ(r.shutterMode, c.mode);
    EXPECT_EQ(r.answer.reads, c.reads);
    const char* cause = answerCauseKey(r.answer);
    EXPECT_EQ(cause ? std::string(cause) : std::string("null"), c.cause ? c.cause : "null");
    EXPECT_EQ(answerText(r.answer), c.text);
    // The answer is the frames rule's verdict on the stretch.
    const auto frames = std::find_if(r.rules.begin(), r.rules.end(), [](const RuleResult& x) { return x.id == RuleId::minFrames; });
    ASSERT_NE(frames, r.rules.end());
    EXPECT_EQ(r.answer.reads, frames->status != CheckStatus::fail);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Answer,
    ::testing::Values(
        AnswerCase{"plan_shutter_blurs", Fields::ip, no_readable_stretch_blurSettings(), "1/198", ShutterMode::plan, false,
                   "maxBlurPx", "Номера не читаются: смаз 4.7 пикс при 1/198 с (нужно не более 2)"},
        AnswerCase{"automatic_shutter_reads", Fields::ip, automatic(no_readable_stretch_blurSettings()), "1/897",
                   ShutterMode::automatic, true, nullptr, "Номера читаются: 14.2–23.9 м, 14 кадров (нужно 3)"},
        AnswerCase{"strict_seventeen_of_five", Fields::centre, long_fixed_lens_crops_the_zoneSettings(), "1/2000",
                   ShutterMode::typed, true, nullptr, "Номера читаются: 17.4–23.4 м, 17 кадров (нужно 5)"},
        AnswerCase{"short_stretch_ends_at_the_character", Fields::ip, automatic(varifocal_clamped_to_its_long_endSettings()),
                   "1/562", ShutterMode::automatic, false, "minCharPx",
                   "Номера не читаются: 14.2–14.6 м, 0 кадров (нужно 3); на краю участка нарушено правило «Высота "
                   "символа»: 14.9 пикс (нужно не менее 15)"},
        AnswerCase{"not_sharp_anywhere", Fields::uhd, diffraction_limited_apertureSettings(), "1/2000", ShutterMode::typed,
                   false, "depthOfField", "Номера не читаются: номер нерезкий: пятно 9.14 пикс (нужно не более 2)"},
        AnswerCase{"automatic_analog_field", Fields::analog, automatic(interlaced_fieldSettings()), "1/208",
                   ShutterMode::automatic, true, nullptr, "Номера читаются: 11.1–13.3 м, 15 кадров (нужно 2)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The automatic shutter 1/n is the longest whole n keeping the blur within the limit at every
// rated point: typed back as "1/n" it gives the same result, and 1/(n - 1) blurs past the limit.
TEST(AutomaticShutter, TypedBackPassesAndTheNextLongerFails)
{
    for (const auto& [record, settings] : {std::pair{Fields::ip, automatic(no_readable_stretch_blurSettings())},
                                           std::pair{Fields::centre, automatic(centre_straight_aheadSettings())},
                                           std::pair{Fields::analog, automatic(interlaced_fieldSettings())},
                                           std::pair{Fields::wide, automatic(near_and_far_out_of_frameSettings())}}) {
        const CheckResult a = check(record, settings);
        ASSERT_EQ(a.shutterMode, ShutterMode::automatic);
        const std::string shown = formatShutter(a.shutterS);
        const std::optional<double> typed = parseShutter(shown);
        ASSERT_TRUE(typed.has_value()) << shown;
        EXPECT_EQ(*typed, a.shutterS) << shown;
        CheckSettings t = settings;
        t.shutterS = typed;
        const CheckResult b = check(record, t);
        EXPECT_EQ(b.shutterMode, ShutterMode::typed);
        EXPECT_EQ(answerText(b.answer), answerText(a.answer)) << shown;
        const double limit = settings.profile.rule(RuleId::maxBlurPx)->limit;
        const auto blur = std::find_if(b.rules.begin(), b.rules.end(), [](const RuleResult& x) { return x.id == RuleId::maxBlurPx; });
        ASSERT_NE(blur, b.rules.end());
        EXPECT_LE(blur->value, limit) << shown;
        EXPECT_NE(blur->status, CheckStatus::fail) << shown;

        const double n = std::round(1.0 / a.shutterS);
        t.shutterS = 1.0 / (n - 1);
        const CheckResult longer = check(record, t);
        const auto worse = std::find_if(longer.rules.begin(), longer.rules.end(), [](const RuleResult& x) { return x.id == RuleId::maxBlurPx; });
        ASSERT_NE(worse, longer.rules.end());
        EXPECT_GT(worse->value, limit) << "1/" << n - 1;
    }
}

// Without a blur rule the automatic shutter is the plan's; without a place in frame too.
TEST(AutomaticShutter, WithoutABlurRuleKeepsThePlansExposure)
{
    CheckSettings s = automatic(no_readable_stretch_blurSettings());
    s.profile.setRule(RuleId::maxBlurPx, std::nullopt);
    const CheckResult r = check(Fields::ip, s);
    EXPECT_EQ(r.shutterMode, ShutterMode::automatic);
    EXPECT_EQ(r.shutterS, Fields::ip.exposure);
}

// A place is unreadable where the skew or the rotation passes its bound: both fall along the
// track, so the stretch begins where each reaches its limit (a = 14.3531 for a 1 px skew, 14.2140
// for 6 degrees, bisected from the projection above); without a readout the skew bounds nothing.
TEST(RollingShutter, StretchBeginsWhereTheRuleIsMet)
{
    struct Case {
        const char* name;
        RuleId rule;
        double limit;
        std::optional<double> readoutS;
        std::optional<double> fromAlong;    // empty: where the frame begins, before the zone
    };
    for (const Case& c : {Case{"skew", RuleId::maxSkewPx, 1.0, 0.025, 14.3531},
                          Case{"rotation", RuleId::maxRotationDeg, 6.0, 0.025, 14.2140},
                          Case{"skew_without_readout", RuleId::maxSkewPx, 1.0, std::nullopt, std::nullopt}}) {
        const CheckResult r = check(Fields::rolling, rollingSettings(profile({{c.rule, lim(c.limit)}}), c.readoutS));
        ASSERT_TRUE(r.readable.fromAlong.has_value()) << c.name;
        if (c.fromAlong) {
            EXPECT_NEAR(*r.readable.fromAlong, *c.fromAlong, readableResolutionM) << c.name;
            // Just before it the rule is what fails.
            const std::optional<CheckPoint> before =
                planPointAt(computedRecord(Fields::rolling), typedRecord(Fields::rolling),
                            rollingSettings(profile({{c.rule, lim(c.limit)}}), c.readoutS), *c.fromAlong - 0.05);
            ASSERT_TRUE(before.has_value()) << c.name;
            EXPECT_GT(c.rule == RuleId::maxSkewPx ? *before->skewPx : *before->rotationDeg, c.limit) << c.name;
        } else {
            EXPECT_LT(*r.readable.fromAlong, 12.0) << c.name;
        }
        EXPECT_TRUE(r.answer.reads) << c.name;
    }
}

// With the skew failing everywhere in frame the answer names it with its value at the optimum.
TEST(RollingShutter, AnswerNamesTheSkew)
{
    const CheckResult r = check(Fields::rolling, rollingSettings(profile({{RuleId::maxSkewPx, lim(0.01)}}), 0.025));
    EXPECT_FALSE(r.answer.reads);
    EXPECT_STREQ(answerCauseKey(r.answer), "maxSkewPx");
    EXPECT_EQ(answerText(r.answer), "Номера не читаются: нарушено правило «Перекос строк»: 1.0 пикс (нужно не более 0.01)");
}

// The automatic shutter never goes below the camera's shortest: where the blur (0.1766 px at the
// near end, 13 m) needs 1/20005 s, a camera whose shortest is 1/10000 s exposes 1/10000 and the
// blur is what fails (the 5 images asked for need the zone); a shortest shorter than needed
// changes nothing, and one that is no whole fraction gives the longest whole 1/n within it.
// Hand-worked at the near end a = sqrt(153) = 12.3693: the plate's image moves at 3532.57 px/s
// there (the most in the zone), so a 0.1766 px blur takes 0.1766 / 3532.57 s = 1 / 20004.8 s, and
// 1/20005 is the longest whole 1/n within it.
TEST(AutomaticShutter, NeverShorterThanTheCamerasShortest)
{
    struct Case {
        const char* name;
        std::optional<double> shortestS;
        double n;           // the automatic shutter is 1/n
        bool reads;
    };
    for (const Case& c : {Case{"no_shortest", std::nullopt, 20005, true},
                          Case{"shortest_shorter_than_needed", 1.0 / 30000, 20005, true},
                          Case{"shortest_longer_than_needed", 1.0 / 10000, 10000, false},
                          Case{"shortest_not_a_whole_fraction", 1.0 / 10000.5, 10000, false},
                          Case{"shortest_longer_than_one_image", 0.1, 10, false}}) {
        CheckSettings s = rollingSettings(profile({{RuleId::maxBlurPx, lim(0.1766)}, {RuleId::minFrames, lim(5)}}), std::nullopt);
        s.shutterS.reset();
        s.planShutter = false;
        s.shortestShutterS = c.shortestS;
        const CheckResult r = check(Fields::rolling, s);
        EXPECT_EQ(r.shutterMode, ShutterMode::automatic) << c.name;
        ASSERT_TRUE(r.automaticShutterS.has_value()) << c.name;
        EXPECT_DOUBLE_EQ(1.0 / *r.automaticShutterS, c.n) << c.name;
        EXPECT_DOUBLE_EQ(r.shutterS, *r.automaticShutterS) << c.name;
        EXPECT_EQ(r.answer.reads, c.reads) << c.name;
        const RuleResult* blur = findRule(r, RuleId::maxBlurPx);
        ASSERT_NE(blur, nullptr) << c.name;
        EXPECT_EQ(blur->status == CheckStatus::fail, !c.reads) << c.name;
        if (!c.reads) {
            EXPECT_STREQ(answerCauseKey(r.answer), "maxBlurPx") << c.name;
        }
        // Short exposures blur in proportion to their time.
        if (c.n >= 10000) {
            EXPECT_NEAR(blur->value, 0.1766 * 20004.8 / c.n, 1e-4) << c.name;
        }
    }
    CheckSettings s = rollingSettings(profile({{RuleId::maxBlurPx, lim(0.1766)}, {RuleId::minFrames, lim(5)}}), std::nullopt);
    s.shutterS.reset();
    s.planShutter = false;
    s.shortestShutterS = 1.0 / 10000;
    // Only past the zone, from 19.4 m, is the image slow enough (1766 px/s) for 1/10000 s: too
    // short a stretch, ended by the blur.
    EXPECT_EQ(answerText(check(Fields::rolling, s).answer), "Номера не читаются: 19.4–23.7 м, 4 кадра (нужно 5); на краю участка смаз 0.2 пикс при 1/10000 с "
              "(нужно не более 0.177)");
}

}  // namespace
}  // namespace kadrion
