// SPDX-License-Identifier: GPL-3.0-or-later
// Checking the installed camera from one frame: the four corners of one plate, clicked in a frame
// the camera took, give where that plate was relative to the camera (a planar pose from the
// homography of the plate rectangle), what the recognizer saw of it, the profile's verdict on
// that, and the plan's own values at the same ground distance beside it. Pure; no Qt.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc_record.h"
#include "checks.h"
#include "text.h"

namespace kadrion {

// The corners in the order they are clicked: as seen in the frame.
enum class PlateCorner { topLeft, topRight, bottomRight, bottomLeft };
inline constexpr std::size_t plateCornerCount = 4;
// Shown: "левый верхний", "правый верхний", "правый нижний", "левый нижний".
std::string plateCornerText(PlateCorner c);

// Two physically possible poses explain the corners equally well when the worse one's reprojection
// error is at most this factor times the better one's, or at most the clicks' own error.
inline constexpr double plateAmbiguityFactor = 1.5;
// How well a corner is clicked, frame pixels (one standard deviation across and down).
inline constexpr double plateClickNoisePx = 0.5;
// An angle whose uncertainty (twice its standard deviation at that click error) exceeds these
// is shown as imprecise.
inline constexpr double plateVerticalToleranceDeg = 1.0;
inline constexpr double plateHorizontalToleranceDeg = 2.0;
inline constexpr double plateSlantToleranceFraction = 0.02;
// The same for the lengths and the tilt that rest on the same pose: the height above the plate
// to the larger of 0.5 % of itself and 2 cm, the tilt to 1°, the along distance and the offset to
// the slant's own 2 % of R (they are parts of it).
inline constexpr double plateHeightToleranceFraction = 0.005;
inline constexpr double plateHeightToleranceM = 0.02;
inline constexpr double plateTiltToleranceDeg = 1.0;
inline constexpr double plateRollToleranceDeg = 1.0;
// Corners closer than this (frame pixels) are one corner; a corner within it of the line
// through two others makes three in a line.
inline constexpr double plateCornerSeparationPx = 1.0;

// A corner is clicked on the image: one further out than this (pixels beyond an edge) cannot be.
inline constexpr double plateCornerMarginPx = 1.0;
// The first corner off an image width x rows pixels, i.e. with x outside [-margin, width + margin]
// or y outside [-margin, rows + margin]: a Russian message naming it, its place and the image's
// size. None when every corner is on it, or the size is not positive (unknown). A coordinate that
// is not a number is left to solvePlatePose's own message.
std::optional<std::string> cornerOutsideImage(const std::vector<FramePixel>& corners, int width, int rows);

// "x1,y1;x2,y2;x3,y3;x4,y4" in frame pixels (a decimal point; blanks around numbers allowed).
// Nullopt with a Russian error that names the corner and the text at fault.
struct CornerParse {
    std::optional<std::vector<FramePixel>> corners;
    std::string error;
};
CornerParse parseCorners(std::string_view text);
// The same form back: "12.5,40;..." with up to two decimals.
std::string cornersText(const std::vector<FramePixel>& corners);

// What one frame says about the plate, and the plan's values at the same place. Lengths in
// metres, angles in degrees, pixel sizes in read pixels (as the checks count them).
struct PlateGeometry {
    double platePx = 0;         // the plate's width across its middle
    double charPx = 0;          // the plate's height across its middle times char / plate height
    double strokePx = 0;        // the plate's width times stroke / plate width
    double plateHeightPx = 0;   // the plate's height across its middle
    double horizontalStrokeRows = 0;    // rows read a horizontal bar covers at the plate's middle
    double plateShare = 0;      // platePx over the camera's width in pixels
    double ppm = 0;             // F / (pitchH z), z the plate centre's depth along the axis
    double slant = 0;           // R: lens to plate centre
    double heightAbovePlate = 0;    // H: the lens above the plate's centre, along its vertical edges
    double along = 0;           // a: along the plate's normal (the road's direction)
    double offset = 0;          // h: across, towards the track as the plan counts it
    double groundDistance = 0;  // d = sqrt(a^2 + h^2)
    double verticalDeg = 0;     // atan(H / d)
    double horizontalDeg = 0;   // atan2(h, a)
    double tiltDeg = 0;         // the optical axis below the horizontal
    double rollDeg = 0;         // the frame's right edge raised (the camera turned anticlockwise
                                // as seen from behind it); 0 as the plan aims it
};

// One per-point rule of the profile rated on the measured values, the plan's beside it.
struct VerifyRule {
    RuleId id = RuleId::minCharPx;
    double value = 0;
    CheckStatus status = CheckStatus::pass;
    double limit = 0;
    std::optional<double> ideal;
    bool ambiguous = false;                 // rests on the horizontal angle that is ambiguous
    std::optional<double> planValue;        // the plan at the same ground distance
    std::optional<CheckStatus> planStatus;
};

// A planar pose has two solutions in general; what the choice between them needs of each.
struct PoseCandidate {
    bool cornersInFront = true;     // every corner at a positive depth along the optical axis
    double along = 0;               // m, the lens before the plate's face (negative: behind it)
    double heightAbovePlate = 0;    // m, the lens above the plate's centre, along its vertical edges
    double reprojectionPx = 0;      // RMS over the corners, frame pixels
};
// Physically possible: the plate in front of the lens (every corner at a positive depth and the
// lens before the plate's face, along > 0) and the lens not below the plate (its height above
// the plate's lower edge positive: heightAbovePlate > -plateHeightM / 2). A value that is not a
// number is not possible.
bool poseIsPossible(const PoseCandidate& c, double plateHeightM);
// The choice: the possible candidate with the least reprojection error (the first of equals);
// ambiguous when another possible one has an error within plateAmbiguityFactor of it or within
// plateClickNoisePx. `chosen` is empty when none is possible; `other` is the best of the rest,
// possible or not, empty when there is no other.
struct PoseChoice {
    std::optional<std::size_t> chosen;
    std::optional<std::size_t> other;
    bool ambiguous = false;
};
PoseChoice choosePlatePose(const std::vector<PoseCandidate>& candidates, double plateHeightM);

struct PlatePoseInput {
    InstalledCamera camera;     // the resolution the corners are counted in is camera.width x rows
    PlateStandard plate;
    std::vector<FramePixel> corners;    // top-left, top-right, bottom-right, bottom-left, image pixels
    int imageWidth = 0;         // the image the corners were taken on; 0: the camera's own size
    int imageRows = 0;
};

struct PlatePose {
    bool ok = false;
    std::string error;                  // Russian, when not ok
    std::vector<std::string> notes;     // Russian, e.g. the image scaled to the camera's size
    double scaleX = 1;                  // camera pixels per image pixel
    double scaleY = 1;
    PlateGeometry measured;
    bool ambiguous = false;             // another physically possible pose explains the corners
                                        // as well: the horizontal angle (and offset) may be mirrored
    // Twice the standard deviation of each angle for clicks plateClickNoisePx off, degrees, and
    // whether that exceeds its tolerance.
    double verticalUncertaintyDeg = 0;
    double horizontalUncertaintyDeg = 0;
    double slantUncertainty = 0;        // m
    double heightUncertainty = 0;       // m
    double alongUncertainty = 0;        // m
    double offsetUncertainty = 0;       // m
    double tiltUncertaintyDeg = 0;
    double rollUncertaintyDeg = 0;
    bool verticalImprecise = false;
    bool horizontalImprecise = false;
    bool slantImprecise = false;
    bool heightImprecise = false;
    bool alongImprecise = false;
    bool offsetImprecise = false;
    bool tiltImprecise = false;
    bool rollImprecise = false;
    double reprojectionPx = 0;          // RMS over the corners, frame pixels of the camera
    double otherReprojectionPx = 0;     // the other pose's (the chosen one's when there is none)
    // The other pose's values, possible or not, and whether it is possible; none when both
    // solutions are one pose.
    std::optional<PlateGeometry> otherMeasured;
    bool otherPossible = false;
    // The camera as it would see the plate in the pose found (frame pixels), e.g. to draw.
    std::array<FramePixel, plateCornerCount> fitted{};
};

// The plate's pose from its four corners. Not ok, with a Russian message, for: a count other
// than four, a corner off the image (the camera's frame when the image's size is 0), a corner
// that is not a number, two corners that coincide, three in a line, sides
// that cross, a quadrilateral that is not convex, corners that put the plate behind the camera
// or the camera below the plate in every pose (see poseIsPossible), a camera or plate without
// a size.
PlatePose solvePlatePose(const PlatePoseInput& input);

// The whole check of a frame: the pose, the profile's per-point rules on the measured values
// and the plan's values at the same ground distance (empty when the plan's track does not reach
// it). `computed`/`typed` as for runInstallerChecks.
struct FrameVerification {
    PlatePose pose;
    std::optional<PlateGeometry> plan;
    std::vector<VerifyRule> rules;      // the profile's per-point rules that can be measured, in table order

