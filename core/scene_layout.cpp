// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene_layout.h"

#include <algorithm>
#include <cmath>

namespace kadrion {

namespace {
// Far outside any client area, and well inside int: coordinates saturate here.
constexpr double coordinateLimit = 1e8;
constexpr double trackStartX = -10000.0;

int saturate(double v)
{
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(v, -coordinateLimit, coordinateLimit));
}

PointD plus(PointD p, double k, PointD dir) { return {p.x + k * dir.x, p.y + k * dir.y}; }

bool counts(const SegmentCrossing& c)
{
    return c.kind == CrossingKind::AtEnd || c.kind == CrossingKind::Inside;
}
}  // namespace

int rnd(double v) { return saturate(v + 0.5); }
int truncToInt(double v) { return saturate(v); }

SegmentCrossing intersectSegments(PointD p1, PointD p2, PointD p3, PointD p4)
{
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    const double den = dy * (p3.x - p4.x) - (p3.y - p4.y) * dx;
    const double numT = (p3.y - p1.y) * (p3.x - p4.x) - (p3.x - p1.x) * (p3.y - p4.y);
    const double numU = (p3.x - p1.x) * dy - (p3.y - p1.y) * dx;
    SegmentCrossing result;
    if (den == 0) {
        result.kind = (numU == 0 && numT == 0) ? CrossingKind::Collinear : CrossingKind::Parallel;
        return result;
    }
    const double t = numT / den;
    const double u = numU / den;
    result.x = p1.x + dx * t;
    result.y = p1.y + dy * t;
    if (t < 0 || t > 1 || u < 0 || u > 1)
        result.kind = CrossingKind::Outside;
    else if (t == 0 || t == 1 || u == 0 || u == 1)
        result.kind = CrossingKind::AtEnd;
    else
        result.kind = CrossingKind::Inside;
    return result;
}

SceneLayout layoutScene(const CalcRecord& r, bool hasRecord, int width, int height, int cameraLeftFromCar)
{
    SceneLayout s;
    if (!hasRecord || !(r.roadWidth > 0) || !(r.viewAngleH > 0))
        return s;

    const double A = r.alongRoad;
    s.rightMarginM = 2;
    for (double threshold : {40.0, 65.0, 85.0, 115.0})
        if (A > threshold)
            ++s.rightMarginM;

    const double zoneAcross = r.zoneFar * std::cos(r.alpha);
    const double radicand = zoneAcross * zoneAcross - r.HStand * r.HStand;
    if (!(radicand >= 0))
        return s;
    const double reach = std::sqrt(radicand);
    s.leftMarginM = truncToInt(std::min(2 * A, reach) - A + 4 + 0.5);

    const double M = s.leftMarginM;
    const double scale = width / (M + A + s.rightMarginM);
    if (!(scale > 0) || !std::isfinite(scale))
        return s;
    s.scale = scale;

    const bool mirrored = cameraLeftFromCar != 0;
    s.roadCentreY = mirrored ? rnd(height * 13.0 / 20.0) : rnd(height * 7.0 / 20.0);
    const double yc = s.roadCentreY;
    s.plateX = M * scale;
    s.cameraX = A * scale + M * scale;
    s.cameraY = mirrored ? yc - r.h * scale : yc + r.h * scale;
    s.axisAngle = mirrored ? -r.alpha : r.alpha;

    const double c = std::cos(s.axisAngle);
    const double n = std::sin(s.axisAngle);
    const PointD e{n, -c};                      // unit normal pointing up in the picture
    const PointD toward = mirrored ? PointD{-n, c} : e;  // from the axis towards the plate's track
    const auto axisPoint = [&](double d) { return PointD{s.cameraX - d * c * scale, s.cameraY - d * n * scale}; };
    const auto edge = [&](double d, double w) {
        const PointD q = axisPoint(d);
        return SceneEdge{plus(q, w / 2 * scale, e), plus(q, -(w / 2 * scale), e)};
    };
    s.frameNearEdge = edge(r.frameNear, r.frameNearWidth);
    s.frameFarEdge = edge(r.frameFar, r.frameFarWidth);
    s.zoneNearEdge = edge(r.zoneNear, r.fieldMin);
    s.zoneFarEdge = edge(r.zoneFar, r.fieldMax);

    const double kRoad = std::tan(r.wedgeAngleRoad);
    const double kOuter = std::tan(r.wedgeAngleOuter);
    const auto roadSidePoint = [&](double d) { return plus(axisPoint(d), kRoad * d * scale, toward); };
    const auto outerPoint = [&](double d) { return plus(axisPoint(d), -(kOuter * d * scale), toward); };

    s.nearD = r.zoneNear > r.frameNear ? r.zoneNear : r.frameNear;
    s.farD = r.frameFar > r.zoneFar ? r.zoneFar : r.frameFar;
    s.quad = {roadSidePoint(s.nearD), outerPoint(s.nearD), outerPoint(s.farD), roadSidePoint(s.farD)};

    const PointD trackStart{trackStartX, yc};
    const PointD trackEnd{static_cast<double>(width), yc};
    s.roadSideCrossing = intersectSegments(s.quad[0], s.quad[3], trackStart, trackEnd);
    s.outerCrossing = intersectSegments(s.quad[1], s.quad[2], trackStart, trackEnd);
    s.nearCrossing = intersectSegments(s.quad[0], s.quad[1], trackStart, trackEnd);
    s.farCrossing = intersectSegments(s.quad[2], s.quad[3], trackStart, trackEnd);

    s.pathNearX = counts(s.roadSideCrossing) ? s.roadSideCrossing.x
                : counts(s.nearCrossing)     ? s.nearCrossing.x
                                             : 0.0;
    s.pathFarX = counts(s.outerCrossing) ? s.outerCrossing.x
               : counts(s.farCrossing)   ? s.farCrossing.x
                                         : 0.0;
    const int outside = (s.roadSideCrossing.kind == CrossingKind::Outside)
                      + (s.outerCrossing.kind == CrossingKind::Outside)
                      + (s.nearCrossing.kind == CrossingKind::Outside)
                      + (s.farCrossing.kind == CrossingKind::Outside);
    s.hasPath = outside <= 2 && s.pathFarX < s.pathNearX;
    const double dL = (s.pathNearX - s.pathFarX) / scale;
    s.dL = dL > 0 ? dL : 0.0;
    s.hasScene = true;
    return s;
}

}  // namespace kadrion
