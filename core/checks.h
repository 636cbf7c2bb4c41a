// Installer checks: will the plates actually be read by the camera the installer mounts? The
// camera (its own resolution, scan, frame rate and lens) is aimed at the optimum point and every
// quantity is an exact pinhole projection of the plate: character, stroke and plate size in
// pixels, pixel density, angles, motion blur, sharpness and light at three points of the
// planned zone, and the readable stretch of road where every rule holds, with the images that
// fall in it. One pure function from a pass and the check settings to a value.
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
    maxObservationDeg,  // greatest observation angle (illuminator - plate - lens), degrees
    maxSkewPx,          // greatest rolling-shutter skew across the plate's rows, px; rated only
                        // with a known readout
    maxRotationDeg,     // greatest tilt of the plate's lower edge in the frame, degrees
    minFrames,          // least images in the readable stretch
    depthOfField,       // blur spot (defocus and diffraction) against the plate's stroke there, or a
                        // fixed circle of confusion when one is set, px
    illuminatorRange,   // slant distance against the illuminator's range, m
};
inline constexpr std::size_t profileRuleCount = 12;
inline constexpr std::size_t ruleCount = 14;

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

    std::string nameEn = {};    // English, shown instead when the program speaks English; may be empty
    // A place is sharp while its blur spot is no wider than this many of the plate's strokes
    // there; empty: defaultSharpStrokeFactor. Positive.
    std::optional<double> sharpStrokeFactor = {};
};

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
};

// ---- settings ----

inline constexpr double defaultAperture = 1.6;
// Without a fixed circle of confusion a place is sharp while its blur spot is no wider than the
// plate's stroke there (times the profile's factor): what the recognizer must resolve.
inline constexpr double defaultSharpStrokeFactor = 1.0;
inline constexpr double defaultCameraFps = 25.0;
// Infrared night light: the wavelength diffraction is reckoned at, metres.
inline constexpr double infraredWavelengthM = 0.85e-6;
// Without a frames rule in the profile a plate must still be seen once to be read.
inline constexpr double impliedMinFrames = 1.0;
// How much of its limit a value must have to spare to pass a rule without an ideal bound.
inline constexpr double ruleSpareFraction = 0.1;

// The lens mounted: the pass's own focal length (in Fo mode that is Fo), a fixed one, or a
// varifocal range set as near the pass's focal length as it reaches.
enum class LensKind { plan, fixed, varifocal };

struct LensChoice {
    LensKind kind = LensKind::plan;
    double minM = 0;    // fixed: the focal length; varifocal: the shortest. Metres
    double maxM = 0;    // varifocal: the longest; fixed: the same as minM

    bool operator==(const LensChoice&) const = default;
    static LensChoice fixed(double focalM) { return LensChoice{LensKind::fixed, focalM, focalM}; }
    static LensChoice varifocal(double fromM, double toM) { return LensChoice{LensKind::varifocal, fromM, toM}; }
};

// Interlaced cameras read a moving plate from one field: half the rows, twice the images.
enum class ScanMode { progressive, interlaced };

// What the checks are run against. Each value left empty takes the default named beside it.
struct CheckSettings {
    RecognizerProfile profile;
    PlateStandard plate;
    std::optional<double> shutterS;           // typed; empty: automatic (or the plan's, below)
    std::optional<double> fps;                // defaultCameraFps: the camera's own frame rate
    std::optional<double> aperture;           // defaultAperture (f-number N)
    std::optional<double> cocPx;              // a fixed circle of confusion in pixels; empty: the
                                              // plate's stroke at each place (profile's factor)
    std::optional<double> focusM;             // depth of the optimum point along the optical axis
    std::optional<double> illuminatorRangeM;  // 0 or empty: not checked
    LensChoice lens;                          // plan: the pass's focal length
    std::optional<ScanMode> scan;             // interlaced for an analog image height, else progressive
    std::optional<double> illuminatorOffsetM; // illuminator to lens; empty: observation angle not known
    bool planShutter = false;                 // without a typed shutter: the pass's computed exposure

