// SPDX-License-Identifier: GPL-3.0-or-later
#include "plate_view.h"

#include <algorithm>
#include <cmath>

#include "numeric.h"
#include "text.h"
#include "units.h"

namespace kadrion {

namespace {

using Vec = std::array<double, 3>;

double dot(const Vec& a, const Vec& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Road axes as the checks' (x along the road, y across towards the track, z up from the
// plate's level); the ground is at z = -hp.
constexpr double groundReachM = 5000.0;     // the ground and the road run to the horizon
constexpr double shoulderM = 0.3;           // asphalt beyond each edge line
constexpr double markingWidthM = 0.12;
constexpr double dashM = 3.0;               // a broken lane line: 3 m of paint, 9 m apart
constexpr double dashPeriodM = 12.0;
constexpr double dashesFromM = -30.0;
constexpr double dashesLeastReachM = 200.0;
constexpr double nearClipM = 1e-3;
// Shapes are cut a little outside the frame, so that their antialiased edges end off it.
constexpr double frameMarginPx = 2.0;

// A point in the camera's axes: across (right), up, and depth along the optical axis.
struct CameraPoint {
    double x = 0, y = 0, z = 0;
};

class Projector {
public:
    Projector(const CameraAim& aim, int width, int rows) : aim_(aim), w_(width), rows_(rows)
    {
        tanX_ = aim.tanHalfWidth * (1 + 2 * frameMarginPx / width);
        tanY_ = aim.tanHalfHeight * (1 + 2 * frameMarginPx / rows);
    }
    CameraPoint toCamera(const Vec& X) const
    {
        const Vec v{X[0] - aim_.position[0], X[1] - aim_.position[1], X[2] - aim_.position[2]};
        return {dot(v, aim_.right), dot(v, aim_.up), dot(v, aim_.axis)};
    }
    // The checks' frameX and frameY: F / pitch is the half frame over the half field's tangent.
    FramePixel toFrame(const CameraPoint& p) const
    {
        return {w_ / 2.0 + p.x / p.z * (w_ / 2.0) / aim_.tanHalfWidth,
                rows_ / 2.0 - p.y / p.z * (rows_ / 2.0) / aim_.tanHalfHeight};
    }
    std::optional<FramePixel> frame(const Vec& X) const
    {
        const CameraPoint p = toCamera(X);
        if (!(p.z > 0))
            return std::nullopt;
        const FramePixel px = toFrame(p);
        if (!std::isfinite(px.x) || !std::isfinite(px.y))
            return std::nullopt;
        return px;
    }
    // A planar polygon cut to what the frame shows (the view's pyramid, in front of the lens),
    // then projected: a straight edge stays straight, so the cut is exact.
    std::vector<FramePixel> clipped(const std::vector<Vec>& polygon) const
    {
        std::vector<CameraPoint> pts;
        for (const Vec& X : polygon)
            pts.push_back(toCamera(X));
        const auto cut = [&](auto inside) {
            std::vector<CameraPoint> out;
            for (std::size_t i = 0; i < pts.size(); ++i) {
                const CameraPoint& a = pts[i];
                const CameraPoint& b = pts[(i + 1) % pts.size()];
                const double fa = inside(a);
                const double fb = inside(b);
                if (fa >= 0)
                    out.push_back(a);
                if ((fa >= 0) != (fb >= 0)) {
                    const double t = fa / (fa - fb);
                    out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)});
                }
            }
            pts = std::move(out);
        };
        cut([](const CameraPoint& p) { return p.z - nearClipM; });
        cut([&](const CameraPoint& p) { return tanX_ * p.z - p.x; });
        cut([&](const CameraPoint& p) { return tanX_ * p.z + p.x; });
        cut([&](const CameraPoint& p) { return tanY_ * p.z - p.y; });
        cut([&](const CameraPoint& p) { return tanY_ * p.z + p.y; });
        std::vector<FramePixel> out;
        if (pts.size() < 3)
            return out;
        for (const CameraPoint& p : pts)
            out.push_back(toFrame(p));
        return out;
    }
    // Where the lens is, for which faces of a box it sees.
    const std::array<double, 3>& eye() const { return aim_.position; }

private:
    CameraAim aim_;
    int w_ = 0, rows_ = 0;
    double tanX_ = 0, tanY_ = 0;
};

