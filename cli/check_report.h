// SPDX-License-Identifier: GPL-3.0-or-later
// The installer checks in the calculator's outputs: the `checks` member of the JSON report and
// the table of the plain one.
#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include <string>

#include <vector>

#include "changes.h"
#include "checks.h"
#include "text.h"

namespace kadrion::cli {

inline constexpr const char* checksHeading = KADRION_TR_NOOP("CliChecks", "Проверка установки:");

// camera (the installed one: resolution, scan, images a second, lens, sensor in metres), points
// (near, optimum, far; quantities null where a point does not apply), answer (reads, frames,
// needed, from, to, cause: the rule id that ends or prevents the stretch, null when reading,
// text), shutter (seconds, text "1/1115", mode "auto", "plan" or "typed"), fps, readable
// (the stretch's ends as ground distances, length, frames, and why there is none), depthOfField
// (strokeFactor: sharp by the strokes, times it; null with a fixed circle, cocM then set), light,
// rules (limits: per point where the bound differs by place), longestShutter, worstStatus, and
// the profile and plate standard used. What cannot be computed is null.
QJsonObject checksToJson(const CheckResult& result, const CheckSettings& settings);

// UTF-8 lines: the heading, the answer, the profile and standard, the points, the camera, the shutter,
// the readable stretch, then one line per rule (values at the three points, "вне кадра" for a
// point the camera does not see; the limit, the status in words), then the notes on sharpness,
// light and what to change as the checks window words them. Numbers always with a point.
// `changes` (what to change, as suggestChanges gives it) follow the answer: «Что изменить:» and a
// line each.
std::string plainChecks(const CheckResult& result, const CheckSettings& settings,
                        const std::vector<CheckChange>& changes = {});

// The `changes` member: [{lever, value (seconds, metres or the f-number; null for a pair and for
// "camera"), typed (the field's text), args (the options that make it), from and to (the focal
// length's range, metres), withinLens, parts (a pair's steps: lever, value, typed, args), frames,
// reads, stretch {from, to}, text}].
QJsonArray changesToJson(const std::vector<CheckChange>& changes);
// The option kadrion-calc takes a step's value by: "--shutter", "--lens", "--aperture",
// "--focus", "--H", "--L".
const char* changeOption(Lever lever);

}  // namespace kadrion::cli
