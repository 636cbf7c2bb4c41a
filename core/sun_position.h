// SPDX-License-Identifier: GPL-3.0-or-later
// The sun's place in the sky of a site, by the Solar Position Algorithm of Reda and Andreas
// (NREL/TP-560-34302): topocentric zenith and azimuth with the atmosphere's refraction. Also the
// site's place typed as latitude and longitude, and the camera's compass heading.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadrion {

// ΔT = TT − UT, seconds. The IERS measured 69.2–69.4 s over 2020–2024 and it changes by a few
// tenths of a second a year now; one second of error turns the sun by 0.004° at most, well
// inside what a camera's frame notices.
inline constexpr double defaultDeltaTS = 69.0;
// A standard mid-latitude atmosphere for the refraction: the algorithm's own example values.
inline constexpr double defaultPressureMbar = 1010.0;
inline constexpr double defaultTemperatureC = 10.0;

// Where the sun is seen from: degrees north and east (south and west negative), metres above
// the sea, and the air that bends its light.
struct SunObserver {
    double latitudeDeg = 0;
    double longitudeDeg = 0;
    double elevationM = 0;
    double pressureMbar = defaultPressureMbar;
    double temperatureC = defaultTemperatureC;
    double deltaTS = defaultDeltaTS;
};

struct SunPosition {
    double zenithDeg = 0;       // topocentric, refraction applied; 90 on the horizon
    double azimuthDeg = 0;      // from north, clockwise (east 90), 0 to 360
};

// The slow part of the sun's place at one instant: what depends on time alone, the same for
// every site. A year's scan computes it coarsely and interpolates (sunPositionFrom below).
struct SunGeocentric {
    double rightAscensionDeg = 0;   // apparent, 0 to 360
    double declinationDeg = 0;      // apparent
    double radiusAu = 1;            // the Earth's distance from the sun
    double nutationInRaDeg = 0;     // the equation of the equinoxes, Δψ cos ε
};

// Julian day (UT) of a time given as seconds since 1970-01-01 00:00 UTC.
double julianDayFromUnix(double unixSeconds);

// The slow part at Julian day jd (UT) with ΔT seconds.
SunGeocentric sunGeocentric(double jd, double deltaTS);
// The topocentric place at jd for an observer, from the slow part there.
SunPosition sunPositionFrom(const SunGeocentric& geo, double jd, const SunObserver& observer);
// The whole algorithm at one instant (seconds since 1970-01-01 00:00 UTC).
SunPosition sunPosition(double unixSeconds, const SunObserver& observer);

// The slow part over a stretch of time, computed every three hours and interpolated between: a
// cubic through four such values is within 1e-7° of the full algorithm (the apparent right
// ascension and declination are smooth over hours; the shortest nutation term runs 9 days), so a
// year at 5-minute steps costs 2 950 full computations instead of 105 000.
class SunTrack {
public:
    // Julian days (UT) from jdFrom to jdTo, with ΔT seconds.
    SunTrack(double jdFrom, double jdTo, double deltaTS);
    // The slow part at jd; outside the stretch it is computed in full.
    SunGeocentric at(double jd) const;

private:
    double jd0_ = 0;
    double deltaTS_ = 0;
    std::vector<SunGeocentric> nodes_;  // right ascension unwrapped: it runs on past 360
};

// ---- the site's place as typed ----

struct GeoPoint {
    double latitudeDeg = 0;     // -90 to 90
    double longitudeDeg = 0;    // -180 to 180
    bool operator==(const GeoPoint&) const = default;
};

// Latitude and longitude typed or pasted from a map: "55.7522, 37.6156", "55.7522 37.6156",
// "55°45'08\"N 37°36'56\"E", "55 45 08 N, 37 36 56 E", "N55.7522 E37.6156", "-33.86, 151.21",
// "55,7522; 37,6156" (a decimal comma when a semicolon or blanks part the two). N/S/E/W (or
// Russian С/Ю/В/З) before or after a number give its sign and which it is; without letters the
// latitude comes first. Nullopt unless both are there, finite and in range (minutes and seconds
// under 60).
std::optional<GeoPoint> parseGeoPoint(std::string_view text);
// One coordinate alone: "55.7522", "55°45'08\"", "55 45 8.5 N", "-37.6156", "W 105.1786".
// `latitude` says which it is: the letter must agree and the range is ±90 or ±180.
std::optional<double> parseCoordinate(std::string_view text, bool latitude);
// "55.752200, 37.615600": six decimals, a point, the latitude first.
std::string geoPointText(const GeoPoint& point);

// ---- the camera's compass heading ----

// The side of the road the pole stands on, as a driver coming towards the camera sees it.
enum class PoleSide { right, left };
const char* poleSideKey(PoleSide side);                     // "right", "left"
std::optional<PoleSide> parsePoleSide(std::string_view key);  // the keys above

// How the road lies in the world: the compass bearing (degrees from north, clockwise) of the
// road's x axis, which points from the pole against the traffic, and whether its y axis (towards
// the planned track) is 90° clockwise of it.
struct RoadCompass {
    double xBearingDeg = 0;
    bool yClockwise = true;
};
// From the camera's heading: the bearing of its optical axis's horizontal projection; axisX and
// axisY are that axis in road axes (CameraAim::axis). Nullopt when the axis is vertical or a
// value is not finite.
std::optional<RoadCompass> roadCompassFromCamera(double headingDeg, double axisX, double axisY, PoleSide side);
// From the road: the bearing of the traffic's direction of travel, the pole on `side`.
std::optional<RoadCompass> roadCompassFromRoad(double travelBearingDeg, PoleSide side);
// The camera's heading this road gives it (axis in road axes as above), 0 to 360.
std::optional<double> cameraHeadingDeg(const RoadCompass& road, double axisX, double axisY);

}  // namespace kadrion
