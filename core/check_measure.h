// SPDX-License-Identifier: GPL-3.0-or-later
// What the checks measure at a place of the plate's track, and the helpers the checks' parts share
// (not part of the public interface).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "check_projection.h"
#include "checks.h"
#include "numeric.h"
#include "units.h"

namespace kadrion::check_detail {

// Diffraction is reckoned as the Airy disc: its diameter to the first dark ring is 2.44 lambda N
// (E. Hecht, Optics, the Fraunhofer circular aperture), at the infrared illuminator's 0.85 um.
constexpr double airyDiscFactor = 2.44;
// The rules that may turn along the track (pixel sizes, blur) are sampled at most this far apart,
// and at most one image's travel: their quantities change direction at most once in a step.
constexpr double readableCoarseStepM = 0.25;
constexpr std::size_t readableMaxSamples = 20000;

// The least of a function on [lo, hi] by golden-section search, for functions that fall then rise
// there: the better of the last two places tried (the first on a tie) and its value.
template <typename F>
std::pair<double, double> goldenSectionLeast(double lo, double hi, double tolerance, const F& f)
{
    constexpr double inverseGolden = 0.6180339887498949;
    double x1 = hi - inverseGolden * (hi - lo);
    double x2 = lo + inverseGolden * (hi - lo);
    double f1 = f(x1);
    double f2 = f(x2);
    while (hi - lo > tolerance) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - inverseGolden * (hi - lo);
            f1 = f(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + inverseGolden * (hi - lo);
            f2 = f(x2);
        }
    }
    return f1 <= f2 ? std::pair{x1, f1} : std::pair{x2, f2};
}

inline std::size_t index(CheckPointId p)
{
    return static_cast<std::size_t>(p);
}

constexpr std::array<CheckPointId, checkPointCount> allPoints{CheckPointId::near, CheckPointId::optimum,
                                                              CheckPointId::far};

// The settings with their defaults filled in from the record.
struct Resolved {
    double shutterS;
    double aperture;
    std::optional<double> cocPx;    // the fixed circle; empty: the stroke times strokeFactor
    double strokeFactor;
    double focusDepth;      // s along the axis
    double rangeM;          // 0: not checked
    std::optional<double> offsetM;
    double v;               // m/s
    std::optional<double> readoutS;     // a rolling shutter's whole-frame readout; 0 global;
                                        // empty: not known (taken as global, skew not rated)
    std::optional<HeadlightBeam> headlights;    // empty for plates read from the rear
};

// Defocus and diffraction together on the sensor, metres; empty when the focus is inside the
// focal length. The defocus is the thin lens's geometric blur circle b; the diffraction the Airy
// disc's diameter g = 2.44 lambda N; the two are added as independent blurs are, in quadrature:
// sqrt(b^2 + g^2).
inline std::optional<double> blurSpot(double F, double N, double s, double z)
{
    if (!(s > F) || !(z > 0))
        return std::nullopt;
    const double b = F * F * std::fabs(z - s) / (N * z * (s - F));
    const double g = airyDiscFactor * infraredWavelengthM * N;
    return finiteOrEmpty(std::hypot(b, g));
}

// Everything the checks measure, for one camera and one set of settings. Each quantity has one
// function of a, used both for the full point and by the search, which computes only what it
// needs, cheapest first, and stops at the first failure.
class Measure {
public:
    Measure(const Camera& camera, const InstalledCamera& cam, const CalcRecord& r, const CheckSettings& settings,
            const Resolved& s)
        : Measure(camera, cam, r.h, settings, s)
    {
    }
    // The plate's track at lateral offset trackY from the pole (the planned one at h).
    Measure(const Camera& camera, const InstalledCamera& cam, double trackY, const CheckSettings& settings,
            const Resolved& s)
        : camera_(camera), cam_(cam), h_(trackY), plate_(settings.plate), profile_(settings.profile), s_(s)
    {
        for (std::size_t i = 0; i < profileRuleCount; ++i) {
            const RuleId id = static_cast<RuleId>(i);
            if (id != RuleId::minFrames && ruleRated(profile_, id, cam_.scan))
                rated_.push_back(id);
        }
    }

