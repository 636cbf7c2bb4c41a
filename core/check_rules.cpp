// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_rules.h"

#include <algorithm>
#include <cmath>

#include "check_measure.h"
#include "text.h"
#include "text_rules.h"

namespace kadrion {

namespace {

constexpr std::array<RuleInfo, ruleCount> rules{{
    {RuleId::minCharPx, "minCharPx", RuleSense::atLeast,
     KADRION_TR_NOOP("Checks", "Высота символа"), KADRION_TR_NOOP("Checks", "пикс"), 1},
    {RuleId::minStrokePx, "minStrokePx", RuleSense::atLeast,
     KADRION_TR_NOOP("Checks", "Толщина штриха"), KADRION_TR_NOOP("Checks", "пикс"), 1},
    {RuleId::minHorizontalStrokeRows, "minHorizontalStrokeRows", RuleSense::atLeast,
     KADRION_TR_NOOP("Checks", "Толщина горизонтального штриха"), KADRION_TR_NOOP("Checks", "строк"), 2},
    {RuleId::minPlatePx, "minPlatePx", RuleSense::atLeast,
     KADRION_TR_NOOP("Checks", "Ширина номера"), KADRION_TR_NOOP("Checks", "пикс"), 0},
    {RuleId::minPlatePxInterlaced, "minPlatePxInterlaced", RuleSense::atLeast,
     KADRION_TR_NOOP("Checks", "Ширина номера при чересстрочной развёртке"), KADRION_TR_NOOP("Checks", "пикс"), 0},
    {RuleId::minPlateHeightPx, "minPlateHeightPx", RuleSense::atLeast,
     KADRION_TR_NOOP("Checks", "Высота номера"), KADRION_TR_NOOP("Checks", "пикс"), 1},
    {RuleId::minPlateShare, "minPlateShare", RuleSense::atLeast,
     KADRION_TR_NOOP("Checks", "Доля номера в ширине кадра"), "", 3},
    {RuleId::maxPlateShare, "maxPlateShare", RuleSense::atMost,
     KADRION_TR_NOOP("Checks", "Доля номера в ширине кадра"), "", 3},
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
    {RuleId::minAboveHeadlightsDeg, "minAboveHeadlightsDeg", RuleSense::atLeast,
     KADRION_TR_NOOP("Checks", "Камера выше луча фар"), KADRION_TR_NOOP("Checks", "°"), 1},
    {RuleId::minFrames, "minFrames", RuleSense::atLeast,
     KADRION_TR_NOOP("Checks", "Кадров на читаемом участке"), "", 0},
    {RuleId::depthOfField, "depthOfField", RuleSense::atMost,
     KADRION_TR_NOOP("Checks", "Пятно нерезкости"), KADRION_TR_NOOP("Checks", "пикс"), 2},
    {RuleId::illuminatorRange, "illuminatorRange", RuleSense::atMost,
     KADRION_TR_NOOP("Checks", "Расстояние до номера"), KADRION_TR_NOOP("Checks", "м"), 2},
}};

}  // namespace

namespace check_detail {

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

}  // namespace check_detail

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

bool ruleRated(const RecognizerProfile& profile, RuleId id, ScanMode scan)
{
    if (!profile.rule(id))
        return false;
    const bool interlaced = scan == ScanMode::interlaced;
    if (id == RuleId::minPlatePxInterlaced)
        return interlaced;
    if (id == RuleId::minPlatePx)
        return !interlaced || !profile.rule(RuleId::minPlatePxInterlaced);
    return true;
}

RuleLimit framesNeededAt(const RecognizerProfile& profile, double speedKmh)
{
    const std::optional<RuleLimit>& fixed = profile.rule(RuleId::minFrames);
    const std::vector<std::array<double, 2>>& table = profile.minFramesAtSpeed;
    if (table.empty())
        return fixed.value_or(RuleLimit{impliedMinFrames, std::nullopt});
    // Between two rows the faster one's count: a plate at 45 km/h between the 30 and 60 km/h
    // rows needs what 60 km/h needs. Past the last row there is nothing faster to read.
    double fromTable = table.back()[1];
    for (const std::array<double, 2>& row : table) {
        if (row[0] >= speedKmh) {
            fromTable = row[1];
            break;
        }
    }
    if (fixed && fixed->limit >= fromTable)
        return *fixed;
    return RuleLimit{fromTable, std::nullopt};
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

}  // namespace kadrion
