#include "checks.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

#include "compute.h"
#include "numeric.h"
#include "text.h"
#include "text_rules.h"
#include "units.h"

namespace kadrion {

namespace {

// Shorter times read best as a fraction of a second, the way cameras label them.
constexpr double reciprocalShutterBelowS = 0.1;
// Diffraction is reckoned as the Airy disc: its diameter to the first dark ring is 2.44 lambda N
// (E. Hecht, Optics, the Fraunhofer circular aperture), at the infrared illuminator's 0.85 um.
constexpr double airyDiscFactor = 2.44;
// The rules that may turn along the track (pixel sizes, blur) are sampled at most this far apart,
// and at most one image's travel: their quantities change direction at most once in a step.
constexpr double readableCoarseStepM = 0.25;
constexpr std::size_t readableMaxSamples = 20000;
constexpr double mmPerM = 1000.0;
// Files keep a lens as typed: six decimals of a millimetre give back any typed text's value.
constexpr int lensTextDecimals = 6;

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

constexpr std::array<RuleInfo, ruleCount> rules{{
    {RuleId::minCharPx, "minCharPx", RuleSense::atLeast,
     KADRION_TR_NOOP("Checks", "Высота символа"), KADRION_TR_NOOP("Checks", "пикс"), 1},
    {RuleId::minStrokePx, "minStrokePx", RuleSense::atLeast,
     KADRION_TR_NOOP("Checks", "Толщина штриха"), KADRION_TR_NOOP("Checks", "пикс"), 1},
    {RuleId::minPlatePx, "minPlatePx", RuleSense::atLeast,
     KADRION_TR_NOOP("Checks", "Ширина номера"), KADRION_TR_NOOP("Checks", "пикс"), 0},
    {RuleId::minPpm, "minPpm", RuleSense::atLeast,
     KADRION_TR_NOOP("Checks", "Плотность пикселей"), KADRION_TR_NOOP("Checks", "пикс/м"), 0},
    {RuleId::maxVerticalDeg, "maxVerticalDeg", RuleSense::atMost,
     KADRION_TR_NOOP("Checks", "Угол по вертикали"), KADRION_TR_NOOP("Checks", "°"), 1},
    {RuleId::maxHorizontalDeg, "maxHorizontalDeg", RuleSense::atMost,
     KADRION_TR_NOOP("Checks", "Угол по горизонтали"), KADRION_TR_NOOP("Checks", "°"), 1},
    {RuleId::maxAngleSumDeg, "maxAngleSumDeg", RuleSense::atMost,
     KADRION_TR_NOOP("Checks", "Сумма углов"), KADRION_TR_NOOP("Checks", "°"), 1},
    {RuleId::maxBlurPx, "maxBlurPx", RuleSense::atMost,
     KADRION_TR_NOOP("Checks", "Смаз при движении"), KADRION_TR_NOOP("Checks", "пикс"), 1},
    {RuleId::maxObservationDeg, "maxObservationDeg", RuleSense::atMost,
     KADRION_TR_NOOP("Checks", "Угол наблюдения"), KADRION_TR_NOOP("Checks", "°"), 2},
    {RuleId::maxSkewPx, "maxSkewPx", RuleSense::atMost,
     KADRION_TR_NOOP("Checks", "Перекос строк"), KADRION_TR_NOOP("Checks", "пикс"), 1},
    {RuleId::maxRotationDeg, "maxRotationDeg", RuleSense::atMost,
     KADRION_TR_NOOP("Checks", "Поворот номера"), KADRION_TR_NOOP("Checks", "°"), 1},
    {RuleId::minFrames, "minFrames", RuleSense::atLeast,
     KADRION_TR_NOOP("Checks", "Кадров на читаемом участке"), "", 0},
    {RuleId::depthOfField, "depthOfField", RuleSense::atMost,
     KADRION_TR_NOOP("Checks", "Пятно нерезкости"), KADRION_TR_NOOP("Checks", "пикс"), 2},
    {RuleId::illuminatorRange, "illuminatorRange", RuleSense::atMost,
     KADRION_TR_NOOP("Checks", "Расстояние до номера"), KADRION_TR_NOOP("Checks", "м"), 2},
}};

std::size_t index(CheckPointId p)
{
    return static_cast<std::size_t>(p);
}

constexpr std::array<CheckPointId, checkPointCount> allPoints{CheckPointId::near, CheckPointId::optimum,
                                                              CheckPointId::far};


// ---- geometry ----

struct Vec3 {
    double x = 0, y = 0, z = 0;
};
Vec3 operator-(Vec3 a, Vec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 scaled(Vec3 a, double k)
{
    return {a.x * k, a.y * k, a.z * k};
}
std::optional<Vec3> normalised(Vec3 a)
{
    const double n = std::sqrt(dot(a, a));
    if (!(n > 0) || !std::isfinite(n))
        return std::nullopt;
    return scaled(a, 1.0 / n);
}

// a of the optimum point O = (sqrt(L^2 - h^2), h, 0); (L - h)(L + h) cannot overflow.
double optimumAlong(const CalcRecord& r)
{
    return std::sqrt(std::max((r.L - r.h) * (r.L + r.h), 0.0));
}

// A point in the camera's frame: sensor coordinates (metres, right and up) and depth.
struct Seen {
    double x = 0, y = 0, z = 0;
    bool inFront() const { return z > 0; }
};

// The installed camera on its pole, aimed along the axis through the optimum point, no roll.
// Road axes: x along the road, y across it towards the track, z up.
class Camera {
public:
    double focal() const { return F_; }
    static std::optional<Camera> aim(const CalcRecord& r, const InstalledCamera& cam)
    {
        Camera c;
        c.C_ = {0, 0, r.HStand};
        const Vec3 O{optimumAlong(r), r.h, 0};
        const std::optional<Vec3> axis = normalised(O - c.C_);
        if (!axis)
            return std::nullopt;
        const std::optional<Vec3> right = normalised(cross(*axis, Vec3{0, 0, 1}));
        if (!right)
            return std::nullopt;
        c.c_ = *axis;
        c.r_ = *right;
        c.u_ = cross(c.r_, c.c_);
        c.F_ = cam.focalLength;
        c.pitchH_ = cam.pitchH;
        c.pitchV_ = cam.pitchV;
        c.readPitchV_ = cam.readPitchV;
        c.W_ = cam.width;
        c.rows_ = cam.rows;
        c.H_ = r.HStand;
        return c;
    }

    Seen see(Vec3 X) const
    {
        const Vec3 v = X - C_;
        const double z = dot(v, c_);
        return {F_ * dot(v, r_) / z, F_ * dot(v, u_) / z, z};
    }
    double depth(Vec3 X) const { return dot(X - C_, c_); }
    // Distance between two seen points in read pixels; empty unless both are in front.
    std::optional<double> readDistance(Vec3 A, Vec3 B) const
    {
        const Seen a = see(A);
        const Seen b = see(B);
        if (!a.inFront() || !b.inFront())
            return std::nullopt;
        return finiteOrEmpty(std::hypot((a.x - b.x) / pitchH_, (a.y - b.y) / readPitchV_));
    }
    bool onSensor(const Seen& s) const
    {
        if (!s.inFront())
            return false;
        const double px = frameX(s);
        const double py = frameY(s);
        return px >= 0 && px <= W_ && py >= 0 && py <= rows_;
    }
    double frameX(const Seen& s) const { return W_ / 2 + s.x / pitchH_; }
    double frameY(const Seen& s) const { return rows_ / 2 - s.y / pitchV_; }

    // The blur of a plate moving s metres towards the pole from X, in read pixels: the image
    // of the line X - s e is p(s) - p(0) = F s Q / (z0 (z0 + s e.c)), Q as below.
    struct Streak {
        double q = 0;       // |Q| in read pixels per metre of sensor... scaled below
        double z0 = 0;
        double ec = 0;
    };
    Streak streak(Vec3 X) const
    {
        const Vec3 e{-1, 0, 0};
        const Vec3 v = X - C_;
        const double z0 = dot(v, c_);
        const double ec = dot(e, c_);
        const double qx = (dot(e, r_) * z0 - dot(v, r_) * ec) / pitchH_;
        const double qy = (dot(e, u_) * z0 - dot(v, u_) * ec) / readPitchV_;
        return {std::hypot(qx, qy), z0, ec};
    }
    // The image velocity of X moving along the road towards the pole, read pixels (across, down)
    // per metre of travel: dp/ds at s = 0 is F Q / z0^2. Empty behind the lens.
    std::optional<std::pair<double, double>> imageRate(Vec3 X) const
    {
        const Vec3 e{-1, 0, 0};
        const Vec3 v = X - C_;
        const double z0 = dot(v, c_);
        if (!(z0 > 0))
            return std::nullopt;
        const double ec = dot(e, c_);
        const double k = F_ / (z0 * z0);
        const double qx = k * (dot(e, r_) * z0 - dot(v, r_) * ec) / pitchH_;
        const double qy = k * (dot(e, u_) * z0 - dot(v, u_) * ec) / readPitchV_;
        if (!std::isfinite(qx) || !std::isfinite(qy))
            return std::nullopt;
        return std::make_pair(qx, qy);
    }
    // The share of the frame's height between the images of A and B (their rows apart over all
    // rows, the same counted in frame rows or field rows); empty unless both are in front.
    std::optional<double> heightShare(Vec3 A, Vec3 B) const
    {
        const Seen a = see(A);
        const Seen b = see(B);
        if (!a.inFront() || !b.inFront())
            return std::nullopt;
        return finiteOrEmpty(std::fabs(a.y - b.y) / (rows_ * pitchV_));
    }
    // The angle of the segment from A to B against the frame's rows on the sensor, 0 to 90
    // degrees; empty unless both are in front and apart.
    std::optional<double> rowAngleDeg(Vec3 A, Vec3 B) const
    {
        const Seen a = see(A);
        const Seen b = see(B);
        if (!a.inFront() || !b.inFront())
            return std::nullopt;
        const double dx = std::fabs(a.x - b.x);
        const double dy = std::fabs(a.y - b.y);
        if (!(dx > 0 || dy > 0))
            return std::nullopt;
        return finiteOrEmpty(std::atan2(dy, dx) * degreesPerRadian);
    }
    // Read pixels swept over a travel of s metres; empty when the plate would pass the lens.
    std::optional<double> blurOver(const Streak& k, double s) const
    {
        const double z = k.z0 + s * k.ec;
        if (!(k.z0 > 0) || !(z > 0))
            return std::nullopt;
        return finiteOrEmpty(F_ * s * k.q / (k.z0 * z));
    }
    // The travel that sweeps `px` read pixels; empty when no travel does.
    std::optional<double> travelFor(const Streak& k, double px) const
    {
        const double den = F_ * k.q - px * k.z0 * k.ec;
        if (!(k.z0 > 0) || !(den > 0))
            return std::nullopt;
        return finiteOrEmpty(px * k.z0 * k.z0 / den);
    }

    // The places a in [from, to] on the track where the point base + (a, 0, 0) falls on the
    // sensor. Its camera coordinates are linear in a, so each frame edge is a linear bound on a.
    // Empty when there are none.
    std::optional<std::pair<double, double>> pointOnSensor(Vec3 base, double from, double to) const
    {
        const Vec3 v0 = base - C_;
        const Vec3 e{1, 0, 0};
        const double halfW = W_ / 2 * pitchH_ / F_;    // |x| <= halfW z on the sensor
        const double halfH = rows_ / 2 * pitchV_ / F_;
        double lo = from;
        double hi = to;
        // alpha + beta a <= 0
        const auto bound = [&](double alpha, double beta) { narrowToHalfPlane(alpha, beta, lo, hi); };
        const double z0 = dot(v0, c_), zs = dot(e, c_);
        const double x0 = dot(v0, r_), xs = dot(e, r_);
        const double y0 = dot(v0, u_), ys = dot(e, u_);
        bound(-z0, -zs);
        bound(x0 - halfW * z0, xs - halfW * zs);
        bound(-x0 - halfW * z0, -xs - halfW * zs);
        bound(y0 - halfH * z0, ys - halfH * zs);
        bound(-y0 - halfH * z0, -ys - halfH * zs);
        if (!(lo <= hi))
            return std::nullopt;
        return std::make_pair(lo, hi);
    }

    double F() const { return F_; }
    double H() const { return H_; }
    CameraAim aimed() const
    {
        const auto arr = [](Vec3 v) { return std::array<double, 3>{v.x, v.y, v.z}; };
        return CameraAim{arr(C_), arr(c_), arr(r_), arr(u_), W_ / 2 * pitchH_ / F_, rows_ / 2 * pitchV_ / F_};
    }
    // a of the place on the track y = h whose sight line is nearest the optical axis: the
    // largest cosine (z0 + a c.x) / sqrt(a^2 + h^2 + H^2) is at a = c.x (h^2 + H^2) / z0, with
    // z0 the depth of (0, h, 0). Empty when that place is behind the lens.
    std::optional<double> nearestAxis(double h) const
    {
        const double z0 = dot(Vec3{0, h, 0} - C_, c_);
        if (!(z0 > 0))
            return std::nullopt;
        return finiteOrEmpty(c_.x * (h * h + H_ * H_) / z0);
    }

private:
    Vec3 C_, c_, r_, u_;
    double F_ = 0, pitchH_ = 0, pitchV_ = 0, readPitchV_ = 0, W_ = 0, rows_ = 0, H_ = 0;
};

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
};

// Defocus and diffraction together on the sensor, metres; empty when the focus is inside the
// focal length. The defocus is the thin lens's geometric blur circle b; the diffraction the Airy
// disc's diameter g = 2.44 lambda N; the two are added as independent blurs are, in quadrature:
// sqrt(b^2 + g^2).
std::optional<double> blurSpot(double F, double N, double s, double z)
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
            if (id != RuleId::minFrames && profile_.rule(id))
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
            if ((id != RuleId::maxObservationDeg || s_.offsetM) && (id != RuleId::maxSkewPx || s_.readoutS))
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
        case RuleId::minPlatePx: return platePx(a);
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
Resolved resolve(const CalcRecord& r, const CheckSettings& settings, const Camera& camera, double shutterS)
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
    s.v = metresPerSecond(r.V);
    return s;
}

// The ground distance of each check point on the plate's track: the planned zone's.
std::array<double, checkPointCount> pointDistances(const CalcRecord& r)
{
    const double nearD = std::max(r.zoneNear, r.frameNear);
    const double farD = r.zoneFar == 0 ? r.L : std::min(r.zoneFar, r.frameFar);
    return {nearD, r.L, farD};
}

// a for a ground distance d on the track; empty where the track does not reach d.
std::optional<double> alongFor(double d, double h)
{
    if (!(d > 0) || !std::isfinite(d) || d < h)
        return std::nullopt;
    return std::sqrt(std::max((d - h) * (d + h), 0.0));
}

bool allFinite(const CheckPoint& p)
{
    for (double x : {p.d, p.along, p.slant, p.depth, p.ppm, p.verticalDeg, p.horizontalDeg, p.travelDeg, p.platePx,
                     p.charPx, p.strokePx, p.pixelX, p.pixelY, p.sharpLimitPx})
        if (!std::isfinite(x))
            return false;
    return true;
}

// A stretch [from, to] of the track, a in metres.
struct Span {
    double from = 0;
    double to = 0;
};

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
    case RuleId::maxObservationDeg: return true;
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

// The answer for a stretch on the track m measures: read when it holds the images needed; else
// why not at `whyAlong` (the optimum point, or a lane's aim) when there is no stretch, or what
// ends it just beyond its ends.
CheckAnswer answerFor(const Measure& m, const ReadableStretch& stretch, double needed, std::optional<double> whyAlong,
                      double shutterS, std::optional<std::pair<double, double>> zone = std::nullopt)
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


// What the planned track gives before anything is rated: the rated points' places, the in-frame
// part of the planned zone and the shutter the checks use, with where it comes from.
struct Planned {
    std::array<std::optional<double>, checkPointCount> along;
    std::optional<std::pair<double, double>> inFrame;
    double shutterS = 0;
    ShutterMode mode = ShutterMode::automatic;
    std::optional<double> automaticS;   // what the automatic shutter would be, whatever is used
};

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

// A rule over the points where its quantity is known; worst is the point with the least value
// for an atLeast rule and the greatest for an atMost one (the first such in point order).
std::optional<RuleResult> ratePoints(RuleId id, const RuleLimit& limit,
                                     const std::array<std::optional<double>, checkPointCount>& values)
{
    const RuleSense sense = ruleInfo(id).sense;
    RuleResult out;
    out.id = id;
    out.limit = limit.limit;
    out.ideal = limit.ideal;
    out.values = values;
    for (CheckPointId p : allPoints) {
        const std::optional<double>& v = values[index(p)];
        if (!v)
            continue;
        const bool worse = !out.worst || (sense == RuleSense::atLeast ? *v < out.value : *v > out.value);
        if (worse) {
            out.value = *v;
            out.worst = p;
        }
    }
    if (!out.worst)
        return std::nullopt;
    out.status = rateValue(out.value, limit, sense);
    return out;
}

// The same with a limit of its own at each point: worst is the point furthest past (or least
// within) its limit, and the rating is taken there.
std::optional<RuleResult> ratePointsAgainst(RuleId id, const std::array<std::optional<double>, checkPointCount>& values,
                                            const std::array<std::optional<double>, checkPointCount>& limits)
{
    const RuleSense sense = ruleInfo(id).sense;
    RuleResult out;
    out.id = id;
    out.values = values;
    out.limits = limits;
    for (CheckPointId p : allPoints) {
        const std::optional<double>& v = values[index(p)];
        const std::optional<double>& l = limits[index(p)];
        if (!v || !l)
            continue;
        // v / l against the worst's, multiplied out: a zero limit divides nothing.
        const bool worse = !out.worst || (sense == RuleSense::atLeast ? *v * out.limit < out.value * *l
                                                                      : *v * out.limit > out.value * *l);
        if (worse) {
            out.value = *v;
            out.limit = *l;
            out.worst = p;
        }
    }
    if (!out.worst)
        return std::nullopt;
    out.status = rateValue(out.value, RuleLimit{out.limit, std::nullopt}, sense);
    return out;
}

RuleResult rateWhole(RuleId id, const RuleLimit& limit, double value)
{
    RuleResult out;
    out.id = id;
    out.limit = limit.limit;
    out.ideal = limit.ideal;
    out.value = value;
    out.status = rateValue(value, limit, ruleInfo(id).sense);
    return out;
}

}  // namespace

