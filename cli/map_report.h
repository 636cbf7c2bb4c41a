// The feasibility map in kadrion-calc: its JSON member and its PNG picture.
#pragma once

#include <QJsonObject>
#include <QString>

#include "cli_options.h"
#include "feasibility.h"

namespace kadrion::cli {

// "h" and "l" ranges {from, to}, "grid" {columns, rows}, "lensMode" ("perCell" or "fo"), then
// row lists (rows[0] the lowest H, each row's first cell the smallest L): "rows" the statuses,
// "failedRules" the failing rules' keys, "worstRule" the key of the rule the status comes from
// (null for a pass with no rules and for invalid cells), "focal" F in metres (null when invalid).
QJsonObject mapToJson(const FeasibilityMap& map);

// Draws the map into request.file at request.size; false with a message naming the file.
bool writeMapPng(const MapRequest& request, const FeasibilityMap& map, const RecalcInput& input, QString& error);

}  // namespace kadrion::cli
