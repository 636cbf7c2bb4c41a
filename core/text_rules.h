// SPDX-License-Identifier: GPL-3.0-or-later
// Number formatting and parsing with a point as the decimal separator, whatever the
// process locale. Formatting rounds exactly as printf does in the "C" locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kadrion {

// printf("%.*f") with an optional minimum field width (right-aligned, space padded).
std::string formatFixed(double value, int decimals, int minWidth = 0);
// printf("%i"); with zeroPadWidth > 0, printf("%0*d").
std::string formatInt(long long value, int zeroPadWidth = 0);
// Stored real: "%.2f", then trailing zeros and a trailing point removed (2.50 -> 2.5, 15.00 -> 15).
std::string formatReal(double value);
// formatFixed with the trailing zeros and a trailing point removed: 15, 2.7, 0.25.
std::string formatTrimmed(double value, int decimals);

// strtod in the "C" locale: leading blanks, sign, digits with at most one point, optional
// exponent; stops at the first other character; no number gives 0. Overflow gives +-HUGE_VAL.
double parseReal(std::string_view text);
// atoi in the "C" locale, saturated to the int32 range instead of overflowing.
std::int32_t parseInt(std::string_view text);

// Saturating double -> int32 after truncation toward zero (NaN gives 0).
std::int32_t truncToInt32(double value);

// The text with every comma replaced by a point: typed decimals take either.
std::string commasToPoints(std::string_view text);
// True when the text is only digits and decimal separators (points or commas), with at most one
// separator. The empty text answers true.
bool isDecimalText(std::string_view text);

// One spin-arrow step on an edit's text (at most 31 characters, as the caller read it):
// commas read as points, value taken in single precision plus delta, clamped at 0, "%.1f" with
// a trailing ".0" dropped. nullopt when the text is empty (nothing changes).
std::optional<std::string> stepSpinValue(std::string_view text, float delta);

}  // namespace kadrion