const std::array<RuleInfo, ruleCount>& ruleTable()
{
    return rules;
}

const RuleInfo& ruleInfo(RuleId id)
{
    return rules[static_cast<std::size_t>(id)];
}

std::optional<RuleId> profileRuleFromKey(std::string_view key)
{
    for (std::size_t i = 0; i < profileRuleCount; ++i)
        if (key == rules[i].key)
            return rules[i].id;
    return std::nullopt;
}

const std::optional<RuleLimit>& RecognizerProfile::rule(RuleId r) const
{
    static const std::optional<RuleLimit> none;
    const auto i = static_cast<std::size_t>(r);
    return i < profileRuleCount ? rules[i] : none;
}

bool RecognizerProfile::setRule(RuleId r, std::optional<RuleLimit> limit)
{
    const auto i = static_cast<std::size_t>(r);
    if (i >= profileRuleCount)
        return false;
    rules[i] = limit;
    return true;
}

CheckStatus rateValue(double value, const RuleLimit& limit, RuleSense sense)
{
    const auto meets = [sense, value](double bound) {
        return sense == RuleSense::atLeast ? value >= bound : value <= bound;
    };
    if (!meets(limit.limit))
        return CheckStatus::fail;
    const double spare = std::fabs(limit.limit) * ruleSpareFraction;
    const double passBound = limit.ideal ? *limit.ideal
                             : sense == RuleSense::atLeast ? limit.limit + spare
                                                           : limit.limit - spare;
    return meets(passBound) ? CheckStatus::pass : CheckStatus::marginal;
}

