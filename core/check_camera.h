// SPDX-License-Identifier: GPL-3.0-or-later
// The installed camera: what the checks are run against (the check settings), the camera as
// mounted (resolution, scan, lens, sensor) and its aim at the optimum point, with where it sees a
// road point in the frame.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "calc_record.h"
#include "check_rules.h"

namespace kadrion {

// ---- settings ----

inline constexpr double defaultAperture = 1.6;
inline constexpr double defaultCameraFps = 25.0;
// Infrared night light: the wavelength diffraction is reckoned at, metres.
inline constexpr double infraredWavelengthM = 0.85e-6;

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

// Whether the profile's rule is rated for a camera of this scan: set in the profile, and for the
// plate's width the interlaced bound instead of the plain one where the camera is interlaced and
// the profile sets both; the interlaced bound is never rated for a progressive camera.
bool ruleRated(const RecognizerProfile& profile, RuleId id, ScanMode scan);

// Which plate the camera reads: the front one of vehicles coming towards it, or the rear one of
// vehicles going away. Only the first face the camera with their headlights.
enum class PlateSide { front, rear };

// An approaching car's dipped beam, as res/checks/headlights.json gives it: the headlights'
// height and where the beam's bright part ends above the horizontal, seen from them.
struct HeadlightBeam {
    double heightM = 0.65;      // above the plate's level, taken as the road (see below)
    double beamTopDeg = 1.0;    // the bright part's top at any lateral angle, degrees up

    bool operator==(const HeadlightBeam&) const = default;
};

// The angle, degrees, at which the lens stands above the beam's bright part, seen from the
// headlights `groundM` away on the ground with the lens `lensAboveM` above the plate's level:
// atan((lensAboveM - heightM) / groundM) - beamTopDeg; negative inside the beam. The lens
// height counts from the plate's level, which is above the road, so taking the headlights that
// high above it understates the angle, never overstates it. Empty for a distance not positive
// or a value not finite.
std::optional<double> aboveHeadlightsDeg(const HeadlightBeam& beam, double lensAboveM, double groundM);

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
    // The plate read; the headlights are rated only for the front one.
    PlateSide plateSide = PlateSide::front;
    HeadlightBeam headlights = {};

    // Field by field, so that whatever is added is compared too.
    bool operator==(const CheckSettings&) const = default;
};

// The f-number at focal length f: `aperture` (its default without one), or across a varifocal lens
// in proportion to f from it to apertureLongEnd.
double apertureFor(const CheckSettings& settings, double focalM);

// Where the shutter the checks use comes from: the longest that keeps the motion blur within the
// profile's limit over the planned zone (the default), the pass's computed exposure, or typed.
enum class ShutterMode { automatic, plan, typed };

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

}  // namespace kadrion
