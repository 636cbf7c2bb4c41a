#include "check_rows.h"

#include <cmath>

#include "text_rules.h"

namespace kadrion {

namespace {

// Lenses open no wider than about f/1: a smaller least f-number says only "up to the largest".
constexpr double widestLensAperture = 1.0;

std::string fixedOrDash(const std::optional<double>& value, int decimals)
{
    return value && std::isfinite(*value) ? formatFixed(*value, decimals) : checkNotApplicable;
}

// Russian count of rules: "1 правило", "3 правила", "7 правил", "11 правил".
std::string rulesText(std::size_t n)
{
    const std::size_t tens = n % 100;
    const std::size_t ones = n % 10;
    const char* word = "правил";
    if (tens < 11 || tens > 14) {
        if (ones == 1)
            word = "правило";
        else if (ones >= 2 && ones <= 4)
            word = "правила";
    }
    return formatInt(static_cast<long long>(n)) + " " + word;
}

std::string labelsOf(const std::vector<const RuleResult*>& rules)
{
    std::string text;
    for (const RuleResult* r : rules)
        text += (text.empty() ? "" : ", ") + std::string(ruleInfo(r->id).label);
    return text;
}

// What to change for a rule that does not pass, where the result says it.
std::string hintFor(const RuleResult& r, const CheckResult& result)
{
    switch (r.id) {
    case RuleId::minCharPx:
    case RuleId::minStrokePx:
    case RuleId::minPlatePx:
    case RuleId::minPpm:
        return "больше пикселей на номере — длиннее фокусное расстояние или выше разрешение";
    case RuleId::maxVerticalDeg:
        return "ниже камера или дальше зона";
    case RuleId::maxHorizontalDeg:
        return "опора ближе к полосе или дальше зона";
    case RuleId::maxAngleSumDeg:
        return "ниже камера, опора ближе к полосе или дальше зона";
    case RuleId::maxBlurPx:
        return result.longestShutterS ? "выдержка не длиннее " + formatShutter(*result.longestShutterS) + " с"
                                      : "короче выдержка";
    case RuleId::maxObservationDeg:
        return "подсветка ближе к объективу";
    case RuleId::minFrames:
        return result.readable.why ? "нет читаемого участка — " + unreadableText(*result.readable.why)
                                   : "выше частота кадров или длиннее читаемый участок";
    case RuleId::depthOfField: {
        const std::optional<DepthOfField>& d = result.depthOfField;
        if (!d)
            return {};
        std::string focus = "фокусировка на " + formatFixed(d->bestFocus, 2) + " м";
        if (d->apertureMin && d->apertureMax && *d->apertureMin < widestLensAperture)
            return focus + ", диафрагма до " + formatFixed(*d->apertureMax, 1);
        if (d->apertureMin && d->apertureMax)
            return focus + ", диафрагма от " + formatFixed(*d->apertureMin, 1) + " до "
                   + formatFixed(*d->apertureMax, 1);
        return focus + ", но и при ней зона резкой не будет ни с какой диафрагмой";
    }
    case RuleId::illuminatorRange:
        return result.light.farSlant ? "подсветка дальностью от " + formatFixed(*result.light.farSlant, 1) + " м"
                                     : std::string();
    }
    return {};
}

}  // namespace

std::string CheckRow::statusText() const
{
    return worstPoint.empty() ? statusWord : statusWord + " (" + worstPoint + ")";
}

CheckRows checkRows(const CheckResult& result)
{
    CheckRows out;
    constexpr std::array<const char*, checkPointCount> names{"Ближняя", "Оптимальная", "Дальняя"};
    for (std::size_t i = 0; i < checkPointCount; ++i) {
        const std::optional<CheckPoint>& p = result.points[i];
        out.points[i] = CheckPointColumn{names[i], p ? formatFixed(p->d, 2) + " м" : checkNotApplicable,
                                         p && p->inFrame};
    }
    for (const RuleResult& r : result.rules) {
        const RuleInfo& info = ruleInfo(r.id);
        CheckRow row;
        row.rule = r.id;
        row.label = info.label;
        if (*info.unit)
            row.label += std::string(", ") + info.unit;
        // The frames are one count for the whole readable stretch; every other rule is rated per point.
        row.zone = r.id == RuleId::minFrames;
        if (row.zone) {
            row.zoneValue = formatFixed(r.value, info.decimals) + " (читаемый участок)";
        } else {
            for (std::size_t i = 0; i < checkPointCount; ++i) {
                const std::optional<CheckPoint>& p = result.points[i];
                // A plate the camera does not see has no size in its image: never rated.
                row.values[i] = p && !p->inFrame ? checkOutOfFrame : fixedOrDash(r.values[i], info.decimals);
            }
        }
        row.limit = (info.sense == RuleSense::atLeast ? "не менее " : "не более ") + formatTrimmed(r.limit, info.decimals);
        if (r.ideal)
            row.limit += " (лучше " + formatTrimmed(*r.ideal, info.decimals) + ")";
        row.status = r.status;
        row.statusWord = kadrion::statusText(r.status);
        if (r.status != CheckStatus::pass) {
            if (r.worst) {
                row.worstPoint = pointLabel(*r.worst);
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
    const std::size_t all = result.rules.size();
    const std::string of = " из " + formatInt(static_cast<long long>(all));
    std::string text = "Проверка установки: ";
    if (failed.empty() && marginal.empty())
        return text + "все правила в норме (" + formatInt(static_cast<long long>(all)) + of + ").";
    if (!failed.empty()) {
        text += "не выполнено " + rulesText(failed.size()) + of + " (" + labelsOf(failed) + ")";
        if (!marginal.empty())
            text += "; на пределе " + formatInt(static_cast<long long>(marginal.size())) + " (" + labelsOf(marginal) + ")";
        return text + ".";
    }
    return text + "на пределе " + rulesText(marginal.size()) + of + " (" + labelsOf(marginal)
           + "), остальные в норме.";
}

}  // namespace kadrion