void addShape(std::vector<ViewShape>& shapes, const Projector& p, const std::vector<Vec>& polygon, double grey)
{
    std::vector<FramePixel> points = p.clipped(polygon);
    if (!points.empty())
        shapes.push_back(ViewShape{std::move(points), grey});
}

// A rectangle on the ground, x0..x1 along and y0..y1 across.
std::vector<Vec> groundRect(double x0, double x1, double y0, double y1, double z)
{
    return {Vec{x0, y0, z}, Vec{x1, y0, z}, Vec{x1, y1, z}, Vec{x0, y1, z}};
}

void addRoad(std::vector<ViewShape>& shapes, const Projector& p, const CalcRecord& r, const ViewScene& scene, double z)
{
    const int count = std::clamp(scene.lanes.count, minLanes, maxLanes);
    const double B = r.roadWidth;
    const double edge = scene.lanes.edgeM.value_or(r.h - B / 2);
    const double far = edge + count * B;
    addShape(shapes, p, groundRect(-groundReachM, groundReachM, -groundReachM, groundReachM, z), viewGrey::verge);
    addShape(shapes, p, groundRect(-groundReachM, groundReachM, edge - shoulderM, far + shoulderM, z), viewGrey::road);
    const double half = markingWidthM / 2;
    for (double y : {edge, far})
        addShape(shapes, p, groundRect(-groundReachM, groundReachM, y - half, y + half, z), viewGrey::marking);
    // Far dashes are smaller than a pixel: the broken lines stop where the checks stop looking.
    const double reach = std::max(dashesLeastReachM, readableSearchFactor * r.L + readableSearchMarginM);
    for (int k = 1; k < count; ++k) {
        const double y = edge + k * B;
        for (double x = dashesFromM; x < reach; x += dashPeriodM)
            addShape(shapes, p, groundRect(x, x + dashM, y - half, y + half, z), viewGrey::marking);
    }
}

// The box x in [a, a + length], y in track -+ width / 2, z from the road to its roof: the faces
// whose outside the lens is on. A convex box's visible faces never overlap.
void addVehicle(std::vector<ViewShape>& shapes, const Projector& p, double a, double track, const VehicleClass& v,
                double road)
{
    const double x0 = a, x1 = a + v.lengthM;
    const double y0 = track - v.widthM / 2, y1 = track + v.widthM / 2;
    const double z0 = road, z1 = road + v.heightM;
    const auto& eye = p.eye();
    if (eye[2] > z1)
        addShape(shapes, p, groundRect(x0, x1, y0, y1, z1), viewGrey::vehicleTop);
    if (eye[1] < y0)
        addShape(shapes, p, {Vec{x0, y0, z0}, Vec{x1, y0, z0}, Vec{x1, y0, z1}, Vec{x0, y0, z1}}, viewGrey::vehicleSide);
    if (eye[1] > y1)
        addShape(shapes, p, {Vec{x0, y1, z0}, Vec{x1, y1, z0}, Vec{x1, y1, z1}, Vec{x0, y1, z1}}, viewGrey::vehicleSide);
    if (eye[0] < x0)
        addShape(shapes, p, {Vec{x0, y0, z0}, Vec{x0, y1, z0}, Vec{x0, y1, z1}, Vec{x0, y0, z1}}, viewGrey::vehicleFace);
}

}  // namespace

PlateFace plateFace(const PlateStandard& plate)
{
    PlateFace face{plate.widthM, plate.heightM, plate.strokeM, {}};
    const double W = plate.widthM;
    const double v0 = (plate.heightM - plate.charHeightM) / 2;
    const double v1 = v0 + plate.charHeightM;
    if (plate.id == "ru") {
        // The series and number on the left, the region in its own field on the right.
        face.texts.push_back({"А123ВС", 0.05 * W, v0, 0.72 * W, v1});
        face.texts.push_back({"77", 0.79 * W, v0, 0.95 * W, v1});
    } else {
        face.texts.push_back({"AB 123 CD", 0.08 * W, v0, 0.92 * W, v1});
    }
    return face;
}

