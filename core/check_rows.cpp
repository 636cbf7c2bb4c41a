// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_rows.h"

#include <cmath>

#include "text.h"
#include "text_rules.h"

namespace kadrion {

namespace {

// Lenses open no wider than about f/1: a smaller least f-number says only "up to the largest".
constexpr double widestLensAperture = 1.0;

// A value is never shown on the other side of its limit than it is rated.
std::string ratedOrDash(const std::optional<double>& value, RuleSense sense, double limit, int decimals)
{
    return value && std::isfinite(*value) ? ratedValueText(*value, sense, limit, decimals) : checkNotApplicable;
}

// A count of rules: "1 правило", "3 правила", "7 правил", "11 правил".
std::string rulesText(std::size_t n)
{
    return text::countText("CheckRows", static_cast<long long>(n), "%n правило", "%n правила",
                           KADRION_TR_N_NOOP("CheckRows", "%n правил"));
}

// A "CheckRows" text kept in a variable, in the shown language.
std::string shown(const char* source)
{
    return text::translate("CheckRows", source);
}

std::string labelsOf(const std::vector<const RuleResult*>& rules)
{
    std::string text;
    for (const RuleResult* r : rules)
        text += (text.empty() ? "" : ", ") + shownCheckText(ruleInfo(r->id).label);
    return text;
}

// What to change for a rule that does not pass, where the result says it.
std::string hintFor(const RuleResult& r, const CheckResult& result)
{
    switch (r.id) {
    case RuleId::minCharPx:
    case RuleId::minStrokePx:
    case RuleId::minPlatePx:
    case RuleId::minPlateHeightPx:
    case RuleId::minPlateShare:
    case RuleId::minPpm:
        return text::translate("CheckRows", "больше пикселей на номере — длиннее фокусное расстояние или выше разрешение");
    case RuleId::minHorizontalStrokeRows:
    case RuleId::minPlatePxInterlaced:
        return text::translate("CheckRows", "больше пикселей на номере — длиннее фокусное расстояние, выше разрешение или прогрессивная развёртка");
    case RuleId::maxPlateShare:
        return text::translate("CheckRows", "номер меньше в кадре — короче фокусное расстояние или дальше зона");
    case RuleId::maxVerticalDeg:
        return text::translate("CheckRows", "ниже камера или дальше зона");
    case RuleId::minAboveHeadlightsDeg:
        return text::translate("CheckRows", "выше камера или ближе зона");
    case RuleId::maxHorizontalDeg:
        return text::translate("CheckRows", "опора ближе к полосе или дальше зона");
    case RuleId::maxAngleSumDeg:
        return text::translate("CheckRows", "ниже камера, опора ближе к полосе или дальше зона");
    case RuleId::maxBlurPx:
        return result.longestShutterS
                   ? text::arg(text::translate("CheckRows", "выдержка не длиннее %1 с"), {formatShutterAtMost(*result.longestShutterS)})
                   : text::translate("CheckRows", "короче выдержка");
    case RuleId::maxObservationDeg:
        return text::translate("CheckRows", "подсветка ближе к объективу");
    case RuleId::maxSkewPx:
        return text::translate("CheckRows", "короче время считывания (камера с глобальным затвором) или меньше скорость в кадре");
    case RuleId::maxRotationDeg:
        return text::translate("CheckRows", "опора ближе к полосе или дальше зона");
    case RuleId::minFrames:
        return result.readable.why ? text::arg(text::translate("CheckRows", "нет читаемого участка — %1"), {unreadableText(*result.readable.why)})
                                   : text::translate("CheckRows", "выше частота кадров или длиннее читаемый участок");
    case RuleId::depthOfField: {
        const std::optional<DepthOfField>& d = result.depthOfField;
        if (!d)
            return {};
        const std::string focus = formatFixed(d->bestFocus, 2);
        if (d->apertureMin && d->apertureMax && *d->apertureMin < widestLensAperture)
            return text::arg(text::translate("CheckRows", "фокусировка на %1 м, диафрагма до %2"), {focus, formatFixed(*d->apertureMax, 1)});
        if (d->apertureMin && d->apertureMax)
            return text::arg(text::translate("CheckRows", "фокусировка на %1 м, диафрагма от %2 до %3"),
                             {focus, formatFixed(*d->apertureMin, 1), formatFixed(*d->apertureMax, 1)});
        return text::arg(text::translate("CheckRows", "фокусировка на %1 м, но и при ней зона резкой не будет ни с какой диафрагмой"), {focus});
    }
    case RuleId::illuminatorRange:
        return result.light.farSlant
                   ? text::arg(text::translate("CheckRows", "подсветка дальностью от %1 м"), {formatFixed(*result.light.farSlant, 1)})
                   : std::string();
    }
    return {};
}

// What the blur spot is held against: the plate's stroke at each point (times the profile's
// factor) or the fixed circle of confusion.
std::string sharpnessLimit(const RuleResult& r, const CheckResult& result)
{
    if (!result.sharpStrokeFactor)
        return text::arg(text::translate("CheckRows", "не более кружка нерезкости %1"),
                         {formatTrimmed(r.limit, ruleInfo(r.id).decimals)});
    if (*result.sharpStrokeFactor == 1.0)
        return text::translate("CheckRows", "не шире штриха");
    return text::arg(text::translate("CheckRows", "не шире %1 штриха"), {formatTrimmed(*result.sharpStrokeFactor, 2)});
}

}  // namespace

std::string CheckRow::statusText() const
{
    return worstPoint.empty() ? statusWord : text::arg(text::translate("CheckRows", "%1 (%2)"), {statusWord, worstPoint});
}

CheckRows checkRows(const CheckResult& result)
{
    CheckRows out;
    constexpr std::array<const char*, checkPointCount> names{KADRION_TR_NOOP("CheckRows", "Ближняя"),
                                                             KADRION_TR_NOOP("CheckRows", "Оптимальная"),
                                                             KADRION_TR_NOOP("CheckRows", "Дальняя")};
    for (std::size_t i = 0; i < checkPointCount; ++i) {
        const std::optional<CheckPoint>& p = result.points[i];
        out.points[i] = CheckPointColumn{shown(names[i]),
                                         p ? text::arg(text::translate("CheckRows", "%1 м"), {formatFixed(p->d, 2)}) : checkNotApplicable,
                                         p && p->inFrame};
    }
    for (const RuleResult& r : result.rules) {
        const RuleInfo& info = ruleInfo(r.id);
        CheckRow row;
        row.rule = r.id;
        row.label = *info.unit ? text::arg(text::translate("CheckRows", "%1, %2"), {shownCheckText(info.label), shownCheckText(info.unit)})
                               : shownCheckText(info.label);
        // The frames are one count for the whole readable stretch; every other rule is rated per point.
        row.zone = r.id == RuleId::minFrames;
        if (row.zone) {
            row.zoneValue = text::arg(text::translate("CheckRows", "%1 (читаемый участок)"),
                                      {ratedValueText(r.value, info.sense, r.limit, info.decimals)});
        } else {
            for (std::size_t i = 0; i < checkPointCount; ++i) {
                const std::optional<CheckPoint>& p = result.points[i];
                // A plate the camera does not see has no size in its image: never rated.
                row.outOfFrame[i] = p && !p->inFrame;
                // Against the point's own bound where each point has one (the stroke there).
                row.values[i] = row.outOfFrame[i] ? shown(checkOutOfFrame)
                                                  : ratedOrDash(r.values[i], info.sense, r.limits[i].value_or(r.limit), info.decimals);
            }
        }
        const std::string limit = formatTrimmed(r.limit, info.decimals);
        if (r.id == RuleId::depthOfField)
            row.limit = sharpnessLimit(r, result);
        else if (r.id == RuleId::minFrames && result.framesAtSpeedKmh && !r.ideal)
            row.limit = text::arg(text::translate("CheckRows", "не менее %1 (при %2 км/ч)"),
                                  {limit, formatTrimmed(*result.framesAtSpeedKmh, 1)});
        else if (r.ideal)
            row.limit = text::arg(info.sense == RuleSense::atLeast ? text::translate("CheckRows", "не менее %1 (лучше %2)") : text::translate("CheckRows", "не более %1 (лучше %2)"),
                                  {limit, formatTrimmed(*r.ideal, info.decimals)});
        else
            row.limit = text::arg(info.sense == RuleSense::atLeast ? text::translate("CheckRows", "не менее %1") : text::translate("CheckRows", "не более %1"), {limit});
        row.status = r.status;
        row.statusWord = shownCheckText(kadrion::statusText(r.status));
        if (r.status != CheckStatus::pass) {
            if (r.worst) {
                row.worstPoint = shownCheckText(pointLabel(*r.worst));
                row.bold = r.worst;
            }
            row.hint = hintFor(r, result);
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}

std::string checksVerdictText(const CheckResult& result)
{
    std::vector<const RuleResult*> failed;
    std::vector<const RuleResult*> marginal;
    for (const RuleResult& r : result.rules) {
        if (r.status == CheckStatus::fail)
            failed.push_back(&r);
        else if (r.status == CheckStatus::marginal)
            marginal.push_back(&r);
    }
    const std::string all = formatInt(static_cast<long long>(result.rules.size()));
    if (failed.empty() && marginal.empty())
        return text::arg(text::translate("CheckRows", "Проверка установки: все правила в норме (%1 из %1)."), {all});
    if (!failed.empty()) {
        if (marginal.empty())
            return text::arg(text::translate("CheckRows", "Проверка установки: не выполнено %1 из %2 (%3)."),
                             {rulesText(failed.size()), all, labelsOf(failed)});
        return text::arg(text::translate("CheckRows", "Проверка установки: не выполнено %1 из %2 (%3); на пределе %4 (%5)."),
                         {rulesText(failed.size()), all, labelsOf(failed),
                          formatInt(static_cast<long long>(marginal.size())), labelsOf(marginal)});
    }
    return text::arg(text::translate("CheckRows", "Проверка установки: на пределе %1 из %2 (%3), остальные в норме."),
                     {rulesText(marginal.size()), all, labelsOf(marginal)});
}

}  // namespace kadrion