std::string ratedValueText(double value, RuleSense sense, double limit, int decimals)
{
    const std::string nearest = formatFixed(value, decimals);
    if (!std::isfinite(value) || !std::isfinite(limit))
        return nearest;
    const auto meets = [sense, limit](double x) { return sense == RuleSense::atLeast ? x >= limit : x <= limit; };
    const bool passes = meets(value);
    const double shown = parseReal(nearest);
    if (meets(shown) == passes)
        return nearest;
    // The nearest is within half a unit of the value, so one unit back puts it on the value's side.
    const double unit = std::pow(10.0, -decimals);
    const bool up = (sense == RuleSense::atLeast) == passes;
    return formatFixed(up ? shown + unit : shown - unit, decimals);
}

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

double apertureFor(const CheckSettings& settings, double focalM)
{
    const double wide = settings.aperture.value_or(defaultAperture);
    const LensChoice& lens = settings.lens;
    if (!settings.apertureLongEnd || lens.kind != LensKind::varifocal || !(lens.maxM > lens.minM))
        return wide;
    const double t = std::clamp((focalM - lens.minM) / (lens.maxM - lens.minM), 0.0, 1.0);
    return wide + t * (*settings.apertureLongEnd - wide);
}

ScanMode defaultScan(int rows)
{
    return rows == 576 || rows == 288 || rows == 512 || rows == 256 ? ScanMode::interlaced : ScanMode::progressive;
}