std::optional<FramePixel> viewFramePixel(const CameraAim& aim, int width, int rows, double x, double y, double z)
{
    return Projector(aim, width, rows).frame({x, y, z});
}

CameraViewGeometry cameraView(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings,
                              const CheckResult& checks, const ViewScene& scene)
{
    CameraViewGeometry g;
    const std::optional<InstalledCamera> cam = installedCamera(computed, typed, settings);
    const std::optional<CameraAim> aim = cameraAim(computed, typed, settings);
    if (!cam || !aim || cam->width < 1 || cam->rows < 1) {
        g.error = text::translate("PlateView", "камера не задана: нет разрешения, матрицы или объектива");
        return g;
    }
    g.width = cam->width;
    g.rows = cam->rows;
    g.interlaced = cam->scan == ScanMode::interlaced;
    g.readRows = g.interlaced ? std::max(1, cam->rows / 2) : cam->rows;
    g.shutterS = checks.shutterS;
    for (std::size_t i = 0; i < checkPointCount; ++i)
        if (checks.points[i])
            g.stops[i] = checks.points[i]->along;
    g.readableFrom = checks.readable.fromAlong;
    g.readableTo = checks.readable.toAlong;

    const double optimum = std::sqrt(std::max((computed.L - computed.h) * (computed.L + computed.h), 0.0));
    g.along = scene.along.value_or(g.stops[1].value_or(optimum));
    const std::optional<CheckPoint> point = planPointAt(computed, typed, settings, g.along);
    if (!point) {
        g.error = text::translate("PlateView", "на траектории номера нет такой точки");
        return g;
    }
    g.point = *point;
    g.face = plateFace(settings.plate);

    const Projector p(*aim, g.width, g.rows);
    const double track = computed.h;
    const double plateHeight = scene.lanes.plateHeightM.value_or(defaultPlateHeightM);
    const double road = -plateHeight;
    addRoad(g.shapes, p, computed, scene, road);
    addVehicle(g.shapes, p, g.along, track, scene.vehicle, road);

    // As read: the left edge is the far side from the pole (the frame's right points to -y).
    const double a = g.along;
    const double w = settings.plate.widthM / 2;
    const double ph = settings.plate.heightM / 2;
    const Vec corners[4] = {{a, track + w, ph}, {a, track - w, ph}, {a, track - w, -ph}, {a, track + w, -ph}};
    g.plateInFront = true;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::optional<FramePixel> c = p.frame(corners[i]);
        g.plateInFront = g.plateInFront && c.has_value();
        if (c)
            g.plateCorners[i] = *c;
    }

    // The blurs in read pixels, from the same projection.
    const double toRead = double(g.readRows) / g.rows;
    const double v = metresPerSecond(computed.V);
    const std::optional<FramePixel> start = p.frame({a, track, 0});
    const std::optional<FramePixel> end = p.frame({a - v * g.shutterS, track, 0});
    if (start && end && point->blurPx) {
        g.blur.motionX = end->x - start->x;
        g.blur.motionY = (end->y - start->y) * toRead;
    }
    if (point->blurSpotPx) {
        g.blur.spotAcross = *point->blurSpotPx;
        g.blur.spotDown = *point->blurSpotPx * cam->pitchH / cam->readPitchV;
    }
    const double readout = settings.readoutS.value_or(0.0);
    if (readout > 0 && std::isfinite(readout) && start) {
        // The image velocity across, read pixels a metre, over a short travel towards the pole.
        const double step = 1e-3;
        if (const std::optional<FramePixel> moved = p.frame({a - step, track, 0})) {
            const double rate = (moved->x - start->x) / step;
            const double shear = rate * v * readout / g.readRows;
            if (std::isfinite(shear))
                g.blur.shearPerRow = shear;
        }
    }
    g.ok = true;
    return g;
}

