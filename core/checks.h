// SPDX-License-Identifier: GPL-3.0-or-later
// Installer checks: will the plates actually be read by the camera the installer mounts? The
// camera (its own resolution, scan, frame rate and lens) is aimed at the optimum point and every
// quantity is an exact pinhole projection of the plate: character, stroke and plate size in
// pixels, pixel density, angles, motion blur, sharpness and light at three points of the
// planned zone, and the readable stretch of road where every rule holds, with the images that
// fall in it. One pure function from a pass and the check settings to a value.
#pragma once

// The parts, each its own job: the rules and the rated points (check_rules.h), the installed camera
// and its projection (check_camera.h), the readable-stretch search (check_stretch.h) and the texts
// (check_format.h). This header ties them into the one pass.
#include <array>
#include <optional>
#include <vector>

#include "calc_record.h"
#include "check_camera.h"
#include "check_rules.h"
#include "check_stretch.h"
#include "check_format.h"

namespace kadrion {

// ---- result ----

// Depth of field at the chosen aperture, sharpness limit and focus; lengths in metres as depths
// along the optical axis. Diffraction takes its share of the limit first. The zone is the part
// of the planned zone (near to far point) where the plate is wholly in frame: places the camera
// does not see count neither for the verdict nor for the best focus.
struct DepthOfField {
    double aperture = 0;
    double cocM = 0;                    // the fixed circle on the sensor; 0 by the strokes
    double diffractionM = 0;            // 2.44 lambda N
    double focus = 0;
    std::optional<double> hyperfocal;   // empty with nearM when diffraction alone fills the circle;
                                        // always empty by the strokes (nothing is sharp to infinity)
    std::optional<double> nearM;        // by the strokes: for a plate square to the axis
    std::optional<double> farM;         // empty: sharp to infinity (or nowhere, without nearM)
    bool sharp = false;                 // every place of the zone in frame is sharp
    double zoneNear = 0;                // the depths of the zone's ends in frame
    double zoneFar = 0;
    double bestFocus = 0;               // where the softer end of the zone, against its limit, is
                                        // least soft: with a fixed circle both ends equally,
                                        // 2 zNear zFar / (zNear + zFar); by the strokes the far
                                        // end itself when diffraction keeps it the softer
    std::optional<double> leastAperture;    // least f-number keeping the zone sharp at `focus`
    std::optional<double> largestAperture;  // the same at bestFocus: the widest opening that works
    std::optional<double> apertureMin;      // at bestFocus, the f-numbers that keep the zone
    std::optional<double> apertureMax;      // sharp: wider blurs by defocus, narrower by diffraction
};

struct LightCheck {
    double rangeM = 0;                      // the illuminator's range, 0: not checked
    std::optional<double> offsetM;          // the illuminator's distance from the lens
    std::optional<double> farSlant;         // R(far)
    std::optional<double> brightnessStops;  // 2 log2(R(far) / R(near))
    std::optional<bool> withinRange;        // every point in frame within range; empty without one
    std::optional<double> entranceDeg;      // the largest theta over the points in frame: shown only
    std::optional<double> entranceLimitDeg; // the plate standard's test angle: shown only
    std::optional<double> observationDeg;   // the largest over the points in frame
    // The lens above the approaching headlights' dipped beam: the least over the points in frame
    // and where it is (the first in point order on a tie); empty for plates read from the rear.
    std::optional<double> aboveHeadlightsDeg = {};
    std::optional<CheckPointId> headlightsPoint = {};
};

struct CheckResult {
    InstalledCamera camera;
    // In the order near, optimum, far; empty where the ground distance is 0 or less, or less
    // than the offset h (no such place on the track).
    // The near and far points are the first and last places of the planned zone where the whole
    // plate is in frame (on the optimum point's side); the zone's own end, out of frame, only
    // when there is none on that side.
    std::array<std::optional<CheckPoint>, checkPointCount> points;
    double shutterS = 0;                    // as used
    ShutterMode shutterMode = ShutterMode::automatic;
    // The automatic shutter, whichever is used (shown beside a field typed otherwise); empty
    // without a blur rule or a place in the planned zone with the whole plate in frame.
    std::optional<double> automaticShutterS;
    CheckAnswer answer;
    double fps = 0;                         // as used (the camera's frames a second)
    ReadableStretch readable;
    std::optional<DepthOfField> depthOfField;  // empty without a near and a far point
    LightCheck light;
    std::vector<RuleResult> rules;          // the profile's rules then the rated settings, in RuleId order
    std::optional<double> longestShutterS;  // keeps the blur within the profile's limit everywhere
    // Sharp while the blur spot is within this many strokes; empty: within the fixed circle.
    std::optional<double> sharpStrokeFactor;
    // The plan's speed, km/h, where the profile's table of images against speed gave the images
    // needed; empty when the profile has no such table.
    std::optional<double> framesAtSpeedKmh = {};

    const std::optional<CheckPoint>& point(CheckPointId p) const { return points[static_cast<std::size_t>(p)]; }
    // The worst status of all rules (pass when there are none).
    CheckStatus worstStatus() const;
    // The rules that fail, in table order.
    std::vector<RuleId> failedRules() const;
};

// Checks a pass: `computed` its record (in Fo mode after the rescale), `typed` its dialog record
// (the validated inputs). Every number in the result is finite; what cannot be computed is
// empty, never NaN. Per-point rules are rated over the points in frame only. The automatic
// shutter is 1/n with n the least whole number keeping the blur within the profile's limit at
// every place of the planned zone where the plate is in frame (n no less than the images a
// second, and 1/n no shorter than the camera's shortest shutter: where the blur would need a
// shorter one, the shortest is used and the blur rule fails); the pass's exposure without a blur
// rule, a speed or a place in frame.
CheckResult runInstallerChecks(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings);

// The plate a metres along its track as the checks measure it (same camera, aim and settings);
// nullopt when the camera cannot be resolved or a is negative or not finite.
std::optional<CheckPoint> planPointAt(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings,
                                      double along);

}  // namespace kadrion
