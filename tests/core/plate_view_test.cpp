// SPDX-License-Identifier: GPL-3.0-or-later
// The camera's view as geometry: the plate's corners where the checks project them, the blurs
// the checks compute, the scene's faces, and the blur kernels over plain grey buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "plate_view.h"
#include "view_plans.h"

namespace kadrion {
namespace {

using test::ViewCase;

// ---- geometry ----

class ViewGeometry : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewGeometry, UsesTheChecksProjectionAndBlurs)
{
    const ViewCase& c = GetParam();
    const test::ViewPlan plan = test::viewPlan(c);
    ASSERT_TRUE(plan.ok);
    const CameraViewGeometry g = cameraView(plan.computed, plan.typed, plan.settings, plan.checks, test::viewScene(plan, c));
    ASSERT_TRUE(g.ok) << g.error;
    EXPECT_EQ(g.width, plan.checks.camera.width);
    EXPECT_EQ(g.rows, plan.checks.camera.rows);
    EXPECT_EQ(g.readRows, g.interlaced ? g.rows / 2 : g.rows);

    // The corners as planFramePixel gives them, in reading order.
    const double w = 0.26, ph = 0.056, h = plan.computed.h;
    const double ys[4] = {h + w, h - w, h - w, h + w};
    const double zs[4] = {ph, ph, -ph, -ph};
    ASSERT_TRUE(g.plateInFront);
    for (int i = 0; i < 4; ++i) {
        const std::optional<FramePixel> want = planFramePixel(plan.computed, plan.checks.camera, g.along, ys[i], zs[i]);
        ASSERT_TRUE(want);
        EXPECT_NEAR(g.plateCorners[std::size_t(i)].x, want->x, 1e-6) << i;
        EXPECT_NEAR(g.plateCorners[std::size_t(i)].y, want->y, 1e-6) << i;
    }
    EXPECT_LT(g.plateCorners[0].x, g.plateCorners[1].x);
    EXPECT_LT(g.plateCorners[0].y, g.plateCorners[3].y);

    // The motion over the shutter is the checks' blur; the spot theirs, in read pixels down.
    ASSERT_TRUE(g.point.blurPx);
    EXPECT_NEAR(std::hypot(g.blur.motionX, g.blur.motionY), *g.point.blurPx, 1e-6 * (1 + *g.point.blurPx));
    EXPECT_GT(g.blur.motionY, 0) << "the plate comes nearer: its image moves down";
    ASSERT_TRUE(g.point.blurSpotPx);
    EXPECT_DOUBLE_EQ(g.blur.spotAcross, *g.point.blurSpotPx);
    EXPECT_NEAR(g.blur.spotDown, *g.point.blurSpotPx * (g.interlaced ? 0.5 : 1.0) * plan.checks.camera.pitchH / plan.checks.camera.pitchV, 1e-9);
    // The shear over the plate's read rows is the checks' skew.
    ASSERT_TRUE(g.point.skewPx);
    const double plateRows = (g.plateCorners[3].y - g.plateCorners[0].y) * g.readRows / g.rows;
    EXPECT_NEAR(std::fabs(g.blur.shearPerRow) * plateRows, *g.point.skewPx, 0.02 * (0.1 + *g.point.skewPx));
    if (!c.readoutS)
        EXPECT_EQ(g.blur.shearPerRow, 0);

