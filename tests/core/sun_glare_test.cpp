// SPDX-License-Identifier: GPL-3.0-or-later
// The sun against the camera: the rule for each kind on literal sun places, a year's scan of a
// camera facing east at 55.75° N against times worked apart from the code, and the periods' words.
#include "sun_glare.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <ostream>
#include <string>

#include "compute.h"

namespace kadrion {
namespace {

constexpr double pi = 3.14159265358979323846;

// A level camera 1 m above the plates looking along x (east, y south), 40° by 24° of field,
// and a plate 30 m ahead on the axis.
GlareGeometry eastCamera()
{
    GlareGeometry g;
    g.aim.position = {0, 0, 1};
    g.aim.axis = {1, 0, 0};
    g.aim.right = {0, 1, 0};
    g.aim.up = {0, 0, 1};
    g.aim.tanHalfWidth = std::tan(20 * pi / 180);
    g.aim.tanHalfHeight = std::tan(12 * pi / 180);
    g.plates = {{30, 0, 0}};
    g.compass = RoadCompass{90.0, true};
    return g;
}

struct KindsCase {
    const char* name;
    SunPosition sun;    // zenith, azimuth
    unsigned kinds;
};
void PrintTo(const KindsCase& c, std::ostream* os)
{
    *os << c.name;
}

class GlareKindsTable : public testing::TestWithParam<KindsCase> {};

TEST_P(GlareKindsTable, Hold)
{
    EXPECT_EQ(glareKindsAt(eastCamera(), GetParam().sun), GetParam().kinds);
}

constexpr unsigned inFrame = glareBit(GlareKind::inFrame);
constexpr unsigned nearAxis = glareBit(GlareKind::nearAxis);
constexpr unsigned backlit = glareBit(GlareKind::backlit);
constexpr unsigned reflection = glareBit(GlareKind::reflection);

INSTANTIATE_TEST_SUITE_P(
    Sun, GlareKindsTable,
    testing::Values(
        // Ahead, 5° up: in the frame, and behind the plate (whose face looks west).
        KindsCase{"AheadLow", {85, 90}, inFrame | backlit},
        // 15° up over the axis: 3° above the frame's top edge, near it.
        KindsCase{"AboveTheTop", {75, 90}, nearAxis | backlit},
        // 45° to the south, 5° up: some 25° beyond the side edge: behind the plate only.
        KindsCase{"FarAside", {85, 135}, backlit},
        // 60° aside: 40° beyond the edge, past every margin.
        KindsCase{"WellAside", {85, 150}, 0u},
        // Ahead but under the horizon: night.
        KindsCase{"Night", {91, 90}, 0u},
        // Behind the camera, 3° up in the west: the plate 30 m away sees the lens 1.9° up due
        // west, the mirror's normal is (3 + 1.9) / 2 = 2.45° off the plate's: a reflection.
        KindsCase{"MirrorLow", {87, 270}, reflection},
        // 8° aside and 1° up: 4° across and 1.45° up off the normal, 4.25° in all.
        KindsCase{"MirrorAside", {89, 278}, reflection},
        // 10° up: 5.96° off, past the 5° allowed.
        KindsCase{"MirrorTooHigh", {80, 270}, 0u},
        // 12° aside: 6° across.
        KindsCase{"MirrorTooFarAside", {89, 282}, 0u}));

TEST(GlareFrame, AngleOutside)
{
    const GlareGeometry g = eastCamera();
    EXPECT_EQ(angleOutsideFrameDeg(g.aim, {1, 0, 0}), 0.0);
    // 30° to the side on the horizon: 10° beyond the 20° edge.
    EXPECT_NEAR(angleOutsideFrameDeg(g.aim, {std::cos(pi / 6), std::sin(pi / 6), 0}), 10.0, 1e-9);
    EXPECT_EQ(angleOutsideFrameDeg(g.aim, {-1, 0, 0}), 180.0);
}

// ---- the year ----

GlareYearInput moscowEast()
{
    GlareYearInput in;
    in.geometry = eastCamera();
    in.observer.latitudeDeg = 55.75;
    in.observer.longitudeDeg = 37.62;
    in.year = 2026;
    in.offsets = {{0, 3 * 3600}};   // Moscow keeps UTC+3 the year round
    return in;
}

const GlareYear& moscowYear()
{
    static const GlareYear year = scanGlareYear(moscowEast());
    return year;
}

struct FrameTimeCase {
    const char* name;
    int month, day, hour, minute;   // Moscow time
    bool inFrame;
};
void PrintTo(const FrameTimeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EastFrameTable : public testing::TestWithParam<FrameTimeCase> {};

TEST_P(EastFrameTable, SunInFrame)
{
    const FrameTimeCase& c = GetParam();
    const GlareYear& y = moscowYear();
    ASSERT_TRUE(y.valid);
    const int day = static_cast<int>(daysFromCivil(2026, c.month, c.day) - daysFromCivil(2026, 1, 1));
    const int slot = (c.hour * 60 + c.minute) * 60 / y.stepS;
    EXPECT_EQ((y.at(day, slot) & inFrame) != 0, c.inFrame);
}

// Each row's sun from the NOAA formulas (fractional-year declination and equation of time) at
// 55.75° N 37.62° E, and its place in the frame as tangents: across x = −N / E and up U / E
// against 0.364 and 0.213 (20° and 12°). Each row keeps a degree or more from an edge, beyond
// those formulas' 0.1° and the refraction (0.25° at 3° up).
INSTANTIATE_TEST_SUITE_P(
    Sun, EastFrameTable,
    testing::Values(
        FrameTimeCase{"Mar21_0700", 3, 21, 7, 0, true},     // 3.1° up, azimuth 94.8: x 0.08, up 0.05
        FrameTimeCase{"Mar21_0730", 3, 21, 7, 30, true},    // 7.2°, 101.0: x 0.19, up 0.13
        FrameTimeCase{"Mar21_0830", 3, 21, 8, 30, false},   // 15.3°, 113.9: up 0.30, above
        FrameTimeCase{"Apr15_0630", 4, 15, 6, 30, true},    // 7.8°, 84.7: x −0.09, up 0.14
        FrameTimeCase{"Jun21_0730", 6, 21, 7, 30, false},   // 27.4°, 88.0: up 0.52, high above
        FrameTimeCase{"Aug01_0600", 8, 1, 6, 0, true},      // 10.1°, 72.3: x −0.32, up 0.19
        FrameTimeCase{"Sep22_0730", 9, 22, 7, 30, true},    // 10.0°, 103.7: x 0.24, up 0.18
        FrameTimeCase{"Oct10_0800", 10, 10, 8, 0, false},   // 8.9°, 115.2: x 0.47, aside
        FrameTimeCase{"Dec21_1000", 12, 21, 10, 0, false},  // 4.9°, 146.5: x 1.51, far aside
        FrameTimeCase{"Mar21_1300", 3, 21, 13, 0, false})); // noon: south, high

TEST(GlareYearScan, PeriodsAndHours)
{
    const GlareYear& y = moscowYear();
    ASSERT_TRUE(y.valid);
    EXPECT_EQ(y.days, 365);
    EXPECT_EQ(y.slotsPerDay, 288);
    // Every morning from spring to autumn: the frame has the sun some half hour to an hour a
    // day, never in the evening (the camera looks east) and never in deep winter (the sun rises
    // south of the frame).
    double total = 0;
    bool coversMarch21 = false;
    for (const GlarePeriod& p : y.periods) {
        if (p.kind != GlareKind::inFrame)
            continue;
        EXPECT_LT(p.dailyToMin, 12 * 60) << glarePeriodText(p);
        const bool inside = daysFromCivil(2026, 3, 21) >= daysFromCivil(p.from.year, p.from.month, p.from.day) &&
                            daysFromCivil(2026, 3, 21) <= daysFromCivil(p.to.year, p.to.month, p.to.day);
        if (inside) {
            coversMarch21 = true;
            EXPECT_LE(p.dailyFromMin, 7 * 60);
            EXPECT_GE(p.dailyToMin, 7 * 60 + 30);
        }
    }
    EXPECT_TRUE(coversMarch21);
    const int dec21 = static_cast<int>(daysFromCivil(2026, 12, 21) - daysFromCivil(2026, 1, 1));
    for (int s = 0; s < y.slotsPerDay; ++s)
        EXPECT_EQ(y.at(dec21, s) & inFrame, 0u);
    total = y.hoursOf(GlareKind::inFrame);
    // Some 250 mornings of 0.5 to 1.3 hours.
    EXPECT_GT(total, 100.0);
    EXPECT_LT(total, 400.0);
    // The whole frame is within the backlit margin: every hour in frame is an hour backlit.
    EXPECT_GE(y.hoursOf(GlareKind::backlit), total);
}

TEST(GlareYearScan, BadInputIsInvalid)
{
    GlareYearInput in = moscowEast();
    in.stepS = 7;
    EXPECT_FALSE(scanGlareYear(in).valid);
    in = moscowEast();
    in.observer.latitudeDeg = 95;
    EXPECT_FALSE(scanGlareYear(in).valid);
    in = moscowEast();
    in.observer.deltaTS = std::nan("");
    EXPECT_FALSE(scanGlareYear(in).valid);
}

TEST(GlareYearScan, WinterPeriodRunsOverTheNewYear)
{
    // A camera looking south-east, low, at 55.75° N: the winter sun rises into its frame in the
    // months around the December solstice, in one stretch over the new year.
    GlareYearInput in = moscowEast();
    in.geometry.compass = RoadCompass{140.0, true};
    const GlareYear y = scanGlareYear(in);
    ASSERT_TRUE(y.valid);
    int over = 0;
    for (const GlarePeriod& p : y.periods)
        if (p.kind == GlareKind::inFrame && p.from.month >= 10 && p.to.month <= 3 && p.to.month < p.from.month)
            ++over;
    EXPECT_EQ(over, 1);
    // And no part of it is listed again on its own from January 1.
    for (const GlarePeriod& p : y.periods) {
        if (p.kind == GlareKind::inFrame) {
            EXPECT_FALSE(p.from.month == 1 && p.from.day == 1) << glarePeriodText(p);
        }
    }
}

TEST(GlareYearScan, DaylightSavingMovesTheClock)
{
    // The same sun an hour later on the clock from the change on.
    GlareYearInput in = moscowEast();
    const std::int64_t change = daysFromCivil(2026, 3, 1) * 86400;
    in.offsets = {{0, 3 * 3600}, {change, 4 * 3600}};
    const GlareYear shifted = scanGlareYear(in);
    const GlareYear& y = moscowYear();
    const int day = static_cast<int>(daysFromCivil(2026, 3, 21) - daysFromCivil(2026, 1, 1));
    for (int s = 12; s < y.slotsPerDay; ++s)
        EXPECT_EQ(shifted.at(day, s), y.at(day, s - 12)) << s;
}

// ---- texts ----

TEST(GlareText, Periods)
{
    EXPECT_EQ(glarePeriodText({GlareKind::inFrame, {2026, 11, 12}, {2027, 1, 30}, 8 * 60 + 40, 9 * 60 + 25}),
              "с 12 ноября по 30 января, 8:40\u20139:25: солнце в кадре");
    EXPECT_EQ(glarePeriodText({GlareKind::reflection, {2026, 5, 3}, {2026, 5, 3}, 19 * 60, 19 * 60 + 10}),
              "3 мая, 19:00\u201319:10: блик от номера");
    EXPECT_EQ(clockText(24 * 60), "24:00");
    EXPECT_EQ(clockText(5, true), "00:05");
    EXPECT_EQ(isoDateText({2026, 3, 9}), "2026-03-09");
}

TEST(GlareDates, CivilDays)
{
    EXPECT_EQ(daysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(daysFromCivil(2000, 3, 1), 11017);
    EXPECT_EQ(civilFromDays(daysFromCivil(2024, 2, 29)), (LocalDate{2024, 2, 29}));
    EXPECT_EQ(civilFromDays(-1), (LocalDate{1969, 12, 31}));
    EXPECT_EQ(offsetAt({}, 123), 0);
    EXPECT_EQ(offsetAt({{100, 3600}, {200, 7200}}, 50), 3600);
    EXPECT_EQ(offsetAt({{100, 3600}, {200, 7200}}, 200), 7200);
}

// ---- from the checks ----

TEST(GlareGeometryFromChecks, TakesTheAimAndTheRatedPlates)
{
    CalcRecord record = defaultRecord();
    ASSERT_TRUE(computeRecord(record));
    CheckSettings settings;
    const std::optional<GlareGeometry> g = glareGeometry(record, record, settings, RoadCompass{0, true});
    ASSERT_TRUE(g);
    ASSERT_FALSE(g->plates.empty());
    for (const auto& p : g->plates) {
        EXPECT_GT(p[0], 0.0);
        EXPECT_DOUBLE_EQ(p[1], record.h);
    }
    EXPECT_DOUBLE_EQ(g->aim.position[2], record.HStand);
}

}  // namespace
}  // namespace kadrion

namespace kadrion {
namespace {

TEST(GlareText, YearLinesAndHours)
{
    GlareYear y;
    y.valid = true;
    EXPECT_EQ(glareYearLines(y), std::vector<std::string>{"Солнце не мешает камере ни в один день года"});
    // Listed by where each begins in the calendar, whatever the kind.
    y.periods = {{GlareKind::inFrame, {2026, 3, 2}, {2026, 4, 1}, 6 * 60, 7 * 60},
                 {GlareKind::backlit, {2026, 1, 20}, {2026, 2, 10}, 8 * 60, 9 * 60 + 5}};
    const std::vector<std::string> lines = glareYearLines(y);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "с 20 января по 10 февраля, 8:00\u20139:05: номер против солнца");
    EXPECT_EQ(lines[1], "с 2 марта по 1 апреля, 6:00\u20137:00: солнце в кадре");
    y.hours = {246.14, 0.0, 1462.25, 0.04};
    EXPECT_EQ(glareHoursLine(y), "Часов в год: солнце в кадре 246.1, солнце у края кадра 0, номер против солнца "
                                 "1462.3, блик от номера 0");
    EXPECT_EQ(hoursText(12.0), "12");
    EXPECT_EQ(hoursText(0.25), "0.3");
    // A point whatever the locale's decimal mark.
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "ru_RU.UTF-8")) {
        EXPECT_EQ(hoursText(246.14), "246.1");
        EXPECT_EQ(geoPointText({55.5, 37.25}), "55.500000, 37.250000");
        std::setlocale(LC_NUMERIC, old.c_str());
    }
}

}  // namespace
}  // namespace kadrion