    CheckPoint at(double a) const
    {
        CheckPoint p;
        p.along = a;
        p.d = std::hypot(a, h_);
        p.slant = slant(a);
        const Seen centre = camera_.see({a, h_, 0});
        p.depth = centre.z;
        p.ppm = ppm(a);
        p.verticalDeg = verticalDeg(a);
        p.horizontalDeg = horizontalDeg(a);
        p.travelDeg = std::acos(std::clamp(a / p.slant, -1.0, 1.0)) * degreesPerRadian;
        p.platePx = platePx(a);
        p.charPx = charPx(a);
        p.strokePx = strokePx(a);
        p.plateHeightPx = plateHeightPx(a);
        p.horizontalStrokeRows = horizontalStrokeRows(a);
        p.plateShare = plateShare(a);
        p.blurPx = blurPx(a);
        p.inFrame = inFrame(a);
        if (centre.inFront()) {
            p.pixelX = camera_.frameX(centre);
            p.pixelY = camera_.frameY(centre);
            if (!std::isfinite(p.pixelX) || !std::isfinite(p.pixelY))
                p.pixelX = p.pixelY = 0;
        }
        p.blurSpotPx = blurSpotPx(a);
        p.sharpLimitPx = sharpLimitPx(a);
        p.sharp = p.blurSpotPx && *p.blurSpotPx <= p.sharpLimitPx;
        if (s_.rangeM > 0)
            p.withinRange = p.slant <= s_.rangeM;
        p.observationDeg = observationDeg(a);
        if (const auto moved = rowsReadMoved(a)) {
            p.skewPx = moved->first;
            p.stretchPx = moved->second;
        }
        p.rotationDeg = rotationDeg(a);
        p.aboveHeadlightsDeg = aboveHeadlights(a);
        return p;
    }

    // Why the place a along the track cannot be read; empty when it can.
    std::optional<Unreadable> cause(double a) const
    {
        if (!inFrame(a))
            return Unreadable{UnreadableCause::outOfFrame, std::nullopt};
        if (!sharp(a))
            return Unreadable{UnreadableCause::notSharp, std::nullopt};
        if (s_.rangeM > 0 && !(slant(a) <= s_.rangeM))
            return Unreadable{UnreadableCause::outOfRange, std::nullopt};
        for (RuleId id : rated_) {
            const std::optional<double> value = valueAt(id, a);
            // An unknown blur (the plate passes the lens within the shutter) cannot be read;
            // an unknown observation angle (no offset given) is not rated.
            if (!value) {
                if (id == RuleId::maxBlurPx)
                    return Unreadable{UnreadableCause::rule, id};
                continue;
            }
            if (rateValue(*value, *profile_.rule(id), ruleInfo(id).sense) == CheckStatus::fail)
                return Unreadable{UnreadableCause::rule, id};
        }
        return std::nullopt;
    }

    // The conditions of readability one at a time, for the stretch search.
    bool inFrameAt(double a) const { return inFrame(a); }
    bool sharpAt(double a) const { return sharp(a); }
    bool withinRangeAt(double a) const { return !(s_.rangeM > 0) || slant(a) <= s_.rangeM; }
    bool ruleHolds(RuleId id, double a) const
    {
        const std::optional<double> value = valueAt(id, a);
        if (!value)
            return id != RuleId::maxBlurPx;
        return rateValue(*value, *profile_.rule(id), ruleInfo(id).sense) != CheckStatus::fail;
    }
    // How far the rule's value is on the passing side of its limit (negative when it fails);
    // minus infinity where the value is not known.
    double ruleMargin(RuleId id, double a) const
    {
        const std::optional<double> value = valueAt(id, a);
        if (!value)
            return -std::numeric_limits<double>::infinity();
        const double limit = profile_.rule(id)->limit;
        return ruleInfo(id).sense == RuleSense::atLeast ? *value - limit : limit - *value;
    }
    // The quantity that makes a place unreadable and its bound: a rule's value, the blur spot,
    // the slant distance; empty for the frame and a missing point.
    std::pair<std::optional<double>, std::optional<double>> causeValue(const Unreadable& why, double a) const
    {
        switch (why.cause) {
        case UnreadableCause::notSharp: return {blurSpotPx(a), s_.cocPx};
        case UnreadableCause::outOfRange: return {slant(a), s_.rangeM};
        case UnreadableCause::rule:
            if (why.rule && profile_.rule(*why.rule))
                return {valueAt(*why.rule, a), profile_.rule(*why.rule)->limit};
            return {};
        case UnreadableCause::noPoint:
        case UnreadableCause::outOfFrame: break;
        }
        return {};
    }
    double trackY() const { return h_; }
    // The profile's per-point rules the search rates (an unknown observation angle or skew is
    // not rated).
    std::vector<RuleId> searchedRules() const
    {
        std::vector<RuleId> out;
        for (RuleId id : rated_)
            if ((id != RuleId::maxObservationDeg || s_.offsetM) && (id != RuleId::maxSkewPx || s_.readoutS)
                && (id != RuleId::minAboveHeadlightsDeg || s_.headlights))
                out.push_back(id);
        return out;
    }
    // a where the plate is sharpest against its limit: with a fixed circle at the focus depth,
    // where the blur spot is least (empty when the depth does not change along the track); by
    // the strokes the least spot to stroke in [lo, hi], nearer than the focus, as the stroke
    // narrows with the depth while the diffraction does not.
    std::optional<double> sharpestAlong(double lo, double hi) const
    {
        if (s_.cocPx) {
            const double z0 = camera_.depth({0, h_, 0});
            const double slope = camera_.depth({1, h_, 0}) - z0;
            if (!(std::fabs(slope) > 0))
                return std::nullopt;
            return finiteOrEmpty((s_.focusDepth - z0) / slope);
        }
        // The spot over the stroke is convex along the track (near enough: the defocus over the
        // stroke goes as |z - s|, the diffraction over it as z), so a golden-section search finds it.
        return goldenSectionLeast(lo, hi, readableResolutionM / 2, [&](double a) { return sharpRatio(a); }).first;
    }
    double depthAt(double a) const { return camera_.depth({a, h_, 0}); }
    // The blur spot a place may have and still be sharp, px: the fixed circle, or the stroke
    // there times the profile's factor.
    double sharpLimitPx(double a) const { return s_.cocPx ? *s_.cocPx : s_.strokeFactor * strokePx(a); }

