// SPDX-License-Identifier: GPL-3.0-or-later
// The checks as rows of text: one number format (values with the rule's decimals, limits without
// trailing zeros, distances with two), out-of-frame and missing points named, the worst point
// and the remedy for a rule that does not pass; and the verdict in one sentence.
#include "check_rows.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kadrion {
namespace {

CheckPoint pointAt(double d, bool inFrame)
{
    CheckPoint p;
    p.d = d;
    p.inFrame = inFrame;
    return p;
}

// Near and optimum in frame, the far plate outside it; the remedies' figures set.
CheckResult handMadeResult()
{
    CheckResult r;
    r.points = {pointAt(12.4237, true), pointAt(15, true), pointAt(18.186, false)};
    r.longestShutterS = 0.0008;
    DepthOfField d;
    d.bestFocus = 14.567;
    d.apertureMin = 2.0;
    d.apertureMax = 5.64;
    r.depthOfField = d;
    r.light.farSlant = 24.345;
    return r;
}

RuleResult rule(RuleId id, CheckStatus status, double limit, std::optional<double> ideal,
                std::optional<CheckPointId> worst, std::array<std::optional<double>, checkPointCount> values,
                double value = 0)
{
    RuleResult r;
    r.id = id;
    r.status = status;
    r.limit = limit;
    r.ideal = ideal;
    r.worst = worst;
    r.values = values;
    r.value = value;
    return r;
}

struct RowCase {
    const char* name;
    RuleResult rule;
    const char* label;
    std::array<const char*, checkPointCount> values;   // all empty for the zone rule
    const char* zoneValue;
    const char* limit;
    const char* status;
    const char* hint;
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class CheckRowText : public ::testing::TestWithParam<RowCase> {};

TEST_P(CheckRowText, ReadsAsWorked)
{
    const RowCase& c = GetParam();
    CheckResult result = handMadeResult();
    result.rules = {c.rule};
    const CheckRows rows = checkRows(result);
    ASSERT_EQ(rows.rows.size(), 1u);
    const CheckRow& row = rows.rows[0];
    EXPECT_EQ(row.label, c.label);
    for (std::size_t i = 0; i < checkPointCount; ++i)
        EXPECT_EQ(row.values[i], c.values[i]) << i;
    EXPECT_EQ(row.zone, *c.zoneValue != '\0');
    EXPECT_EQ(row.zoneValue, c.zoneValue);
    EXPECT_EQ(row.limit, c.limit);
    EXPECT_EQ(row.statusText(), c.status);
    EXPECT_EQ(row.hint, c.hint);
    EXPECT_EQ(row.status, c.rule.status);
}

using P = CheckPointId;
constexpr auto none = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckRowText,
    ::testing::Values(
        // The far plate is out of frame: named, never a number, though the rule has a value there.
        RowCase{"CharactersFailAtTheOptimum",
                rule(RuleId::minCharPx, CheckStatus::fail, 10, 12.0, P::optimum, {12.34, 9.94, 7.0}),
                "Высота символа, пикс", {"12.3", "9.9", "вне кадра"}, "", "не менее 10 (лучше 12)",
                "не выполнено (оптимальная)",
                "больше пикселей на номере — длиннее фокусное расстояние или выше разрешение"},
        RowCase{"PlateWidthPassesWithoutDecimals",
                rule(RuleId::minPlatePx, CheckStatus::pass, 120, none, P::optimum, {171.6, 140.2, none}),
                "Ширина номера, пикс", {"172", "140", "вне кадра"}, "", "не менее 120", "норма", ""},
        RowCase{"BlurMarginalNamesTheLongestShutter",
                rule(RuleId::maxBlurPx, CheckStatus::marginal, 1.0, none, P::optimum, {0.84, 0.93, none}),
                "Смаз при движении, пикс", {"0.8", "0.9", "вне кадра"}, "", "не более 1", "на пределе (оптимальная)",
                "выдержка не длиннее 1/1250 с"},
        RowCase{"FramesAreOneCountForTheStretch",
                rule(RuleId::minFrames, CheckStatus::pass, 3, none, none, {none, none, none}, 42),
                "Кадров на читаемом участке", {"", "", ""}, "42 (читаемый участок)", "не менее 3", "норма", ""},
        RowCase{"FramesTooFewAskForARate",
                rule(RuleId::minFrames, CheckStatus::fail, 3, none, none, {none, none, none}, 2),
                "Кадров на читаемом участке", {"", "", ""}, "2 (читаемый участок)", "не менее 3", "не выполнено",
                "выше частота кадров или длиннее читаемый участок"},
        RowCase{"BlurSpotNamesTheBestFocusAndApertures",
                rule(RuleId::depthOfField, CheckStatus::fail, 2, none, P::near, {2.456, 1.2, none}),
                "Пятно нерезкости, пикс", {"2.46", "1.20", "вне кадра"}, "", "не более кружка нерезкости 2", "не выполнено (ближняя)",
                "фокусировка на 14.57 м, диафрагма от 2.0 до 5.6"},
        RowCase{"RangeNamesTheReachNeeded",
                rule(RuleId::illuminatorRange, CheckStatus::fail, 20, none, P::optimum, {16.5, 20.25, none}),
                "Расстояние до номера, м", {"16.50", "20.25", "вне кадра"}, "", "не более 20",
                "не выполнено (оптимальная)", "подсветка дальностью от 24.3 м"},
        // A value a hair short of its limit never reads as meeting it, nor one just past it as failing.
        RowCase{"CharactersJustShortOfTheLimitShowBelowIt",
                rule(RuleId::minCharPx, CheckStatus::fail, 15, none, P::optimum, {15.04, 14.97, none}),
                "Высота символа, пикс", {"15.0", "14.9", "вне кадра"}, "", "не менее 15",
                "не выполнено (оптимальная)",
                "больше пикселей на номере — длиннее фокусное расстояние или выше разрешение"},
        RowCase{"BlurJustOverTheLimitShowsAboveIt",
                rule(RuleId::maxBlurPx, CheckStatus::fail, 2, none, P::near, {2.03, 1.96, none}),
                "Смаз при движении, пикс", {"2.1", "2.0", "вне кадра"}, "", "не более 2", "не выполнено (ближняя)",
                "выдержка не длиннее 1/1250 с"},
        RowCase{"AngleLimitKeepsItsDecimal",
                rule(RuleId::maxVerticalDeg, CheckStatus::marginal, 32.5, 30.0, P::near, {31.04, 25.0, none}),
                "Угол по вертикали, °", {"31.0", "25.0", "вне кадра"}, "", "не более 32.5 (лучше 30)",
                "на пределе (ближняя)", "ниже камера или дальше зона"},
        RowCase{"SkewFailsNamesTheShutterAndTheSpeed",
                rule(RuleId::maxSkewPx, CheckStatus::fail, 1, none, P::near, {1.39, 0.98, none}),
                "Перекос строк, пикс", {"1.4", "1.0", "вне кадра"}, "", "не более 1", "не выполнено (ближняя)",
                "короче время считывания (камера с глобальным затвором) или меньше скорость в кадре"},
        RowCase{"RotationMarginalNamesThePole",
                rule(RuleId::maxRotationDeg, CheckStatus::marginal, 6, 5.0, P::near, {5.93, 5.91, none}),
                "Поворот номера, °", {"5.9", "5.9", "вне кадра"}, "", "не более 6 (лучше 5)", "на пределе (ближняя)",
                "опора ближе к полосе или дальше зона"},
        // Rows of a field keep their two decimals: 1.38 of them fail 1.5.
        RowCase{"HorizontalBarsInRowsAskForProgressiveScan",
                rule(RuleId::minHorizontalStrokeRows, CheckStatus::fail, 1.5, none, P::optimum, {1.813, 1.38, none}),
                "Толщина горизонтального штриха, строк", {"1.81", "1.38", "вне кадра"}, "", "не менее 1.5",
                "не выполнено (оптимальная)",
                "больше пикселей на номере — длиннее фокусное расстояние, выше разрешение или прогрессивная развёртка"},
        RowCase{"InterlacedPlateWidthAsksForProgressiveScan",
                rule(RuleId::minPlatePxInterlaced, CheckStatus::fail, 40, none, P::optimum, {53.69, 33.66, none}),
                "Ширина номера при чересстрочной развёртке, пикс", {"54", "34", "вне кадра"}, "", "не менее 40",
                "не выполнено (оптимальная)",
                "больше пикселей на номере — длиннее фокусное расстояние, выше разрешение или прогрессивная развёртка"},
        RowCase{"PlateHeightWithOneDecimal",
                rule(RuleId::minPlateHeightPx, CheckStatus::marginal, 8, none, P::optimum, {10.99, 8.43, none}),
                "Высота номера, пикс", {"11.0", "8.4", "вне кадра"}, "", "не менее 8", "на пределе (оптимальная)",
                "больше пикселей на номере — длиннее фокусное расстояние или выше разрешение"},
        // A share is a fraction of the frame's width, with no unit.
        RowCase{"ShareTooLargeAsksForAShorterLens",
                rule(RuleId::maxPlateShare, CheckStatus::fail, 0.07, none, P::near, {0.0745633, 0.0560527, none}),
                "Доля номера в ширине кадра", {"0.075", "0.056", "вне кадра"}, "", "не более 0.07", "не выполнено (ближняя)",
                "номер меньше в кадре — короче фокусное расстояние или дальше зона"},
        RowCase{"ShareTooSmallAsksForMorePixels",
                rule(RuleId::minPlateShare, CheckStatus::fail, 0.06, none, P::optimum, {0.0745633, 0.0560527, none}),
                "Доля номера в ширине кадра", {"0.075", "0.056", "вне кадра"}, "", "не менее 0.06",
                "не выполнено (оптимальная)",
                "больше пикселей на номере — длиннее фокусное расстояние или выше разрешение"},
        // Inside the dipped beam the angle is below 0 and keeps its sign.
        RowCase{"HeadlightsAskForAHigherCamera",
                rule(RuleId::minAboveHeadlightsDeg, CheckStatus::fail, 2, none, P::optimum, {4.26, -0.34, none}),
                "Камера выше луча фар, °", {"4.3", "-0.3", "вне кадра"}, "", "не менее 2", "не выполнено (оптимальная)",
                "выше камера или ближе зона"}),
    [](const auto& info) { return std::string(info.param.name); });

// Images needed from a table of speeds say the speed they were read at.
TEST(CheckRowText, FramesFromTheSpeedTableSayTheSpeed)
{
    CheckResult result = handMadeResult();
    result.rules = {rule(RuleId::minFrames, CheckStatus::pass, 5, none, none, {none, none, none}, 14)};
    result.framesAtSpeedKmh = 60;
    EXPECT_EQ(checkRows(result).rows[0].limit, "не менее 5 (при 60 км/ч)");
    result.framesAtSpeedKmh = 72.5;
    EXPECT_EQ(checkRows(result).rows[0].limit, "не менее 5 (при 72.5 км/ч)");
    result.framesAtSpeedKmh.reset();
    EXPECT_EQ(checkRows(result).rows[0].limit, "не менее 5");
}

struct SharpLimitCase {
    const char* name;
    std::optional<double> strokeFactor;  // empty: a fixed circle
    const char* limit;
};
void PrintTo(const SharpLimitCase& c, std::ostream* os) { *os << c.name; }

class SharpLimitText : public ::testing::TestWithParam<SharpLimitCase> {};

// By the strokes each point is held against its own stroke: the near spot of 2.1 px fails its
// 2 px stroke (the worst point), and the optimum's 2.304 px, though under the near's stroke, is
// past its own 2.3 px, so it shows 2.31, not 2.30.
TEST_P(SharpLimitText, SaysWhatTheSpotIsHeldAgainst)
{
    const SharpLimitCase& c = GetParam();
    CheckResult result = handMadeResult();
    result.sharpStrokeFactor = c.strokeFactor;
    RuleResult r = rule(RuleId::depthOfField, CheckStatus::fail, 2, std::nullopt, CheckPointId::near, {2.1, 2.304, std::nullopt});
    if (c.strokeFactor)
        r.limits = {2.0, 2.3, std::nullopt};
    result.rules = {r};
    const CheckRows rows = checkRows(result);
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0].limit, c.limit);
    EXPECT_EQ(rows.rows[0].values[0], "2.10");
    // With one circle of 2 px both fail it by more than the rounding.
    EXPECT_EQ(rows.rows[0].values[1], c.strokeFactor ? "2.31" : "2.30");
    EXPECT_EQ(rows.rows[0].statusText(), "не выполнено (ближняя)");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharpLimitText,
    ::testing::Values(SharpLimitCase{"FixedCircle", std::nullopt, "не более кружка нерезкости 2"},
                      SharpLimitCase{"TheStroke", 1.0, "не шире штриха"},
                      SharpLimitCase{"PartOfTheStroke", 0.8, "не шире 0.8 штриха"},
                      SharpLimitCase{"MoreThanTheStroke", 1.25, "не шире 1.25 штриха"}),
    [](const ::testing::TestParamInfo<SharpLimitCase>& info) { return std::string(info.param.name); });

