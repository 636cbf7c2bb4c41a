// SPDX-License-Identifier: GPL-3.0-or-later
// The installer checks' rules: the table of every rule, a recognizer's profile of bounds, the
// plate standard the plate's sizes come from, the quantities measured at one rated point and how a
// value is rated against its bound.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadrion {

// ---- rules ----

// Every rule, in the order the tables list them. The first profileRuleCount are a profile's
// own; the last two are rated from the check settings and the plate standard.
//
// A new rule touches, in this order: its RuleId here (a profile's own before minFrames) and its
// row in the rule table (check_rules.cpp: key, sense, Russian label and unit, decimals); its value
// at a place, Measure::valueAt (check_measure.h), with a CheckPoint member when the point shows
// it (Measure::at, allFinite) and kadrion-calc's point JSON (pointToJson, cli/check_report.cpp);
// whether it only grows or shrinks along the track, monotoneAlongTrack (check_stretch.cpp); when
// it is rated, ruleRated (check_rules.cpp, where one rule stands in for another); the frame's
// check, measuredValue and PlateGeometry (plate_pose.*); its remedy in the checks table, hintFor
// (check_rows.cpp); the map's failed rules keep one bit per rule (MapCell::failedMask). The
// profile files' reader, the rules' JSON and the report take every key and label of the table as
// they are. Then the tests that work its value by hand (tests/core/check_rules_test.cpp, its row
// in tests/core/check_rows_test.cpp), the help pages' rule lists (res/help.html, res/help_en.html;
// a test holds them to the table) and the manual (cli/kadrion-calc.1.in).
enum class RuleId {
    minCharPx,          // least character height, px
    minStrokePx,        // least stroke width, px
    minHorizontalStrokeRows,    // least thickness of the horizontal bars in rows as read (field
                                // lines when interlaced)
    minPlatePx,         // least plate width, px
    minPlatePxInterlaced,   // least plate width, px, for an interlaced camera: instead of minPlatePx
    minPlateHeightPx,   // least plate height, px as read
    minPlateShare,      // least plate width over the image's width
    maxPlateShare,      // greatest plate width over the image's width
    minPpm,             // least pixel density, px/m
    maxVerticalDeg,     // greatest vertical angle, degrees
    maxHorizontalDeg,   // greatest horizontal angle, degrees
    maxAngleSumDeg,     // greatest sum of the two, degrees
    maxBlurPx,          // greatest motion blur, px
    maxObservationDeg,  // greatest observation angle (illuminator - plate - lens), degrees
    maxSkewPx,          // greatest rolling-shutter skew across the plate's rows, px; rated only
                        // with a known readout
    maxRotationDeg,     // greatest tilt of the plate's lower edge in the frame, degrees
    minAboveHeadlightsDeg,  // least angle of the lens above the dipped beam's bright part, seen
                            // from the headlights, degrees; rated for plates read from the front
    minFrames,          // least images in the readable stretch
    depthOfField,       // blur spot (defocus and diffraction) against the plate's stroke there, or a
                        // fixed circle of confusion when one is set, px
    illuminatorRange,   // slant distance against the illuminator's range, m
};
inline constexpr std::size_t profileRuleCount = 18;
inline constexpr std::size_t ruleCount = 20;

// A least bound (the value must reach it) or a greatest one (must not exceed it).
enum class RuleSense { atLeast, atMost };

struct RuleInfo {
    RuleId id;
    const char* key;        // in profile files and JSON, e.g. "minCharPx"
    RuleSense sense;
    const char* label;      // Russian source, UTF-8, e.g. "Высота символа"; shown through shownCheckText
    const char* unit;       // Russian source, e.g. "пикс"; empty for a count; shown through shownCheckText
    int decimals;           // shown with this many
};

// The rule table, indexed by RuleId.
const std::array<RuleInfo, ruleCount>& ruleTable();
const RuleInfo& ruleInfo(RuleId id);
// The profile rule whose key this is (the last two are no profile's own); nullopt otherwise.
std::optional<RuleId> profileRuleFromKey(std::string_view key);

// A rule's bound in its unit. Meeting `ideal` passes; without one, passing needs 10 % of the
// limit to spare; meeting the limit with less is marginal.
struct RuleLimit {
    double limit = 0;
    std::optional<double> ideal;

    bool operator==(const RuleLimit&) const = default;
};

// A recognizer's requirements: a named set of rules, each optional.
struct RecognizerProfile {
    std::string id;     // short Latin name for the command line, e.g. "basic"
    std::string name;   // Russian, shown to the user
    std::array<std::optional<RuleLimit>, profileRuleCount> rules;  // indexed by RuleId

    // Empty for the rules that are no profile's own.
    const std::optional<RuleLimit>& rule(RuleId r) const;
    // False (and nothing set) for a rule that is no profile's own.
    bool setRule(RuleId r, std::optional<RuleLimit> limit);

    std::string nameEn = {};    // English, shown instead when the program speaks English; may be empty
    // A place is sharp while its blur spot is no wider than this many of the plate's strokes
    // there; empty: defaultSharpStrokeFactor. Positive.
    std::optional<double> sharpStrokeFactor = {};
    // The published standard whose level this profile is, e.g. "IEC 62676-4", and its edition,
    // e.g. "2025"; both empty for a profile of the site's own.
    std::string standard = {};
    std::string edition = {};
    // The images needed at a speed: rows of (km/h, images), speeds ascending. Read at the plan's
    // speed V by framesNeededAt; with minFrames also set, the greater of the two is needed.
    std::vector<std::array<double, 2>> minFramesAtSpeed = {};

