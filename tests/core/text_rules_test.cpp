// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_rules.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <random>

namespace kadrion {
namespace {

struct FixedCase {
    double value;
    int decimals;
    int minWidth;
    const char* expected;
};
void PrintTo(const FixedCase& c, std::ostream* os)
{
    *os << c.value << " %" << c.minWidth << "." << c.decimals << "f -> \"" << c.expected << "\"";
}

class FormatFixedTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixedTest, MatchesPrintfRounding)
{
    const FixedCase& c = GetParam();
    EXPECT_EQ(formatFixed(c.value, c.decimals, c.minWidth), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFixedTest,
    ::testing::Values(
        // Ties round on the binary value: 0.125 is exact and goes to even, 2.675 lies below.
        FixedCase{0.125, 2, 0, "0.12"}, FixedCase{0.375, 2, 0, "0.38"}, FixedCase{2.675, 2, 0, "2.67"},
        FixedCase{1.005, 2, 0, "1.00"}, FixedCase{0.25, 1, 0, "0.2"}, FixedCase{0.35, 1, 0, "0.3"},
        FixedCase{2.5, 0, 0, "2"}, FixedCase{3.5, 0, 0, "4"}, FixedCase{2.5, 2, 0, "2.50"},
        FixedCase{-0.001, 2, 0, "-0.00"}, FixedCase{-1.25, 1, 0, "-1.2"}, FixedCase{32.2312, 1, 0, "32.2"},
        FixedCase{1e21, 1, 0, "1000000000000000000000.0"}, FixedCase{7.6, 1, 3, "7.6"},
        FixedCase{7.6, 1, 5, "  7.6"}, FixedCase{0.0, 4, 0, "0.0000"}));

TEST(FormatFixed, AgreesWithCLocalePrintfOverManyValues)
{
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    std::mt19937_64 generator(12345);
    std::uniform_real_distribution<double> mantissa(-1000.0, 1000.0);
    std::uniform_int_distribution<int> decimals(0, 4);
    char buffer[512];
    for (int i = 0; i < 20000; ++i) {
        // Values on a grid of halves of the last decimal hit the rounding ties.
        const int d = decimals(generator);
        double value = mantissa(generator);
        if (i % 2 == 0)
            value = std::round(value * std::pow(10.0, d) * 2) / (std::pow(10.0, d) * 2);
        std::snprintf(buffer, sizeof buffer, "%.*f", d, value);
        ASSERT_EQ(formatFixed(value, d), buffer) << value << " with " << d << " decimals";
    }
}

TEST(FormatInt, PrintsDecimalIntegers)
{
    EXPECT_EQ(formatInt(0), "0");
    EXPECT_EQ(formatInt(25), "25");
    EXPECT_EQ(formatInt(-7), "-7");
    EXPECT_EQ(formatInt(std::numeric_limits<long long>::min()), "-9223372036854775808");
    // Zero padding counts the sign, as "%0*d" does.
    EXPECT_EQ(formatInt(5, 3), "005");
    EXPECT_EQ(formatInt(-5, 3), "-05");
    EXPECT_EQ(formatInt(1234, 2), "1234");
}

TEST(FormatReal, DropsTrailingZerosAfterTwoDecimals)
{
    const std::pair<double, const char*> cases[] = {
        {2.5, "2.5"}, {15, "15"}, {10, "10"}, {0, "0"}, {0.75, "0.75"}, {100, "100"},
        {2.345, "2.35"}, {2.125, "2.12"}, {2.999, "3"}, {12.5, "12.5"}, {-1.5, "-1.5"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(formatReal(value), expected) << value;
}

TEST(FormatTrimmed, DropsTrailingZerosOfAnyPrecisionButNotOfWholeNumbers)
{
    const struct {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        {2.8, 6, "2.8"}, {12, 2, "12"}, {100, 0, "100"}, {0.25, 3, "0.25"}, {2.856, 6, "2.856"},
        {0.0000001, 6, "0"}, {-1.50, 2, "-1.5"}, {1e20, 1, "100000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatTrimmed(c.value, c.decimals), c.expected) << c.value;
}

struct ParseCase {
    const char* text;
    double expected;
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << "\"" << c.text << "\" -> " << c.expected; }

class ParseRealTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseRealTest, ReadsLongestLeadingNumber)
{
    const ParseCase& c = GetParam();
    const double value = parseReal(c.text);
    if (std::isinf(c.expected))
        EXPECT_EQ(value, c.expected);
    else
        EXPECT_DOUBLE_EQ(value, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseRealTest,
    ::testing::Values(ParseCase{"2.5", 2.5}, ParseCase{"  2.5", 2.5}, ParseCase{"\t-3", -3}, ParseCase{"+4.25", 4.25},
                      ParseCase{"2,5", 2}, ParseCase{"5.", 5}, ParseCase{".5", 0.5}, ParseCase{".", 0},
                      ParseCase{"", 0}, ParseCase{"abc", 0}, ParseCase{"-", 0}, ParseCase{"12abc", 12},
                      ParseCase{"1e3", 1000}, ParseCase{"1.5E-2x", 0.015}, ParseCase{"2e", 2}, ParseCase{"2e+", 2},
                      ParseCase{"1.2.3", 1.2}, ParseCase{"0.0125", 0.0125},
                      ParseCase{"1e400", HUGE_VAL}, ParseCase{"-1e400", -HUGE_VAL},
                      ParseCase{"1e-400", 0}, ParseCase{"0.000e999999999999", 0},
                      ParseCase{"99999999999999999999999999999999999999999999999999e300", HUGE_VAL},
                      ParseCase{"1.7976931348623159e308", HUGE_VAL}, ParseCase{"1e-310", 1e-310},
                      // Only decimal numbers: no hexadecimal, infinity or NaN reaches a record.
                      ParseCase{"0x10", 0}, ParseCase{"inf", 0}, ParseCase{"nan", 0}));

TEST(ParseReal, AgreesWithCLocaleStrtodOnNumbersItAccepts)
{
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    const char* texts[] = {"0.1", "123.456", "  7", "-0.5e1", "3.14159265358979323846", "1e-5", "250", "0.3"};
    for (const char* text : texts)
        EXPECT_EQ(parseReal(text), std::strtod(text, nullptr)) << text;
}

TEST(ParseInt, ReadsLeadingDigitsAndSaturates)
{
    const std::pair<const char*, std::int32_t> cases[] = {
        {"768", 768}, {" 25", 25}, {"-3", -3}, {"+9", 9}, {"12px", 12}, {"1.9", 1}, {"", 0}, {"x1", 0},
        {"2147483647", 2147483647}, {"2147483648", 2147483647}, {"99999999999999999999999", 2147483647},
        {"-2147483648", -2147483647 - 1}, {"-99999999999999999999", -2147483647 - 1},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseInt(text), expected) << text;
}

TEST(TruncToInt32, TruncatesTowardZeroAndSaturates)
{
    EXPECT_EQ(truncToInt32(901.5), 901);
    EXPECT_EQ(truncToInt32(-1.7), -1);
    EXPECT_EQ(truncToInt32(1e12), 2147483647);
    EXPECT_EQ(truncToInt32(-1e12), -2147483647 - 1);
    EXPECT_EQ(truncToInt32(HUGE_VAL), 2147483647);
    EXPECT_EQ(truncToInt32(std::nan("")), 0);
}

TEST(IsDecimalText, AllowsOneSeparatorEitherPointOrComma)
{
    const struct {
        const char* text;
        bool decimal;
        const char* withPoints;  // commasToPoints
    } cases[] = {
        {"2,5", true, "2.5"}, {"2,5,1", false, "2.5.1"}, {"2.5,1", false, "2.5.1"}, {"-1", false, "-1"},
        {" 2", false, " 2"},  {"15", true, "15"},        {".", true, "."},          {",", true, "."},
        {"", true, ""},       {"1e3", false, "1e3"},     {"1.2.3", false, "1.2.3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isDecimalText(c.text), c.decimal) << c.text;
        EXPECT_EQ(commasToPoints(c.text), c.withPoints) << c.text;
    }
}

struct SpinCase {
    const char* text;
    float delta;
    const char* expected;  // nullptr: nothing changes
};
void PrintTo(const SpinCase& c, std::ostream* os)
{
    *os << "\"" << c.text << "\" " << c.delta << " -> " << (c.expected ? c.expected : "(unchanged)");
}

class StepSpinValueTest : public ::testing::TestWithParam<SpinCase> {};

TEST_P(StepSpinValueTest, StepsTheText)
{
    const SpinCase& c = GetParam();
    const std::optional<std::string> result = stepSpinValue(c.text, c.delta);
    if (c.expected == nullptr)
        EXPECT_FALSE(result.has_value());
    else
        EXPECT_EQ(result.value_or("(nullopt)"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepSpinValueTest,
    ::testing::Values(SpinCase{"2", 0.1f, "2.1"}, SpinCase{"2", -0.1f, "1.9"}, SpinCase{"0.05", -0.1f, "0"},
                      SpinCase{"1", -1.0f, "0"}, SpinCase{"25", 1.0f, "26"}, SpinCase{"25.5", 1.0f, "26.5"},
                      SpinCase{"2,5", 0.1f, "2.6"}, SpinCase{"abc", 0.1f, "0.1"}, SpinCase{"", 0.1f, nullptr},
                      SpinCase{"0", 0.0f, "0"}, SpinCase{"-0", 0.0f, "0"}, SpinCase{"-5", 1.0f, "0"},
                      SpinCase{"14.96", 0.1f, "15.1"}, SpinCase{"99.95", 0.1f, "100"},
                      // Beyond the float range the value saturates instead of overflowing the conversion.
                      SpinCase{"1e300", 0.1f, "340282346638528859811704183484516925440"},
                      SpinCase{"1e400", 1.0f, "340282346638528859811704183484516925440"}));

}  // namespace
}  // namespace kadrion
