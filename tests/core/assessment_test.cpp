// SPDX-License-Identifier: GPL-3.0-or-later
#include "assessment.h"
#include "compute.h"
#include "units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace kadrion {
namespace {


// A record with no road (roadWidth 0): the scheme lays out no scene and dL stays as given.
CalcRecord sceneless(double dL = 5)
{
    CalcRecord r = defaultRecord();
    r.roadWidth = 0;
    r.dL = dL;
    return r;
}

// An angle in radians whose conversion to degrees gives exactly `degrees`.
double radiansGiving(double degrees)
{
    double r = degrees / degreesPerRadian;
    for (int i = 0; i < 8 && r * degreesPerRadian != degrees; ++i)
        r = std::nextafter(r, r * degreesPerRadian < degrees ? 10.0 : -10.0);
    return r;
}

TEST(Assessment, DlComesFromTheSchemeLayoutAtItsSize)
{
    CalcRecord r = defaultRecord();
    ASSERT_TRUE(computeRecord(r));
    WarningList warnings;
    assessRecord(r, SchemeGeometry{}, false, warnings);
    EXPECT_NEAR(r.dL, 7.4045, 0.0001);
    EXPECT_EQ(r.digitRate, 23);  // 25 frames over 7.4045 m at 6.944 m/s: 23.4
    EXPECT_TRUE(warnings.empty());
}

TEST(Assessment, NoSceneKeepsTheArrivingDl)
{
    CalcRecord r = defaultRecord();
    ASSERT_TRUE(computeRecord(r));
    r.zoneFar = 0;  // no reach: no scene
    r.dL = 8;
    WarningList warnings;
    assessRecord(r, SchemeGeometry{}, false, warnings);
    EXPECT_EQ(r.dL, 8);
    SchemeGeometry zeroWidth;
    zeroWidth.width = 0;
    CalcRecord z = defaultRecord();
    ASSERT_TRUE(computeRecord(z));
    z.dL = 3;
    assessRecord(z, zeroWidth, false, warnings);
    EXPECT_EQ(z.dL, 3);
}

struct RateCase {
    double V;
    int N;
    double dL;
    int digitRate;
    bool warns;
};
void PrintTo(const RateCase& c, std::ostream* os)
{
    *os << "V " << c.V << " N " << c.N << " dL " << c.dL << " -> " << c.digitRate;
}

class DigitRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(DigitRateTest, RateAndWarning)
{
    const RateCase& c = GetParam();
    CalcRecord r = sceneless(c.dL);
    r.V = c.V;
    r.N = c.N;
    WarningList warnings;
    assessRecord(r, SchemeGeometry{}, false, warnings);
    EXPECT_EQ(r.digitRate, c.digitRate);
    ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u);
    if (c.warns) {
        const WarningEntry& e = warnings.entries()[0];
        EXPECT_EQ(e.texts[0], "Необходимая частота оцифровки (" + std::to_string(c.digitRate) + ") больше 50.");
        EXPECT_EQ(e.texts[1], "Уменьшите N или V, или увеличьте dL");
        EXPECT_EQ(e.texts[2], "(dL - длина пути успешного распознавания).");
        EXPECT_EQ(e.colours[0], palette::error);
        EXPECT_TRUE(e.bold[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DigitRateTest,
                         ::testing::Values(RateCase{90, 25, 8, 78, true},   // trunc(625 / 8 + 0.5)
                                           RateCase{36, 50, 10, 50, false},  // exactly 50: no warning
                                           RateCase{36, 51, 10, 51, true},
                                           RateCase{90, 25, 0.01, 0, false},  // no path
                                           RateCase{90, 25, 0, 0, false},
                                           RateCase{1e12, 100, 1, 2147483647, true}));  // saturates

TEST(Assessment, HorizontalAngleWarning)
{
    CalcRecord r = defaultRecord();
    r.h = 8;
    ASSERT_TRUE(computeRecord(r));
    WarningList warnings;
    assessRecord(r, SchemeGeometry{}, false, warnings);
    ASSERT_GE(warnings.size(), 1u);
    const WarningEntry& e = warnings.entries()[0];
    EXPECT_EQ(e.texts[0], "Слишком большой угол по горизонтали (32.2).");
    EXPECT_EQ(e.texts[1], "Максимально допустимый угол 25 градусов.");
    EXPECT_EQ(e.texts[2], "Уменьшите h или увеличьте L.");
    EXPECT_EQ(e.colours, (std::array<Rgb, 3>{palette::error, palette::text, palette::text}));
    EXPECT_EQ(e.bold, (std::array<bool, 3>{true, false, false}));
}

struct AngleCase {
    const char* name;
    double aDeg, bDeg, totalAngle;
    int enableScaleCalc;
    std::vector<std::string> firstTexts;  // first lines in order
};
void PrintTo(const AngleCase& c, std::ostream* os) { *os << c.name; }

class AngleWarningTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleWarningTest, EntriesInOrder)
{
    const AngleCase& c = GetParam();
    CalcRecord r = sceneless(0);
    r.alpha = c.aDeg / degreesPerRadian;
    r.beta = c.bDeg / degreesPerRadian;
    r.totalAngle = c.totalAngle;
    r.enableScaleCalc = c.enableScaleCalc;
    r.scaleCoef = 1;
    WarningList warnings;
    assessRecord(r, SchemeGeometry{}, false, warnings);
    std::vector<std::string> firsts;
    for (const WarningEntry& e : warnings.entries())
        firsts.push_back(e.texts[0]);
    EXPECT_EQ(firsts, c.firstTexts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AngleWarningTest,
    ::testing::Values(
        AngleCase{"bothAngles", 30, 26, 60, 0,
                  {"Слишком большой угол по горизонтали (30.0).", "Слишком большой угол по вертикали (26.0)."}},
        AngleCase{"verticalOnly", 10, 25.04, 40, 0, {"Слишком большой угол по вертикали (25.0)."}},
        AngleCase{"combined", 20, 20, 45.5, 0, {"Слишком большие углы камеры."}},
        AngleCase{"combinedAt45", 20, 20, 45, 0, {}},
        AngleCase{"exactly25", 25, 25, 40, 0, {}},
        // In Fo mode only the verdict: by the angle sum (56) or by the scale (40).
        AngleCase{"foModeHasNoAngleWarnings", 30, 26, 60, 1, {"Слишком большие углы камеры."}},
        AngleCase{"foModeSmallSum", 10, 30, 60, 1, {"Распознавание хорошее."}},
        AngleCase{"foModeGood", 20, 20, 60, 1, {"Распознавание хорошее."}}),
    [](const auto& info) { return std::string(info.param.name); });

struct VerdictCase {
    const char* name;
    double angleSumDeg;
    double m;
    const char* verdict;
    Rgb colour;
    bool angleEntry;  // the "angles too large" entry with a bold third line
};
void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

class VerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictTest, BandAtItsBounds)
{
    const VerdictCase& c = GetParam();
    CalcRecord r = sceneless(0);
    r.enableScaleCalc = 1;
    r.alpha = 0;
    r.beta = radiansGiving(c.angleSumDeg);
    ASSERT_EQ(r.beta * degreesPerRadian, c.angleSumDeg);
    r.scaleCoef = c.m;
    WarningList warnings;
    assessRecord(r, SchemeGeometry{}, false, warnings);
    ASSERT_EQ(warnings.size(), 1u);
    const WarningEntry& e = warnings.entries()[0];
    if (c.angleEntry) {
        EXPECT_EQ(e.texts[0], "Слишком большие углы камеры.");
        EXPECT_EQ(e.texts[1], "Уменьшите h(H) или увеличьте L.");
        EXPECT_EQ(e.texts[2], c.verdict);
        EXPECT_EQ(e.colours, (std::array<Rgb, 3>{palette::error, palette::text, c.colour}));
        EXPECT_EQ(e.bold, (std::array<bool, 3>{true, false, true}));
    } else {
        EXPECT_EQ(e.texts[0], c.verdict);
        EXPECT_EQ(e.texts[1], "");  // no detail line unless asked for
        EXPECT_EQ(e.texts[2], "");
        EXPECT_EQ(e.colours, (std::array<Rgb, 3>{c.colour, palette::text, palette::black}));
        EXPECT_EQ(e.bold, (std::array<bool, 3>{true, false, false}));
    }
}

constexpr const char* kGood = "Распознавание хорошее.";
constexpr const char* kFair = "Распознавание удовлетворительное.";
constexpr const char* kAcceptable = "Распознавание приемлемое, но возможно ухудшение.";
constexpr const char* kPoor = "Распознавание плохое.";
constexpr const char* kBadFo = "Параметр Fo введен некорректно.";

INSTANTIATE_TEST_SUITE_P(
    Bands, VerdictTest,
    ::testing::Values(VerdictCase{"sum45", 45, 1, kFair, palette::caution, true},
                      VerdictCase{"sum47_5", 47.5, 1, kAcceptable, palette::warning, true},
                      VerdictCase{"sum49_9", 49.9, 1, kAcceptable, palette::warning, true},
                      VerdictCase{"sum50", 50, 1, kPoor, palette::error, true},
                      VerdictCase{"sum80", 80, 1, kPoor, palette::error, true},
                      VerdictCase{"sumJustBelow45", std::nextafter(45.0, 0.0), 1, kGood, palette::good, false},
                      VerdictCase{"m0_2", 10, 0.2, kGood, palette::good, false},
                      VerdictCase{"mJustBelow0_2", 10, std::nextafter(0.2, 0.0), kBadFo, palette::error, false},
                      VerdictCase{"m1_15", 10, 1.15, kGood, palette::good, false},
                      VerdictCase{"mJustAbove1_15", 10, std::nextafter(1.15, 2.0), kFair, palette::caution, false},
                      VerdictCase{"m1_25", 10, 1.25, kFair, palette::caution, false},
                      VerdictCase{"m1_3", 10, 1.3, kAcceptable, palette::warning, false},
                      VerdictCase{"m1_35", 10, 1.35, kAcceptable, palette::warning, false},
                      VerdictCase{"m1_36", 10, 1.36, kPoor, palette::error, false},
                      VerdictCase{"m2", 10, 2, kPoor, palette::error, false},
                      VerdictCase{"m2_01", 10, 2.01, kBadFo, palette::error, false},
                      VerdictCase{"mMissing", 10, 0, kBadFo, palette::error, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Assessment, DetailLineWhenAskedFor)
{
    const struct {
        double m;
        int w, h;
        const char* detail;
    } cases[] = {
        {1.0, 768, 576, "Коэффициент масштабирования (m = 1.00) в пределах от 0.2 до 1.15. Разрешение 768 x 576."},
        {1.2, 901, 675, "Коэффициент масштабирования (m = 1.20) в пределах от 1.15 до 1.25. Разрешение 901 x 675."},
        {1.3, 10, 20, "Коэффициент масштабирования (m = 1.30) в пределах от 1.25 до 1.35. Разрешение 10 x 20."},
        {1.5, 1, 2, "Коэффициент масштабирования (m = 1.50) в пределах от 1.35 до 2. Разрешение 1 x 2."},
        {2.345, 1801, 1351, "Коэффициент масштабирования m = 2.35. Разрешение 1801 x 1351."},
    };
    for (const auto& c : cases) {
        CalcRecord r = sceneless(0);
        r.enableScaleCalc = 1;
        r.scaleCoef = c.m;
        r.cameraW = c.w;
        r.cameraH = c.h;
        WarningList warnings;
        assessRecord(r, SchemeGeometry{}, true, warnings);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings.entries()[0].texts[1], c.detail);
    }
}

}  // namespace
}  // namespace kadrion