    // The installed camera's own sensor and pixels, when it is not the plan's: its resolution
    // (empty: as typed in the main window), and its pixel size or its active area, metres across
    // and down (the pixel size wins; neither: the plan's format for that resolution).
    std::optional<std::array<int, 2>> resolution = {};
    std::optional<std::array<double, 2>> pixelM = {};
    std::optional<std::array<double, 2>> sensorM = {};
    // A rolling shutter's readout of the whole frame, seconds; empty or 0: a global shutter.
    std::optional<double> readoutS = {};
    // The shortest exposure the camera makes; the automatic shutter never goes below it.
    std::optional<double> shortestShutterS = {};
    // A zoom's f-number at its long end: the aperture then follows the focal length the lens is set
    // to, from `aperture` at the short end (as a catalogue camera says it); empty: `aperture` alone.
    std::optional<double> apertureLongEnd = {};
};

// The f-number at focal length f: `aperture` (its default without one), or across a varifocal lens
// in proportion to f from it to apertureLongEnd.
double apertureFor(const CheckSettings& settings, double focalM);

// Where the shutter the checks use comes from: the longest that keeps the motion blur within the
// profile's limit over the planned zone (the default), the pass's computed exposure, or typed.
enum class ShutterMode { automatic, plan, typed };
const char* shutterModeKey(ShutterMode m);  // "auto", "plan", "typed"
// The words that ask for the pass's exposure: "расчётная", "расчетная", "plan", "as calculated"
// and the shown word; blanks around are fine.
bool isPlanShutterWord(std::string_view text);
// The words that ask for the automatic shutter: empty, "авто", "auto" and the shown word.
bool isAutoShutterWord(std::string_view text);
// Shown for the automatic shutter: "авто".
std::string autoShutterText();
// Shown for the pass's exposure: "расчётная".
std::string planShutterText();
// The automatic shutter 1/n is never longer than one image (n at least the images a second)
// nor shorter than the shortest time the settings take (a microsecond).
inline constexpr double automaticShutterMostN = 1e6;

// ---- the installed camera ----

// The camera as mounted, resolved from the typed inputs and the settings.
struct InstalledCamera {
    int width = 0;                  // px, as typed (never the Fo rescale)
    int rows = 0;                   // px, as typed
    ScanMode scan = ScanMode::progressive;
    double fps = 0;                 // frames a second
    double imagesPerSecond = 0;     // what the recognizer gets: fields for an interlaced camera
    double focalLength = 0;         // F installed, m
    double focalPlan = 0;           // F of the pass, m; on another sensor than the plan's, the F
                                    // giving the plan's horizontal field on it
    bool ownSensor = false;         // the sensor is the camera's own, not the plan's format
    double sensorWidth = 0;         // m, for the typed resolution with Fo mode off
    double sensorHeight = 0;
    double pitchH = 0;              // sensorWidth / width
    double pitchV = 0;              // sensorHeight / rows
    double readPitchV = 0;          // vertical pitch of the image read: 2 pitchV when interlaced
};

// The scan an image height implies: interlaced for the analog heights (576, 288, 512, 256).
ScanMode defaultScan(int rows);

// `computed` is the pass's record (after any Fo rescale), `typed` the validated inputs before
// the computation (the pass's dialog record). Nullopt when the typed camera has no pixels or no
// sensor, or the focal length is not positive.
std::optional<InstalledCamera> installedCamera(const CalcRecord& computed, const CalcRecord& typed,
                                               const CheckSettings& settings);

// ---- result ----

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
};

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
};

// Why a place on the track cannot be read: the first of these that holds.
enum class UnreadableCause { noPoint, outOfFrame, notSharp, outOfRange, rule };

struct Unreadable {
    UnreadableCause cause = UnreadableCause::noPoint;
    std::optional<RuleId> rule;     // for cause rule: the first failing rule in table order
};

