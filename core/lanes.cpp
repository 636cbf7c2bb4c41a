// SPDX-License-Identifier: GPL-3.0-or-later
#include "lanes.h"

#include "text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric.h"
#include "units.h"

namespace kadrion {

namespace {

// Narrows [lo, hi] to the t with alpha + beta t <= 0.
void bound(double alpha, double beta, double& lo, double& hi)
{
    narrowToHalfPlane(alpha, beta, lo, hi);
}

using Point2 = std::array<double, 2>;

// Keeps the part of a convex polygon where gx x + gy y + g0 <= 0.
std::vector<Point2> clip(const std::vector<Point2>& polygon, double gx, double gy, double g0)
{
    std::vector<Point2> out;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point2& a = polygon[i];
        const Point2& b = polygon[(i + 1) % n];
        const double fa = gx * a[0] + gy * a[1] + g0;
        const double fb = gx * b[0] + gy * b[1] + g0;
        if (fa <= 0)
            out.push_back(a);
        if ((fa < 0 && fb > 0) || (fa > 0 && fb < 0)) {
            const double t = fa / (fa - fb);
            out.push_back({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])});
        }
    }
    return out;
}

// The lane (from 1) whose width holds y; 0 when none does. A track on a lane line belongs to the
// lane nearer the pole.
int laneHolding(double y, double edge, double width, int count)
{
    for (int i = 1; i <= count; ++i) {
        const double from = edge + (i - 1) * width;
        if (y >= from && y <= from + width)
            return i;
    }
    return 0;
}

}  // namespace

double laneCentre(double edge, double laneWidth, int lane)
{
    return edge + (lane - 0.5) * laneWidth;
}

std::optional<std::pair<double, double>> segmentInBox(const std::array<double, 3>& p, const std::array<double, 3>& q,
                                                      const std::array<double, 3>& lo, const std::array<double, 3>& hi)
{
    double enter = 0;
    double leave = 1;
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::isnan(p[i]) || std::isnan(q[i]) || std::isnan(lo[i]) || std::isnan(hi[i]))
            return std::nullopt;
        // lo <= p + t d <= hi, one slab at a time: two linear bounds on t.
        const double d = q[i] - p[i];
        bound(lo[i] - p[i], -d, enter, leave);
        bound(p[i] - hi[i], d, enter, leave);
    }
    if (!(enter <= leave))
        return std::nullopt;
    return std::make_pair(enter, leave);
}

std::optional<double> followingGap(const GapScene& s)
{
    for (double x : {s.along, s.offset, s.H, s.plateHeight, s.plateWidth, s.plateOwnHeight, s.vehicleHeight,
                     s.vehicleWidth})
        if (!std::isfinite(x))
            return std::nullopt;
    if (s.along < 0 || s.plateWidth < 0 || s.plateOwnHeight < 0 || s.vehicleWidth < 0)
        return std::nullopt;
    const double a = s.along;
    const std::array<double, 3> lens{0, 0, s.H};
    // The vehicle ahead as long as it could be: from the pole to the plate. A line meets the
    // real vehicle only where it meets this box, and first at the entry.
    const std::array<double, 3> lo{0, s.offset - s.vehicleWidth / 2, -s.plateHeight};
    const std::array<double, 3> hi{a, s.offset + s.vehicleWidth / 2, s.vehicleHeight - s.plateHeight};
    const double w = s.plateWidth / 2;
    const double ph = s.plateOwnHeight / 2;
    double gap = 0;
    for (const double dy : {-w, w})
        for (const double dz : {-ph, ph}) {
            const auto hit = segmentInBox(lens, {a, s.offset + dy, dz}, lo, hi);
            if (!hit)
                continue;
            // Entering at the lens: no gap lets this line past the vehicle before the pole.
            if (!(hit->first > 0))
                return std::nullopt;
            gap = std::max(gap, a * (1 - hit->first));
        }
    return finiteOrEmpty(gap);
}