TEST(CheckRows, PointColumnsNameTheDistanceOrADash)
{
    CheckResult r = handMadeResult();
    r.points[0].reset();  // no such place on the track
    r.rules = {rule(RuleId::minCharPx, CheckStatus::pass, 10, none, P::optimum, {none, 14.0, 12.0})};
    const CheckRows rows = checkRows(r);
    EXPECT_EQ(rows.points[0].name, "Ближняя");
    EXPECT_EQ(rows.points[0].distance, "—");
    EXPECT_FALSE(rows.points[0].inFrame);
    EXPECT_EQ(rows.points[1].name, "Оптимальная");
    EXPECT_EQ(rows.points[1].distance, "15.00 м");
    EXPECT_TRUE(rows.points[1].inFrame);
    EXPECT_EQ(rows.points[2].distance, "18.19 м");
    EXPECT_FALSE(rows.points[2].inFrame);
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0].values[0], "—");
    EXPECT_EQ(rows.rows[0].values[1], "14.0");
    // A passing rule names no worst point.
    EXPECT_EQ(rows.rows[0].statusText(), "норма");
    EXPECT_FALSE(rows.rows[0].bold);
}

TEST(CheckRows, RemediesWithoutTheirFigures)
{
    CheckResult r = handMadeResult();
    r.longestShutterS.reset();
    r.depthOfField->apertureMin = 0.7;   // wider than any lens opens: only the upper end
    r.light.farSlant.reset();
    Unreadable why;
    why.cause = UnreadableCause::outOfFrame;
    r.readable.why = why;
    r.rules = {rule(RuleId::maxBlurPx, CheckStatus::fail, 1, none, P::far, {0.5, 0.9, 1.4}),
               rule(RuleId::depthOfField, CheckStatus::fail, 2, none, P::near, {2.5, 1, 1}),
               rule(RuleId::illuminatorRange, CheckStatus::fail, 20, none, P::optimum, {16, 21, 25}),
               rule(RuleId::minFrames, CheckStatus::fail, 3, none, none, {none, none, none}, 0)};
    const CheckRows rows = checkRows(r);
    ASSERT_EQ(rows.rows.size(), 4u);
    EXPECT_EQ(rows.rows[0].hint, "короче выдержка");
    EXPECT_EQ(rows.rows[1].hint, "фокусировка на 14.57 м, диафрагма до 5.6");
    EXPECT_EQ(rows.rows[2].hint, "");
    EXPECT_EQ(rows.rows[3].hint, "нет читаемого участка — номер вне кадра");

    r.depthOfField->apertureMin.reset();
    r.depthOfField->apertureMax.reset();
    EXPECT_EQ(checkRows(r).rows[1].hint, "фокусировка на 14.57 м, но и при ней зона резкой не будет ни с какой диафрагмой");
}

