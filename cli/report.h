// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's outputs of one recalculation pass: plain text and JSON.
#pragma once

#include <QByteArray>
#include <QJsonObject>

#include <optional>
#include <string>

#include "recalc.h"
#include "text.h"

namespace kadrion::cli {

// Printed instead of the table rows when the pass failed (the camera image's failure text).
inline constexpr const char* invalidParamsText = KADRION_TR_NOOP("CliReport", "Неверно заданы параметры");
inline constexpr const char* warningsHeading = KADRION_TR_NOOP("CliReport", "Предупреждения и рекомендации:");

// UTF-8 text, one "label: value" line per table row (or the failure line), then, when the
// messages have a non-empty line, the heading of their list and each such line. Numbers always
// with a point.
std::string plainReport(const RecalcResult& result);

// Every field of the record under its own name; the per-range tables as nested arrays.
// Doubles are written so that they read back exactly; a non-finite double becomes null.
QJsonObject recordToJson(const CalcRecord& record);

// The keys of the four captions in the JSON "rangeLabels" object. They are the numbers the
// range buttons had in the original window; scripts read them, so they stay.
struct RangeLabelKeys {
    const char* range12;
    const char* range23;
    const char* range123;
    const char* range13;
};
inline constexpr RangeLabelKeys rangeLabelKeys{"1041", "1042", "1046", "1043"};

// One indented JSON object: ok, record (when ok), dialogRecord (when validated), warnings,
// rangeLabels (when ok), invalidParams, and checks and map when given; then the members of
// `more` (the lanes and what hides the plates, when asked for).
QByteArray jsonReport(const RecalcResult& result, const std::optional<QJsonObject>& checks = std::nullopt,
                      const std::optional<QJsonObject>& map = std::nullopt, const QJsonObject& more = {});

}  // namespace kadrion::cli