    // A per-point rule's quantity at a along the track.
    std::optional<double> valueAt(RuleId id, double a) const
    {
        switch (id) {
        case RuleId::minCharPx: return charPx(a);
        case RuleId::minStrokePx: return strokePx(a);
        case RuleId::minHorizontalStrokeRows: return horizontalStrokeRows(a);
        case RuleId::minPlatePx:
        case RuleId::minPlatePxInterlaced: return platePx(a);
        case RuleId::minPlateHeightPx: return plateHeightPx(a);
        case RuleId::minPlateShare:
        case RuleId::maxPlateShare: return plateShare(a);
        case RuleId::minPpm: return ppm(a);
        case RuleId::maxVerticalDeg: return verticalDeg(a);
        case RuleId::maxHorizontalDeg: return horizontalDeg(a);
        case RuleId::maxAngleSumDeg: return verticalDeg(a) + horizontalDeg(a);
        case RuleId::maxBlurPx: return blurPx(a);
        case RuleId::maxObservationDeg: return observationDeg(a);
        case RuleId::maxSkewPx: {
            // Without a known readout the camera's shutter is not known: nothing to rate.
            if (!s_.readoutS)
                return std::nullopt;
            const auto moved = rowsReadMoved(a);
            return moved ? std::optional<double>(moved->first) : std::nullopt;
        }
        case RuleId::maxRotationDeg: return rotationDeg(a);
        case RuleId::minAboveHeadlightsDeg: return aboveHeadlights(a);
        case RuleId::depthOfField: return blurSpotPx(a);
        case RuleId::illuminatorRange: return slant(a);
        case RuleId::minFrames: break;
        }
        return std::nullopt;
    }

private:
    double slant(double a) const { return std::hypot(std::hypot(a, h_), camera_.H()); }
    double ppm(double a) const
    {
        const double z = camera_.depth({a, h_, 0});
        return z > 0 ? camera_.F() / (cam_.pitchH * z) : 0.0;
    }
    double verticalDeg(double a) const { return std::atan2(camera_.H(), std::hypot(a, h_)) * degreesPerRadian; }
    // A track on the far side of the pole is as far off the line of travel as its mirror image.
    double horizontalDeg(double a) const { return std::atan2(std::fabs(h_), a) * degreesPerRadian; }
    double platePx(double a) const
    {
        const double w = plate_.widthM / 2;
        return camera_.readDistance({a, h_ - w, 0}, {a, h_ + w, 0}).value_or(0.0);
    }
    double charPx(double a) const
    {
        const double c = plate_.charHeightM / 2;
        return camera_.readDistance({a, h_, -c}, {a, h_, c}).value_or(0.0);
    }
    double strokePx(double a) const
    {
        const double w = plate_.strokeM / 2;
        return camera_.readDistance({a, h_ - w, 0}, {a, h_ + w, 0}).value_or(0.0);
    }
    double plateHeightPx(double a) const
    {
        const double ph = plate_.heightM / 2;
        return camera_.readDistance({a, h_, -ph}, {a, h_, ph}).value_or(0.0);
    }
    // A horizontal bar is as thick as a vertical stroke is wide; what it covers is counted in the
    // rows read, so an interlaced camera's field gives it half the rows of the full frame.
    double horizontalStrokeRows(double a) const
    {
        const double w = plate_.strokeM / 2;
        return camera_.readRows({a, h_, -w}, {a, h_, w}).value_or(0.0);
    }
    double plateShare(double a) const { return cam_.width > 0 ? platePx(a) / cam_.width : 0.0; }
    std::optional<double> blurPx(double a) const { return camera_.blurOver(camera_.streak({a, h_, 0}), s_.v * s_.shutterS); }
    bool inFrame(double a) const
    {
        const double w = plate_.widthM / 2;
        const double ph = plate_.heightM / 2;
        return camera_.onSensor(camera_.see({a, h_ - w, -ph})) && camera_.onSensor(camera_.see({a, h_ + w, -ph}))
               && camera_.onSensor(camera_.see({a, h_ - w, ph})) && camera_.onSensor(camera_.see({a, h_ + w, ph}));
    }
    std::optional<double> blurSpotPx(double a) const
    {
        const std::optional<double> spot = blurSpot(camera_.F(), s_.aperture, s_.focusDepth, camera_.depth({a, h_, 0}));
        return spot ? finiteOrEmpty(*spot / cam_.pitchH) : std::nullopt;
    }
    bool sharp(double a) const
    {
        const std::optional<double> spot = blurSpotPx(a);
        return spot && *spot <= sharpLimitPx(a);
    }
    // The blur spot over its limit; infinity where there is no spot or no limit.
    double sharpRatio(double a) const
    {
        const std::optional<double> spot = blurSpotPx(a);
        const double limit = sharpLimitPx(a);
        if (!spot || !(limit > 0))
            return std::numeric_limits<double>::infinity();
        const double q = *spot / limit;
        return std::isfinite(q) ? q : std::numeric_limits<double>::infinity();
    }
    std::optional<double> observationDeg(double a) const
    {
        if (!s_.offsetM)
            return std::nullopt;
        return std::atan(*s_.offsetM / slant(a)) * degreesPerRadian;
    }
    // The skew and the stretch, px: while the rows of the plate's height are read, t_r times its
    // share of the frame's height, its centre's image moves at the image velocity there. A
    // global shutter (or none known) reads every row at once.
    std::optional<std::pair<double, double>> rowsReadMoved(double a) const
    {
        const double ph = plate_.heightM / 2;
        const std::optional<std::pair<double, double>> rate = camera_.imageRate({a, h_, 0});
        const std::optional<double> share = camera_.heightShare({a, h_, -ph}, {a, h_, ph});
        if (!rate || !share)
            return std::nullopt;
        const double during = s_.readoutS.value_or(0.0) * *share;
        const double skew = std::fabs(rate->first) * s_.v * during;
        const double stretch = std::fabs(rate->second) * s_.v * during;
        if (!std::isfinite(skew) || !std::isfinite(stretch))
            return std::nullopt;
        return std::make_pair(skew, stretch);
    }
    // Seen from the headlights, which stand on the plate's track: the lens is as far away on the
    // ground as the plate's centre.
    std::optional<double> aboveHeadlights(double a) const
    {
        if (!s_.headlights)
            return std::nullopt;
        return aboveHeadlightsDeg(*s_.headlights, camera_.H(), std::hypot(a, h_));
    }
    std::optional<double> rotationDeg(double a) const
    {
        const double w = plate_.widthM / 2;
        const double ph = plate_.heightM / 2;
        return camera_.rowAngleDeg({a, h_ - w, -ph}, {a, h_ + w, -ph});
    }

public:
    // The places a in [from, to] where all four plate corners are on the sensor: each corner's
    // bound is linear in a, so together they are one interval. Empty when there are none.
    std::optional<std::pair<double, double>> inFrameAlong(double from, double to) const
    {
        const double w = plate_.widthM / 2;
        const double ph = plate_.heightM / 2;
        for (const Vec3 corner : {Vec3{0, h_ - w, -ph}, Vec3{0, h_ + w, -ph}, Vec3{0, h_ - w, ph}, Vec3{0, h_ + w, ph}}) {
            const std::optional<std::pair<double, double>> seen = camera_.pointOnSensor(corner, from, to);
            if (!seen)
                return std::nullopt;
            from = seen->first;
            to = seen->second;
        }
        return std::make_pair(from, to);
    }

private:

