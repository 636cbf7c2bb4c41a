// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

#include "check_measure.h"
#include "units.h"

namespace kadrion {

using namespace check_detail;

namespace {

// The near and far points moved to the first and last places of the planned zone where the
// whole plate is in frame, each on the optimum point's side; the in-frame part of the zone, or
// empty when the plate is in frame nowhere in it.
std::optional<std::pair<double, double>> frameRatedPoints(const Measure& m, std::array<std::optional<double>, checkPointCount>& along)
{
    if (!along[1])
        return std::nullopt;
    const double zoneFrom = std::min(along[0].value_or(*along[1]), *along[1]);
    const double zoneTo = std::max(along[2].value_or(*along[1]), *along[1]);
    const std::optional<std::pair<double, double>> seen = m.inFrameAlong(zoneFrom, zoneTo);
    if (!seen || !std::isfinite(seen->first) || !std::isfinite(seen->second))
        return std::nullopt;
    // The corners' linear bounds give the ends; the point test decides there, so step inside
    // by what rounding needs.
    double lo = seen->first;
    double hi = seen->second;
    for (double step = 1e-12 * std::max(1.0, std::fabs(lo)); !m.inFrameAt(lo) && step < hi - seen->first; step *= 2)
        lo = seen->first + step;
    for (double step = 1e-12 * std::max(1.0, std::fabs(hi)); !m.inFrameAt(hi) && step < hi - lo; step *= 2)
        hi = seen->second - step;
    if (!m.inFrameAt(lo) || !m.inFrameAt(hi))
        return std::nullopt;
    if (along[0] && lo <= *along[1])
        along[0] = lo;
    if (along[2] && hi >= *along[1])
        along[2] = hi;
    return std::make_pair(lo, hi);
}

}  // namespace

namespace check_detail {

double planExposure(const CalcRecord& r)
{
    return std::isfinite(r.exposure) ? r.exposure : 0.0;
}

Planned plan(const CalcRecord& r, const InstalledCamera& cam, const Camera& camera, const CheckSettings& settings)
{
    Planned out;
    const double exposure = planExposure(r);
    // The frame does not depend on the shutter: the plan's serves to find the points.
    const Measure framing(camera, cam, r, settings, resolve(r, settings, camera, exposure));
    const std::array<double, checkPointCount> d = pointDistances(r);
    for (std::size_t i = 0; i < checkPointCount; ++i)
        out.along[i] = alongFor(d[i], r.h);
    out.inFrame = frameRatedPoints(framing, out.along);
    out.shutterS = exposure;
    if (const std::optional<RuleLimit>& blur = settings.profile.rule(RuleId::maxBlurPx); blur && out.inFrame)
        out.automaticS = automaticShutter(camera, r.h, out.inFrame->first, out.inFrame->second, blur->limit,
                                          metresPerSecond(r.V), cam.imagesPerSecond, settings.shortestShutterS);
    if (settings.shutterS) {
        out.mode = ShutterMode::typed;
        out.shutterS = std::isfinite(*settings.shutterS) ? *settings.shutterS : 0.0;
    } else if (settings.planShutter) {
        out.mode = ShutterMode::plan;
    } else if (out.automaticS) {
        out.shutterS = *out.automaticS;
    }
    return out;
}

}  // namespace check_detail

namespace {

// One end of what the depth of field covers: its depth and the widest spot it may have there,
// both on the sensor's scale (metres).
struct SharpEnd {
    double z = 0;
    double c = 0;
};

// The f-numbers that keep each end sharp at focus s: with K the end's defocus times N,
// K^2 / N^2 + (2.44 lambda N)^2 <= c^2, a quadratic in N^2; the ends' ranges intersected.
std::optional<std::pair<double, double>> sharpApertures(double F, double focus, std::initializer_list<SharpEnd> ends)
{
    if (!(focus > F))
        return std::nullopt;
    const double A = (airyDiscFactor * infraredWavelengthM) * (airyDiscFactor * infraredWavelengthM);
    double low = 0;
    double high = std::numeric_limits<double>::infinity();
    for (const SharpEnd& e : ends) {
        const double K = F * F * std::fabs(focus - e.z) / (e.z * (focus - F));
        const double c2 = e.c * e.c;
        const double disc = c2 * c2 - 4 * A * K * K;
        if (!(disc >= 0) || !std::isfinite(disc))
            return std::nullopt;
        const double root = std::sqrt(disc);
        // The smaller root written without the difference of near-equal numbers.
        low = std::max(low, 2 * K * K / (c2 + root));
        high = std::min(high, (c2 + root) / (2 * A));
    }
    if (!(low <= high))
        return std::nullopt;
    return std::make_pair(std::sqrt(low), std::sqrt(high));
}

// The focus at which the softer of two ends, against its limit, is least soft at f-number N. With
// one circle for both that is where they are equally soft, 2 z1 z2 / (z1 + z2); with a limit of
// its own at each end the spot over the limit grows at the near end and falls at the far one as
// the focus moves out, so their crossing is bisected, or it is the far end itself when the far
// end stays the softer even there (diffraction against a thinner stroke).
double balancedFocus(double F, double N, SharpEnd nearEnd, SharpEnd farEnd, bool oneCircle)
{
    if (oneCircle || !(farEnd.z > nearEnd.z))
        return 2 * nearEnd.z * farEnd.z / (nearEnd.z + farEnd.z);
    const auto over = [&](const SharpEnd& e, double focus) {
        const std::optional<double> spot = blurSpot(F, N, focus, e.z);
        return spot ? *spot / e.c : std::numeric_limits<double>::infinity();
    };
    double lo = std::max(nearEnd.z, std::nextafter(F, std::numeric_limits<double>::infinity()));
    double hi = farEnd.z;
    for (int i = 0; i < 200 && lo < hi; ++i) {
        const double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi)
            break;
        if (over(nearEnd, mid) < over(farEnd, mid))
            lo = mid;
        else
            hi = mid;
    }
    return lo + (hi - lo) / 2;
}

// The depth of field over the zone's places in frame (`zone`, a along the track, with `inside`
// the check points in frame within it) and the best focus for them. `seen` false: no place of
// the zone is in frame (`zone` is then the points' own), so none of it is sharp.
std::optional<DepthOfField> depthOfField(const Measure& m, const InstalledCamera& cam, const PlateStandard& plate,
                                         const Resolved& s, Span zone, const std::vector<double>& inside, bool seen)
{
    const double F = cam.focalLength;
    const double N = s.aperture;
    const auto end = [&](double a) { return SharpEnd{m.depthAt(a), m.sharpLimitPx(a) * cam.pitchH}; };
    const auto ordered = [](SharpEnd x, SharpEnd y) { return x.z <= y.z ? std::make_pair(x, y) : std::make_pair(y, x); };
    const auto [zoneNear, zoneFar] = ordered(end(zone.from), end(zone.to));
    for (const SharpEnd& e : {zoneNear, zoneFar})
        if (!(e.z > 0) || !(e.c > 0) || !std::isfinite(e.c) || !std::isfinite(e.z))
            return std::nullopt;
    DepthOfField dof;
    dof.aperture = N;
    dof.cocM = s.cocPx ? *s.cocPx * cam.pitchH : 0.0;
    dof.diffractionM = airyDiscFactor * infraredWavelengthM * N;
    dof.focus = s.focusDepth;
    dof.zoneNear = zoneNear.z;
    dof.zoneFar = zoneFar.z;
    dof.bestFocus = balancedFocus(F, N, zoneNear, zoneFar, s.cocPx.has_value());
    const double g = dof.diffractionM;
    const double sFocus = dof.focus;
    if (s.cocPx) {
        const double c = dof.cocM;
        if (g < c && sFocus > F) {
            const double cLeft = std::sqrt((c - g) * (c + g));
            const double spread = cLeft * N * (sFocus - F);
            dof.hyperfocal = finiteOrEmpty(F * F / (N * cLeft) + F);
            dof.nearM = finiteOrEmpty(sFocus * F * F / (F * F + spread));
            if (F * F > spread)
                dof.farM = finiteOrEmpty(sFocus * F * F / (F * F - spread));
            if (!dof.hyperfocal || !dof.nearM)
                dof.hyperfocal.reset(), dof.nearM.reset(), dof.farM.reset();
        }
    } else if (sFocus > F) {
        // A plate square to the axis at depth z shows its stroke as k F w / z: with the defocus
        // B (z - s) / z, B = F^2 / (N (s - F)), sharp where B^2 (z - s)^2 + g^2 z^2 <= (k F w)^2.
        const double B = F * F / (N * (sFocus - F));
        const double C = s.strokeFactor * F * plate.strokeM;
        const double a2 = B * B + g * g;
        const double disc = a2 * C * C - g * g * B * B * sFocus * sFocus;
        if (disc >= 0 && std::isfinite(disc) && a2 > 0) {
            const double farRoot = (B * B * sFocus + std::sqrt(disc)) / a2;
            dof.farM = finiteOrEmpty(farRoot);
            // The nearer root as the product over the farther; at or below 0, sharp up to the lens.
            if (dof.farM && farRoot > 0)
                dof.nearM = finiteOrEmpty(std::max((B * sFocus - C) * (B * sFocus + C) / (a2 * farRoot), 0.0));
            if (!dof.nearM)
                dof.farM.reset();
        }
    }
    dof.sharp = seen && m.sharpAt(zone.from) && m.sharpAt(zone.to);
    for (double a : inside)
        dof.sharp = dof.sharp && m.sharpAt(a);
    if (const auto at = sharpApertures(F, sFocus, {zoneNear, zoneFar}))
        dof.leastAperture = finiteOrEmpty(at->first);
    if (const auto best = sharpApertures(F, dof.bestFocus, {zoneNear, zoneFar})) {
        dof.largestAperture = finiteOrEmpty(best->first);
        dof.apertureMin = dof.largestAperture;
        dof.apertureMax = finiteOrEmpty(best->second);
    }
    if (!std::isfinite(dof.bestFocus) || !std::isfinite(dof.focus) || !std::isfinite(dof.diffractionM))
        return std::nullopt;
    return dof;
}

}  // namespace