    bool operator==(const RecognizerProfile&) const = default;
};

// The images a profile needs at V km/h: minFramesAtSpeed's row at or above V (the next faster
// row, as more images are needed the faster the plate goes), its last row beyond it, and no less
// than minFrames; impliedMinFrames with neither. The ideal is minFrames's own when it decides.
RuleLimit framesNeededAt(const RecognizerProfile& profile, double speedKmh);

// A licence-plate standard, lengths in metres.
struct PlateStandard {
    std::string id;     // "ru", "eu", ...
    std::string name;   // Russian, shown to the user
    double widthM = 0;
    double heightM = 0;
    double charHeightM = 0;     // the smallest character
    double strokeM = 0;
    // The standard's test angle for the sheeting; shown beside the entrance angle, never rated.
    std::optional<double> retroreflectionDeg;
    std::string nameEn = {};    // English, shown instead when the program speaks English; may be empty

    bool operator==(const PlateStandard&) const = default;
};

// Without a fixed circle of confusion a place is sharp while its blur spot is no wider than the
// plate's stroke there (times the profile's factor): what the recognizer must resolve.
inline constexpr double defaultSharpStrokeFactor = 1.0;
// Without a frames rule in the profile a plate must still be seen once to be read.
inline constexpr double impliedMinFrames = 1.0;
// How much of its limit a value must have to spare to pass a rule without an ideal bound.
inline constexpr double ruleSpareFraction = 0.1;

// ---- the rated points ----

enum class CheckPointId { near, optimum, far };
inline constexpr std::size_t checkPointCount = 3;

enum class CheckStatus { pass, marginal, fail };

// The plate seen at one place on its track, a metres along the road from the pole (ground
// distance d). Pixel sizes are exact projections in read pixels (horizontal pitch across, the
// read pitch down); lengths in metres, angles in degrees.
struct CheckPoint {
    double d = 0;
    double along = 0;           // a = sqrt(d^2 - h^2)
    double slant = 0;           // R: camera to plate centre
    double depth = 0;           // z: along the optical axis
    double ppm = 0;             // F / (pitchH z)
    double verticalDeg = 0;     // atan(H / d)
    double horizontalDeg = 0;   // atan2(h, a)
    double travelDeg = 0;       // acos(a / R): direction of travel against the line of sight
    double platePx = 0;
    double charPx = 0;
    double strokePx = 0;
    double plateHeightPx = 0;
    double horizontalStrokeRows = 0;    // a horizontal bar's thickness in rows as read
    double plateShare = 0;              // platePx over the image's width in pixels
    std::optional<double> blurPx;   // empty when the shutter and speed overflow it
    std::optional<double> blurSpotPx;   // defocus and diffraction together, px across; empty
                                        // when the focus is inside the focal length
    bool inFrame = false;       // all four corners in front of the lens and on the sensor
    double pixelX = 0;          // the plate centre's frame pixel (0 when behind the lens)
    double pixelY = 0;
    double sharpLimitPx = 0;    // what blurSpotPx is held against here: the stroke times the
                                // profile's factor, or the fixed circle of confusion
    bool sharp = false;         // blurSpotPx within sharpLimitPx
    std::optional<bool> withinRange;        // empty without an illuminator range
    std::optional<double> observationDeg;   // empty without the illuminator's offset
    // A rolling shutter reads the plate's rows one after another while it moves: over the
    // readout of its own height (t_r n_p / n, rows counted as read) its centre's image moves
    // |x'| t_r n_p / n across (the skew) and |y'| t_r n_p / n down (the stretch, shown only),
    // x' and y' its image velocity in read pixels a second. 0 with a global shutter or no
    // readout; empty where the plate's centre line is not in front of the lens.
    std::optional<double> skewPx;
    std::optional<double> stretchPx;
    // The angle of the plate's lower edge against the frame's rows, as seen on the sensor
    // (metric, whatever the pixels' shape), 0 to 90; empty where an end is behind the lens.
    std::optional<double> rotationDeg;
    // How far above the dipped beam's bright part the lens stands, seen from an approaching
    // car's headlights (aboveHeadlightsDeg, check_camera.h); negative inside it. Empty for
    // plates read from the rear.
    std::optional<double> aboveHeadlightsDeg = {};
};

struct RuleResult {
    RuleId id = RuleId::minCharPx;
    CheckStatus status = CheckStatus::pass;
    double value = 0;                   // the worst value over the points
    double limit = 0;
    std::optional<double> ideal;
    std::optional<CheckPointId> worst;  // empty for a rule of the whole zone (frames)
    std::array<std::optional<double>, checkPointCount> values;  // per point where it applies
    // Per point, for a bound that differs by place (the sharpness by the strokes; `limit` is the
    // worst point's); empty otherwise.
    std::array<std::optional<double>, checkPointCount> limits = {};
};

// The status of one value against a bound, as every rule rates.
CheckStatus rateValue(double value, const RuleLimit& limit, RuleSense sense);

// A rated value as shown, with `decimals` decimals: rounded to the nearest, except where that
// would put it on the other side of `limit` than the value itself: then one last-decimal unit
// towards its own side. Against "at least 15" 14.97 shows "14.9" and 15.04 "15.0"; against
// "at most 2" 2.03 shows "2.1" at one decimal. Every text that shows a rated value takes it from
// here, so no shown value contradicts its status.
std::string ratedValueText(double value, RuleSense sense, double limit, int decimals);

}  // namespace kadrion
