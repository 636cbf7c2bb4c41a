// SPDX-License-Identifier: GPL-3.0-or-later
// The checks' texts: typed shutters, lenses and numbers, scans, shutter words and the stretch's
// words.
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

struct ShutterWordCase {
    const char* text;
    bool plan, automatic;
};

TEST(ShutterWords, PlanAndAutoInBothLanguages)
{
    const ShutterWordCase words[] = {{"расчётная", true, false}, {"расчетная", true, false}, {" plan ", true, false},
                                     {"as calculated", true, false}, {"", false, true}, {"  ", false, true},
                                     {"авто", false, true}, {"auto", false, true}, {"1/1000", false, false},
                                     {"Plan", false, false}, {"автоматическая", false, false}};
    for (const ShutterWordCase& w : words) {
        EXPECT_EQ(isPlanShutterWord(w.text), w.plan) << w.text;
        EXPECT_EQ(isAutoShutterWord(w.text), w.automatic) << w.text;
    }
    EXPECT_EQ(std::string(shutterModeKey(ShutterMode::automatic)), "auto");
    EXPECT_EQ(std::string(shutterModeKey(ShutterMode::plan)), "plan");
    EXPECT_EQ(std::string(shutterModeKey(ShutterMode::typed)), "typed");
}

// ---- texts ----

TEST(ReadableText, StretchAndFramesInWords)
{
    ReadableStretch s;
    s.from = 13.24;
    s.to = 15.51;
    s.length = 2.27;
    s.frames = 3;
    EXPECT_EQ(readableText(s), "Читаемый участок 13.2–15.5 м (путь 2.3 м): 3 кадра");
    const std::pair<double, const char*> counts[] = {{0, "0 кадров"},   {1, "1 кадр"},     {2, "2 кадра"},
                                                     {5, "5 кадров"},   {11, "11 кадров"}, {14, "14 кадров"},
                                                     {21, "21 кадр"},   {22, "22 кадра"},  {111, "111 кадров"}};
    for (const auto& [n, text] : counts)
        EXPECT_EQ(framesText(n), text) << n;
    EXPECT_EQ(readableText(ReadableStretch{std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0, 0,
                                           Unreadable{UnreadableCause::outOfFrame, std::nullopt}}),
              "Читаемого участка нет: в оптимальной точке номер вне кадра");
}

struct LensCase {
    const char* text;
    std::optional<LensChoice> lens;
    const char* shown;
};

TEST(LensText, ParsesFixedRangesAndThePlan)
{
    const LensCase cases[] = {
        {"", LensChoice{}, "по расчёту"},
        {"по расчёту", LensChoice{}, "по расчёту"},
        {"as calculated", LensChoice{}, "по расчёту"},  // the English program's word, read back in Russian
        {" 12 ", LensChoice::fixed(0.012), "12 мм"},
        {"2,8", LensChoice::fixed(0.0028), "2.8 мм"},
        {"2.8-12", LensChoice::varifocal(0.0028, 0.012), "2.8–12 мм"},
        {"2,8–12", LensChoice::varifocal(0.0028, 0.012), "2.8–12 мм"},
        {"5 − 50", LensChoice::varifocal(0.005, 0.05), "5–50 мм"},
        {"12-12", LensChoice::varifocal(0.012, 0.012), "12–12 мм"},
        {"12-2.8", std::nullopt, ""},
        {"0", std::nullopt, ""},
        {"-12", std::nullopt, ""},
        {"2.8-", std::nullopt, ""},
        {"12 мм", std::nullopt, ""},
        {"1e3", std::nullopt, ""},
    };
    for (const LensCase& c : cases) {
        const std::optional<LensChoice> got = parseLens(c.text);
        ASSERT_EQ(got.has_value(), c.lens.has_value()) << c.text;
        if (!c.lens)
            continue;
        EXPECT_EQ(got->kind, c.lens->kind) << c.text;
        EXPECT_NEAR(got->minM, c.lens->minM, 1e-15) << c.text;
        EXPECT_NEAR(got->maxM, c.lens->maxM, 1e-15) << c.text;
        EXPECT_EQ(formatLens(*got), c.shown) << c.text;
        // What files keep reads back as the same lens.
        EXPECT_EQ(formatLens(*parseLens(lensText(*got))), c.shown) << c.text;
    }
}

TEST(ScanText, KeysRoundTrip)
{
    EXPECT_EQ(parseScan("interlaced"), ScanMode::interlaced);
    EXPECT_EQ(parseScan("progressive"), ScanMode::progressive);
    EXPECT_EQ(parseScan("Interlaced"), std::nullopt);
    EXPECT_EQ(parseScan(""), std::nullopt);
    EXPECT_STREQ(scanKey(ScanMode::interlaced), "interlaced");
    EXPECT_STREQ(scanText(ScanMode::progressive), "прогрессивная");
}

// ---- typed settings ----

