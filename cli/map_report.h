// SPDX-License-Identifier: GPL-3.0-or-later
// The feasibility map in kadrion-calc: its JSON member and its PNG picture.
#pragma once

#include <QJsonObject>
#include <QString>

#include "cli_options.h"
#include "feasibility.h"

namespace kadrion::cli {

// "h" and "l" ranges {from, to}, "grid" {columns, rows}, "lensMode" ("perCell" or "fo"), the
// lens mounted ("lens" as --lens takes it, "" for the pass's own; "lensText" in words), the
// profile's id, "shutter" (null: each cell's own, its automatic shutter or, with the plan's
// exposure chosen, its computed exposure) and "fps", then row lists
// (rows[0] the lowest H, each row's first cell the smallest L): "rows" the statuses,
// "failedRules" the failing rules' keys, "worstRule" the key of the rule the status comes from
// (null for a pass with no rules and for invalid cells), "focal" F installed in metres,
// "readable" the readable stretch's length in metres and "frames" the images in it (each null
// when invalid); the checks' answer: "needed" the images every cell asks for, rows "reads"
// (null when invalid), "answer" ("reads", "no", "invalid") and "cause" (why not, as the
// checks' answer names it; null when read or invalid).
QJsonObject mapToJson(const FeasibilityMap& map, const CheckSettings& settings);

// Draws the map into request.file at request.size, titled with the lens, profile, shutter and
// frame rate of `settings`; false with a message naming the file.
bool writeMapPng(const MapRequest& request, const FeasibilityMap& map, const RecalcInput& input,
                 const CheckSettings& settings, QString& error);

}  // namespace kadrion::cli
