// Installer checks: will the plates actually be read? Character, stroke and plate size in
// pixels, pixel density, angles, motion blur, frames in the zone, depth of field and light at
// three points of the plate's track, rated against a recognizer profile's rules.
// One pure function from a computed record and the check settings to a value.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc_record.h"

namespace kadrion {

// ---- rules ----

// Every rule, in the order the tables list them. The first profileRuleCount are a profile's
// own; the last three are rated from the check settings and the plate standard.
enum class RuleId {
    minCharPx,          // least character height, px
    minStrokePx,        // least stroke width, px
    minPlatePx,         // least plate width, px
    minPpm,             // least pixel density, px/m
    maxVerticalDeg,     // greatest vertical angle, degrees
    maxHorizontalDeg,   // greatest horizontal angle, degrees
    maxAngleSumDeg,     // greatest sum of the two, degrees
    maxBlurPx,          // greatest motion blur, px
    minFrames,          // least frames in the zone
    depthOfField,       // the aperture number against the least that keeps the zone sharp
    illuminatorRange,   // slant distance to the far point against the illuminator's range, m
    retroreflection,    // entrance angle against the plate's retroreflection limit, degrees
};
inline constexpr std::size_t profileRuleCount = 9;
inline constexpr std::size_t ruleCount = 12;

// A least bound (the value must reach it) or a greatest one (must not exceed it).
enum class RuleSense { atLeast, atMost };

struct RuleInfo {
    RuleId id;
    const char* key;        // in profile files and JSON, e.g. "minCharPx"
    RuleSense sense;
    const char* label;      // Russian, UTF-8, e.g. "Высота символа"
    const char* unit;       // Russian, UTF-8, e.g. "пикс"; empty for a count
    int decimals;           // shown with this many
};

// The rule table, indexed by RuleId.
const std::array<RuleInfo, ruleCount>& ruleTable();
const RuleInfo& ruleInfo(RuleId id);
// The profile rule whose key this is (the last three are no profile's own); nullopt otherwise.
std::optional<RuleId> profileRuleFromKey(std::string_view key);

// A rule's bound in its unit. Meeting `ideal` passes; without one, passing needs 10 % of the
// limit to spare; meeting the limit with less is marginal.
struct RuleLimit {
    double limit = 0;
    std::optional<double> ideal;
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
};

// A licence-plate standard, lengths in metres.
struct PlateStandard {
    std::string id;     // "ru", "eu", ...
    std::string name;   // Russian, shown to the user
    double widthM = 0;
    double heightM = 0;
    double charHeightM = 0;     // the smallest character
    double strokeM = 0;
    std::optional<double> retroreflectionDeg;  // greatest entrance angle; nullopt: not rated
};

// ---- settings ----

inline constexpr double defaultAperture = 1.6;
inline constexpr double defaultCocPx = 2.0;
// How much of its limit a value must have to spare to pass a rule without an ideal bound.
inline constexpr double ruleSpareFraction = 0.1;

// What the checks are run against. Each number left empty takes the default named beside it.
struct CheckSettings {
    RecognizerProfile profile;
    PlateStandard plate;
    std::optional<double> shutterS;           // the computed exposure
    std::optional<double> fps;                // the digitisation rate f
    std::optional<double> aperture;           // defaultAperture (f-number N)
    std::optional<double> cocPx;              // defaultCocPx: circle of confusion in pixels
    std::optional<double> focusM;             // slant distance to the optimum point
    std::optional<double> illuminatorRangeM;  // 0 or empty: not checked
};

// ---- result ----

enum class CheckPointId { near, optimum, far };
inline constexpr std::size_t checkPointCount = 3;

enum class CheckStatus { pass, marginal, fail };

// The quantities at one ground distance d from the pole. Lengths in metres, angles in degrees.
struct CheckPoint {
    double d = 0;
    double slant = 0;           // R(d)
    double ppm = 0;             // pixels per metre across the image
    double verticalDeg = 0;     // epsilon
    double horizontalDeg = 0;   // eta
    double travelDeg = 0;       // theta: direction of travel against the line of sight
    double platePx = 0;
    double charPx = 0;
    double strokePx = 0;
    std::optional<double> blurPx;   // empty when the shutter and speed overflow it
};

// Depth of field at the chosen aperture, circle of confusion and focus; lengths in metres as
// slant distances from the camera.
struct DepthOfField {
    double aperture = 0;
    double cocM = 0;                    // on the sensor
    double focus = 0;
    double hyperfocal = 0;
    double nearM = 0;
    std::optional<double> farM;         // empty: sharp to infinity
    bool sharp = false;                 // the zone's near and far points both inside
    double bestFocus = 0;               // focus that balances the two ends
    std::optional<double> leastAperture;    // least f-number keeping the zone sharp at `focus`
    std::optional<double> largestAperture;  // the same at bestFocus: the widest opening that works
};

struct LightCheck {
    double rangeM = 0;                      // the illuminator's range, 0: not checked
    std::optional<double> farSlant;         // R(far)
    std::optional<double> brightnessStops;  // 2 log2(R(far) / R(near))
    std::optional<bool> withinRange;        // empty when no range is set
    std::optional<double> entranceDeg;      // the largest theta over the points
    std::optional<double> entranceLimitDeg; // the plate standard's retroreflection limit
};

struct RuleResult {
    RuleId id = RuleId::minCharPx;
    CheckStatus status = CheckStatus::pass;
    double value = 0;                   // the worst value over the points
    double limit = 0;
    std::optional<double> ideal;
    std::optional<CheckPointId> worst;  // empty for a rule of the whole zone (frames)
    std::array<std::optional<double>, checkPointCount> values;  // per point where it applies
};

struct CheckResult {
    // In the order near, optimum, far; empty where the ground distance is 0 or less.
    std::array<std::optional<CheckPoint>, checkPointCount> points;
    double shutterS = 0;                    // as used
    double fps = 0;                         // as used
    std::optional<double> framesInZone;     // a whole number; empty when it overflows
    std::optional<DepthOfField> depthOfField;  // empty without a near and a far point
    LightCheck light;
    std::vector<RuleResult> rules;          // the profile's rules then the rated settings, in RuleId order
    std::optional<double> longestShutterS;  // keeps the blur within the profile's limit everywhere