    const Camera& camera_;
    const InstalledCamera& cam_;
    double h_;
    const PlateStandard& plate_;
    const RecognizerProfile& profile_;
    Resolved s_;
    std::vector<RuleId> rated_;     // the profile's per-point rules, in table order
};

// The settings with their defaults filled in, for a shutter already resolved.
inline Resolved resolve(const CalcRecord& r, const CheckSettings& settings, const Camera& camera, double shutterS)
{
    Resolved s;
    s.shutterS = shutterS;
    s.aperture = apertureFor(settings, camera.focal());
    s.cocPx = settings.cocPx;
    const std::optional<double>& factor = settings.profile.sharpStrokeFactor;
    s.strokeFactor = factor && *factor > 0 && std::isfinite(*factor) ? *factor : defaultSharpStrokeFactor;
    s.focusDepth = settings.focusM.value_or(camera.depth({optimumAlong(r), r.h, 0}));
    const double range = settings.illuminatorRangeM.value_or(0.0);
    s.rangeM = range > 0 && std::isfinite(range) ? range : 0.0;
    if (settings.illuminatorOffsetM && std::isfinite(*settings.illuminatorOffsetM) && *settings.illuminatorOffsetM >= 0)
        s.offsetM = settings.illuminatorOffsetM;
    if (settings.readoutS && std::isfinite(*settings.readoutS) && *settings.readoutS >= 0)
        s.readoutS = settings.readoutS;
    if (settings.plateSide == PlateSide::front)
        s.headlights = settings.headlights;
    s.v = metresPerSecond(r.V);
    return s;
}

