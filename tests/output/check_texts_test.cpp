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

}  // namespace
}  // namespace kadrion
