// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_rules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <limits>
#include <system_error>

namespace kadrion {

namespace {

bool isBlank(char c)
{
    // isspace() of the "C" locale, without asking the process locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string padLeft(std::string text, int minWidth, char fill)
{
    if (minWidth > 0 && text.size() < static_cast<std::size_t>(minWidth))
        text.insert(0, static_cast<std::size_t>(minWidth) - text.size(), fill);
    return text;
}

}  // namespace

std::string formatFixed(double value, int decimals, int minWidth)
{
    if (decimals < 0)
        decimals = 0;
    // Large enough for DBL_MAX in fixed notation (309 digits) plus sign, point and decimals.
    std::string buffer(static_cast<std::size_t>(decimals) + 330, '\0');
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    if (result.ec != std::errc{})
        return padLeft("?", minWidth, ' ');
    buffer.resize(static_cast<std::size_t>(result.ptr - buffer.data()));
    return padLeft(std::move(buffer), minWidth, ' ');
}

std::string formatTrimmed(double value, int decimals)
{
    std::string text = formatFixed(value, decimals);
    if (text.find('.') != std::string::npos) {
        while (text.ends_with('0'))
            text.pop_back();
        if (text.ends_with('.'))
            text.pop_back();
    }
    return text;
}

std::string formatInt(long long value, int zeroPadWidth)
{
    std::array<char, 32> buffer{};
    // Digits of the magnitude, without negating LLONG_MIN.
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude);
    std::string digits(buffer.data(), result.ptr);
    const std::string sign = value < 0 ? "-" : "";
    // printf("%0*d") counts the sign within the width.
    const int digitWidth = zeroPadWidth - static_cast<int>(sign.size());
    return sign + padLeft(std::move(digits), digitWidth, '0');
}

std::string formatReal(double value)
{
    std::string text = formatFixed(value, 2);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

double parseReal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    std::size_t intDigits = 0;
    std::size_t fracDigits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++intDigits;
    }
    std::size_t pointAt = std::string_view::npos;
    if (i < text.size() && text[i] == '.') {
        pointAt = i;
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0)
        return 0.0;
    // The exponent counts only when at least one digit follows its letter (and sign).
    long long exponent = 0;
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            expNegative = text[j] == '-';
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) {
                if (exponent < 100000000)
                    exponent = exponent * 10 + (text[j] - '0');
                ++j;
            }
            if (expNegative)
                exponent = -exponent;
            end = j;
        }
    }
    const std::string_view number = text.substr(start, end - start);
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Decimal magnitude: position of the first non-zero digit relative to the point.
        long long magnitude = 0;
        bool found = false;
        const std::size_t mantissaEnd = pointAt == std::string_view::npos ? start + intDigits
                                                                         : pointAt + 1 + fracDigits;
        long long position = static_cast<long long>(intDigits);  // digits before the point
        for (std::size_t k = start; k < mantissaEnd; ++k) {
            if (k == pointAt)
                continue;
            if (text[k] != '0') {
                found = true;
                break;
            }
            --position;
        }
        magnitude = position + exponent;
        value = (found && magnitude > 0) ? HUGE_VAL : 0.0;
    } else if (result.ec != std::errc{}) {
        value = 0.0;
    }
    return negative ? -value : value;
}

std::int32_t parseInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate in 64 bits and stop growing once beyond the int32 range.
    constexpr long long limit = 1LL << 32;
    long long magnitude = 0;
    while (i < text.size() && isDigit(text[i])) {
        if (magnitude < limit)
            magnitude = magnitude * 10 + (text[i] - '0');
        ++i;
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::int32_t truncToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::string commasToPoints(std::string_view text)
{
    std::string copy(text);
    std::ranges::replace(copy, ',', '.');
    return copy;
}

bool isDecimalText(std::string_view text)
{
    int separators = 0;
    bool onlyDigitsAndSeparators = true;
    for (const char c : text) {
        if (c == '.' || c == ',')
            ++separators;
        else if (!isDigit(c))
            onlyDigitsAndSeparators = false;
    }
    return onlyDigitsAndSeparators && separators <= 1;
}

std::optional<std::string> stepSpinValue(std::string_view text, float delta)
{
    if (text.empty())
        return std::nullopt;
    double value = parseReal(commasToPoints(text));
    // A double beyond the float range has no float value: clamp instead of overflowing.
    if (value > FLT_MAX)
        value = FLT_MAX;
    else if (value < -FLT_MAX)
        value = -FLT_MAX;
    float sum = static_cast<float>(value) + delta;
    // Never negative; also keeps a -0 sum from printing as "-0".
    if (!(sum > 0.0f))
        sum = 0.0f;
    std::string result = formatFixed(static_cast<double>(sum), 1);
    if (result.size() > 2 && result.ends_with(".0"))
        result.resize(result.size() - 2);
    return result;
}

}  // namespace kadrion