// The longest stretch of the track where every place is readable.
struct ReadableStretch {
    std::optional<double> fromAlong;    // a, m; empty when no place is readable
    std::optional<double> toAlong;
    std::optional<double> from;         // ground distances d at the ends
    std::optional<double> to;
    double length = 0;                  // to - from along the road, m
    double frames = 0;                  // floor(length / v * images a second); 0 with no stretch
    std::optional<Unreadable> why;      // when there is no stretch: why at the optimum point
};

// The checks' answer: the plates are read when the readable stretch holds at least the images
// the profile asks for (its minFrames, impliedMinFrames without one).
struct CheckAnswer {
    bool reads = false;
    double frames = 0;                  // images in the stretch
    double needed = impliedMinFrames;
    std::optional<double> from;         // the stretch's ends, ground distances; empty without one
    std::optional<double> to;
    // Not reading: why there is no stretch (at the optimum point), or what ends a stretch too
    // short, just beyond one of its ends (a rule before the frame, the near end first).
    std::optional<Unreadable> cause;
    std::optional<double> causeValue;   // the failing quantity there (a rule's value, the blur
    std::optional<double> causeLimit;   // spot, the slant distance) and its bound
    double shutterS = 0;                // as used, for the blur's words
};
// The rule id of an answer's cause: a rule's key, "depthOfField" for a plate not sharp,
// "illuminatorRange" beyond the light; "minFrames" for a stretch the frame alone keeps short,
// "frame" when the plate is out of frame at the optimum point, "noPoint"; nullptr when reading.
const char* answerCauseKey(const CheckAnswer& answer);
// One line: "Номера читаются: 14.5–19.1 м, 6 кадров (нужно 5)", "Номера не читаются: смаз 4.3
// пикс при 1/265 с (нужно не более 2)", "Номера не читаются: 14.5–15.1 м, 3 кадра (нужно 5); на
// краю участка номер вне кадра".
std::string answerText(const CheckAnswer& answer);

// Where the search for the stretch looks: a in [0, readableSearchFactor L + readableSearchMarginM],
// to readableResolutionM.
inline constexpr double readableSearchFactor = 3.0;
inline constexpr double readableSearchMarginM = 50.0;
inline constexpr double readableResolutionM = 0.01;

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

// ---- the plan's own view, to set a frame beside ----

// A point of the frame in frame pixels: x to the right, y down, (0, 0) the top-left corner.
struct FramePixel {
    double x = 0;
    double y = 0;
};

// Where the installed camera, aimed as the checks aim it, sees the road point (x along the road,
// y across towards the track, z up from the plate's level; metres, the pole's foot at x = y = 0).
// Nullopt behind the lens or when the aim is undefined.
std::optional<FramePixel> planFramePixel(const CalcRecord& computed, const InstalledCamera& cam, double x, double y,
                                         double z);
// The plate a metres along its track as the checks measure it (same camera, aim and settings);
// nullopt when the camera cannot be resolved or a is negative or not finite.
std::optional<CheckPoint> planPointAt(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings,
                                      double along);

// A phrase (shown language) for why a place cannot be read: "номер вне кадра", "номер нерезкий", "номер
// дальше, чем светит подсветка", "нарушено правило «Высота символа»", "нет такой точки на траектории".
std::string unreadableText(const Unreadable& why);
// The line under the checks table: "Читаемый участок 13.2–15.5 м (путь 2.3 м): 3 кадра", or
// "Читаемого участка нет: в оптимальной точке номер вне кадра".
std::string readableText(const ReadableStretch& stretch);

// The status of one value against a bound, as every rule rates.
CheckStatus rateValue(double value, const RuleLimit& limit, RuleSense sense);

// A rated value as shown, with `decimals` decimals: rounded to the nearest, except where that
// would put it on the other side of `limit` than the value itself: then one last-decimal unit
// towards its own side. Against "at least 15" 14.97 shows "14.9" and 15.04 "15.0"; against
// "at most 2" 2.03 shows "2.1" at one decimal. Every text that shows a rated value takes it from
// here, so no shown value contradicts its status.
std::string ratedValueText(double value, RuleSense sense, double limit, int decimals);

