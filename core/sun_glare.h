// SPDX-License-Identifier: GPL-3.0-or-later
// The sun against the installed camera over a year: when it shines into the frame, beside it,
// behind the plate or off the plate into the lens. Pure: the camera's aim and the site's place
// in, the times of each kind out, in the site's local time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "checks.h"
#include "sun_position.h"

namespace kadrion {

enum class GlareKind {
    inFrame,     // the sun inside the frame: direct glare, the image floods
    nearAxis,    // outside the frame but within nearAxisMarginDeg of it: veiling glare in the lens
    backlit,     // behind the plate, within backlitMarginDeg of the frame: the plate's face dark
    reflection,  // its mirror image in the plate reaches the lens: the plate shines white
};
inline constexpr std::size_t glareKindCount = 4;
inline constexpr std::array<GlareKind, glareKindCount> glareKinds{GlareKind::inFrame, GlareKind::nearAxis,
                                                                   GlareKind::backlit, GlareKind::reflection};
constexpr unsigned glareBit(GlareKind k) { return 1u << static_cast<unsigned>(k); }

const char* glareKindKey(GlareKind k);   // "inFrame", "nearAxis", "backlit", "reflection"
// Russian source of the "SunGlare" context: "солнце в кадре", "солнце у края кадра", "номер против
// солнца", "блик от номера"; shown through text::translate("SunGlare", ...).
const char* glareKindText(GlareKind k);

// A lens hood and the lens's own coatings keep stray light off the sensor only from well outside
// the field: within some 10° of the frame's edge the sun's light still reaches the front element
// at an angle the hood does not shade, and scatters over the image as a veil.
inline constexpr double nearAxisMarginDeg = 10.0;
// A plate in its own shadow reads only while the exposure is set for it; with the sun within 30°
// of the frame the bright sky around it sets the exposure, and the shadowed plate sinks to black.
inline constexpr double backlitMarginDeg = 30.0;
// The sun's disc is 0.5° across, and a plate is neither flat nor square to the road: its sheeting
// scatters the mirror image over a few degrees, and a car's pitch and yaw turn it by as much.
inline constexpr double reflectionToleranceDeg = 5.0;
// The year is scanned in steps of this many seconds: a window of a few minutes shows.
inline constexpr int glareStepS = 300;

// The camera and the plates in road axes (CameraAim's: x along the road against the traffic, y
// across towards the planned track, z up from the plate's level; metres), and how the road lies
// in the world.
struct GlareGeometry {
    CameraAim aim;
    std::vector<std::array<double, 3>> plates;              // the rated places' plate centres
    std::array<double, 3> plateNormal{-1.0, 0.0, 0.0};      // a front plate faces the traffic's way
    RoadCompass compass;
};
// The geometry from the checks: the camera's aim and the plate at each rated place on the track.
// Nullopt when the camera cannot be resolved or aimed.
std::optional<GlareGeometry> glareGeometry(const CalcRecord& computed, const CalcRecord& typed,
                                           const CheckSettings& settings, const RoadCompass& compass);

// The sun's direction in road axes (a unit vector) for its zenith and azimuth.
std::array<double, 3> sunInRoadAxes(const RoadCompass& compass, const SunPosition& sun);
// The angle from the sun to the nearest direction in the frame, degrees: 0 inside it. 180 when the
// sun is behind the lens's plane.
double angleOutsideFrameDeg(const CameraAim& aim, const std::array<double, 3>& sun);
// The kinds (glareBit) that hold with the sun there; 0 with the sun below the horizon.
unsigned glareKindsAt(const GlareGeometry& geometry, const SunPosition& sun);

// The site's offset from UTC, seconds, from `fromUtc` (seconds since 1970 UTC) on, in time order:
// what a time zone's rules give over the year (the Qt code builds it from a QTimeZone).
struct ZoneOffset {
    std::int64_t fromUtc = 0;
    int offsetS = 0;
};

struct LocalDate {
    int year = 1970;
    int month = 1;
    int day = 1;
    bool operator==(const LocalDate&) const = default;
};

// One stretch of days when a kind holds, each day somewhere between dailyFrom and dailyTo (local
// clock, minutes from midnight; dailyTo is the end of the last step, up to 1440). A stretch over
// the new year runs from a late date to an early one.
struct GlarePeriod {
    GlareKind kind = GlareKind::inFrame;
    LocalDate from;
    LocalDate to;
    int dailyFromMin = 0;
    int dailyToMin = 0;
};

struct GlareYearInput {
    GlareGeometry geometry;
    SunObserver observer;
    int year = 2026;
    std::vector<ZoneOffset> offsets;    // empty: UTC
    int stepS = glareStepS;             // 60 to 3600, dividing the day
};

struct GlareYear {
    int year = 0;
    int stepS = glareStepS;
    int days = 0;                       // 365 or 366
    int slotsPerDay = 0;                // 86400 / stepS
    std::vector<std::uint8_t> cells;    // days x slotsPerDay: the kinds at each local time of day
    std::vector<GlarePeriod> periods;   // by kind, then by date
    std::array<double, glareKindCount> hours{};  // a year's hours of each kind
    bool valid = false;                 // false when the input could not be scanned

    unsigned at(int day, int slot) const;
    double hoursOf(GlareKind k) const { return hours[static_cast<std::size_t>(k)]; }
};

// Scans the local calendar year in steps; a step that shows a kind counts for the whole step.
// Consecutive days (a single day's gap bridged: the sampling may miss a grazing pass) with
// overlapping daily windows make one period. Invalid (valid false) for a bad step, year or place.
GlareYear scanGlareYear(const GlareYearInput& input);

// «с 12 ноября по 30 января, 8:40–9:25: солнце в кадре»; one day: «12 ноября, 8:40–9:25: ...».
std::string glarePeriodText(const GlarePeriod& period);
// The year in words, one line each, as every front end shows it: the periods in date order, or
// «Солнце не мешает камере ни в один день года» without any.
std::vector<std::string> glareYearLines(const GlareYear& year);
// «Часов в год: солнце в кадре 246.1, солнце у края кадра 294.1, номер против солнца 1462.2,
// блик от номера 0»: one decimal, a point.
std::string glareHoursLine(const GlareYear& year);
// A year's hours as shown: "246.1", "0".
std::string hoursText(double hours);

// "2026-11-12"
std::string isoDateText(const LocalDate& date);
// "8:40"; with `padded` "08:40"
std::string clockText(int minutes, bool padded = false);

// Days since 1970-01-01 of a Gregorian date, and back.
std::int64_t daysFromCivil(int year, int month, int day);
LocalDate civilFromDays(std::int64_t days);
// The offset in force at a UTC time (the first one before them all; 0 without any).
int offsetAt(const std::vector<ZoneOffset>& offsets, std::int64_t utc);

}  // namespace kadrion
