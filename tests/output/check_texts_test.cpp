// SPDX-License-Identifier: GPL-3.0-or-later
// The notes under the checks' table: a value the rules rate (the far point's slant against the
// illuminator's reach, the observation angle against the profile's limit) reads on the same side
// of its limit as it is rated; a value no rule rates is rounded to the nearest.
#include "check_texts.h"

#include <gtest/gtest.h>

#include <optional>

#include "checks.h"

namespace kadrion {
namespace {

struct LightCase {
    const char* name;
    double farSlant;
    double rangeM;                          // 0: no illuminator range
    double observationDeg;
    std::optional<double> observationLimit; // the profile's rule; empty: not rated
    const char* line;
};
void PrintTo(const LightCase& c, std::ostream* os)
{
    *os << c.name;
}

CheckResult lightResult(const LightCase& c)
{
    CheckResult r;
    r.light.farSlant = c.farSlant;
    r.light.rangeM = c.rangeM;
    if (c.rangeM > 0) {
        r.light.withinRange = c.farSlant <= c.rangeM;
        RuleResult range;
        range.id = RuleId::illuminatorRange;
        range.limit = c.rangeM;
        r.rules.push_back(range);
    }
    r.light.brightnessStops = 1.5;
    r.light.observationDeg = c.observationDeg;
    if (c.observationLimit) {
        RuleResult observation;
        observation.id = RuleId::maxObservationDeg;
        observation.limit = *c.observationLimit;
        r.rules.push_back(observation);
    }
    return r;
}

class LightLine : public ::testing::TestWithParam<LightCase> {};

TEST_P(LightLine, RatedValuesReadOnTheirSideOfTheLimit)
{
    const LightCase& c = GetParam();
    const QStringList notes = checkNotes(lightResult(c));
    ASSERT_FALSE(notes.isEmpty());
    EXPECT_EQ(notes.front().toStdString(), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LightLine,
    ::testing::Values(
        LightCase{"reach_just_short", 22.004, 22, 1.503, 1.5,
                  "Свет: до дальней точки 22.01 м, разница яркости 1.5 ступени, подсветка 22 м не достаёт, угол "
                  "наблюдения до 1.51°."},
        LightCase{"reach_just_enough", 21.996, 22, 1.496, 1.5,
                  "Свет: до дальней точки 22.00 м, разница яркости 1.5 ступени, подсветка 22 м достаёт, угол "
                  "наблюдения до 1.50°."},
        LightCase{"nothing_rated_rounds_to_the_nearest", 22.004, 0, 1.503, std::nullopt,
                  "Свет: до дальней точки 22.00 м, разница яркости 1.5 ступени, угол наблюдения до 1.50°."}),
    [](const auto& info) { return std::string(info.param.name); });

struct SharpnessCase {
    const char* name;
    std::optional<double> strokeFactor;  // empty: a fixed circle
    std::optional<double> nearM, farM;
    bool sharp;
    const char* line;
};
void PrintTo(const SharpnessCase& c, std::ostream* os)
{
    *os << c.name;
}

class SharpnessLine : public testing::TestWithParam<SharpnessCase> {};

// The sharpness note names what the spot is held against and the stretch's ends on the axis;
// sharp right up to the lens reads so in words, never "от 0.00 м".
TEST_P(SharpnessLine, NamesTheMeasureAndTheEnds)
{
    const SharpnessCase& c = GetParam();
    CheckResult r;
    r.sharpStrokeFactor = c.strokeFactor;
    DepthOfField d;
    d.aperture = 1.6;
    d.focus = 15.1327;
    d.nearM = c.nearM;
    d.farM = c.farM;
    d.sharp = c.sharp;
    r.depthOfField = d;
    const QStringList notes = checkNotes(r);
    ASSERT_FALSE(notes.isEmpty());
    EXPECT_EQ(notes.front().toStdString(), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharpnessLine,
    testing::Values(
        SharpnessCase{"by_strokes", 1.0, 7.7494, 22.2549, true,
                      "Резкость по толщине штриха при диафрагме 1.6 и фокусировке на 15.13 м: от 7.75 м до 22.25 м "
                      "по оси камеры, зона в кадре резкая."},
        SharpnessCase{"by_strokes_up_to_the_lens", 1.0, 0.0, 3.5, false,
                      "Резкость по толщине штриха при диафрагме 1.6 и фокусировке на 15.13 м: от объектива до 3.50 м "
                      "по оси камеры, зона в кадре не резкая."},
        SharpnessCase{"by_strokes_nowhere", 1.0, std::nullopt, std::nullopt, false,
                      "Резкость по толщине штриха при диафрагме 1.6 и фокусировке на 15.13 м: пятно нерезкости везде "
                      "шире штриха, резко нигде."},
        SharpnessCase{"fixed_circle_to_infinity", std::nullopt, 5.4932, std::nullopt, true,
                      "Резкость при диафрагме 1.6 и фокусировке на 15.13 м: от 5.49 м до бесконечности по оси камеры, "
                      "зона резкая."}),
    [](const testing::TestParamInfo<SharpnessCase>& info) { return std::string(info.param.name); });

// The installed camera in one line: on a sensor of its own, its size and pixel and the plan's
// lens named as the one that keeps the plan's field on it; on the plan's, as before.
TEST(InstalledCameraLine, NamesTheCamerasOwnSensorAndWhatThePlansLensMeansOnIt)
{
    InstalledCamera c;
    c.width = 1920;
    c.rows = 1080;
    c.fps = 25;
    c.imagesPerSecond = 25;
    c.focalLength = c.focalPlan = 18.5451e-3;
    c.sensorWidth = 5.568e-3;
    c.sensorHeight = 3.132e-3;
    c.pitchH = c.pitchV = 2.9e-6;
    c.ownSensor = true;
    EXPECT_EQ(installedCameraText(c, LensChoice{}),
              QStringLiteral("Камера: 1920 × 1080, прогрессивная, 25 кадр/с, матрица 5.57 × 3.13 мм (пиксель 2.9 × 2.9 мкм); "
                             "объектив по расчёту, F = 18.55 мм (поле расчёта на этой матрице)"));
    c.ownSensor = false;
    EXPECT_EQ(installedCameraText(c, LensChoice{}),
              QStringLiteral("Камера: 1920 × 1080, прогрессивная, 25 кадр/с; объектив по расчёту, F = 18.55 мм"));
}

}  // namespace
}  // namespace kadrion
