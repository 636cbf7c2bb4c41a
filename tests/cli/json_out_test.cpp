// SPDX-License-Identifier: GPL-3.0-or-later
// kadrion-calc's JSON writer: the numbers' rules, texts escaped for a terminal, members in the
// order written, and the batch's numbers in the very form a single run's document gives them.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include "json_out.h"

namespace {

using namespace kadrion::cli;

std::string numberText(double value)
{
    std::string out;
    json::appendNumber(out, value);
    return out;
}

// What a single run's document writes for the value.
std::string documentText(double value)
{
    const QByteArray array = QJsonDocument(QJsonArray{json::number(value)}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2).toStdString();
}

struct NumberCase {
    const char* name;
    double value;
    const char* text;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class JsonNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(JsonNumber, IsWrittenAsTheDocumentWritesIt)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(numberText(c.value), c.text);
    EXPECT_EQ(documentText(c.value), c.text);
}

constexpr double infinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Rules, JsonNumber,
    ::testing::Values(
        // Whole numbers up to 2^53 as integers, never with an exponent.
        NumberCase{"zero", 0.0, "0"}, NumberCase{"negative_zero", -0.0, "0"}, NumberCase{"five", 5.0, "5"},
        NumberCase{"minus_three", -3.0, "-3"}, NumberCase{"hundred_thousand", 100000.0, "100000"},
        NumberCase{"million", 1e6, "1000000"}, NumberCase{"two_to_the_53", 9007199254740992.0, "9007199254740992"},
        NumberCase{"minus_two_to_the_53", -9007199254740992.0, "-9007199254740992"},
        // Past 2^53 and for fractions, the shorter of the plain and the exponent forms; the plain on a tie.
        NumberCase{"ten_to_the_16", 1e16, "1e+16"}, NumberCase{"nine_and_a_half_e15", 9.5e15, "9.5e+15"},
        NumberCase{"two_to_the_64", 18446744073709551616.0, "18446744073709552000"},
        NumberCase{"a_tenth", 0.1, "0.1"}, NumberCase{"a_third", 1.0 / 3.0, "0.3333333333333333"},
        NumberCase{"ten_thousandth", 1e-4, "1e-04"}, NumberCase{"tie_stays_plain", 0.0001234, "0.0001234"},
        NumberCase{"small", 1.5e-7, "1.5e-07"}, NumberCase{"half_past", 100000.5, "100000.5"},
        NumberCase{"negative_fraction", -2.75, "-2.75"}, NumberCase{"near_the_top", 1.7e308, "1.7e+308"},
        NumberCase{"least_denormal", 5e-324, "5e-324"},
        // JSON has no infinities or NaN.
        NumberCase{"nan", std::nan(""), "null"}, NumberCase{"infinity", infinity, "null"},
        NumberCase{"minus_infinity", -infinity, "null"}),
    [](const auto& info) { return std::string(info.param.name); });

// A batch line and a single run's document must agree on every number, whatever it is: bit
// patterns across the whole range, and values of the sizes the passes give, rounded or not.
TEST(JsonNumber, AgreesWithTheDocumentAcrossTheRange)
{
    std::mt19937_64 random(20240607);
    int differences = 0;
    const auto check = [&](double v) {
        if (numberText(v) != documentText(v) && ++differences <= 10)
            ADD_FAILURE() << "value " << v << ": " << numberText(v) << " against " << documentText(v);
    };
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = random();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);
        check(any);
        const double sized = std::ldexp(double(random() % 100000) / 7.0, int(random() % 80) - 40);
        check(sized);
        check(std::round(sized * 100) / 100);
        check(double(std::int64_t(random() % 20000000000ULL)) - 1e10);
        check(std::ldexp(double(random() % 1000), int(random() % 40)));
    }
    EXPECT_EQ(differences, 0);
}

TEST(JsonNumber, QtValuesAreNullWhenNotFiniteOrMissing)
{
    EXPECT_TRUE(json::number(std::nan("")).isNull());
    EXPECT_TRUE(json::number(-infinity).isNull());
    EXPECT_TRUE(json::number(std::optional<double>()).isNull());
    EXPECT_TRUE(json::number(std::optional<double>(infinity)).isNull());
    EXPECT_EQ(json::number(std::optional<double>(2.5)).toDouble(), 2.5);
    EXPECT_TRUE(json::flag(std::nullopt).isNull());
    EXPECT_EQ(json::flag(false), QJsonValue(false));
}

// ---- texts ----

struct StringCase {
    const char* name;
    std::string text;
    std::string json;
};

void PrintTo(const StringCase& c, std::ostream* os) { *os << c.name; }

class JsonString : public ::testing::TestWithParam<StringCase> {};

TEST_P(JsonString, IsEscapedForATerminal)
{
    std::string out;
    json::appendString(out, GetParam().text);
    EXPECT_EQ(out, GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, JsonString,
    ::testing::Values(
        StringCase{"plain", "Север 1", "\"Север 1\""}, StringCase{"empty", "", "\"\""},
        StringCase{"quote_and_backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        StringCase{"layout", "a\nb\rc\td", "\"a\\nb\\rc\\td\""},
        StringCase{"escape_and_nul", std::string("\x1b[31m\0", 6), "\"\\u001b[31m\\u0000\""},
        StringCase{"delete", "x\x7f", "\"x\\u007f\""},
        StringCase{"c1_controls", "\xc2\x80\xc2\x85\xc2\x9f", "\"\\u0080\\u0085\\u009f\""},
        StringCase{"no_break_space_stays", "\xc2\xa0", "\"\xc2\xa0\""},
        StringCase{"bidirectional_controls", "\xe2\x80\xaa\xe2\x80\xae\xe2\x81\xa6\xe2\x81\xa9",
                   "\"\\u202a\\u202e\\u2066\\u2069\""},
        // Their neighbours are text: U+2029, U+202F, U+2065, U+206A, the dash.
        StringCase{"neighbours_stay", "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xe2\x80\x94",
                   "\"\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xe2\x80\x94\""},
        StringCase{"cut_sequence_at_the_end", "a\xe2\x80", "\"a\xe2\x80\""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the writer ----

TEST(JsonWriter, KeepsTheOrderWrittenWithCommasOnlyBetween)
{
    std::string out;
    json::Writer w(out);
    w.beginObject();
    w.key("z");
    w.number(1.0);
    w.key("a");
    w.beginArray();
    w.string("x");
    w.null();
    w.boolean(true);
    w.number(std::optional<double>());
    w.endArray();
    w.key("empty");
    w.beginArray();
    w.endArray();
    w.key("m");
    w.beginObject();
    w.key("car");
    w.number(3.5);
    w.key("truck");
    w.string(static_cast<const char*>(nullptr));
    w.endObject();
    w.key("last");
    w.number(-0.0);
    w.endObject();
    EXPECT_EQ(out, R"({"z":1,"a":["x",null,true,null],"empty":[],"m":{"car":3.5,"truck":null},"last":0})");
    // It reads back as JSON.
    QJsonParseError error{};
    QJsonDocument::fromJson(QByteArray::fromStdString(out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError);
}

TEST(JsonDocument, IsIndentedWithANewlineAtTheEnd)
{
    EXPECT_EQ(json::document(QJsonObject{{"b", json::number(std::nan(""))}, {"a", json::number(1e6)}}),
              QByteArray("{\n    \"a\": 1000000,\n    \"b\": null\n}\n"));
}

}  // namespace
