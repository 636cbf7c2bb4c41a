// The check settings' limits, as kadrion-calc's options, the batch's cells and site files share
// them: each field's edges from both sides, and the need texts that name them.
#include "input_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace kadrion {
namespace {

const CheckField& fieldOf(const char* siteKey)
{
    for (const CheckField& f : checkFields())
        if (std::string_view(f.siteKey) == siteKey)
            return f;
    ADD_FAILURE() << "no check field " << siteKey;
    return checkFields().front();
}

struct LimitCase {
    const char* name;
    const char* key;
    double value;
    bool within;
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class CheckLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(CheckLimit, TakesOnlyValuesWithinTheFieldsLimits)
{
    const LimitCase& c = GetParam();
    EXPECT_EQ(checkValueWithinLimits(fieldOf(c.key), c.value), c.within);
}

constexpr double inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckLimit,
    ::testing::Values(
        // The shutter: a microsecond to a second.
        LimitCase{"shutter_a_microsecond", "shutter", 1.0 / 1000000, true},
        LimitCase{"shutter_just_under_a_microsecond", "shutter", std::nextafter(1e-6, 0.0), false},
        LimitCase{"shutter_tiny", "shutter", 1e-300, false},
        LimitCase{"shutter_a_second", "shutter", 1, true},
        LimitCase{"shutter_just_over_a_second", "shutter", std::nextafter(1.0, 2.0), false},
        LimitCase{"shutter_fifty_seconds", "shutter", 50, false},
        LimitCase{"shutter_zero", "shutter", 0, false},
        // Positive numbers up to their greatest.
        LimitCase{"fps_25", "fps", 25, true},
        LimitCase{"fps_1000", "fps", 1000, true},
        LimitCase{"fps_just_over_1000", "fps", std::nextafter(1000.0, 2000.0), false},
        LimitCase{"fps_100000", "fps", 100000, false},
        LimitCase{"fps_1e308", "fps", 1e308, false},
        LimitCase{"fps_zero", "fps", 0, false},
        LimitCase{"fps_negative", "fps", -25, false},
        LimitCase{"fps_infinite", "fps", inf, false},
        LimitCase{"fps_nan", "fps", std::nan(""), false},
        LimitCase{"aperture_64", "aperture", 64, true},
        LimitCase{"aperture_1e308", "aperture", 1e308, false},
        LimitCase{"coc_100", "cocPx", 100, true},
        LimitCase{"coc_1e308", "cocPx", 1e308, false},
        LimitCase{"focus_10000", "focus", 10000, true},
        LimitCase{"focus_1e308", "focus", 1e308, false},
        // Where 0 is a value ("do not check"), it is taken; below it nothing is.
        LimitCase{"ir_range_zero", "irRange", 0, true},
        LimitCase{"ir_range_10000", "irRange", 10000, true},
        LimitCase{"ir_range_1e308", "irRange", 1e308, false},
        LimitCase{"ir_range_negative", "irRange", -0.5, false},
        LimitCase{"ir_offset_zero", "irOffset", 0, true},
        LimitCase{"ir_offset_just_over_100", "irOffset", std::nextafter(100.0, 200.0), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckLimit, TakesLensesUpToTwoMetresOfFocalLength)
{
    const CheckField& lens = fieldOf("lens");
    EXPECT_TRUE(checkLensWithinLimits(lens, LensChoice{}));
    EXPECT_TRUE(checkLensWithinLimits(lens, *parseLens("12")));
    EXPECT_TRUE(checkLensWithinLimits(lens, *parseLens("2.8-12")));
    EXPECT_TRUE(checkLensWithinLimits(lens, *parseLens("2000")));
    EXPECT_TRUE(checkLensWithinLimits(lens, *parseLens("5-2000")));
    EXPECT_FALSE(checkLensWithinLimits(lens, *parseLens("2000.001")));
    EXPECT_FALSE(checkLensWithinLimits(lens, *parseLens("99999")));
    EXPECT_FALSE(checkLensWithinLimits(lens, *parseLens("2.8-99999")));
    EXPECT_FALSE(checkLensWithinLimits(lens, LensChoice::fixed(inf)));
    EXPECT_FALSE(checkLensWithinLimits(lens, LensChoice::fixed(std::nan(""))));
    EXPECT_FALSE(checkLensWithinLimits(lens, LensChoice::fixed(0)));
}

// The texts say what the options' messages say, with the same limits.
TEST(CheckLimit, NeedTextsNameTheLimits)
{
    EXPECT_EQ(checkLimitsNeed(fieldOf("shutter")), "нужно 1/1000 или секунды, например 0.002; от 1/1000000 до 1 с");
    EXPECT_EQ(checkLimitsNeed(fieldOf("lens")),
              "нужно фокусное расстояние в мм, например 12, или диапазон 2.8-12; не больше 2000 мм");
    EXPECT_EQ(checkLimitsNeed(fieldOf("fps")), "нужно положительное число не больше 1000, например 2.8");
    EXPECT_EQ(checkLimitsNeed(fieldOf("aperture")), "нужно положительное число не больше 64, например 2.8");
    EXPECT_EQ(checkLimitsNeed(fieldOf("focus")), "нужно положительное число не больше 10000, например 2.8");
    EXPECT_EQ(checkLimitsNeed(fieldOf("irRange")), "нужно неотрицательное число не больше 10000, например 2.8");
    EXPECT_EQ(checkLimitsNeed(fieldOf("irOffset")), "нужно неотрицательное число не больше 100, например 2.8");
}

}  // namespace
}  // namespace kadrion