CheckStatus CheckResult::worstStatus() const
{
    CheckStatus worst = CheckStatus::pass;
    for (const RuleResult& r : rules)
        worst = std::max(worst, r.status);
    return worst;
}

std::vector<RuleId> CheckResult::failedRules() const
{
    std::vector<RuleId> failed;
    for (const RuleResult& r : rules)
        if (r.status == CheckStatus::fail)
            failed.push_back(r.id);
    return failed;
}

CheckResult runInstallerChecks(const CalcRecord& r, const CalcRecord& typed, const CheckSettings& settings)
{
    CheckResult result;
    const std::optional<InstalledCamera> installed = installedCamera(r, typed, settings);
    const double v = metresPerSecond(r.V);
    result.shutterS = settings.shutterS.value_or(planExposure(r));
    result.shutterMode = settings.shutterS ? ShutterMode::typed
                         : settings.planShutter ? ShutterMode::plan
                                                : ShutterMode::automatic;
    result.fps = settings.fps.value_or(defaultCameraFps);
    if (!std::isfinite(result.shutterS))
        result.shutterS = 0;
    if (!std::isfinite(result.fps))
        result.fps = 0;
    const RecognizerProfile& profile = settings.profile;
    std::optional<Camera> camera;
    if (installed) {
        result.camera = *installed;
        camera = Camera::aim(r, *installed);
    }
    // Every image the recognizer gets must fall in the readable stretch; without a profile's
    // count, at least one.
    const RuleLimit framesLimit = framesNeededAt(profile, r.V);
    if (!profile.minFramesAtSpeed.empty() && std::isfinite(r.V))
        result.framesAtSpeedKmh = r.V;
    if (!camera) {
        result.readable.why = Unreadable{UnreadableCause::noPoint, std::nullopt};
        result.rules.push_back(rateWhole(RuleId::minFrames, framesLimit, 0));
        result.answer.needed = framesLimit.limit;
        result.answer.cause = result.readable.why;
        result.answer.shutterS = result.shutterS;
        return result;
    }
    const InstalledCamera& cam = *installed;

    const Planned planned = plan(r, cam, *camera, settings);
    result.shutterS = planned.shutterS;
    result.automaticShutterS = planned.automaticS;
    const Resolved s = resolve(r, settings, *camera, result.shutterS);
    const Measure measure(*camera, cam, r, settings, s);

    const std::array<std::optional<double>, checkPointCount>& along = planned.along;
    for (std::size_t i = 0; i < checkPointCount; ++i) {
        if (!along[i])
            continue;
        CheckPoint p = measure.at(*along[i]);
        if (allFinite(p))
            result.points[i] = p;
    }
    const std::optional<CheckPoint>& nearP = result.point(CheckPointId::near);
    const std::optional<CheckPoint>& farP = result.point(CheckPointId::far);

    // The readable stretch, and why there is none at the optimum point.
    result.readable = findReadable(measure, r.L, v, cam.imagesPerSecond, {along[0], along[1], along[2]});
    if (result.readable.fromAlong) {
        result.readable.from = std::hypot(*result.readable.fromAlong, r.h);
        result.readable.to = std::hypot(*result.readable.toAlong, r.h);
    } else {
        result.readable.why = along[1] ? measure.cause(*along[1]) : std::nullopt;
        if (!result.readable.why)
            result.readable.why = Unreadable{UnreadableCause::noPoint, std::nullopt};
    }
    result.answer = answerFor(measure, result.readable, framesLimit.limit, along[1], result.shutterS, planned.inFrame);

    result.sharpStrokeFactor = s.cocPx ? std::nullopt : std::optional<double>(s.strokeFactor);
    if (nearP && farP) {
        // Sharpness is judged where the camera sees the plate: the zone's places in frame. A
        // place out of frame neither spoils the verdict nor pulls the best focus towards it, which
        // would cost the stretch sharp places it can read.
        Span zone{std::min(nearP->along, farP->along), std::max(nearP->along, farP->along)};
        bool seen = false;
        if (const auto frame = measure.inFrameAlong(zone.from, zone.to)) {
            // The corners' linear bounds give the ends; the point test decides there, an end
            // that fails it bisected to the last bit so the ends stay what the geometry says.
            const auto inFrameAt = [&](double a) { return measure.inFrameAt(a); };
            const auto exactEdge = [&](double bad, double good) {
                for (double mid = bad + (good - bad) / 2; mid != bad && mid != good; mid = bad + (good - bad) / 2)
                    (inFrameAt(mid) ? good : bad) = mid;
                return good;
            };
            const double lo = frame->first;
            const double hi = frame->second;
            const double mid = lo + (hi - lo) / 2;
            if (lo <= hi && inFrameAt(mid)) {
                zone = {inFrameAt(lo) ? lo : exactEdge(lo, mid), inFrameAt(hi) ? hi : exactEdge(hi, mid)};
                seen = true;
            }
        }
        std::vector<double> inside;
        for (const std::optional<CheckPoint>& p : result.points)
            if (p && p->inFrame && p->along > zone.from && p->along < zone.to)
                inside.push_back(p->along);
        result.depthOfField = depthOfField(measure, cam, settings.plate, s, zone, inside, seen);
    }

    // Only what the camera sees is rated.
    const auto inFrame = [&](std::size_t i) { return result.points[i] && result.points[i]->inFrame; };
    LightCheck& light = result.light;
    light.rangeM = s.rangeM;
    light.offsetM = s.offsetM;
    light.entranceLimitDeg = settings.plate.retroreflectionDeg;
    if (farP) {
        light.farSlant = farP->slant;
        if (light.rangeM > 0)
            light.withinRange = farP->slant <= light.rangeM;
    }
    if (nearP && farP)
        light.brightnessStops = finiteOrEmpty(2.0 * std::log2(farP->slant / nearP->slant));
    for (std::size_t i = 0; i < checkPointCount; ++i) {
        if (!inFrame(i))
            continue;
        const CheckPoint& p = *result.points[i];
        light.entranceDeg = std::max(light.entranceDeg.value_or(p.travelDeg), p.travelDeg);
        if (p.observationDeg)
            light.observationDeg = std::max(light.observationDeg.value_or(*p.observationDeg), *p.observationDeg);
        if (p.aboveHeadlightsDeg && (!light.aboveHeadlightsDeg || *p.aboveHeadlightsDeg < *light.aboveHeadlightsDeg)) {
            light.aboveHeadlightsDeg = p.aboveHeadlightsDeg;
            light.headlightsPoint = static_cast<CheckPointId>(i);
        }
    }

    const auto rateOverPoints = [&](RuleId id, const RuleLimit& limit) {
        std::array<std::optional<double>, checkPointCount> values;
        for (std::size_t i = 0; i < checkPointCount; ++i)
            if (inFrame(i))
                values[i] = measure.valueAt(id, result.points[i]->along);
        if (std::optional<RuleResult> rated = ratePoints(id, limit, values))
            result.rules.push_back(*rated);
    };
    for (std::size_t i = 0; i < profileRuleCount; ++i) {
        const RuleId id = static_cast<RuleId>(i);
        if (id == RuleId::minFrames)
            continue;
        if (ruleRated(profile, id, cam.scan))
            rateOverPoints(id, *profile.rule(id));
    }
    result.rules.push_back(rateWhole(RuleId::minFrames, framesLimit, result.readable.frames));
    if (s.cocPx) {
        rateOverPoints(RuleId::depthOfField, RuleLimit{*s.cocPx, std::nullopt});
    } else {
        std::array<std::optional<double>, checkPointCount> spots;
        std::array<std::optional<double>, checkPointCount> strokes;
        for (std::size_t i = 0; i < checkPointCount; ++i) {
            if (!inFrame(i))
                continue;
            spots[i] = result.points[i]->blurSpotPx;
            strokes[i] = result.points[i]->sharpLimitPx;
        }
        if (std::optional<RuleResult> rated = ratePointsAgainst(RuleId::depthOfField, spots, strokes))
            result.rules.push_back(*rated);
    }
    if (s.rangeM > 0)
        rateOverPoints(RuleId::illuminatorRange, RuleLimit{s.rangeM, std::nullopt});
    std::stable_sort(result.rules.begin(), result.rules.end(),
                     [](const RuleResult& a, const RuleResult& b) { return a.id < b.id; });

    // The blur reaches the profile's limit first at one of the points in frame.
    if (const std::optional<RuleLimit>& limit = profile.rule(RuleId::maxBlurPx); limit && v > 0) {
        for (std::size_t i = 0; i < checkPointCount; ++i) {
            if (!inFrame(i))
                continue;
            const CheckPoint& p = *result.points[i];
            const std::optional<double> travel = camera->travelFor(camera->streak({p.along, r.h, 0}), limit->limit);
            if (!travel)
                continue;
            const double t = *travel / v;
            if (std::isfinite(t))
                result.longestShutterS = std::min(result.longestShutterS.value_or(t), t);
        }
    }
    return result;
}

std::optional<CheckPoint> planPointAt(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings,
                                      double along)
{
    const std::optional<InstalledCamera> cam = installedCamera(computed, typed, settings);
    if (!cam || !(along >= 0) || !std::isfinite(along))
        return std::nullopt;
    const std::optional<Camera> camera = Camera::aim(computed, *cam);
    if (!camera)
        return std::nullopt;
    const Resolved s = resolve(computed, settings, *camera, plan(computed, *cam, *camera, settings).shutterS);
    const Measure measure(*camera, *cam, computed, settings, s);
    const CheckPoint p = measure.at(along);
    return allFinite(p) ? std::optional<CheckPoint>(p) : std::nullopt;
}

}  // namespace kadrion