std::optional<InstalledCamera> installedCamera(const CalcRecord& computed, const CalcRecord& typed,
                                               const CheckSettings& settings)
{
    InstalledCamera cam;
    cam.width = settings.resolution ? (*settings.resolution)[0] : typed.cameraW;
    cam.rows = settings.resolution ? (*settings.resolution)[1] : typed.cameraH;
    // The plan's sensor, for its own resolution: what its focal length was chosen for.
    const SensorSize planned = sensorSizeFor(typed.cameraW, typed.cameraH, typed.matrixType);
    SensorSize sensor = settings.resolution ? sensorSizeFor(cam.width, cam.rows, typed.matrixType) : planned;
    if (settings.pixelM) {
        sensor = SensorSize{(*settings.pixelM)[0] * cam.width, (*settings.pixelM)[1] * cam.rows};
        cam.ownSensor = true;
    } else if (settings.sensorM) {
        sensor = SensorSize{(*settings.sensorM)[0], (*settings.sensorM)[1]};
        cam.ownSensor = true;
    }
    if (!(sensor.width > 0) || !(sensor.height > 0) || !std::isfinite(sensor.width) || !std::isfinite(sensor.height))
        return std::nullopt;
    cam.sensorWidth = sensor.width;
    cam.sensorHeight = sensor.height;
    cam.scan = settings.scan.value_or(defaultScan(cam.rows));
    cam.fps = settings.fps.value_or(defaultCameraFps);
    // Past what a double holds the count is no less true as the largest one.
    cam.imagesPerSecond = std::min(cam.scan == ScanMode::interlaced ? 2 * cam.fps : cam.fps,
                                   std::numeric_limits<double>::max());
    // In Fo mode the lens the plan names is Fo itself.
    cam.focalPlan = computed.enableScaleCalc != 0 && computed.F0 > 0 ? computed.F0 : computed.F;
    // On another sensor the plan's lens is the one that keeps the plan's horizontal field.
    if (planned.width > 0 && sensor.width != planned.width)
        cam.focalPlan *= sensor.width / planned.width;
    switch (settings.lens.kind) {
    case LensKind::plan: cam.focalLength = cam.focalPlan; break;
    case LensKind::fixed: cam.focalLength = settings.lens.minM; break;
    case LensKind::varifocal:
        cam.focalLength = std::clamp(cam.focalPlan, settings.lens.minM, std::max(settings.lens.minM, settings.lens.maxM));
        break;
    }
    cam.pitchH = cam.sensorWidth / cam.width;
    cam.pitchV = cam.sensorHeight / cam.rows;
    cam.readPitchV = cam.scan == ScanMode::interlaced ? 2 * cam.pitchV : cam.pitchV;
    for (double x : {cam.fps, cam.imagesPerSecond, cam.focalLength, cam.focalPlan, cam.pitchH, cam.pitchV})
        if (!std::isfinite(x) || !(x > 0))
            return std::nullopt;
    return cam;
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
    const RuleLimit framesLimit = profile.rule(RuleId::minFrames).value_or(RuleLimit{impliedMinFrames, std::nullopt});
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
        if (const std::optional<RuleLimit>& limit = profile.rule(id))
            rateOverPoints(id, *limit);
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

std::optional<FramePixel> planFramePixel(const CalcRecord& computed, const InstalledCamera& cam, double x, double y,
                                         double z)
{
    const std::optional<Camera> camera = Camera::aim(computed, cam);
    if (!camera)
        return std::nullopt;
    const Seen seen = camera->see({x, y, z});
    if (!seen.inFront())
        return std::nullopt;
    const FramePixel px{camera->frameX(seen), camera->frameY(seen)};
    if (!std::isfinite(px.x) || !std::isfinite(px.y))
        return std::nullopt;
    return px;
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

std::string unreadableText(const Unreadable& why)
{
    switch (why.cause) {
    case UnreadableCause::noPoint: return text::translate("Checks", "нет такой точки на траектории");
    case UnreadableCause::outOfFrame: return text::translate("Checks", "номер вне кадра");
    case UnreadableCause::notSharp: return text::translate("Checks", "номер нерезкий");
    case UnreadableCause::outOfRange: return text::translate("Checks", "номер дальше, чем светит подсветка");
    case UnreadableCause::rule: break;
    }
    return text::arg(text::translate("Checks", "нарушено правило «%1»"),
                     {why.rule ? shownCheckText(ruleInfo(*why.rule).label) : std::string()});
}


const char* shutterModeKey(ShutterMode m)
{
    switch (m) {
    case ShutterMode::automatic: return "auto";
    case ShutterMode::plan: return "plan";
    case ShutterMode::typed: return "typed";
    }
    return "";
}

std::string planShutterText()
{
    return text::translate("Checks", "расчётная");
}

bool isPlanShutterWord(std::string_view text)
{
    const std::size_t from = text.find_first_not_of(' ');
    if (from == std::string_view::npos)
        return false;
    text = text.substr(from, text.find_last_not_of(' ') - from + 1);
    // Read back whatever the language is now, as the lens's word is.
    return text == "расчётная" || text == "расчетная" || text == "plan" || text == "as calculated"
           || text == planShutterText();
}

std::string autoShutterText()
{
    return text::translate("Checks", "авто");
}

bool isAutoShutterWord(std::string_view text)
{
    const std::size_t from = text.find_first_not_of(' ');
    if (from == std::string_view::npos)
        return true;
    text = text.substr(from, text.find_last_not_of(' ') - from + 1);
    return text == "авто" || text == "auto" || text == autoShutterText();
}

const char* answerCauseKey(const CheckAnswer& answer)
{
    if (answer.reads)
        return nullptr;
    const Unreadable why = answer.cause.value_or(Unreadable{});
    const bool stretch = answer.from.has_value();
    switch (why.cause) {
    case UnreadableCause::noPoint: return stretch ? "minFrames" : "noPoint";
    case UnreadableCause::outOfFrame: return stretch ? "minFrames" : "frame";
    case UnreadableCause::notSharp: return ruleInfo(RuleId::depthOfField).key;
    case UnreadableCause::outOfRange: return ruleInfo(RuleId::illuminatorRange).key;
    case UnreadableCause::rule: break;
    }
    return why.rule ? ruleInfo(*why.rule).key : "noPoint";
}

namespace {

// "смаз 4.3 пикс при 1/265 с (нужно не более 2)", "нарушено правило «Высота символа»: 12.0 пикс
// (нужно не менее 15)"; the bare phrase when the quantity is not known.
std::string causePhrase(const CheckAnswer& answer)
{
    const Unreadable why = answer.cause.value_or(Unreadable{});
    if (!answer.causeValue || !answer.causeLimit)
        return unreadableText(why);
    const auto need = [&](RuleSense sense, int decimals) {
        return text::arg(sense == RuleSense::atLeast ? text::translate("Checks", "нужно не менее %1")
                                                     : text::translate("Checks", "нужно не более %1"),
                         {formatTrimmed(*answer.causeLimit, decimals + 2)});
    };
    switch (why.cause) {
    case UnreadableCause::notSharp:
        return text::arg(text::translate("Checks", "номер нерезкий: пятно %1 пикс (%2)"),
                         {ratedValueText(*answer.causeValue, RuleSense::atMost, *answer.causeLimit, 2), need(RuleSense::atMost, 2)});
    case UnreadableCause::outOfRange:
        return text::arg(text::translate("Checks", "номер дальше, чем светит подсветка: %1 м (%2)"),
                         {ratedValueText(*answer.causeValue, RuleSense::atMost, *answer.causeLimit, 1), need(RuleSense::atMost, 1)});
    case UnreadableCause::rule: break;
    default: return unreadableText(why);
    }
    if (!why.rule)
        return unreadableText(why);
    const RuleInfo& info = ruleInfo(*why.rule);
    // A value that fails must not read as its bound.
    const std::string value = ratedValueText(*answer.causeValue, info.sense, *answer.causeLimit, info.decimals);
    if (*why.rule == RuleId::maxBlurPx)
        return text::arg(text::translate("Checks", "смаз %1 пикс при %2 с (%3)"),
                         {value, formatShutter(answer.shutterS), need(info.sense, info.decimals)});
    return text::arg(text::translate("Checks", "нарушено правило «%1»: %2 %3 (%4)"),
                     {shownCheckText(info.label), value, shownCheckText(info.unit), need(info.sense, info.decimals)});
}

}  // namespace

std::string answerText(const CheckAnswer& answer)
{
    const std::string needed = formatTrimmed(answer.needed, 2);
    if (answer.reads && answer.from && answer.to)
        return text::arg(text::translate("Checks", "Номера читаются: %1–%2 м, %3 (нужно %4)"),
                         {formatFixed(*answer.from, 1), formatFixed(*answer.to, 1), framesText(answer.frames), needed});
    if (!answer.from || !answer.to)
        return text::arg(text::translate("Checks", "Номера не читаются: %1"), {causePhrase(answer)});
    return text::arg(text::translate("Checks", "Номера не читаются: %1–%2 м, %3 (нужно %4); на краю участка %5"),
                     {formatFixed(*answer.from, 1), formatFixed(*answer.to, 1), framesText(answer.frames), needed,
                      causePhrase(answer)});
}

std::string framesText(double frames)
{
    const long long n = frames >= 0 && frames < 1e15 ? static_cast<long long>(frames) : 0;
    return text::countText("Checks", n, "%n кадр", "%n кадра", KADRION_TR_N_NOOP("Checks", "%n кадров"));
}

std::string readableText(const ReadableStretch& stretch)
{
    if (!stretch.from || !stretch.to) {
        const Unreadable why = stretch.why.value_or(Unreadable{});
        return text::arg(why.cause == UnreadableCause::noPoint
                             ? text::translate("Checks", "Читаемого участка нет: %1")
                             : text::translate("Checks", "Читаемого участка нет: в оптимальной точке %1"),
                         {unreadableText(why)});
    }
    // The ends are distances from the pole; the path between them is measured along the road.
    return text::arg(text::translate("Checks", "Читаемый участок %1–%2 м (путь %3 м): %4"),
                     {formatFixed(*stretch.from, 1), formatFixed(*stretch.to, 1), formatFixed(stretch.length, 1),
                      framesText(stretch.frames)});
}

std::optional<CameraAim> cameraAim(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings)
{
    const std::optional<InstalledCamera> cam = installedCamera(computed, typed, settings);
    if (!cam)
        return std::nullopt;
    const std::optional<Camera> camera = Camera::aim(computed, *cam);
    if (!camera)
        return std::nullopt;
    return camera->aimed();
}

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
    const double needed = settings.profile.rule(RuleId::minFrames).value_or(RuleLimit{impliedMinFrames, std::nullopt}).limit;
    out.answer = answerFor(measure, out.readable, needed, out.aimAlong, s.shutterS);
    return out;
}

// ---- names and texts ----

const char* statusKey(CheckStatus s)
{
    switch (s) {
    case CheckStatus::pass: return "pass";
    case CheckStatus::marginal: return "marginal";
    case CheckStatus::fail: return "fail";
    }
    return "";
}

std::string shownCheckText(const char* checksText)
{
    return text::translate("Checks", checksText);
}

const char* statusText(CheckStatus s)
{
    switch (s) {
    case CheckStatus::pass: return KADRION_TR_NOOP("Checks", "норма");
    case CheckStatus::marginal: return KADRION_TR_NOOP("Checks", "на пределе");
    case CheckStatus::fail: return KADRION_TR_NOOP("Checks", "не выполнено");
    }
    return "";
}

const char* pointKey(CheckPointId p)
{
    switch (p) {
    case CheckPointId::near: return "near";
    case CheckPointId::optimum: return "optimum";
    case CheckPointId::far: return "far";
    }
    return "";
}

const char* pointLabel(CheckPointId p)
{
    switch (p) {
    case CheckPointId::near: return KADRION_TR_NOOP("Checks", "ближняя");
    case CheckPointId::optimum: return KADRION_TR_NOOP("Checks", "оптимальная");
    case CheckPointId::far: return KADRION_TR_NOOP("Checks", "дальняя");
    }
    return "";
}

std::optional<double> parseCheckNumber(std::string_view text)
{
    std::size_t from = text.find_first_not_of(' ');
    if (from == std::string_view::npos)
        return std::nullopt;
    const std::size_t to = text.find_last_not_of(' ');
    const std::string digits = commasToPoints(text.substr(from, to - from + 1));
    if (!isDecimalText(digits) || digits == ".")
        return std::nullopt;
    return finiteOrEmpty(parseReal(digits));
}

std::optional<double> parseShutter(std::string_view text)
{
    const std::size_t slash = text.find('/');
    std::optional<double> seconds;
    if (slash == std::string_view::npos) {
        seconds = parseCheckNumber(text);
    } else {
        const std::optional<double> num = parseCheckNumber(text.substr(0, slash));
        const std::optional<double> den = parseCheckNumber(text.substr(slash + 1));
        if (num && den && *den > 0)
            seconds = finiteOrEmpty(*num / *den);
    }
    if (!seconds || !(*seconds > 0))
        return std::nullopt;
    return seconds;
}

std::string formatShutter(double seconds)
{
    if (seconds > 0 && seconds < reciprocalShutterBelowS)
        return "1/" + formatFixed(1.0 / seconds, 0);
    return formatTrimmed(seconds, 3);
}

std::string formatShutterAtMost(double seconds)
{
    if (seconds > 0 && seconds < reciprocalShutterBelowS) {
        // A whole reciprocal stays as it is; the tolerance keeps 1/1000 computed as 0.001 at 1/1000.
        const double n = 1.0 / seconds;
        return "1/" + formatFixed(std::ceil(n - 1e-9 * n), 0);
    }
    return formatTrimmed(std::floor(seconds * 1000.0 + 1e-9) / 1000.0, 3);
}

std::optional<LensChoice> parseLens(std::string_view text)
{
    const std::size_t from = text.find_first_not_of(' ');
    if (from == std::string_view::npos)
        return LensChoice{};
    text = text.substr(from, text.find_last_not_of(' ') - from + 1);
    // The word shown for the pass's own lens reads back whatever the language is now.
    if (text == "по расчёту" || text == "plan" || text == "as calculated"
        || text == text::translate("Checks", "по расчёту"))
        return LensChoice{};
    // A range's dash: hyphen, en dash or minus sign.
    std::size_t dash = std::string_view::npos;
    std::size_t dashLength = 0;
    for (std::string_view d : {std::string_view("-"), std::string_view("–"), std::string_view("−")}) {
        const std::size_t at = text.find(d);
        if (at != std::string_view::npos) {
            dash = at;
            dashLength = d.size();
            break;
        }
    }
    const auto focal = [](std::string_view mm) -> std::optional<double> {
        const std::optional<double> v = parseCheckNumber(mm);
        if (!v || !(*v > 0))
            return std::nullopt;
        return *v / mmPerM;
    };
    if (dash == std::string_view::npos) {
        const std::optional<double> f = focal(text);
        return f ? std::optional<LensChoice>(LensChoice::fixed(*f)) : std::nullopt;
    }
    const std::optional<double> lo = focal(text.substr(0, dash));
    const std::optional<double> hi = focal(text.substr(dash + dashLength));
    if (!lo || !hi || *hi < *lo)
        return std::nullopt;
    return LensChoice::varifocal(*lo, *hi);
}

std::string lensText(const LensChoice& lens)
{
    switch (lens.kind) {
    case LensKind::plan: return {};
    case LensKind::fixed: return formatTrimmed(lens.minM * mmPerM, lensTextDecimals);
    case LensKind::varifocal:
        return formatTrimmed(lens.minM * mmPerM, lensTextDecimals) + "-" + formatTrimmed(lens.maxM * mmPerM, lensTextDecimals);
    }
    return {};
}

std::string formatLens(const LensChoice& lens)
{
    switch (lens.kind) {
    case LensKind::plan: return text::translate("Checks", "по расчёту");
    case LensKind::fixed: return text::arg(text::translate("Checks", "%1 мм"), {formatTrimmed(lens.minM * mmPerM, 2)});
    case LensKind::varifocal:
        return text::arg(text::translate("Checks", "%1–%2 мм"),
                         {formatTrimmed(lens.minM * mmPerM, 2), formatTrimmed(lens.maxM * mmPerM, 2)});
    }
    return {};
}

const char* scanKey(ScanMode s)
{
    return s == ScanMode::interlaced ? "interlaced" : "progressive";
}

const char* scanText(ScanMode s)
{
    return s == ScanMode::interlaced ? KADRION_TR_NOOP("Checks", "чересстрочная")
                                     : KADRION_TR_NOOP("Checks", "прогрессивная");
}

std::optional<ScanMode> parseScan(std::string_view key)
{
    if (key == "progressive")
        return ScanMode::progressive;
    if (key == "interlaced")
        return ScanMode::interlaced;
    return std::nullopt;
}

}  // namespace kadrion