// ---- kernels ----

float GreyBuffer::sample(double x, double y) const
{
    const double fx = x - 0.5;
    const double fy = y - 0.5;
    const double x0 = std::floor(fx);
    const double y0 = std::floor(fy);
    if (!(x0 >= -1 && y0 >= -1 && x0 < width && y0 < height))
        return 0.0f;
    const int ix = int(x0);
    const int iy = int(y0);
    const float tx = float(fx - x0);
    const float ty = float(fy - y0);
    const float top = at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx;
    const float bottom = at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx;
    return top * (1 - ty) + bottom * ty;
}

namespace {

GreyBuffer transposed(const GreyBuffer& in)
{
    GreyBuffer out(in.height, in.width);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x)
            out(y, x) = in.at(x, y);
    return out;
}

// A row of `in` moved across by `shift` pixels into `out` (width `width`): out[x] holds the
// row at x + shift, linear between pixels, 0 beyond. The shift is the row's, so the split into
// whole pixels and a fraction is made once.
void slideRow(const GreyBuffer& in, int y, double shift, float* out, int width)
{
    const double whole = std::floor(shift);
    const float t = float(shift - whole);
    const int offset = int(whole);
    const float* row = &in.values[std::size_t(y) * std::size_t(in.width)];
    for (int x = 0; x < width; ++x) {
        const int i = x + offset;
        const float a = i >= 0 && i < in.width ? row[i] : 0.0f;
        const float b = i + 1 >= 0 && i + 1 < in.width ? row[i + 1] : 0.0f;
        out[x] = a + (b - a) * t;
    }
}

// The motion mostly down (|dx| <= |dy|, dy != 0). Rows are slid across by k = dx / dy per row,
// which turns every line along the motion into a column; each column is then averaged over the
// motion's rows through its running sums, exactly over fractional ends, and slid back. Each
// step costs the same whatever the length.
GreyBuffer motionBlurDown(const GreyBuffer& in, double dx, double dy)
{
    const double k = dx / dy;
    const double span = std::fabs(dy);
    const int pad = int(std::ceil(std::fabs(k) * in.height)) + 2;
    const int width = in.width + 2 * pad;
    const int height = in.height;
    // Column x' of row y holds in(x' - pad + k (y + 0.5), y).
    const auto slide = [&](int y) { return k * (y + 0.5); };
    GreyBuffer slid(width, height);
    for (int y = 0; y < height; ++y)
        slideRow(in, y, slide(y) - pad, &slid.values[std::size_t(y) * std::size_t(width)], width);
    // Running sums down each column: prefix row j is the sum of the rows above j.
    std::vector<double> prefix(std::size_t(width) * std::size_t(height + 1), 0.0);
    for (int y = 0; y < height; ++y) {
        const double* above = &prefix[std::size_t(y) * std::size_t(width)];
        double* next = &prefix[std::size_t(y + 1) * std::size_t(width)];
        const float* row = &slid.values[std::size_t(y) * std::size_t(width)];
        for (int x = 0; x < width; ++x)
            next[x] = above[x] + row[x];
    }
    // The integral of a column from the top to t: its row and fraction are the same across a row.
    struct At {
        const double* row;
        const double* below;
        double t;
    };
    const auto at = [&](double t) {
        t = std::clamp(t, 0.0, double(height));
        const int j = std::min(int(t), height - 1);
        return At{&prefix[std::size_t(j) * std::size_t(width)], &prefix[std::size_t(j + 1) * std::size_t(width)], t - j};
    };
    GreyBuffer boxed(width, height);
    const double inverse = 1.0 / span;
    for (int y = 0; y < height; ++y) {
        const At lo = at(y + 0.5 - span / 2);
        const At hi = at(y + 0.5 + span / 2);
        float* out = &boxed.values[std::size_t(y) * std::size_t(width)];
        for (int x = 0; x < width; ++x) {
            const double top = lo.row[x] + lo.t * (lo.below[x] - lo.row[x]);
            const double bottom = hi.row[x] + hi.t * (hi.below[x] - hi.row[x]);
            out[x] = float((bottom - top) * inverse);
        }
    }
    GreyBuffer out(in.width, height);
    for (int y = 0; y < height; ++y)
        slideRow(boxed, y, pad - slide(y), &out.values[std::size_t(y) * std::size_t(in.width)], in.width);
    return out;
}

}  // namespace