struct VerdictCase {
    const char* name;
    std::vector<std::pair<RuleId, CheckStatus>> rules;
    const char* text;
};
void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

class Verdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(Verdict, NamesTheRulesThatDoNotPass)
{
    CheckResult r;
    for (const auto& [id, status] : GetParam().rules)
        r.rules.push_back(rule(id, status, 1, none, none, {none, none, none}));
    EXPECT_EQ(checksVerdictText(r), GetParam().text);
}

constexpr auto pass = CheckStatus::pass;
constexpr auto marginal = CheckStatus::marginal;
constexpr auto fail = CheckStatus::fail;

INSTANTIATE_TEST_SUITE_P(
    Cases, Verdict,
    ::testing::Values(
        VerdictCase{"AllPass",
                    {{RuleId::minCharPx, pass}, {RuleId::minPlatePx, pass}, {RuleId::minFrames, pass}},
                    "Проверка установки: все правила в норме (3 из 3)."},
        VerdictCase{"FailuresAndAMarginal",
                    {{RuleId::minCharPx, fail},
                     {RuleId::minStrokePx, pass},
                     {RuleId::minPlatePx, fail},
                     {RuleId::maxBlurPx, marginal},
                     {RuleId::minFrames, pass}},
                    "Проверка установки: не выполнено 2 правила из 5 (Высота символа, Ширина номера); на пределе 1 "
                    "(Смаз при движении)."},
        VerdictCase{"OneFailureOfOne", {{RuleId::depthOfField, fail}},
                    "Проверка установки: не выполнено 1 правило из 1 (Пятно нерезкости)."},
        VerdictCase{"MarginalOnly",
                    {{RuleId::minCharPx, pass}, {RuleId::maxBlurPx, marginal}, {RuleId::minFrames, pass}},
                    "Проверка установки: на пределе 1 правило из 3 (Смаз при движении), остальные в норме."},
        VerdictCase{"FiveFailuresAreRulesInTheGenitivePlural",
                    {{RuleId::minCharPx, fail},
                     {RuleId::minStrokePx, fail},
                     {RuleId::minPlatePx, fail},
                     {RuleId::minPpm, fail},
                     {RuleId::maxVerticalDeg, fail}},
                    "Проверка установки: не выполнено 5 правил из 5 (Высота символа, Толщина штриха, Ширина номера, "
                    "Плотность пикселей, Угол по вертикали)."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kadrion
