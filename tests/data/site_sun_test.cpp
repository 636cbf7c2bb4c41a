// SPDX-License-Identifier: GPL-3.0-or-later
// The site's place for the sun: a zone's offsets over a year with its daylight-saving changes,
// the observer and the road's compass from the place.
#include "site_sun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kadrion::data {
namespace {

TEST(SiteSun, ZoneOffsetsFollowDaylightSaving)
{
    // Berlin 2026: CET +1 h, CEST +2 h from March 29 01:00 UTC to October 25 01:00 UTC.
    const std::vector<ZoneOffset> berlin = zoneOffsets(QTimeZone("Europe/Berlin"), 2026);
    ASSERT_EQ(berlin.size(), 3u);
    EXPECT_EQ(berlin[0].offsetS, 3600);
    EXPECT_EQ(berlin[1].fromUtc, daysFromCivil(2026, 3, 29) * 86400 + 3600);
    EXPECT_EQ(berlin[1].offsetS, 7200);
    EXPECT_EQ(berlin[2].fromUtc, daysFromCivil(2026, 10, 25) * 86400 + 3600);
    EXPECT_EQ(berlin[2].offsetS, 3600);
    // Moscow keeps +3 h: one offset.
    const std::vector<ZoneOffset> moscow = zoneOffsets(QTimeZone("Europe/Moscow"), 2026);
    ASSERT_EQ(moscow.size(), 1u);
    EXPECT_EQ(moscow[0].offsetS, 3 * 3600);
    // The southern summer: Sydney is +11 h in January.
    const std::vector<ZoneOffset> sydney = zoneOffsets(QTimeZone("Australia/Sydney"), 2026);
    ASSERT_FALSE(sydney.empty());
    EXPECT_EQ(offsetAt(sydney, daysFromCivil(2026, 1, 15) * 86400), 11 * 3600);
    EXPECT_EQ(offsetAt(sydney, daysFromCivil(2026, 7, 15) * 86400), 10 * 3600);
    EXPECT_TRUE(zoneOffsets(QTimeZone(), 2026).empty());
}

TEST(SiteSun, TheZoneNamedOrTheSystems)
{
    SitePlace place;
    EXPECT_EQ(siteTimeZone(place), QTimeZone::systemTimeZone());
    place.timeZone = QStringLiteral("Asia/Vladivostok");
    EXPECT_EQ(siteTimeZone(place).id(), QByteArray("Asia/Vladivostok"));
    place.timeZone = QStringLiteral("Nowhere/Atlantis");
    EXPECT_EQ(siteTimeZone(place), QTimeZone::systemTimeZone());
}

TEST(SiteSun, ObserverAndCompass)
{
    SitePlace place;
    EXPECT_FALSE(siteObserver(place));
    place.point = GeoPoint{55.75, 37.62};
    place.elevationM = 150;
    const std::optional<SunObserver> o = siteObserver(place, 990, -5, 70);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->latitudeDeg, 55.75);
    EXPECT_EQ(o->elevationM, 150);
    EXPECT_EQ(o->pressureMbar, 990);
    EXPECT_EQ(o->temperatureC, -5);
    EXPECT_EQ(o->deltaTS, 70);

    // A camera panned 30° from the road towards the track.
    CameraAim aim;
    aim.axis = {std::cos(M_PI / 6), std::sin(M_PI / 6), 0};
    EXPECT_FALSE(siteCompass(place, aim));
    // Traffic heading east, the pole on the right: x points west (270°), y north of it, and
    // the camera looks 30° clockwise of west.
    place.roadHeadingDeg = 90;
    const std::optional<RoadCompass> byRoad = siteCompass(place, aim);
    ASSERT_TRUE(byRoad);
    EXPECT_DOUBLE_EQ(byRoad->xBearingDeg, 270);
    EXPECT_NEAR(*cameraHeadingDeg(*byRoad, aim.axis[0], aim.axis[1]), 300, 1e-9);
    // The camera's own heading wins over the road's.
    place.headingDeg = 310;
    EXPECT_NEAR(siteCompass(place, aim)->xBearingDeg, 280, 1e-9);
    place.poleSide = PoleSide::left;
    EXPECT_NEAR(siteCompass(place, aim)->xBearingDeg, 340, 1e-9);
}

}  // namespace
}  // namespace kadrion::data
