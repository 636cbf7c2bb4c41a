#include "checks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "text_rules.h"
#include "units.h"

namespace kadrion {

namespace {

constexpr double kmhPerMs = 3.6;
// Shorter times read best as a fraction of a second, the way cameras label them.
constexpr double reciprocalShutterBelowS = 0.1;

constexpr std::array<RuleInfo, ruleCount> rules{{
    {RuleId::minCharPx, "minCharPx", RuleSense::atLeast, "Высота символа", "пикс", 1},
    {RuleId::minStrokePx, "minStrokePx", RuleSense::atLeast, "Толщина штриха", "пикс", 1},
    {RuleId::minPlatePx, "minPlatePx", RuleSense::atLeast, "Ширина номера", "пикс", 0},
    {RuleId::minPpm, "minPpm", RuleSense::atLeast, "Плотность пикселей", "пикс/м", 0},
    {RuleId::maxVerticalDeg, "maxVerticalDeg", RuleSense::atMost, "Угол по вертикали", "°", 1},
    {RuleId::maxHorizontalDeg, "maxHorizontalDeg", RuleSense::atMost, "Угол по горизонтали", "°", 1},
    {RuleId::maxAngleSumDeg, "maxAngleSumDeg", RuleSense::atMost, "Сумма углов", "°", 1},
    {RuleId::maxBlurPx, "maxBlurPx", RuleSense::atMost, "Смаз при движении", "пикс", 1},
    {RuleId::minFrames, "minFrames", RuleSense::atLeast, "Кадров в зоне", "", 0},
    {RuleId::depthOfField, "depthOfField", RuleSense::atLeast, "Диафрагма для резкости зоны", "", 2},
    {RuleId::illuminatorRange, "illuminatorRange", RuleSense::atMost, "Расстояние до дальней точки",
     "м", 2},
    {RuleId::retroreflection, "retroreflection", RuleSense::atMost, "Угол падения света на номер", "°", 1},
}};

std::size_t index(CheckPointId p)
{
    return static_cast<std::size_t>(p);
}

constexpr std::array<CheckPointId, checkPointCount> allPoints{CheckPointId::near, CheckPointId::optimum,
                                                              CheckPointId::far};

std::optional<double> finiteOrEmpty(double value)
{
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// The settings with their defaults filled in from the record.
struct Resolved {
    double shutterS;
    double fps;
    double aperture;
    double cocPx;
    std::optional<double> focusM;   // empty: the optimum point's slant distance
    double rangeM;
};

Resolved resolve(const CalcRecord& r, const CheckSettings& s)
{
    return Resolved{s.shutterS.value_or(r.exposure),
                    s.fps.value_or(static_cast<double>(r.digitRate)),
                    s.aperture.value_or(defaultAperture),
                    s.cocPx.value_or(defaultCocPx),
                    s.focusM,
                    s.illuminatorRangeM.value_or(0.0)};
}

// The ground distance of each check point on the plate's track.
std::array<double, checkPointCount> pointDistances(const CalcRecord& r)
{
    const double nearD = std::max(r.zoneNear, r.frameNear);
    const double farD = r.zoneFar == 0 ? r.L : std::min(r.zoneFar, r.frameFar);
    return {nearD, r.L, farD};
}

std::optional<CheckPoint> checkPoint(const CalcRecord& r, const PlateStandard& plate, double d, double v,
                                     double shutterS)
{
    if (!(d > 0) || !std::isfinite(d))
        return std::nullopt;
    const double H = r.HStand;
    const double h = r.h;
    CheckPoint p;
    p.d = d;
    p.slant = std::hypot(d, H);
    // (d - h)(d + h) rather than d^2 - h^2: no overflow for any distance the pass accepts.
    const double along = std::sqrt(std::max((d - h) * (d + h), 0.0));
    p.ppm = static_cast<double>(r.cameraW) * r.F / (r.sensorWidth * p.slant);
    const double epsilon = std::atan(H / d);
    const double eta = std::asin(std::clamp(h / d, -1.0, 1.0));
    const double theta = std::acos(std::clamp(along / p.slant, 0.0, 1.0));
    p.verticalDeg = epsilon * degreesPerRadian;
    p.horizontalDeg = eta * degreesPerRadian;
    p.travelDeg = theta * degreesPerRadian;
    p.platePx = plate.widthM * p.ppm * std::cos(eta);
    p.charPx = plate.charHeightM * p.ppm * std::cos(epsilon);
    p.strokePx = plate.strokeM * p.ppm * std::cos(eta);
    p.blurPx = finiteOrEmpty(v * shutterS * std::sin(theta) * p.ppm);
    for (double x : {p.slant, p.ppm, p.verticalDeg, p.horizontalDeg, p.travelDeg, p.platePx, p.charPx,
                     p.strokePx})
        if (!std::isfinite(x))
            return std::nullopt;
    return p;
}

// The least f-number that keeps slant distances nearR..farR sharp at focus s: from
// Dn <= nearR and farR <= Df with Dn, Df as below. Empty when no aperture can (s <= F).
std::optional<double> leastApertureAt(double s, double nearR, double farR, double F, double c)
{
    if (!(s > F))
        return std::nullopt;
    double n = 0;
    if (s > nearR)
        n = std::max(n, F * F * (s - nearR) / (c * nearR * (s - F)));
    if (s < farR)
        n = std::max(n, F * F * (farR - s) / (c * farR * (s - F)));
    return finiteOrEmpty(n);
}

std::optional<DepthOfField> depthOfField(const CalcRecord& r, const Resolved& s, double nearR, double farR)
{
    const double F = r.F;
    const double N = s.aperture;
    const double c = s.cocPx * r.sensorWidth / static_cast<double>(r.cameraW);
    const double focus = s.focusM.value_or(std::hypot(r.L, r.HStand));
    if (!(N > 0) || !(c > 0) || !(focus > 0) || !std::isfinite(N) || !std::isfinite(c) || !std::isfinite(focus))
        return std::nullopt;
    DepthOfField dof;
    dof.aperture = N;
    dof.cocM = c;
    dof.focus = focus;
    dof.hyperfocal = F * F / (N * c) + F;
    dof.nearM = focus * (dof.hyperfocal - F) / (dof.hyperfocal + focus - 2 * F);
    if (focus < dof.hyperfocal)
        dof.farM = focus * (dof.hyperfocal - F) / (dof.hyperfocal - focus);
    dof.sharp = dof.nearM <= nearR && (!dof.farM || farR <= *dof.farM);
    dof.bestFocus = 2 * nearR * farR / (nearR + farR);
    dof.leastAperture = leastApertureAt(focus, nearR, farR, F, c);
    dof.largestAperture = leastApertureAt(dof.bestFocus, nearR, farR, F, c);
    for (double x : {dof.hyperfocal, dof.nearM, dof.bestFocus})
        if (!std::isfinite(x))
            return std::nullopt;
    if (dof.farM && !std::isfinite(*dof.farM))
        dof.farM.reset();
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

RuleResult rateWhole(RuleId id, const RuleLimit& limit, double value, std::optional<CheckPointId> worst)
{
    RuleResult out;
    out.id = id;
    out.limit = limit.limit;
    out.ideal = limit.ideal;
    out.value = value;
    out.worst = worst;
    if (worst)
        out.values[index(*worst)] = value;
    out.status = rateValue(value, limit, ruleInfo(id).sense);
    return out;
}

// One quantity at each point, empty where the point is.
template <typename Get>
std::array<std::optional<double>, checkPointCount> perPoint(const CheckResult& result, Get get)
{
    std::array<std::optional<double>, checkPointCount> values;
    for (std::size_t i = 0; i < checkPointCount; ++i)
        if (result.points[i])
            values[i] = get(*result.points[i]);
    return values;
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

CheckResult runInstallerChecks(const CalcRecord& r, const CheckSettings& settings)
{
    const Resolved s = resolve(r, settings);
    const double v = r.V / kmhPerMs;
    const RecognizerProfile& profile = settings.profile;

    CheckResult result;
    result.shutterS = s.shutterS;
    result.fps = s.fps;
    const std::array<double, checkPointCount> d = pointDistances(r);
    for (std::size_t i = 0; i < checkPointCount; ++i)
        result.points[i] = checkPoint(r, settings.plate, d[i], v, s.shutterS);
    const std::optional<CheckPoint>& nearP = result.point(CheckPointId::near);
    const std::optional<CheckPoint>& farP = result.point(CheckPointId::far);

    if (v > 0) {
        const double frames = std::floor(r.dL / v * s.fps);
        if (std::isfinite(frames))
            result.framesInZone = frames;
    }

    if (nearP && farP)
        result.depthOfField = depthOfField(r, s, nearP->slant, farP->slant);

    LightCheck& light = result.light;
    light.rangeM = s.rangeM > 0 && std::isfinite(s.rangeM) ? s.rangeM : 0.0;
    if (farP) {
        light.farSlant = farP->slant;
        if (light.rangeM > 0)
            light.withinRange = farP->slant <= light.rangeM;
    }
    if (nearP && farP)
        light.brightnessStops = finiteOrEmpty(2.0 * std::log2(farP->slant / nearP->slant));
    light.entranceLimitDeg = settings.plate.retroreflectionDeg;
    for (const std::optional<CheckPoint>& p : result.points)
        if (p)
            light.entranceDeg = std::max(light.entranceDeg.value_or(p->travelDeg), p->travelDeg);

    // The profile's rules.
    const auto ratedAtPoints = [&](RuleId id, const RuleLimit& limit, auto get) {
        if (std::optional<RuleResult> rated = ratePoints(id, limit, perPoint(result, get)))
            result.rules.push_back(*rated);
    };
    const auto pointRule = [&](RuleId id, auto get) {
        if (const std::optional<RuleLimit>& limit = profile.rule(id))
            ratedAtPoints(id, *limit, get);
    };
    pointRule(RuleId::minCharPx, [](const CheckPoint& p) { return p.charPx; });
    pointRule(RuleId::minStrokePx, [](const CheckPoint& p) { return p.strokePx; });
    pointRule(RuleId::minPlatePx, [](const CheckPoint& p) { return p.platePx; });
    pointRule(RuleId::minPpm, [](const CheckPoint& p) { return p.ppm; });
    pointRule(RuleId::maxVerticalDeg, [](const CheckPoint& p) { return p.verticalDeg; });
    pointRule(RuleId::maxHorizontalDeg, [](const CheckPoint& p) { return p.horizontalDeg; });
    pointRule(RuleId::maxAngleSumDeg, [](const CheckPoint& p) { return p.verticalDeg + p.horizontalDeg; });
    if (const std::optional<RuleLimit>& limit = profile.rule(RuleId::maxBlurPx)) {
        std::array<std::optional<double>, checkPointCount> blur;
        for (std::size_t i = 0; i < checkPointCount; ++i)
            if (result.points[i])
                blur[i] = result.points[i]->blurPx;
        if (std::optional<RuleResult> rated = ratePoints(RuleId::maxBlurPx, *limit, blur))
            result.rules.push_back(*rated);
        // Blur grows with the shutter time: the longest one is the limit over the worst rate.
        double worstRate = 0;
        for (const std::optional<CheckPoint>& p : result.points)
            if (p)
                worstRate = std::max(worstRate, v * std::sin(p->travelDeg / degreesPerRadian) * p->ppm);
        if (worstRate > 0)
            result.longestShutterS = finiteOrEmpty(limit->limit / worstRate);
    }
    if (const std::optional<RuleLimit>& limit = profile.rule(RuleId::minFrames))
        if (result.framesInZone)
            result.rules.push_back(rateWhole(RuleId::minFrames, *limit, *result.framesInZone, std::nullopt));

    // The rated settings.
    if (const std::optional<DepthOfField>& dof = result.depthOfField; dof && dof->leastAperture) {
        // The edge the focus leaves softer limits the aperture.
        const bool nearLimits = dof->focus > 2 * nearP->slant * farP->slant / (nearP->slant + farP->slant);
        result.rules.push_back(rateWhole(RuleId::depthOfField, RuleLimit{*dof->leastAperture, std::nullopt},
                                         dof->aperture, nearLimits ? CheckPointId::near : CheckPointId::far));
    }
    if (light.withinRange)
        result.rules.push_back(rateWhole(RuleId::illuminatorRange, RuleLimit{light.rangeM, std::nullopt},
                                         *light.farSlant, CheckPointId::far));
    if (light.entranceLimitDeg)
        ratedAtPoints(RuleId::retroreflection, RuleLimit{*light.entranceLimitDeg, std::nullopt},
                      [](const CheckPoint& p) { return p.travelDeg; });
    return result;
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

const char* statusText(CheckStatus s)
{
    switch (s) {
    case CheckStatus::pass: return "норма";
    case CheckStatus::marginal: return "на пределе";
    case CheckStatus::fail: return "не выполнено";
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
    case CheckPointId::near: return "ближняя";
    case CheckPointId::optimum: return "оптимальная";
    case CheckPointId::far: return "дальняя";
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
    std::string text = formatFixed(seconds, 3);
    while (text.ends_with('0'))
        text.pop_back();
    if (text.ends_with('.'))
        text.pop_back();
    return text;
}

}  // namespace kadrion
