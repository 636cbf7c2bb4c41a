// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_stretch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "check_measure.h"
#include "units.h"

namespace kadrion {

using namespace check_detail;

namespace {

// The edge between a place `bad` where a condition fails and a place `good` where it holds, to
// half the resolution, taken on the side where it holds.
template <class Holds>
double refineEdge(const Holds& holds, double bad, double good)
{
    while (std::fabs(good - bad) > readableResolutionM / 2) {
        const double mid = (bad + good) / 2;
        if (holds(mid))
            good = mid;
        else
            bad = mid;
    }
    return good;
}

// Narrows [lo, hi] to where a condition holds whose places form one interval: one that only
// grows or only shrinks along the track, or the sharpness, whose blur spot falls to the focus
// and grows beyond it (`peak`, where it holds best). Holding at both ends it holds between;
// otherwise each edge is bisected from a place where it holds, so an interval of any length is
// found. False when it holds nowhere in [lo, hi].
template <class Holds>
bool narrowTo(const Holds& holds, double& lo, double& hi, std::optional<double> peak = std::nullopt)
{
    const bool atLo = holds(lo);
    const bool atHi = holds(hi);
    if (atLo && atHi)
        return true;
    if (atLo) {
        hi = refineEdge(holds, hi, lo);
        return true;
    }
    if (atHi) {
        lo = refineEdge(holds, lo, hi);
        return true;
    }
    if (!peak || !(*peak > lo && *peak < hi) || !holds(*peak))
        return false;
    const double top = *peak;
    lo = refineEdge(holds, lo, top);
    hi = refineEdge(holds, hi, top);
    return true;
}

// The rules whose quantity only grows or only shrinks along the track (the pixel density with
// the depth, the angles and the slant with the distance): their places are one interval.
bool monotoneAlongTrack(RuleId id)
{
    switch (id) {
    case RuleId::minPpm:
    case RuleId::maxVerticalDeg:
    case RuleId::maxHorizontalDeg:
    case RuleId::maxAngleSumDeg:
    case RuleId::maxObservationDeg:
    case RuleId::minAboveHeadlightsDeg: return true;
    default: return false;
    }
}

// The runs of `samples` (ascending, over [lo, hi]) where a rule holds whose quantity may turn
// (the pixel sizes, the blur). It is taken to turn at most once between neighbouring samples:
// each change between two samples is bisected, and where the margin peaks at a sample that
// fails, the peak is sought between its neighbours, so that a run between two failing samples
// is found too.
std::vector<Span> ruleRuns(const Measure& m, RuleId id, const std::vector<double>& samples)
{
    const auto holds = [&](double a) { return m.ruleHolds(id, a); };
    const std::size_t n = samples.size();
    std::vector<double> margin(n);
    std::vector<char> ok(n);
    for (std::size_t i = 0; i < n; ++i) {
        margin[i] = m.ruleMargin(id, samples[i]);
        ok[i] = holds(samples[i]) ? 1 : 0;
    }
    std::vector<Span> runs;
    for (std::size_t i = 0; i < n;) {
        if (!ok[i]) {
            const bool risesTo = i == 0 || margin[i] >= margin[i - 1];
            const bool fallsFrom = i + 1 == n || margin[i] >= margin[i + 1];
            const bool turns = (i > 0 && margin[i] > margin[i - 1]) || (i + 1 < n && margin[i] > margin[i + 1]);
            const bool neighboursFail = (i == 0 || !ok[i - 1]) && (i + 1 == n || !ok[i + 1]);
            if (risesTo && fallsFrom && turns && neighboursFail && std::isfinite(margin[i])) {
                // Golden-section search for the greatest margin between the neighbours.
                constexpr double inverseGolden = 0.6180339887498949;
                double a = samples[i == 0 ? 0 : i - 1];
                double b = samples[i + 1 == n ? i : i + 1];
                double x1 = b - inverseGolden * (b - a);
                double x2 = a + inverseGolden * (b - a);
                double m1 = m.ruleMargin(id, x1);
                double m2 = m.ruleMargin(id, x2);
                while (b - a > readableResolutionM / 2) {
                    if (m1 >= m2) {
                        b = x2;
                        x2 = x1;
                        m2 = m1;
                        x1 = b - inverseGolden * (b - a);
                        m1 = m.ruleMargin(id, x1);
                    } else {
                        a = x1;
                        x1 = x2;
                        m1 = m2;
                        x2 = a + inverseGolden * (b - a);
                        m2 = m.ruleMargin(id, x2);
                    }
                }
                const double top = m1 >= m2 ? x1 : x2;
                if (holds(top)) {
                    const double left = samples[i == 0 ? 0 : i - 1];
                    const double right = samples[i + 1 == n ? i : i + 1];
                    runs.push_back({holds(left) ? left : refineEdge(holds, left, top),
                                    holds(right) ? right : refineEdge(holds, right, top)});
                }
            }
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j + 1 < n && ok[j + 1])
            ++j;
        runs.push_back({i == 0 ? samples[i] : refineEdge(holds, samples[i - 1], samples[i]),
                        j + 1 == n ? samples[j] : refineEdge(holds, samples[j + 1], samples[j])});
        i = j + 1;
    }
    std::sort(runs.begin(), runs.end(), [](const Span& x, const Span& y) { return x.from < y.from; });
    return runs;
}

// The places in both lists of runs (each ascending and apart).
std::vector<Span> intersect(const std::vector<Span>& x, const std::vector<Span>& y)
{
    std::vector<Span> out;
    for (std::size_t i = 0, j = 0; i < x.size() && j < y.size();) {
        const double from = std::max(x[i].from, y[j].from);
        const double to = std::min(x[i].to, y[j].to);
        if (from <= to)
            out.push_back({from, to});
        if (x[i].to < y[j].to)
            ++i;
        else
            ++j;
    }
    return out;
}

// The longest run of readable places. Each condition is bracketed on its own: the frame, the
// sharpness, the illuminator's reach and the monotone rules each hold on one interval, whose
// edges are bisected; the rules that may turn are sampled inside what is left and their changes
// bisected. So a readable run is found however short it is, its ends to the resolution.
}  // namespace

namespace check_detail {

ReadableStretch findReadable(const Measure& m, double L, double v, double imagesPerSecond,
                             std::initializer_list<std::optional<double>> seeds)
{
    ReadableStretch best;
    const std::optional<std::pair<double, double>> seen = m.inFrameAlong(0.0, readableSearchFactor * L + readableSearchMarginM);
    if (!seen)
        return best;
    double lo = seen->first;
    double hi = seen->second;
    if (!(lo <= hi) || !std::isfinite(lo) || !std::isfinite(hi))
        return best;
    // The frame's interval is worked from the corners' linear bounds; the point test decides at
    // its very ends.
    if (!narrowTo([&](double a) { return m.inFrameAt(a); }, lo, hi, (lo + hi) / 2))
        return best;
    if (!narrowTo([&](double a) { return m.withinRangeAt(a); }, lo, hi))
        return best;
    if (!narrowTo([&](double a) { return m.sharpAt(a); }, lo, hi, m.sharpestAlong(lo, hi)))
        return best;
    std::vector<RuleId> turning;
    for (RuleId id : m.searchedRules()) {
        if (!monotoneAlongTrack(id)) {
            turning.push_back(id);
            continue;
        }
        if (!narrowTo([&](double a) { return m.ruleHolds(id, a); }, lo, hi))
            return best;
    }

    std::vector<Span> runs{{lo, hi}};
    if (!turning.empty()) {
        double step = readableCoarseStepM;
        if (v > 0 && imagesPerSecond > 0)
            step = std::min(step, v / imagesPerSecond);
        step = std::max(step, readableResolutionM);
        std::size_t count = static_cast<std::size_t>(std::ceil((hi - lo) / step)) + 1;
        count = std::clamp<std::size_t>(count, 2, readableMaxSamples);
        std::vector<double> samples(count);
        for (std::size_t i = 0; i < count; ++i)
            samples[i] = lo + (hi - lo) * static_cast<double>(i) / static_cast<double>(count - 1);
        // The check points are sampled too, so that each is rated where it is.
        for (const std::optional<double>& seed : seeds)
            if (seed && *seed > lo && *seed < hi)
                samples.push_back(*seed);
        std::sort(samples.begin(), samples.end());
        for (RuleId id : turning) {
            runs = intersect(runs, ruleRuns(m, id, samples));
            if (runs.empty())
                return best;
        }
    }

    for (const Span& run : runs) {
        if (!best.fromAlong || run.to - run.from > best.length) {
            best.fromAlong = run.from;
            best.toAlong = run.to;
            best.length = run.to - run.from;
        }
    }
    if (best.fromAlong && v > 0) {
        const double frames = std::floor(best.length / v * imagesPerSecond);
        best.frames = std::isnan(frames) ? 0.0 : std::min(frames, std::numeric_limits<double>::max());
    }
    return best;
}

}  // namespace check_detail

namespace {

// The least travel in one exposure that sweeps `px` read pixels somewhere in [lo, hi] on the
// track at offset y, and where: sampled a centimetre apart, then the least sought between the
// worst sample's neighbours. Infinite where no travel sweeps that much.
std::pair<double, double> leastTravelFor(const Camera& camera, double y, double lo, double hi, double px)
{
    const auto travel = [&](double a) {
        const std::optional<double> t = camera.travelFor(camera.streak({a, y, 0}), px);
        return t ? *t : std::numeric_limits<double>::infinity();
    };
    std::size_t count = static_cast<std::size_t>(std::ceil((hi - lo) / readableResolutionM)) + 1;
    count = std::clamp<std::size_t>(count, 2, readableMaxSamples);
    std::size_t worst = 0;
    double least = std::numeric_limits<double>::infinity();
    const auto sample = [&](std::size_t i) { return lo + (hi - lo) * static_cast<double>(i) / static_cast<double>(count - 1); };
    for (std::size_t i = 0; i < count; ++i) {
        const double t = travel(sample(i));
        if (t < least) {
            least = t;
            worst = i;
        }
    }
    double at = sample(worst);
    if (!std::isfinite(least))
        return {least, at};
    const auto [x, t] = goldenSectionLeast(sample(worst == 0 ? 0 : worst - 1),
                                           sample(worst + 1 == count ? worst : worst + 1),
                                           readableResolutionM / 100, travel);
    if (t < least) {
        least = t;
        at = x;
    }
    return {least, at};
}

// The longest shutter 1/n, n whole, keeping the blur within `px` over [lo, hi] at speed v.
// n is the ceiling of v over the least travel, so that 1/n is within the limit, and no less than
// the images a second; checked once more at the worst place, where rounding could tip it.

}  // namespace

namespace check_detail {

std::optional<double> automaticShutter(const Camera& camera, double y, double lo, double hi, double px, double v,
                                       double imagesPerSecond, std::optional<double> shortestS)
{
    if (!(v > 0) || !std::isfinite(v) || !(px > 0) || !(lo <= hi))
        return std::nullopt;
    const auto [travel, at] = leastTravelFor(camera, y, lo, hi, px);
    // The camera exposes no shorter than its shortest shutter: the largest n with 1/n not
    // shorter than it (a whole 1/n computed in floating point stays itself). It wins over one
    // image, as the camera cannot do otherwise; the blur rule then fails where it must.
    double mostN = automaticShutterMostN;
    if (shortestS && *shortestS > 0 && std::isfinite(*shortestS)) {
        const double inverse = 1.0 / *shortestS;
        mostN = std::clamp(std::floor(inverse + 1e-9 * inverse), 1.0, automaticShutterMostN);
    }
    const double oneImage = std::ceil(std::min(imagesPerSecond, automaticShutterMostN));
    double n = std::isfinite(travel) && travel > 0 ? std::ceil(v / travel) : 1.0;
    n = std::clamp(std::max(n, oneImage), 1.0, mostN);
    const Camera::Streak streak = camera.streak({at, y, 0});
    for (int extra = 0; extra < 4 && n < mostN; ++extra) {
        const std::optional<double> blur = camera.blurOver(streak, v * (1.0 / n));
        if (blur && *blur <= px)
            break;
        n += 1;
    }
    return 1.0 / n;
}

// The answer for a stretch on the track m measures: read when it holds the images needed; else
// why not at `whyAlong` (the optimum point, or a lane's aim) when there is no stretch, or what
// ends it just beyond its ends.
CheckAnswer answerFor(const Measure& m, const ReadableStretch& stretch, double needed, std::optional<double> whyAlong,
                      double shutterS, std::optional<std::pair<double, double>> zone)
{
    CheckAnswer out;
    out.needed = needed;
    out.frames = stretch.frames;
    out.from = stretch.from;
    out.to = stretch.to;
    out.shutterS = shutterS;
    out.reads = stretch.fromAlong.has_value() && stretch.frames >= needed;
    if (out.reads)
        return out;
    std::optional<double> at;
    if (!stretch.fromAlong) {
        out.cause = stretch.why.value_or(Unreadable{});
        at = whyAlong;
    } else {
        const double beyond = 2 * readableResolutionM;
        std::optional<Unreadable> nearCause;
        if (*stretch.fromAlong - beyond >= 0)
            nearCause = m.cause(*stretch.fromAlong - beyond);
        const std::optional<Unreadable> farCause = m.cause(*stretch.toAlong + beyond);
        const auto isRule = [](const std::optional<Unreadable>& c) {
            return c && c->cause != UnreadableCause::outOfFrame && c->cause != UnreadableCause::noPoint;
        };
        // What ends the stretch inside the planned zone tells more than what ends it beyond.
        const auto inZone = [&](double a) { return !zone || (a >= zone->first && a <= zone->second); };
        const double nearAt = *stretch.fromAlong - beyond;
        const double farAt = *stretch.toAlong + beyond;
        if (isRule(nearCause) && (inZone(nearAt) || !isRule(farCause) || !inZone(farAt))) {
            out.cause = nearCause;
            at = nearAt;
        } else if (isRule(farCause)) {
            out.cause = farCause;
            at = farAt;
        } else {
            out.cause = Unreadable{UnreadableCause::outOfFrame, std::nullopt};
        }
    }
    // The quantity is told only where the cause holds: a cause found elsewhere in frame is named
    // bare rather than with a value that meets its bound.
    if (const std::optional<Unreadable> here = at && out.cause ? m.cause(*at) : std::nullopt;
        here && here->cause == out.cause->cause && here->rule == out.cause->rule) {
        const auto [value, limit] = m.causeValue(*out.cause, *at);
        if (value && limit && std::isfinite(*value) && std::isfinite(*limit)) {
            out.causeValue = value;
            out.causeLimit = limit;
        }
    }
    return out;
}

}  // namespace check_detail

namespace {

// Why no place in [from, to] (where the plate is in frame) can be read: the earliest cause, in
// the order Measure::cause tries them, that holds anywhere there. Empty when every place sampled
// reads.
std::optional<Unreadable> firstCauseOver(const Measure& m, double from, double to, std::optional<double> seed)
{
    const auto rank = [](const Unreadable& u) {
        return static_cast<std::size_t>(u.cause) * (ruleCount + 1) + (u.rule ? static_cast<std::size_t>(*u.rule) : 0);
    };
    std::size_t count = static_cast<std::size_t>(std::ceil((to - from) / readableCoarseStepM)) + 1;
    count = std::clamp<std::size_t>(count, 2, readableMaxSamples);
    std::optional<Unreadable> first;
    const auto look = [&](double a) {
        const std::optional<Unreadable> why = m.cause(a);
        // The ends are in frame only to rounding.
        if (why && why->cause != UnreadableCause::outOfFrame && (!first || rank(*why) < rank(*first)))
            first = why;
    };
    for (std::size_t i = 0; i < count; ++i)
        look(from + (to - from) * static_cast<double>(i) / static_cast<double>(count - 1));
    if (seed && *seed > from && *seed < to)
        look(*seed);
    return first;
}

}  // namespace

std::optional<TrackReading> readTrackAt(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings,
                                        double offsetY)
{
    const std::optional<InstalledCamera> cam = installedCamera(computed, typed, settings);
    if (!cam || !std::isfinite(offsetY))
        return std::nullopt;
    const std::optional<Camera> camera = Camera::aim(computed, *cam);
    if (!camera)
        return std::nullopt;
    // The camera has one shutter: the planned track's.
    const Resolved s = resolve(computed, settings, *camera, plan(computed, *cam, *camera, settings).shutterS);
    const Measure measure(*camera, *cam, offsetY, settings, s);

    TrackReading out;
    out.offset = offsetY;
    const double searchTo = readableSearchFactor * computed.L + readableSearchMarginM;
    if (const std::optional<double> aim = camera->nearestAxis(offsetY))
        out.aimAlong = std::clamp(*aim, 0.0, searchTo);
    if (const auto seen = measure.inFrameAlong(0.0, searchTo)) {
        out.inFrameFrom = seen->first;
        out.inFrameTo = seen->second;
    }
    out.readable = findReadable(measure, computed.L, s.v, cam->imagesPerSecond, {out.aimAlong});
    // A plate in frame over a short stretch only: its ends are tried as starting places too.
    if (!out.readable.fromAlong && out.inFrameFrom)
        out.readable = findReadable(measure, computed.L, s.v, cam->imagesPerSecond,
                                    {out.aimAlong, out.inFrameFrom, out.inFrameTo});
    if (out.readable.fromAlong) {
        out.readable.from = std::hypot(*out.readable.fromAlong, offsetY);
        out.readable.to = std::hypot(*out.readable.toAlong, offsetY);
    } else {
        // Where the camera looks, as for the planned track (whose aim is its optimum point), when
        // the plate is seen there; the place nearest the axis may be off a wide frame while the
        // plate is seen elsewhere: why is then said where it is seen.
        if (out.aimAlong && measure.inFrameAt(*out.aimAlong))
            out.readable.why = measure.cause(*out.aimAlong);
        if (!out.readable.why && out.inFrameFrom)
            out.readable.why = firstCauseOver(measure, *out.inFrameFrom, *out.inFrameTo, out.aimAlong);
        if (!out.readable.why && out.aimAlong)
            out.readable.why = measure.cause(*out.aimAlong);
        if (!out.readable.why)
            out.readable.why = Unreadable{UnreadableCause::noPoint, std::nullopt};
    }
    const double needed = framesNeededAt(settings.profile, computed.V).limit;
    out.answer = answerFor(measure, out.readable, needed, out.aimAlong, s.shutterS);
    return out;
}

}  // namespace kadrion