struct ShutterCase {
    const char* name;
    const char* text;
    std::optional<double> seconds;
};
void PrintTo(const ShutterCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShutterText : public ::testing::TestWithParam<ShutterCase> {};

TEST_P(ShutterText, Parses)
{
    const ShutterCase& c = GetParam();
    const std::optional<double> got = parseShutter(c.text);
    ASSERT_EQ(got.has_value(), c.seconds.has_value()) << c.text;
    if (c.seconds) {
        EXPECT_DOUBLE_EQ(*got, *c.seconds);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ShutterText,
    ::testing::Values(ShutterCase{"fraction", "1/1000", 0.001}, ShutterCase{"fraction_blanks", " 1/250 ", 0.004},
                      ShutterCase{"fraction_decimal", "1/62.5", 0.016}, ShutterCase{"seconds", "0.002", 0.002},
                      ShutterCase{"seconds_comma", "0,002", 0.002}, ShutterCase{"whole_second", "2", 2.0},
                      ShutterCase{"zero", "0", std::nullopt}, ShutterCase{"over_zero", "1/0", std::nullopt},
                      ShutterCase{"negative", "-0.002", std::nullopt}, ShutterCase{"empty", "", std::nullopt},
                      ShutterCase{"blank", "  ", std::nullopt}, ShutterCase{"unit", "1/1000 с", std::nullopt},
                      ShutterCase{"two_slashes", "1/2/3", std::nullopt}, ShutterCase{"lone_point", ".", std::nullopt},
                      ShutterCase{"half_fraction", "1/", std::nullopt},
                      ShutterCase{"overflow", "1/0.0000000000000000000000000000000000000000000000000000000000000000"
                                              "0000000000000000000000000000000000000000000000000000000000000000000"
                                              "0000000000000000000000000000000000000000000000000000000000000000000"
                                              "0000000000000000000000000000000000000000000000000000000000000000000"
                                              "00000000000000000000000000000000000000000000000000000000000000001",
                                  std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShutterText, FormatsAsCamerasLabelIt)
{
    EXPECT_EQ(formatShutter(0.001), "1/1000");
    EXPECT_EQ(formatShutter(0.0134865), "1/74");
    EXPECT_EQ(formatShutter(0.0025769795747738805), "1/388");
    EXPECT_EQ(formatShutter(0.1), "0.1");
    EXPECT_EQ(formatShutter(0.25), "0.25");
    EXPECT_EQ(formatShutter(2), "2");
}

// A longest allowed shutter is shown as a time within it, so that typing the hint back passes:
// the nearest 1/691 would be longer than the 1/691.43 s allowed.
TEST(ShutterText, ALongestShutterIsShownWithinItself)
{
    struct Case {
        double seconds;
        const char* shown;
    };
    for (const Case& c : {Case{1.0 / 691.43, "1/692"}, Case{1.0 / 1176.6, "1/1177"}, Case{0.001, "1/1000"},
                          Case{1.0 / 338.4, "1/339"}, Case{0.0134865, "1/75"}, Case{0.25, "0.25"},
                          Case{0.2509, "0.25"}, Case{0.12399, "0.123"}, Case{2, "2"}}) {
        const std::string shown = formatShutterAtMost(c.seconds);
        EXPECT_EQ(shown, c.shown) << c.seconds;
        const std::optional<double> back = parseShutter(shown);
        ASSERT_TRUE(back.has_value()) << shown;
        EXPECT_LE(*back, c.seconds * (1 + 1e-12)) << shown;
    }
}

TEST(CheckNumber, DecimalWithPointOrCommaFromZero)
{
    EXPECT_EQ(parseCheckNumber("2.8"), 2.8);
    EXPECT_EQ(parseCheckNumber("2,8"), 2.8);
    EXPECT_EQ(parseCheckNumber(" 0 "), 0.0);
    EXPECT_EQ(parseCheckNumber("-1"), std::nullopt);
    EXPECT_EQ(parseCheckNumber("1e3"), std::nullopt);
    EXPECT_EQ(parseCheckNumber("2.8.1"), std::nullopt);
    EXPECT_EQ(parseCheckNumber(""), std::nullopt);
}

// A profile is named as its file names it, in the language asked for; a standard's level whose
// name does not say its standard gets it after the name.
TEST(ProfileTitle, NameWithTheStandardWhereItIsNotSaid)
{
    RecognizerProfile own;
    own.name = "Типовой";
    own.nameEn = "Typical";
    EXPECT_EQ(standardTitle(own), "");
    EXPECT_EQ(profileTitle(own, false), "Типовой");
    EXPECT_EQ(profileTitle(own, true), "Typical");
    RecognizerProfile level;
    level.name = "IEC 62676-4:2025, 250 пикс/м";
    level.nameEn = "IEC 62676-4:2025, 250 px/m";
    level.standard = "IEC 62676-4";
    level.edition = "2025";
    EXPECT_EQ(standardTitle(level), "IEC 62676-4:2025");
    EXPECT_EQ(profileTitle(level, false), "IEC 62676-4:2025, 250 пикс/м");
    EXPECT_EQ(profileTitle(level, true), "IEC 62676-4:2025, 250 px/m");
    RecognizerProfile mine;
    mine.name = "Мой 250";
    mine.standard = "IEC 62676-4";
    mine.edition = "2025";
    EXPECT_EQ(profileTitle(mine, false), "Мой 250 (IEC 62676-4:2025)");
    EXPECT_EQ(profileTitle(mine, true), "Мой 250 (IEC 62676-4:2025)");  // no English name: the Russian
    mine.edition.clear();
    EXPECT_EQ(standardTitle(mine), "IEC 62676-4");
    EXPECT_EQ(profileTitle(mine, false), "Мой 250 (IEC 62676-4)");
}

}  // namespace
}  // namespace kadrion
