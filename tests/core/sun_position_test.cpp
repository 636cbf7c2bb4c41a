// SPDX-License-Identifier: GPL-3.0-or-later
// The sun's place by the Solar Position Algorithm, the place typed as coordinates and the
// camera's compass heading. The algorithm's own worked example is matched to its printed
// digits; the other places are worked by hand from the culmination formulas (each row says how).
#include "sun_position.h"
#include "sun_glare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>

namespace kadrion {
namespace {

double utc(int y, int mo, int d, int h, int mi, int s)
{
    return static_cast<double>(daysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s);
}

struct PlaceCase {
    const char* name;
    double unixSeconds;
    SunObserver observer;
    double zenithDeg;
    double zenithTol;
    double azimuthDeg;
    double azimuthTol;
};
void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class SunPlaceTable : public testing::TestWithParam<PlaceCase> {};

TEST_P(SunPlaceTable, ZenithAndAzimuth)
{
    const PlaceCase& c = GetParam();
    const SunPosition p = sunPosition(c.unixSeconds, c.observer);
    EXPECT_NEAR(p.zenithDeg, c.zenithDeg, c.zenithTol);
    EXPECT_NEAR(std::remainder(p.azimuthDeg - c.azimuthDeg, 360.0), 0.0, c.azimuthTol);
}

INSTANTIATE_TEST_SUITE_P(
    Sun, SunPlaceTable,
    testing::Values(
        // The paper's example: 2003-10-17 12:30:30 at UTC-7 (19:30:30 UTC), Golden, Colorado.
        PlaceCase{"PaperExample", utc(2003, 10, 17, 19, 30, 30), {39.742476, -105.1786, 1830.14, 820, 11, 67},
                  50.11162, 1e-4, 194.34024, 1e-4},
        // Polar day, 80° N on the meridian of Greenwich at midnight of 2026-06-21 (solstice 08:24 UTC):
        // the sun at its lower culmination stands at φ + δ − 90 = 80 + 23.436 − 90 = 13.436° with
        // the refraction 1.02 / (60 tan(13.44 + 10.3 / 18.55)) = 0.068° on top: zenith 76.496°.
        // The equation of time (−1.7 min) turns the hour angle 0.4° off 180°, which changes the
        // elevation by 1e-5° but the azimuth by about 0.4°: 0.05° and 1° hold what the hand
        // figures leave out (δ to 1e-3° eight hours from the solstice).
        PlaceCase{"PolarDay", utc(2026, 6, 21, 0, 0, 0), {80, 0, 0}, 76.496, 0.05, 0.0, 1.0},
        // Polar night, 80° N at noon of 2026-12-21 (solstice 20:50 UTC): the upper culmination is
        // 90 − φ + δ = 90 − 80 − 23.436 = −13.436°, below the horizon, no refraction: zenith
        // 103.436°, due south; the same allowances as above.
        PlaceCase{"PolarNight", utc(2026, 12, 21, 12, 0, 0), {80, 0, 0}, 103.436, 0.05, 180.0, 1.0},
        // The equator at Greenwich, 2026-03-20 12:00 UTC, 2.8 h before the equinox: δ = −0.046°
        // (0.395° a day), and with the equation of time −7.4 min the hour angle is −1.85°: zenith
        // acos(cos δ cos H) = 1.851°, the sun just south of east (azimuth 90 + atan(0.046 / 1.85)
        // = 91.4°). The almanac's equation of time to ±10 s gives ±0.04° of zenith, and the ratio
        // of two small angles ±0.5° of azimuth.
        PlaceCase{"EquatorEquinox", utc(2026, 3, 20, 12, 0, 0), {0, 0, 0}, 1.851, 0.05, 91.4, 0.5}));

TEST(SunTrack, InterpolatesTheSlowPartWithinAMicrodegree)
{
    const double from = julianDayFromUnix(utc(2026, 1, 1, 0, 0, 0));
    const SunTrack track(from, from + 366, defaultDeltaTS);
    double worst = 0;
    // Off the hourly nodes: every 37 minutes and 13 seconds over the year.
    for (double jd = from; jd < from + 365; jd += (37 * 60 + 13) / 86400.0) {
        const SunGeocentric full = sunGeocentric(jd, defaultDeltaTS);
        const SunGeocentric fast = track.at(jd);
        worst = std::max({worst, std::fabs(std::remainder(full.rightAscensionDeg - fast.rightAscensionDeg, 360.0)),
                          std::fabs(full.declinationDeg - fast.declinationDeg)});
    }
    EXPECT_LT(worst, 1e-6);
    // Outside its stretch it computes in full.
    const SunGeocentric outside = track.at(from + 400);
    EXPECT_DOUBLE_EQ(outside.declinationDeg, sunGeocentric(from + 400, defaultDeltaTS).declinationDeg);
}

TEST(SunPosition, RefractionFollowsTheAir)
{
    // The paper's place an hour after sunrise: thinner, warmer air bends the light less.
    const double t = utc(2003, 10, 17, 14, 0, 0);
    SunObserver thin{39.742476, -105.1786, 1830.14, 820, 11, 67};
    SunObserver dense = thin;
    dense.pressureMbar = 1010;
    dense.temperatureC = -10;
    EXPECT_LT(sunPosition(t, dense).zenithDeg, sunPosition(t, thin).zenithDeg);
    // Without air there is none: the geometric elevation.
    SunObserver none = thin;
    none.pressureMbar = 0;
    EXPECT_GT(sunPosition(t, none).zenithDeg, sunPosition(t, thin).zenithDeg);
}

// ---- coordinates ----

struct GeoCase {
    const char* name;
    const char* text;
    std::optional<GeoPoint> point;
};
void PrintTo(const GeoCase& c, std::ostream* os)
{
    *os << c.name;
}

class GeoParseTable : public testing::TestWithParam<GeoCase> {};

TEST_P(GeoParseTable, Reads)
{
    const GeoCase& c = GetParam();
    const std::optional<GeoPoint> got = parseGeoPoint(c.text);
    ASSERT_EQ(got.has_value(), c.point.has_value()) << c.text;
    if (c.point) {
        EXPECT_NEAR(got->latitudeDeg, c.point->latitudeDeg, 1e-9) << c.text;
        EXPECT_NEAR(got->longitudeDeg, c.point->longitudeDeg, 1e-9) << c.text;
    }
}

constexpr double moscowLatDms = 55 + 45 / 60.0 + 8 / 3600.0;
constexpr double moscowLonDms = 37 + 36 / 60.0 + 56 / 3600.0;

INSTANTIATE_TEST_SUITE_P(
    Geo, GeoParseTable,
    testing::Values(
        // Pasted from a map, with and without the blank.
        GeoCase{"MapPaste", "55.7522, 37.6156", GeoPoint{55.7522, 37.6156}},
        GeoCase{"MapPasteTight", "55.7522,37.6156", GeoPoint{55.7522, 37.6156}},
        GeoCase{"Blanks", "  55.7522   37.6156 ", GeoPoint{55.7522, 37.6156}},
        GeoCase{"Signs", "-33.8688, 151.2093", GeoPoint{-33.8688, 151.2093}},
        GeoCase{"UnicodeMinus", "39.742476, \xE2\x88\x92" "105.1786", GeoPoint{39.742476, -105.1786}},
        GeoCase{"DecimalCommaSemicolon", "55,7522; 37,6156", GeoPoint{55.7522, 37.6156}},
        GeoCase{"DecimalCommaBlank", "55,7522 37,6156", GeoPoint{55.7522, 37.6156}},
        GeoCase{"IntegersOneComma", "55,37", GeoPoint{55, 37}},
        // Degrees, minutes, seconds with their marks, typographic or plain.
        GeoCase{"DmsMarks", "55\xC2\xB0" "45'08\"N 37\xC2\xB0" "36'56\"E", GeoPoint{moscowLatDms, moscowLonDms}},
        GeoCase{"DmsPrimes", "55\xC2\xB0" "45\xE2\x80\xB2" "08\xE2\x80\xB3 \xD0\xA1, 37\xC2\xB0" "36\xE2\x80\xB2" "56\xE2\x80\xB3 \xD0\x92",
                GeoPoint{moscowLatDms, moscowLonDms}},
        GeoCase{"DmsBlanks", "55 45 08 N 37 36 56 E", GeoPoint{moscowLatDms, moscowLonDms}},
        GeoCase{"DmsNoLetters", "55 45 08 37 36 56", GeoPoint{moscowLatDms, moscowLonDms}},
        GeoCase{"DecimalMinutes", "55 45.1333 N, 37 36.9333 E", GeoPoint{55 + 45.1333 / 60, 37 + 36.9333 / 60}},
        // Letters before the numbers, in either order; south and west are negative.
        GeoCase{"LettersFirst", "N55.7522 E37.6156", GeoPoint{55.7522, 37.6156}},
        GeoCase{"LongitudeFirst", "37.6156 E, 55.7522 N", GeoPoint{55.7522, 37.6156}},
        GeoCase{"SouthWest", "33.8688 S 70.6693 W", GeoPoint{-33.8688, -70.6693}},
        GeoCase{"RussianLetters", "55.7522 \xD1\x81, 37.6156 \xD0\xB2", GeoPoint{55.7522, 37.6156}},
        GeoCase{"Poles", "-90, 180", GeoPoint{-90, 180}},
        // Wrong: out of range, one number, two latitudes, a sign with a letter, minutes of 60,
        // a decimal before minutes, stray text.
        GeoCase{"LatitudeTooBig", "95.1, 37.6", std::nullopt},
        GeoCase{"LongitudeTooBig", "55.1, 181", std::nullopt},
        GeoCase{"OneNumber", "55.7522", std::nullopt},
        GeoCase{"Empty", "", std::nullopt},
        GeoCase{"TwoLatitudes", "55 N, 37 S", std::nullopt},
        GeoCase{"SignAndLetter", "-55 S, 37 E", std::nullopt},
        GeoCase{"SixtyMinutes", "55 60 00 N 37 00 00 E", std::nullopt},
        GeoCase{"DecimalThenMinutes", "55.5 30 N 37 00 E", std::nullopt},
        GeoCase{"Words", "Москва", std::nullopt},
        GeoCase{"ThreeParts", "55.1, 37.2, 12", std::nullopt},
        GeoCase{"NotANumber", "nan, 37", std::nullopt}));

TEST(GeoText, SixDecimalsWithAPoint)
{
    EXPECT_EQ(geoPointText({55.7522, -37.6156}), "55.752200, -37.615600");
    const std::optional<GeoPoint> back = parseGeoPoint(geoPointText({-33.8688, 151.2093}));
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(back->latitudeDeg, -33.8688);
}

TEST(GeoText, OneCoordinate)
{
    EXPECT_EQ(parseCoordinate("55.7522", true), 55.7522);
    EXPECT_EQ(parseCoordinate("55,7522", true), 55.7522);
    EXPECT_EQ(parseCoordinate("W 105.1786", false), -105.1786);
    EXPECT_EQ(parseCoordinate("105.1786 W", true), std::nullopt);   // a longitude's letter
    EXPECT_EQ(parseCoordinate("91", true), std::nullopt);
    EXPECT_EQ(parseCoordinate("179.5", false), 179.5);
    EXPECT_EQ(parseCoordinate("", false), std::nullopt);
}

// ---- the compass ----

TEST(RoadCompass, HeadingAndRoadAgree)
{
    // Traffic heading north (0°) with the pole on its right: x, against the traffic, points south
    // (180°) and y, towards the track, west (270°), 90° clockwise of x.
    const std::optional<RoadCompass> road = roadCompassFromRoad(0.0, PoleSide::right);
    ASSERT_TRUE(road);
    EXPECT_DOUBLE_EQ(road->xBearingDeg, 180.0);
    EXPECT_TRUE(road->yClockwise);
    // A camera panned 20° from x towards the track looks 200°; and back.
    const double ax = std::cos(20 * M_PI / 180), ay = std::sin(20 * M_PI / 180);
    EXPECT_NEAR(*cameraHeadingDeg(*road, ax, ay), 200.0, 1e-9);
    const std::optional<RoadCompass> fromCamera = roadCompassFromCamera(200.0, ax, ay, PoleSide::right);
    ASSERT_TRUE(fromCamera);
    EXPECT_NEAR(fromCamera->xBearingDeg, 180.0, 1e-9);
    // The pole on the left: y is east of a southward x, the camera looks 160°.
    const std::optional<RoadCompass> left = roadCompassFromRoad(0.0, PoleSide::left);
    EXPECT_NEAR(*cameraHeadingDeg(*left, ax, ay), 160.0, 1e-9);
    // A camera looking straight down has no heading.
    EXPECT_FALSE(roadCompassFromCamera(90.0, 0.0, 0.0, PoleSide::right));
    EXPECT_FALSE(roadCompassFromRoad(std::nan(""), PoleSide::right));
}

TEST(RoadCompass, SunInRoadAxes)
{
    // x east, y south: the sun due east on the horizon lies along x, due south along y.
    const RoadCompass east{90.0, true};
    const auto e = sunInRoadAxes(east, {90.0, 90.0});
    EXPECT_NEAR(e[0], 1.0, 1e-12);
    EXPECT_NEAR(e[1], 0.0, 1e-12);
    const auto s = sunInRoadAxes(east, {90.0, 180.0});
    EXPECT_NEAR(s[1], 1.0, 1e-12);
    const auto z = sunInRoadAxes(east, {0.0, 123.0});
    EXPECT_NEAR(z[2], 1.0, 1e-12);
}

}  // namespace
}  // namespace kadrion