std::optional<std::pair<double, double>> blockingInterval(const BlockingScene& s)
{
    const double a = s.plateAlong;
    const double w = s.plateWidth / 2;
    const double ph = s.plateOwnHeight / 2;
    const double halfWidth = s.vehicle.widthM / 2;
    const double roof = s.vehicle.heightM - s.plateHeight;
    const double road = -s.plateHeight;
    for (double x : {s.H, a, s.plateY, w, ph, halfWidth, roof, road, s.laneY, s.vehicle.lengthM})
        if (!std::isfinite(x))
            return std::nullopt;
    double lo = 0;
    double hi = 1;
    // The pyramid's section at t: y in [t (y - w), t (y + w)], z in [H - t (H + ph), H - t (H - ph)].
    bound(-(s.laneY + halfWidth), s.plateY - w, lo, hi);     // its near side up to the box's far side
    bound(s.laneY - halfWidth, -(s.plateY + w), lo, hi);     // its far side down to the box's near side
    bound(s.H - roof, -(s.H + ph), lo, hi);                  // its bottom under the roof
    bound(road - s.H, s.H - ph, lo, hi);                     // its top above the road
    if (!(lo <= hi))
        return std::nullopt;
    const double from = lo * a - s.vehicle.lengthM;
    const double to = hi * a;
    if (!std::isfinite(from) || !std::isfinite(to))
        return std::nullopt;
    return std::make_pair(std::min(from, to), std::max(from, to));
}

const char* laneStatusKey(const LaneReading& lane)
{
    if (lane.readable.fromAlong)
        return "readable";
    switch (lane.readable.why.value_or(Unreadable{}).cause) {
    case UnreadableCause::noPoint: return "noPoint";
    case UnreadableCause::outOfFrame: return "outOfFrame";
    case UnreadableCause::notSharp: return "notSharp";
    case UnreadableCause::outOfRange: return "outOfRange";
    case UnreadableCause::rule: return "rule";
    }
    return "noPoint";
}

std::string laneStatusText(const LaneReading& lane)
{
    if (lane.readable.fromAlong)
        return text::translate("Lanes", "читается");
    return unreadableText(lane.readable.why.value_or(Unreadable{}));
}

std::string flowVerdict(const FollowingGap& gap, CheckPointId p)
{
    return gap.inFlow[static_cast<std::size_t>(p)] ? text::translate("Lanes", "в потоке виден")
                                                   : text::translate("Lanes", "в потоке закрыт");
}

std::string queueVerdict(const FollowingGap& gap, CheckPointId p)
{
    return gap.inQueue[static_cast<std::size_t>(p)] ? text::translate("Lanes", "в пробке виден")
                                                    : text::translate("Lanes", "в пробке закрыт");
}

