// SPDX-License-Identifier: GPL-3.0-or-later
// The camera ranking in the calculator's outputs: which camera of the catalogue reads the plates
// of this pass, and how well (core's rankCameras), as the plain text's table and the JSON
// report's `ranking` member.
#pragma once

#include <QJsonArray>

#include <string>
#include <vector>

#include "cameras.h"

namespace kadrion::cli {

// [{camera (id), name (shown language), reads, frames, from, to (the stretch's ground distances,
// null without one), cause (answerCauseKey, null when reading), focal (metres)}], best first.
QJsonArray rankingToJson(const std::vector<CameraRank>& ranking, const std::vector<CameraModel>& models);

// «Подбор камеры:» and a line per camera, best first: "  ID  NAME: the answer's line; F 12.3 мм";
// "нет камер" for an empty catalogue, and a line saying the pass failed when nothing was ranked.
std::string plainRanking(const std::vector<CameraRank>& ranking, const std::vector<CameraModel>& models);

}  // namespace kadrion::cli
