// SPDX-License-Identifier: GPL-3.0-or-later
// The installed camera and its projection: where the plate falls in the frame, the field of an
// interlaced camera, the moving plate's skew and rotation. Expected values worked by hand.
#include "checks_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kadrion {
namespace {

using namespace checks_fixture;

// Straight ahead on the pole's line, the plate's width is a segment at the optimum depth R
// square to the axis: F w / (pitch R) pixels, and its centre is the image's centre.
TEST(Projection, PlateStraightAheadIsAtTheCentreAtItsDepth)
{
    const CheckResult r = check(Fields::centre, centre_straight_aheadSettings());
    const CheckPoint& o = *r.point(CheckPointId::optimum);
    const double pitch = r.camera.sensorWidth / 1920;
    EXPECT_NEAR(o.platePx, 0.0199527663 * 0.520 / (pitch * std::hypot(20.0, 5.0)), 1e-9);
    EXPECT_DOUBLE_EQ(o.pixelX, 960);
    EXPECT_NEAR(o.pixelY, 540, 1e-9);
    EXPECT_NEAR(o.horizontalDeg, 0, 1e-12);
}

// An interlaced camera reads a moving plate from one field: straight ahead, where the plate's
// rows stay rows in the image, the character's height halves, the stroke across keeps its
// width, and the camera gives twice the images.
TEST(Projection, InterlacedFieldHalvesRowsOnly)
{
    CheckSettings progressive = centre_straight_aheadSettings();
    progressive.scan = ScanMode::progressive;
    CheckSettings interlaced = progressive;
    interlaced.scan = ScanMode::interlaced;
    const CheckResult frame = check(Fields::centre, progressive);
    const CheckResult field = check(Fields::centre, interlaced);
    const CheckPoint& p = *frame.point(CheckPointId::optimum);
    const CheckPoint& f = *field.point(CheckPointId::optimum);
    EXPECT_NEAR(f.charPx * 2, p.charPx, 1e-9);
    EXPECT_NEAR(f.strokePx, p.strokePx, 1e-12);
    EXPECT_NEAR(f.ppm, p.ppm, 1e-12);
    EXPECT_EQ(field.camera.imagesPerSecond, 50);
    EXPECT_EQ(frame.camera.imagesPerSecond, 25);
}

TEST(Projection, ScanDefaultsFollowTheAnalogHeights)
{
    for (int rows : {576, 288, 512, 256})
        EXPECT_EQ(defaultScan(rows), ScanMode::interlaced) << rows;
    for (int rows : {1080, 480, 720, 577})
        EXPECT_EQ(defaultScan(rows), ScanMode::progressive) << rows;
}

TEST(CheckLimits, CameraWithoutSensorHasNoPoints)
{
    RecordFields f = Fields::centre;
    f.matrix = 0;
    const CheckResult r = check(f, centre_straight_aheadSettings());
    for (const std::optional<CheckPoint>& p : r.points)
        EXPECT_FALSE(p.has_value());
    EXPECT_EQ(readableText(r.readable), "Читаемого участка нет: нет такой точки на траектории");
    EXPECT_EQ(r.worstStatus(), CheckStatus::fail);
}

// Worked by hand at the optimum point O = (sqrt(209), 4, 0) = (14.4568, 4, 0), camera C = (0, 0, 6):
// O - C = (14.4568, 4, -6), z0 = |O - C| = sqrt(261) = 16.1555 (O is on the axis).
//   c = (0.894855, 0.247594, -0.371391), r = unit(c x up) = (0.266667, -0.963789, 0),
//   u = r x c = (0.357942, 0.099038, 0.928477).
// The plate moves by e = (-1, 0, 0) at v = 25 m/s; on the axis v.r = v.u = 0, so its image moves
// at v F (e.r, e.u) / (z0 p): x' = 25 0.012 (-0.266667) / (16.1555 3e-6) = -1650.63 px/s and
// y' = 25 0.012 (-0.357942) / (16.1555 3e-6) = -2215.61 px/s.
// Its height: the centre line's ends (a, 4, +-0.056) at depths 16.1555 -+ 0.056 0.371391 =
// 16.13470 and 16.17629 show at y = 0.012 (+-0.056 0.928477) / depth: 77.2415 um apart, 25.7472
// of the 1080 rows, a share of 0.0238400.
// Over the 25 ms readout: skew 1650.63 0.025 0.0238400 = 0.98377 px (the 1 px that 90 km/h,
// 2 MP and 25 ms are known for), stretch 2215.61 0.025 0.0238400 = 1.32050 px.
// The lower edge's ends (14.4568, 4 -+ 0.26, -0.056) are at (x, y, depth) = (0.250585,
// -0.077744, 16.11192) and (-0.250585, -0.026245, 16.24067) from the lens: on the sensor
// F x / depth, F y / depth = (0.186633, -0.057903) and (-0.185154, -0.019392) mm, an angle of
// atan(0.038511 / 0.371787) = 5.914 degrees (5.867 for an edge through O itself, as
// atan(0.099038 / 0.963789) gives). The near (13 m) and far (17 m) points alike give
// skew 1.39254 and 0.72246 px, stretch 1.86918 and 0.96974 px, rotation 6.7462 and 5.2698.
TEST(RollingShutter, SkewStretchAndRotationAtEachPoint)
{
    struct Case {
        const char* name;
        std::optional<double> readoutS;
        std::array<double, checkPointCount> skew, stretch;
    };
    const std::array<double, checkPointCount> rotation{6.74617, 5.91385, 5.26984};
    for (const Case& c : {Case{"rolling_25ms", 0.025, {1.39254, 0.98377, 0.72246}, {1.86918, 1.32050, 0.96974}},
                          Case{"rolling_50ms_doubles", 0.05, {2.78508, 1.96754, 1.44492}, {3.73837, 2.64100, 1.93949}},
                          Case{"global_zero", 0.0, {0, 0, 0}, {0, 0, 0}},
                          Case{"readout_not_known", std::nullopt, {0, 0, 0}, {0, 0, 0}}}) {
        const CheckResult r = check(Fields::rolling, rollingSettings(RecognizerProfile{}, c.readoutS));
        for (std::size_t i = 0; i < checkPointCount; ++i) {
            ASSERT_TRUE(r.points[i].has_value()) << c.name << i;
            const CheckPoint& p = *r.points[i];
            EXPECT_TRUE(p.inFrame) << c.name << i;
            ASSERT_TRUE(p.skewPx && p.stretchPx && p.rotationDeg) << c.name << i;
            EXPECT_NEAR(*p.skewPx, c.skew[i], 2e-5) << c.name << i;
            EXPECT_NEAR(*p.stretchPx, c.stretch[i], 2e-5) << c.name << i;
            EXPECT_NEAR(*p.rotationDeg, rotation[i], 2e-5) << c.name << i;
        }
        EXPECT_NEAR(r.point(CheckPointId::near)->d, 13, 1e-9);
        EXPECT_NEAR(r.point(CheckPointId::far)->d, 17, 1e-9);
    }
}

// The plate straight ahead on an upright camera's axis stands level: no rotation, and its image
// moves straight down, so no skew either, only the stretch.
TEST(RollingShutter, StraightAheadHasNoSkewNorRotation)
{
    CheckSettings s = with(RecognizerProfile{}, 1.0 / 1000);
    s.readoutS = 0.025;
    const CheckResult r = check(Fields::centre, s);
    const std::optional<CheckPoint>& o = r.point(CheckPointId::optimum);
    ASSERT_TRUE(o && o->skewPx && o->stretchPx && o->rotationDeg);
    EXPECT_NEAR(*o->skewPx, 0, 1e-9);
    EXPECT_NEAR(*o->rotationDeg, 0, 1e-9);
    EXPECT_GT(*o->stretchPx, 0.1);
}

}  // namespace
}  // namespace kadrion