std::vector<Point2> frameFootprint(const CameraAim& aim, double x0, double x1, double y0, double y1)
{
    std::vector<Point2> polygon{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (!(x0 < x1) || !(y0 < y1))
        return {};
    const auto& C = aim.position;
    // A level point X = (x, y, 0) seen along v = X - C; each condition is g.v <= 0 for a g made
    // of the aim's axes, which is linear in x and y.
    const auto half = [&](std::array<double, 3> g, double margin) {
        polygon = clip(polygon, g[0], g[1], -(g[0] * C[0] + g[1] * C[1] + g[2] * C[2]) + margin);
    };
    const auto combine = [](const std::array<double, 3>& p, double k, const std::array<double, 3>& q) {
        return std::array<double, 3>{p[0] + k * q[0], p[1] + k * q[1], p[2] + k * q[2]};
    };
    const auto minus = [](const std::array<double, 3>& p) { return std::array<double, 3>{-p[0], -p[1], -p[2]}; };
    // In front of the lens by a millimetre, so that no corner runs off to infinity.
    half(minus(aim.axis), 1e-3);
    half(combine(aim.right, -aim.tanHalfWidth, aim.axis), 0);
    half(combine(minus(aim.right), -aim.tanHalfWidth, aim.axis), 0);
    half(combine(aim.up, -aim.tanHalfHeight, aim.axis), 0);
    half(combine(minus(aim.up), -aim.tanHalfHeight, aim.axis), 0);
    for (const Point2& p : polygon)
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
            return {};
    return polygon.size() >= 3 ? polygon : std::vector<Point2>{};
}

LanesResult analyseLanes(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings,
                         const CheckResult& checks, const LaneSettings& lanes, std::span<const VehicleClass> classes)
{
    LanesResult out;
    const int count = std::clamp(lanes.count, minLanes, maxLanes);
    out.laneWidth = computed.roadWidth;
    out.edge = lanes.edgeM.value_or(computed.h - computed.roadWidth / 2);
    out.plateHeight = lanes.plateHeightM.value_or(defaultPlateHeightM);
    out.optimumAlong = std::sqrt(std::max((computed.L - computed.h) * (computed.L + computed.h), 0.0));
    out.plannedLane = laneHolding(computed.h, out.edge, out.laneWidth, count);
    const double v = metresPerSecond(computed.V);

    for (int i = 1; i <= count; ++i) {
        LaneReading lane;
        lane.index = i;
        lane.offset = laneCentre(out.edge, out.laneWidth, i);
        lane.planned = i == out.plannedLane;
        if (const std::optional<TrackReading> read = readTrackAt(computed, typed, settings, lane.offset)) {
            lane.readable = read->readable;
            lane.answer = read->answer;
            lane.inFrameFrom = read->inFrameFrom;
            lane.inFrameTo = read->inFrameTo;
            lane.inFrame = read->inFrameFrom.has_value();
        } else {
            lane.readable.why = Unreadable{UnreadableCause::noPoint, std::nullopt};
            lane.answer.cause = lane.readable.why;
        }
        out.lanes.push_back(lane);
    }

    const double ph = settings.plate.heightM;
    for (const VehicleClass& k : classes) {
        FollowingGap gap;
        gap.classId = k.id;
        gap.className = k.name;
        for (std::size_t p = 0; p < checkPointCount; ++p) {
            const std::optional<CheckPoint>& point = checks.points[p];
            if (!point)
                continue;
            gap.along[p] = point->along;
            gap.gapM[p] = followingGap(GapScene{point->along, computed.h, computed.HStand, out.plateHeight,
                                                settings.plate.widthM, ph, k.heightM, k.widthM});
            if (!gap.gapM[p])
                continue;
            if (v > 0)
                gap.seconds[p] = finiteOrEmpty(*gap.gapM[p] / v);
            gap.inFlow[p] = *gap.gapM[p] <= headwayS * v;
            gap.inQueue[p] = *gap.gapM[p] <= queueGapM;
        }
        out.following.push_back(gap);
    }

    for (const LaneReading& lane : out.lanes) {
        if (lane.planned)
            continue;
        for (const VehicleClass& k : classes) {
            Blocking b;
            b.lane = lane.index;
            b.classId = k.id;
            BlockingScene scene;
            scene.H = computed.HStand;
            scene.plateAlong = out.optimumAlong;
            scene.plateY = computed.h;
            scene.plateWidth = settings.plate.widthM;
            scene.plateOwnHeight = ph;
            scene.plateHeight = out.plateHeight;
            scene.laneY = lane.offset;
            scene.vehicle = k;
            if (const auto interval = blockingInterval(scene)) {
                b.from = interval->first;
                b.to = interval->second;
                b.length = interval->second - interval->first;
                if (v > 0)
                    b.seconds = finiteOrEmpty(b.length / v);
            }
            out.blocking.push_back(b);
        }
    }

    if (const std::optional<CameraAim> aim = cameraAim(computed, typed, settings)) {
        const double reach = footprintReachFactor * computed.L + footprintReachMarginM;
        const double roadFrom = std::min(0.0, out.edge) - reach;
        const double roadTo = std::max(0.0, out.edge + count * out.laneWidth) + reach;
        out.footprint = frameFootprint(*aim, 0.0, reach, roadFrom, roadTo);
    }
    return out;
}

}  // namespace kadrion
