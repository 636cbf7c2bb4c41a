// SPDX-License-Identifier: GPL-3.0-or-later
// Lanes and the vehicles in the way in the calculator's outputs: the `lanes` and `occlusion`
// members of the JSON report and a table in the plain one.
#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include <string>

#include "lanes.h"

namespace kadrion::cli {

// A checks' answer, the checks' own and each lane's: {reads, frames, needed, from, to, cause
// (the rule or reason's key, null when read), text}.
QJsonObject answerToJson(const CheckAnswer& answer);

// [{index, offset, inFrame, readable {from, to, length, frames}, status}] with, beside them,
// planned, statusText, rule (the failing rule's key for status "rule", else null) and answer
// {reads, frames, needed, from, to, cause, text}, as the checks' answer for the planned track.
QJsonArray lanesToJson(const LanesResult& result);

// {following: [{class, gaps: [near, optimum, far] (null: never), seconds, inFlow, inQueue}],
//  blocking: [{lane, class, from, to, length, seconds}] (null ends: never hidden)}, with the
// lanes' edge and plate height as used.
QJsonObject occlusionToJson(const LanesResult& result);

// UTF-8 lines: one per lane (offset, stretch, frames, status), one per class (gaps at the three
// points, seconds at the optimum, the verdicts there), one per blocker that hides the plate.
std::string plainLanes(const LanesResult& result);

// The cells the report and the batch carry: per-lane frames ("22/14/0") and the gap at the
// optimum per class ("car 3.5, truck 10.0"; "никогда" for never).
std::string laneFramesText(const LanesResult& result);
std::string optimumGapsText(const LanesResult& result);

}  // namespace kadrion::cli