GreyBuffer motionBlur(const GreyBuffer& in, double dx, double dy)
{
    const double length = std::hypot(dx, dy);
    if (!(length > 0) || !std::isfinite(length))
        return in;
    if (std::fabs(dx) <= std::fabs(dy))
        return motionBlurDown(in, dx, dy);
    return transposed(motionBlurDown(transposed(in), dy, dx));
}

GreyBuffer discBlur(const GreyBuffer& in, double diameterX, double diameterY)
{
    if (!(diameterX >= 1 || diameterY >= 1) || !std::isfinite(diameterX) || !std::isfinite(diameterY))
        return in;
    const double rx = std::max(diameterX, 1e-9) / 2;
    const double ry = std::max(diameterY, 1e-9) / 2;
    // The disc as rows of boxes, each integrated exactly over the pixels it covers.
    struct Row {
        int dy;
        double half;
    };
    std::vector<Row> kernel;
    double total = 0;
    const int reach = int(std::floor(ry + 0.5));
    for (int dy = -reach; dy <= reach; ++dy) {
        const double q = double(dy) / ry;
        const double half = q * q < 1 ? rx * std::sqrt(1 - q * q) : 0.0;
        if (half > 0) {
            kernel.push_back({dy, half});
            total += 2 * half;
        }
    }
    if (kernel.empty() || !(total > 0))
        return in;
    // Prefix sums of each row: the integral of the row from 0 to t is prefix[floor t] plus
    // the part of the next pixel.
    const int w = in.width;
    std::vector<double> prefix(std::size_t(w + 1) * std::size_t(in.height));
    for (int y = 0; y < in.height; ++y) {
        double* row = &prefix[std::size_t(y) * std::size_t(w + 1)];
        row[0] = 0;
        for (int x = 0; x < w; ++x)
            row[x + 1] = row[x] + in.at(x, y);
    }
    const auto integral = [&](int y, double t) {
        const double* row = &prefix[std::size_t(y) * std::size_t(w + 1)];
        if (t <= 0)
            return 0.0;
        if (t >= w)
            return row[w];
        const int k = int(t);
        return row[k] + (t - k) * (row[k + 1] - row[k]);
    };
    GreyBuffer out(in.width, in.height);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < w; ++x) {
            const double c = x + 0.5;
            double sum = 0;
            for (const Row& r : kernel) {
                const int yy = y + r.dy;
                if (yy < 0 || yy >= in.height)
                    continue;
                sum += integral(yy, c + r.half) - integral(yy, c - r.half);
            }
            out(x, y) = float(sum / total);
        }
    return out;
}

GreyBuffer shearRows(const GreyBuffer& in, double shiftPerRow, double centreRow)
{
    if (!(std::fabs(shiftPerRow) > 0) || !std::isfinite(shiftPerRow) || !std::isfinite(centreRow))
        return in;
    GreyBuffer out(in.width, in.height);
    for (int y = 0; y < in.height; ++y)
        slideRow(in, y, -shiftPerRow * (y + 0.5 - centreRow), &out.values[std::size_t(y) * std::size_t(in.width)], in.width);
    return out;
}

GreyBuffer averageDown(const GreyBuffer& in, int factor)
{
    if (factor <= 1)
        return in;
    GreyBuffer out(in.width / factor, in.height / factor);
    const float weight = 1.0f / float(factor * factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float sum = 0;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i)
                    sum += in.at(x * factor + i, y * factor + j);
            out(x, y) = sum * weight;
        }
    return out;
}

}  // namespace kadrion