// ---- other tracks, seen by the same camera ----

// The installed camera's aim in road axes (x along the road, y across towards the planned
// track, z up from the plate's level; metres): its centre, the optical axis and the frame's
// right and up directions (unit vectors), and the tangents of the half field across and down.
struct CameraAim {
    std::array<double, 3> position{};
    std::array<double, 3> axis{};
    std::array<double, 3> right{};
    std::array<double, 3> up{};
    double tanHalfWidth = 0;
    double tanHalfHeight = 0;
};
// Nullopt when the camera cannot be resolved or aimed.
std::optional<CameraAim> cameraAim(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings);

// A plate whose track runs at lateral offset y from the pole (another lane), read by the same
// camera aimed at the planned optimum point, under the same rules and search.
struct TrackReading {
    double offset = 0;                  // y, m
    ReadableStretch readable;           // from, to: ground distances sqrt(a^2 + y^2)
    std::optional<double> inFrameFrom;  // a where the whole plate is on the sensor; empty: nowhere
    std::optional<double> inFrameTo;
    std::optional<double> aimAlong;     // a of the place whose sight line is nearest the optical
                                        // axis; readable.why is taken there when no stretch and
                                        // the plate is nowhere in frame, else it is the first
                                        // cause that holds where the plate is in frame
    CheckAnswer answer;                 // read there or not, as for the planned track
};
// Nullopt when the camera cannot be resolved or aimed, or y is not finite.
std::optional<TrackReading> readTrackAt(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings,
                                        double offsetY);

// ---- names and texts ----

// The texts below that are returned as const char* (statusText, pointLabel, scanText) and a rule's
// label and unit are Russian source texts of the "Checks" context, the same in every language;
// this gives one in the shown language.
std::string shownCheckText(const char* checksText);

const char* statusKey(CheckStatus s);     // "pass", "marginal", "fail"
const char* statusText(CheckStatus s);    // Russian source: "норма", "на пределе", "не выполнено"
const char* pointKey(CheckPointId p);     // "near", "optimum", "far"
const char* pointLabel(CheckPointId p);   // Russian source: "ближняя", "оптимальная", "дальняя"

// A shutter time typed as "1/1000" or as seconds ("0.002", "0,002"); blanks around are fine.
// nullopt unless it is a positive, finite time.
std::optional<double> parseShutter(std::string_view text);
// A check setting typed as a decimal number (point or comma), 0 or more; nullopt otherwise.
std::optional<double> parseCheckNumber(std::string_view text);
// "1/1000" for times under 0.1 s (the reciprocal rounded), else seconds as "0.25" (3 decimals at most).
std::string formatShutter(double seconds);
// A longest allowed shutter as a time that keeps within it: 1/n with n rounded up (1/691.43 s is
// "1/692"), or seconds rounded down, so that the time shown, typed back, passes.
std::string formatShutterAtMost(double seconds);

// A lens typed in millimetres: empty, "по расчёту", "plan", "as calculated" (or the shown word)
// the pass's own, "12" a fixed lens, "2.8-12" (a hyphen, en dash or minus; point or comma) a
// varifocal one. Nullopt unless each focal length is positive and finite and the range is not
// reversed.
std::optional<LensChoice> parseLens(std::string_view text);
// Shown: "по расчёту", "12 мм", "2.8–12 мм" (up to two decimals, trailing zeros dropped).
std::string formatLens(const LensChoice& lens);
// What the command line and files take: "" for plan, "12", "2.8-12"; read back as the same lens.
std::string lensText(const LensChoice& lens);

const char* scanKey(ScanMode s);      // "progressive", "interlaced"
const char* scanText(ScanMode s);     // Russian source: "прогрессивная", "чересстрочная"
std::optional<ScanMode> parseScan(std::string_view key);  // the keys above
// Shown, with its count: "1 кадр", "3 кадра", "5 кадров".
std::string framesText(double frames);

}  // namespace kadrion