    const std::optional<CheckPoint>& point(CheckPointId p) const { return points[static_cast<std::size_t>(p)]; }
    // The worst status of all rules (pass when there are none).
    CheckStatus worstStatus() const;
    // The rules that fail, in table order.
    std::vector<RuleId> failedRules() const;
};

// Checks a record after a successful pass (in Fo mode after the rescale). Every number in the
// result is finite; what cannot be computed is empty, never NaN.
CheckResult runInstallerChecks(const CalcRecord& computed, const CheckSettings& settings);

// The status of one value against a bound, as every rule rates.
CheckStatus rateValue(double value, const RuleLimit& limit, RuleSense sense);

// ---- names and texts ----

const char* statusKey(CheckStatus s);     // "pass", "marginal", "fail"
const char* statusText(CheckStatus s);    // Russian: "норма", "на пределе", "не выполнено"
const char* pointKey(CheckPointId p);     // "near", "optimum", "far"
const char* pointLabel(CheckPointId p);   // Russian: "ближняя", "оптимальная", "дальняя"

// A shutter time typed as "1/1000" or as seconds ("0.002", "0,002"); blanks around are fine.
// nullopt unless it is a positive, finite time.
std::optional<double> parseShutter(std::string_view text);
// A check setting typed as a decimal number (point or comma), 0 or more; nullopt otherwise.
std::optional<double> parseCheckNumber(std::string_view text);
// "1/1000" for times under 0.1 s (the reciprocal rounded), else seconds as "0.25" (3 decimals at most).
std::string formatShutter(double seconds);

}  // namespace kadrion