    // Stops at the rated points; the road, its lines and the vehicle's faces all inside the frame.
    for (std::size_t i = 0; i < checkPointCount; ++i)
        EXPECT_EQ(g.stops[i].has_value(), plan.checks.points[i].has_value());
    ASSERT_GE(g.shapes.size(), 5u);
    for (const ViewShape& s : g.shapes)
        for (const FramePixel& p : s.points) {
            EXPECT_GE(p.x, -2.01);
            EXPECT_LE(p.x, g.width + 2.01);
            EXPECT_GE(p.y, -2.01);
            EXPECT_LE(p.y, g.rows + 2.01);
        }
}

INSTANTIATE_TEST_SUITE_P(
    Plans, ViewGeometry,
    ::testing::Values(
        ViewCase{"ip 1920x1080 optimum", "1920", "1080", 1, "6", "20", "2", "60", {}, {}, {}, 1},
        ViewCase{"ip 1920x1080 rolling 1/30 s readout", "1920", "1080", 1, "6", "20", "2", "60", {}, 0.002, 1.0 / 30, 1},
        ViewCase{"ip 3840x2160 varifocal far point", "3840", "2160", 1, "5", "25", "3", "60",
                 LensChoice::varifocal(0.0028, 0.012), {}, 0.02, 2},
        ViewCase{"analog interlaced near point", "768", "576", 0, "2", "15", "2", "25", {}, {}, {}, 0},
        ViewCase{"a place typed along the track", "1920", "1080", 1, "6", "20", "2", "60", {}, {}, {}, -1, 17.5}));

TEST(ViewGeometry, OptimumByDefaultAndFailsAsData)
{
    const ViewCase c{"ip", "1920", "1080", 1, "6", "20", "2", "60", {}, {}, {}, 1};
    test::ViewPlan plan = test::viewPlan(c);
    ASSERT_TRUE(plan.ok);
    const CameraViewGeometry g = cameraView(plan.computed, plan.typed, plan.settings, plan.checks, ViewScene{});
    ASSERT_TRUE(g.ok);
    ASSERT_TRUE(plan.checks.point(CheckPointId::optimum));
    EXPECT_DOUBLE_EQ(g.along, plan.checks.point(CheckPointId::optimum)->along);

    // No such place on the track.
    ViewScene behind;
    behind.along = -3;
    const CameraViewGeometry none = cameraView(plan.computed, plan.typed, plan.settings, plan.checks, behind);
    EXPECT_FALSE(none.ok);
    EXPECT_FALSE(none.error.empty());
    // No camera: no pixels.
    plan.typed.cameraW = 0;
    const CameraViewGeometry blind = cameraView(plan.computed, plan.typed, plan.settings, plan.checks, ViewScene{});
    EXPECT_FALSE(blind.ok);
    EXPECT_FALSE(blind.error.empty());
}

TEST(PlateFace, RussianLayoutAtTheStandardsCharacterHeight)
{
    const PlateFace ru = plateFace(test::ruPlate());
    ASSERT_EQ(ru.texts.size(), 2u);
    EXPECT_EQ(ru.texts[0].text, "А123ВС");
    EXPECT_EQ(ru.texts[1].text, "77");
    for (const PlateText& t : ru.texts) {
        EXPECT_NEAR(t.v1 - t.v0, 0.058, 1e-12);
        EXPECT_NEAR(t.v0, 0.027, 1e-12);
        EXPECT_GT(t.u0, 0);
        EXPECT_LT(t.u1, 0.52);
    }
    PlateStandard eu{"eu", "Европейский", 0.52, 0.11, 0.075, 0.01, 30.0};
    const PlateFace other = plateFace(eu);
    ASSERT_EQ(other.texts.size(), 1u);
    EXPECT_EQ(other.texts[0].text, "AB 123 CD");
    EXPECT_NEAR(other.texts[0].v1 - other.texts[0].v0, 0.075, 1e-12);
}

// ---- kernels ----

GreyBuffer step(int w, int h, double edgeX)
{
    GreyBuffer b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b(x, y) = float(std::clamp(x + 1 - edgeX, 0.0, 1.0));
    return b;
}

// 10 % to 90 % of a rising row, by linear crossing between pixel centres.
double riseWidth(const GreyBuffer& b, int y)
{
    const auto crossing = [&](double level) {
        for (int x = 1; x < b.width; ++x)
            if (b.at(x, y) >= level && b.at(x - 1, y) < level)
                return x - 0.5 + (level - b.at(x - 1, y)) / (b.at(x, y) - b.at(x - 1, y));
        return -1.0;
    };
    return crossing(0.9) - crossing(0.1);
}

struct MotionCase {
    const char* label;
    double dx, dy;
    double rise;    // along the row
};
void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.label; }

