// SPDX-License-Identifier: GPL-3.0-or-later
// What to change so that the plates are read: for each lever the installer can turn (the
// shutter, the focal length, the aperture, the focus, the mounting height H and the distance L)
// the nearest value that makes the checks answer "read", each found by running the checks and
// kept only when the text it would be typed as, typed back, reads. When no single lever does,
// the pairs that do; when none, a plain word that the site needs another camera.
#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "checks.h"
#include "feasibility.h"
#include "recalc.h"

namespace kadrion {

// A pair is two steps; a combination the camera's settings back to their defaults with a new H
// and L (where a typed setting keeps every pair from reading); camera: nothing here reads.
enum class Lever { shutter, focal, aperture, focus, H, L, pair, combination, camera };
// "shutter", "focal", "aperture", "focus", "H", "L", "pair", "combination", "camera".
const char* leverKey(Lever lever);

// One value to set. `value` in the JSON's units: seconds, metres (focal length, focus, H, L), or
// the f-number. `typed` is what goes into the field: "1/1000", "10.5" (mm), "2.8", "14.2", "4.15";
// for the shutter "auto" asks for the automatic one (an empty field in the window), for the focus
// "" the optimum point.
struct ChangeStep {
    Lever lever = Lever::shutter;
    double value = 0;
    std::string typed;
};

// The word a ChangeStep types for the automatic shutter.
inline constexpr const char* automaticShutterTyped = "auto";

struct CheckChange {
    Lever lever = Lever::shutter;
    std::vector<ChangeStep> steps;      // one; two for a pair; none for "another camera"
    // The focal length: the range around `steps[0]` that reads, metres, inside the installed
    // varifocal lens ("выставить") or beyond it ("нужен объектив"); each end typed back reads.
    std::optional<double> from;
    std::optional<double> to;
    bool withinLens = false;            // the focal range lies inside the lens mounted
    CheckAnswer answer;                 // the checks' answer with the change made
    std::string text;                   // shown language: "Выдержка авто (1/1115 с): 14.1–24.1 м, 15 кадров"
};

// Where the levers are searched. Lengths in metres; the focal length and focus on a log scale.
inline constexpr double changeFocalFromM = 1e-3;
inline constexpr double changeFocalToM = 0.2;
inline constexpr double changeApertureFrom = 1.0;
inline constexpr double changeApertureTo = 16.0;
inline constexpr double changeFocusFromM = 0.5;
inline constexpr double changeFocusToM = 300.0;
// One sample this factor from the next on a log scale (2 %).
inline constexpr double changeLogStep = 1.02;

// The changes for a pass the checks say is not read (nothing when it reads, or the pass itself
// fails). `grid` bounds the search of H and L and is the map the pair of the two is taken from.
// Each change's answer reads. Stops early (returning what it has) when `stop` is requested.
std::vector<CheckChange> suggestChanges(const RecalcInput& input, const CheckSettings& settings,
                                        const MapGrid& grid = MapGrid{}, std::stop_token stop = {});

// The settings and inputs with a step made, as typing its text does: false when the text does not
// parse (never for a step suggestChanges gives).
bool applyChangeStep(const ChangeStep& step, RecalcInput& input, CheckSettings& settings);

// The checks' answer for these inputs and settings: one pass and the checks; nullopt when the
// pass fails.
std::optional<CheckAnswer> answerFor(const RecalcInput& input, const CheckSettings& settings);

// "выдержка авто (1/1115 с)", "фокусное расстояние 12 мм", "диафрагма 2.8", "фокусировка на
// 14.2 м", "высота камеры H = 4.15 м", "расстояние L = 22.5 м": a step in words, shown language.
std::string changeStepText(const ChangeStep& step);

}  // namespace kadrion
