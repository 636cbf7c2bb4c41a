// The installer checks in the calculator's outputs: the `checks` member of the JSON report and
// the table of the plain one.
#pragma once

#include <QJsonObject>

#include <string>

#include "checks.h"

namespace kadrion::cli {

inline constexpr const char* checksHeading = "Проверка установки:";

// points (near, optimum, far; quantities null where a point does not apply), shutter, fps,
// framesInZone, depthOfField, light, rules, longestShutter, worstStatus, and the profile and
// plate standard used. What cannot be computed is null.
QJsonObject checksToJson(const CheckResult& result, const CheckSettings& settings);

// UTF-8 lines: the heading with the profile and standard, the points, then one line per rule
// (values at the three points, the limit, the status in words), depth of field, light and the
// suggestions. Numbers always with a point.
std::string plainChecks(const CheckResult& result, const CheckSettings& settings);

}  // namespace kadrion::cli