class MotionKernel : public ::testing::TestWithParam<MotionCase> {};

TEST_P(MotionKernel, BoxRampOverTheSegment)
{
    const MotionCase& c = GetParam();
    const GreyBuffer out = motionBlur(step(100, 40, 50), c.dx, c.dy);
    EXPECT_NEAR(riseWidth(out, 20), c.rise, 0.25);
    // Far from the edge nothing changes.
    EXPECT_NEAR(out.at(25, 20), 0.0, 1e-6);
    EXPECT_NEAR(out.at(75, 20), 1.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Segments, MotionKernel,
                         ::testing::Values(MotionCase{"across, 10 px", 10, 0, 8},
                                           MotionCase{"across, 20 px", -20, 0, 16},
                                           // Along the row a 45 degree move sweeps its x part.
                                           MotionCase{"diagonal, 20 px", 20 / std::sqrt(2.0), 20 / std::sqrt(2.0), 0.8 * 20 / std::sqrt(2.0)},
                                           // Along the edge: nothing to smear.
                                           MotionCase{"along the edge", 0, 12, 0.8}));

TEST(MotionKernel, NoMotionIsTheSameBuffer)
{
    const GreyBuffer in = step(10, 4, 5.3);
    EXPECT_EQ(motionBlur(in, 0, 0).values, in.values);
}

TEST(DiscKernel, APointSpreadsOverTheEllipseKeepingItsLight)
{
    GreyBuffer in(31, 31);
    in(15, 15) = 1;
    const GreyBuffer out = discBlur(in, 9, 5);
    EXPECT_NEAR(std::accumulate(out.values.begin(), out.values.end(), 0.0), 1.0, 1e-5);
    // Five rows (two each side of the centre); the middle one nine pixels wide.
    int rows = 0;
    for (int y = 0; y < 31; ++y)
        if (out.at(15, y) > 0)
            ++rows;
    EXPECT_EQ(rows, 5);
    int across = 0;
    for (int x = 0; x < 31; ++x)
        if (out.at(x, 15) > 1e-7)
            ++across;
    EXPECT_EQ(across, 9);
    EXPECT_NEAR(out.at(15, 15), out.at(11, 15), 1e-7) << "uniform inside";
}

TEST(DiscKernel, UnderAPixelChangesNothingAndAFieldStaysFlat)
{
    const GreyBuffer in = step(12, 6, 6);
    EXPECT_EQ(discBlur(in, 0.8, 0.4).values, in.values);
    const GreyBuffer flat(40, 40, 0.5f);
    EXPECT_NEAR(discBlur(flat, 6, 6).at(20, 20), 0.5, 1e-6);
}

TEST(ShearKernel, RowsMoveInProportionToTheirDistanceFromTheCentre)
{
    GreyBuffer in(20, 11);
    for (int y = 0; y < 11; ++y)
        in(10, y) = 1;
    const GreyBuffer out = shearRows(in, 0.5, 5.5);
    EXPECT_FLOAT_EQ(out.at(10, 5), 1.0f);      // the centre row stays
    EXPECT_FLOAT_EQ(out.at(12, 9), 1.0f);      // four rows down: two pixels on
    EXPECT_FLOAT_EQ(out.at(8, 1), 1.0f);       // four rows up: two back
    EXPECT_FLOAT_EQ(out.at(10, 6), 0.5f);      // half a pixel: shared
    EXPECT_FLOAT_EQ(out.at(11, 6), 0.5f);
}

TEST(AverageDown, BlocksBecomePixels)
{
    GreyBuffer in(4, 2);
    in.values = {1, 0, 0.5f, 0.5f, 0, 1, 1, 0};
    const GreyBuffer out = averageDown(in, 2);
    ASSERT_EQ(out.width, 2);
    ASSERT_EQ(out.height, 1);
    EXPECT_FLOAT_EQ(out.at(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(out.at(1, 0), 0.5f);
}

}  // namespace
}  // namespace kadrion
