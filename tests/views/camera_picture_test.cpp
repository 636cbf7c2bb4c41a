// SPDX-License-Identifier: GPL-3.0-or-later
// The camera's synthetic frame: the plate found in the rendered pixels where the checks project
// its corners, the motion blur's ramp as long as the checks' blurPx, the characters as tall as
// their charPx, the interlaced field's lines doubled, and the crop sheet with its marks.
#include <gtest/gtest.h>

#include <QImage>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "camera_picture.h"
#include "view_plans.h"

namespace kadrion {
namespace {

using test::ViewCase;

constexpr double plateLevel = viewGrey::plate * 255;
constexpr double faceLevel = viewGrey::vehicleFace * 255;
constexpr CameraPictureOptions noBlur{false, false, false, 4};

double grey(const QImage& image, int x, int y)
{
    return image.constScanLine(y)[x];
}

// A straight line y = m x + c (or x = m y + c for a steep one).
struct Line {
    double m = 0, c = 0;
    bool steep = false;
};

Line fit(const std::vector<std::pair<double, double>>& pts, bool steep)
{
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [x, y] : pts) {
        const double a = steep ? y : x, b = steep ? x : y;
        sx += a;
        sy += b;
        sxx += a * a;
        sxy += a * b;
    }
    const double n = double(pts.size());
    const double m = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return {m, (sy - m * sx) / n, steep};
}

FramePixel meet(const Line& a, const Line& b)
{
    // a is flat (y = m x + c), b steep (x = m y + c).
    const double y = (a.m * b.c + a.c) / (1 - a.m * b.m);
    return {b.m * y + b.c, y};
}

// One edge of the plate found in the pixels: along each column (row, for a side) the plate's
// share of the pixels over a window across the edge gives where the edge crosses it exactly,
// as an area-sampled image holds it. The window stays off the characters and the frame's edge.
std::vector<std::pair<double, double>> edgePoints(const QImage& f, FramePixel from, FramePixel to, bool steep,
                                                  bool insideAfter, int reach, int readScale)
{
    std::vector<std::pair<double, double>> pts;
    const double a0 = steep ? from.y : from.x, a1 = steep ? to.y : to.x;
    const double lo = std::min(a0, a1), hi = std::max(a0, a1);
    const int along = steep ? f.height() : f.width();
    const int across = steep ? f.width() : f.height();
    for (int i = int(std::ceil(lo + 0.2 * (hi - lo))); i < int(hi - 0.2 * (hi - lo)); ++i) {
        if (i < 0 || i >= along)
            continue;
        const double t = (i + 0.5 - a0) / (a1 - a0);
        const double at = (steep ? from.x : from.y) + t * ((steep ? to.x : to.y) - (steep ? from.x : from.y));
        const int j0 = int(std::floor(at)) - reach * readScale;
        const int j1 = int(std::floor(at)) + reach * readScale;
        if (j0 < 0 || j1 >= across)
            continue;
        double inside = 0;
        for (int j = j0; j <= j1; ++j) {
            const double g = steep ? grey(f, j, i) : grey(f, i, j);
            inside += std::clamp((g - faceLevel) / (plateLevel - faceLevel), 0.0, 1.0);
        }
        const double edge = insideAfter ? j1 + 1 - inside : j0 + inside;
        pts.emplace_back(steep ? edge : i + 0.5, steep ? i + 0.5 : edge);
    }
    return pts;
}

// The checks' own projection of a plate corner: top-left, top-right, bottom-right, bottom-left.
std::array<FramePixel, 4> checksCorners(const test::ViewPlan& plan, const InstalledCamera& cam, double along)
{
    const double w = plan.settings.plate.widthM / 2, ph = plan.settings.plate.heightM / 2, h = plan.computed.h;
    const double ys[4] = {h + w, h - w, h - w, h + w};
    const double zs[4] = {ph, ph, -ph, -ph};
    std::array<FramePixel, 4> out{};
    for (int i = 0; i < 4; ++i)
        out[std::size_t(i)] = planFramePixel(plan.computed, cam, along, ys[i], zs[i]).value_or(FramePixel{-1e9, -1e9});
    return out;
}

class PlateInFrame : public ::testing::TestWithParam<ViewCase> {};

TEST_P(PlateInFrame, QuadrilateralLiesWithinHalfAPixelOfTheProjectedCorners)
{
    const ViewCase& c = GetParam();
    const test::ViewPlan plan = test::viewPlan(c);
    ASSERT_TRUE(plan.ok);
    const CameraViewGeometry view = cameraView(plan.computed, plan.typed, plan.settings, plan.checks, test::viewScene(plan, c));
    ASSERT_TRUE(view.ok) << view.error;
    ASSERT_TRUE(view.point.inFrame);
    const CameraPicture picture = renderCameraPicture(view, noBlur);
    ASSERT_EQ(picture.frame.width(), plan.checks.camera.width);
    ASSERT_EQ(picture.frame.height(), plan.checks.camera.rows);
    ASSERT_EQ(picture.frame.format(), QImage::Format_Grayscale8);

    const std::array<FramePixel, 4> want = checksCorners(plan, plan.checks.camera, view.along);
    const int readScale = view.interlaced ? 2 : 1;
    // Off the characters: a third of the margin between the plate's edge and its characters.
    const double margin = (view.point.platePx * (0.112 - 0.058) / 2 / 0.52);
    const int reach = std::max(2, int(margin / 3));
    const Line top = fit(edgePoints(picture.frame, want[0], want[1], false, true, reach, readScale), false);
    const Line bottom = fit(edgePoints(picture.frame, want[3], want[2], false, false, reach, readScale), false);
    const Line left = fit(edgePoints(picture.frame, want[0], want[3], true, true, reach, 1), true);
    const Line right = fit(edgePoints(picture.frame, want[1], want[2], true, false, reach, 1), true);
    const FramePixel got[4] = {meet(top, left), meet(top, right), meet(bottom, right), meet(bottom, left)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].x, want[std::size_t(i)].x, 0.5);
        EXPECT_NEAR(got[i].y, want[std::size_t(i)].y, 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plans, PlateInFrame,
    ::testing::Values(
        ViewCase{"ip 1920x1080 plan lens optimum", "1920", "1080", 1, "6", "20", "2", "60", {}, {}, {}, 1},
        ViewCase{"ip 1920x1080 near point at the frame's edge", "1920", "1080", 1, "6", "20", "2", "60", {}, {}, {}, 0},
        ViewCase{"ip 1920x1080 fixed 8 mm lens", "1920", "1080", 1, "6", "20", "2", "60", LensChoice::fixed(0.008), {}, {}, 1},
        ViewCase{"ip 3840x2160 varifocal 2.8-12 mm far point", "3840", "2160", 1, "5", "25", "3", "60",
                 LensChoice::varifocal(0.0028, 0.012), {}, {}, 2},
        ViewCase{"analog 768x576 interlaced optimum", "768", "576", 0, "2", "15", "2", "25", {}, {}, {}, 1},
        ViewCase{"analog 768x576 interlaced near point", "768", "576", 0, "2", "15", "2", "25", {}, {}, {}, 0},
        ViewCase{"analog 768x576 interlaced far point", "768", "576", 0, "2", "15", "2", "25", {}, {}, {}, 2}));


// Bilinear between pixel centres of a grey frame.
double sampleAt(const QImage& f, double x, double y)
{
    const double fx = x - 0.5, fy = y - 0.5;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const double tx = fx - x0, ty = fy - y0;
    const auto g = [&](int i, int j) { return grey(f, std::clamp(i, 0, f.width() - 1), std::clamp(j, 0, f.height() - 1)); };
    return (g(x0, y0) * (1 - tx) + g(x0 + 1, y0) * tx) * (1 - ty) + (g(x0, y0 + 1) * (1 - tx) + g(x0 + 1, y0 + 1) * tx) * ty;
}

class MotionRamp : public ::testing::TestWithParam<ViewCase> {};

// Across the plate's upper edge, along the image's motion, the grey rises from the vehicle's to
// the plate's as a box blur's ramp: 10 % to 90 % over 0.8 of the blur.
TEST_P(MotionRamp, RisesOverTheChecksBlur)
{
    const ViewCase& c = GetParam();
    const test::ViewPlan plan = test::viewPlan(c);
    ASSERT_TRUE(plan.ok);
    const CameraViewGeometry view = cameraView(plan.computed, plan.typed, plan.settings, plan.checks, test::viewScene(plan, c));
    ASSERT_TRUE(view.ok) << view.error;
    ASSERT_TRUE(view.point.blurPx);
    const double blur = *view.point.blurPx;
    ASSERT_GT(blur, 2.5) << "a plan whose blur shows";
    const CameraPicture picture = renderCameraPicture(view, CameraPictureOptions{true, false, false, 4});
    const std::array<FramePixel, 4> corners = checksCorners(plan, plan.checks.camera, view.along);
    const double length = std::hypot(view.blur.motionX, view.blur.motionY);
    double ux = view.blur.motionX / length, uy = view.blur.motionY / length;
    if (uy < 0) {   // from above the plate into it
        ux = -ux;
        uy = -uy;
    }
    const double px = (corners[0].x + corners[1].x) / 2, py = (corners[0].y + corners[1].y) / 2;
    double t10 = 0, t90 = 0;
    bool seen10 = false, seen90 = false;
    for (double t = -blur - 2; t <= blur + 2; t += 0.01) {
        const double share = (sampleAt(picture.frame, px + t * ux, py + t * uy) - faceLevel) / (plateLevel - faceLevel);
        if (!seen10 && share >= 0.1) {
            seen10 = true;
            t10 = t;
        }
        if (!seen90 && share >= 0.9) {
            seen90 = true;
            t90 = t;
        }
    }
    ASSERT_TRUE(seen10 && seen90);
    EXPECT_NEAR(t90 - t10, 0.8 * blur, 0.5) << "blur " << blur;
}

INSTANTIATE_TEST_SUITE_P(
    Plans, MotionRamp,
    ::testing::Values(
        ViewCase{"ip 1920x1080 1/400 s", "1920", "1080", 1, "6", "20", "2", "60", {}, 0.0025, {}, 1},
        ViewCase{"ip 1920x1080 1/500 s", "1920", "1080", 1, "6", "20", "2", "60", {}, 0.002, {}, 1},
        ViewCase{"ip 3840x2160 1/400 s near point", "3840", "2160", 1, "6", "20", "2", "60", {}, 0.0025, {}, 0},
        ViewCase{"ip 1920x1080 sideways track 1/300 s", "1920", "1080", 1, "4", "15", "5", "40", {}, 1.0 / 300, {}, 1}));

class CharacterHeight : public ::testing::TestWithParam<ViewCase> {};

// Unblurred, the second character (a digit's flat foot and flag) spans charPx rows, read rows as
// the checks count them.
TEST_P(CharacterHeight, MatchesTheChecksCharPx)
{
    const ViewCase& c = GetParam();
    const test::ViewPlan plan = test::viewPlan(c);
    ASSERT_TRUE(plan.ok);
    const CameraViewGeometry view = cameraView(plan.computed, plan.typed, plan.settings, plan.checks, test::viewScene(plan, c));
    ASSERT_TRUE(view.ok) << view.error;
    const CameraPicture picture = renderCameraPicture(view);
    ASSERT_FALSE(picture.sharpCrop.isNull());
    const QImage& crop = picture.sharpCrop;
    const QRect at = picture.cropRect;

    QTransform toFrame;
    const double w = view.face.widthM, h = view.face.heightM;
    QPolygonF quad;
    for (const FramePixel& p : view.plateCorners)
        quad << QPointF(p.x, p.y);
    ASSERT_TRUE(QTransform::quadToQuad(QPolygonF{QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)}, quad, toFrame));
    const PlateText& run = view.face.texts.front();
    const double cell = (run.u1 - run.u0) / 6;
    const QPointF from = toFrame.map(QPointF(run.u0 + 1.2 * cell, h / 2));
    const QPointF to = toFrame.map(QPointF(run.u0 + 1.8 * cell, h / 2));
    const QPointF top = toFrame.map(QPointF(run.u0 + 1.5 * cell, 0));
    const QPointF bottom = toFrame.map(QPointF(run.u0 + 1.5 * cell, h));
    const int step = view.interlaced ? 2 : 1;   // one of each doubled pair: the read rows
    int rows = 0;
    for (int y = 0; y < crop.height(); y += step) {
        double darkest = 255;
        for (int x = int(from.x()) - at.left(); x <= int(to.x()) - at.left(); ++x)
            if (x >= 0 && x < crop.width())
                darkest = std::min(darkest, grey(crop, x, y));
        const double ink = (plateLevel - darkest) / (plateLevel - viewGrey::character * 255);
        const double fy = at.top() + y + 0.5;
        // Inside the plate at this character, a row off its edges (the plate is tilted).
        const bool onPlate = fy > top.y() + 1 && fy < bottom.y() - 1;
        if (onPlate && ink >= 0.5)
            ++rows;
    }
    EXPECT_NEAR(rows, view.point.charPx, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, CharacterHeight,
    ::testing::Values(
        ViewCase{"ip 1920x1080 optimum", "1920", "1080", 1, "6", "20", "2", "60", {}, {}, {}, 1},
        ViewCase{"ip 1920x1080 far point", "1920", "1080", 1, "6", "20", "2", "60", {}, {}, {}, 2},
        ViewCase{"ip 3840x2160 near point", "3840", "2160", 1, "5", "25", "3", "60", {}, {}, {}, 0},
        ViewCase{"analog 768x576 interlaced optimum", "768", "576", 0, "2", "15", "2", "25", {}, {}, {}, 1}));

// What a user may set: a shutter of a whole second, a plate partly out of the frame, a plate of
// no size. Each gives a frame of the camera's size, never a crash.
TEST(CameraPicture, ExtremesStillGiveAFrame)
{
    const ViewCase slow{"1 s shutter", "1920", "1080", 1, "6", "20", "2", "60", {}, 1.0, 1.0 / 30, 1};
    test::ViewPlan plan = test::viewPlan(slow);
    ASSERT_TRUE(plan.ok);
    CameraViewGeometry view = cameraView(plan.computed, plan.typed, plan.settings, plan.checks, test::viewScene(plan, slow));
    ASSERT_TRUE(view.ok);
    ASSERT_TRUE(view.point.blurPx);
    EXPECT_GT(*view.point.blurPx, 1000);
    CameraPicture picture = renderCameraPicture(view);
    EXPECT_EQ(picture.frame.size(), QSize(1920, 1080));
    EXPECT_FALSE(picture.crop.isNull());

    // Far down the road: the plate's corners leave the frame's top.
    const ViewCase far{"far out", "1920", "1080", 1, "6", "20", "2", "60", {}, {}, {}, -1, 60};
    plan = test::viewPlan(far);
    view = cameraView(plan.computed, plan.typed, plan.settings, plan.checks, test::viewScene(plan, far));
    ASSERT_TRUE(view.ok);
    EXPECT_FALSE(view.point.inFrame);
    picture = renderCameraPicture(view);
    EXPECT_EQ(picture.frame.size(), QSize(1920, 1080));

    // A standard with no size.
    plan = test::viewPlan(ViewCase{"no plate", "1920", "1080", 1, "6", "20", "2", "60", {}, {}, {}, 1});
    plan.settings.plate = PlateStandard{};
    view = cameraView(plan.computed, plan.typed, plan.settings, plan.checks, ViewScene{});
    ASSERT_TRUE(view.ok);
    picture = renderCameraPicture(view);
    EXPECT_EQ(picture.frame.size(), QSize(1920, 1080));
}

}  // namespace
}  // namespace kadrion
