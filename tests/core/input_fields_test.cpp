// SPDX-License-Identifier: GPL-3.0-or-later
// The check settings' limits, as kadrion-calc's options, the batch's cells and site files share
// them: each field's edges from both sides, and the need texts that name them.
#include "input_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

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

// The ids a "not there" message offers: all of a short list, the first ten of a long one.
struct IdListCase {
    const char* name;
    int count;              // ids "p1".."pN"
    std::size_t shown;
    const char* expected;
};

void PrintTo(const IdListCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShortIdList : public ::testing::TestWithParam<IdListCase> {};

TEST_P(ShortIdList, ShowsAFewAndCountsTheRest)
{
    const IdListCase& c = GetParam();
    std::vector<std::string> ids;
    for (int i = 1; i <= c.count; ++i)
        ids.push_back("p" + std::to_string(i));
    EXPECT_EQ(shortIdList(ids, c.shown), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortIdList,
    ::testing::Values(IdListCase{"none", 0, 10, ""},
                      IdListCase{"one", 1, 10, "p1"},
                      IdListCase{"ten_all_shown", 10, 10, "p1, p2, p3, p4, p5, p6, p7, p8, p9, p10"},
                      IdListCase{"eleven", 11, 10, "p1, p2, p3, p4, p5, p6, p7, p8, p9, p10 и ещё 1"},
                      IdListCase{"two_thousand", 2000, 10, "p1, p2, p3, p4, p5, p6, p7, p8, p9, p10 и ещё 1990"},
                      IdListCase{"two_of_five", 5, 2, "p1, p2 и ещё 3"},
                      IdListCase{"none_shown_is_one", 3, 0, "p1 и ещё 2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShortIdList, TakesTheIdsOfProfiles)
{
    std::vector<RecognizerProfile> profiles(12);
    for (std::size_t i = 0; i < profiles.size(); ++i)
        profiles[i].id = "r" + std::to_string(i);
    EXPECT_EQ(shortIdListOf(profiles), "r0, r1, r2, r3, r4, r5, r6, r7, r8, r9 и ещё 2");
    EXPECT_EQ(shortIdListOf(std::vector<PlateStandard>{}), "");
}

}  // namespace
}  // namespace kadrion