// The ground distance of each check point on the plate's track: the planned zone's.
inline std::array<double, checkPointCount> pointDistances(const CalcRecord& r)
{
    const double nearD = std::max(r.zoneNear, r.frameNear);
    const double farD = r.zoneFar == 0 ? r.L : std::min(r.zoneFar, r.frameFar);
    return {nearD, r.L, farD};
}

// a for a ground distance d on the track; empty where the track does not reach d.
inline std::optional<double> alongFor(double d, double h)
{
    if (!(d > 0) || !std::isfinite(d) || d < h)
        return std::nullopt;
    return std::sqrt(std::max((d - h) * (d + h), 0.0));
}

inline bool allFinite(const CheckPoint& p)
{
    for (double x : {p.d, p.along, p.slant, p.depth, p.ppm, p.verticalDeg, p.horizontalDeg, p.travelDeg, p.platePx,
                     p.charPx, p.strokePx, p.plateHeightPx, p.horizontalStrokeRows, p.plateShare, p.pixelX, p.pixelY,
                     p.sharpLimitPx})
        if (!std::isfinite(x))
            return false;
    return true;
}

// A stretch [from, to] of the track, a in metres.
struct Span {
    double from = 0;
    double to = 0;
};

// ---- shared between the parts ----

// The stretch search (check_stretch.cpp).
ReadableStretch findReadable(const Measure& m, double L, double v, double imagesPerSecond,
                             std::initializer_list<std::optional<double>> seeds);
std::optional<double> automaticShutter(const Camera& camera, double y, double lo, double hi, double px, double v,
                                       double imagesPerSecond, std::optional<double> shortestS);
CheckAnswer answerFor(const Measure& m, const ReadableStretch& stretch, double needed, std::optional<double> whyAlong,
                      double shutterS, std::optional<std::pair<double, double>> zone = std::nullopt);


// What the planned track gives before anything is rated: the rated points' places, the in-frame
// part of the planned zone and the shutter the checks use, with where it comes from.
struct Planned {
    std::array<std::optional<double>, checkPointCount> along;
    std::optional<std::pair<double, double>> inFrame;
    double shutterS = 0;
    ShutterMode mode = ShutterMode::automatic;
    std::optional<double> automaticS;   // what the automatic shutter would be, whatever is used
};
Planned plan(const CalcRecord& r, const InstalledCamera& cam, const Camera& camera, const CheckSettings& settings);

// Rating over the points (check_rules.cpp).
std::optional<RuleResult> ratePoints(RuleId id, const RuleLimit& limit,
                                     const std::array<std::optional<double>, checkPointCount>& values);
std::optional<RuleResult> ratePointsAgainst(RuleId id, const std::array<std::optional<double>, checkPointCount>& values,
                                            const std::array<std::optional<double>, checkPointCount>& limits);
RuleResult rateWhole(RuleId id, const RuleLimit& limit, double value);

}  // namespace kadrion::check_detail