    bool ok() const { return pose.ok; }
    // The worst status of the measured rules (pass when there are none).
    CheckStatus worstStatus() const;
};
FrameVerification verifyFrame(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings,
                              const std::vector<FramePixel>& corners, int imageWidth = 0, int imageRows = 0);

// The table every front end shows: one row per quantity, then one per rule.
struct VerifyRow {
    std::string label;      // shown language
    std::string unit;       // shown language; empty for none
    std::string measured;   // decimals fixed per row; "неоднозначно" appended where it is
    std::string plan;       // empty without the plan
    std::string difference; // measured - plan, signed (by magnitude where the sign is ambiguous);
                            // empty without the plan
    std::optional<CheckStatus> status;  // rules only
    // The frame and the plan disagree by more than planMismatchShare of the plan's value (and more
    // than planMismatchDeg for an angle): the camera is not mounted as planned there.
    bool farFromPlan = false;
};
inline constexpr double planMismatchShare = 0.25;
// The rating column's word for such a row: a "PlatePose" source text, shown translated.
inline constexpr const char* planMismatchText = KADRION_TR_NOOP("PlatePose", "не как в плане");
inline constexpr double planMismatchDeg = 5.0;
std::vector<VerifyRow> verifyRows(const FrameVerification& v);

// The word for the ambiguous horizontal angle: a "PlatePose" source text, shown translated.
inline constexpr const char* ambiguousText = KADRION_TR_NOOP("PlatePose", "неоднозначно");

}  // namespace kadrion
