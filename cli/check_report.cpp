#include "check_report.h"

#include <QJsonArray>
#include <QString>

#include <cmath>

#include "text_rules.h"

namespace kadrion::cli {

namespace {

constexpr const char* notApplicable = "—";

QJsonValue number(double value)
{
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QJsonValue number(const std::optional<double>& value)
{
    return value ? number(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue flag(const std::optional<bool>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

QJsonObject pointToJson(CheckPointId id, const std::optional<CheckPoint>& p)
{
    const auto value = [&](double CheckPoint::*field) { return p ? number((*p).*field) : QJsonValue(); };
    return QJsonObject{
        {"point", QString::fromLatin1(pointKey(id))},
        {"applicable", p.has_value()},
        {"d", value(&CheckPoint::d)},
        {"slant", value(&CheckPoint::slant)},
        {"ppm", value(&CheckPoint::ppm)},
        {"verticalDeg", value(&CheckPoint::verticalDeg)},
        {"horizontalDeg", value(&CheckPoint::horizontalDeg)},
        {"travelDeg", value(&CheckPoint::travelDeg)},
        {"platePx", value(&CheckPoint::platePx)},
        {"charPx", value(&CheckPoint::charPx)},
        {"strokePx", value(&CheckPoint::strokePx)},
        {"blurPx", p ? number(p->blurPx) : QJsonValue()},
    };
}

QJsonObject depthToJson(const std::optional<DepthOfField>& d)
{
    if (!d)
        return QJsonObject{{"near", QJsonValue()}, {"far", QJsonValue()}, {"sharp", QJsonValue()},
                           {"bestFocus", QJsonValue()}, {"largestAperture", QJsonValue()}};
    return QJsonObject{
        {"near", number(d->nearM)},
        {"far", number(d->farM)},
        {"sharp", d->sharp},
        {"bestFocus", number(d->bestFocus)},
        {"largestAperture", number(d->largestAperture)},
        {"leastAperture", number(d->leastAperture)},
        {"aperture", number(d->aperture)},
        {"focus", number(d->focus)},
        {"cocM", number(d->cocM)},
        {"hyperfocal", number(d->hyperfocal)},
    };
}

QJsonObject ruleToJson(const RuleResult& r)
{
    QJsonArray values;
    for (const std::optional<double>& v : r.values)
        values.append(number(v));
    const RuleInfo& info = ruleInfo(r.id);
    return QJsonObject{
        {"id", QString::fromLatin1(info.key)},
        {"status", QString::fromLatin1(statusKey(r.status))},
        {"value", number(r.value)},
        {"limit", number(r.limit)},
        {"ideal", number(r.ideal)},
        {"worst", r.worst ? QJsonValue(QString::fromLatin1(pointKey(*r.worst))) : QJsonValue()},
        {"values", values},
        {"label", QString::fromUtf8(info.label)},
        {"unit", QString::fromUtf8(info.unit)},
    };
}

// ---- plain text ----

std::string fixedOrDash(const std::optional<double>& value, int decimals)
{
    return value && std::isfinite(*value) ? formatFixed(*value, decimals) : notApplicable;
}

// Fixed decimals with the trailing zeros dropped: 15, 2.7, 23.
std::string trimmed(double value, int decimals)
{
    std::string text = formatFixed(value, decimals);
    if (text.find('.') == std::string::npos)
        return text;
    while (text.ends_with('0'))
        text.pop_back();
    if (text.ends_with('.'))
        text.pop_back();
    return text;
}

std::string withUnit(const std::string& value, const char* unit)
{
    return *unit ? value + " " + unit : value;
}

// Frames, the aperture and the illuminator's reach are one value for the whole zone.
bool isZoneRule(RuleId id)
{
    return id == RuleId::minFrames || id == RuleId::depthOfField || id == RuleId::illuminatorRange;
}

std::string ruleLine(const RuleResult& r)
{
    const RuleInfo& info = ruleInfo(r.id);
    std::string line = info.label;
    if (*info.unit)
        line += std::string(", ") + info.unit;
    line += ": ";
    if (isZoneRule(r.id))
        line += formatFixed(r.value, info.decimals);
    else
        line += fixedOrDash(r.values[0], info.decimals) + " / " + fixedOrDash(r.values[1], info.decimals) + " / "
              + fixedOrDash(r.values[2], info.decimals);
    line += info.sense == RuleSense::atLeast ? "; не менее " : "; не более ";
    line += trimmed(r.limit, info.decimals);
    if (r.ideal)
        line += " (лучше " + trimmed(*r.ideal, info.decimals) + ")";
    line += std::string("; ") + statusText(r.status);
    if (r.status != CheckStatus::pass && r.worst)
        line += std::string(" (") + pointLabel(*r.worst) + ")";
    return line + '\n';
}

}  // namespace

QJsonObject checksToJson(const CheckResult& result, const CheckSettings& settings)
{
    QJsonArray points;
    for (CheckPointId id : {CheckPointId::near, CheckPointId::optimum, CheckPointId::far})
        points.append(pointToJson(id, result.point(id)));
    QJsonArray rules;
    for (const RuleResult& r : result.rules)
        rules.append(ruleToJson(r));
    const LightCheck& l = result.light;
    return QJsonObject{
        {"profile", QJsonObject{{"id", text(settings.profile.id)}, {"name", text(settings.profile.name)}}},
        {"plate", QJsonObject{{"id", text(settings.plate.id)}, {"name", text(settings.plate.name)}}},
        {"points", points},
        {"shutter", number(result.shutterS)},
        {"fps", number(result.fps)},
        {"framesInZone", number(result.framesInZone)},
        {"depthOfField", depthToJson(result.depthOfField)},
        {"light", QJsonObject{{"range", number(l.rangeM)},
                              {"brightnessStops", number(l.brightnessStops)},
                              {"withinRange", flag(l.withinRange)},
                              {"farSlant", number(l.farSlant)},
                              {"entranceDeg", number(l.entranceDeg)},
                              {"entranceLimitDeg", number(l.entranceLimitDeg)}}},
        {"rules", rules},
        {"longestShutter", number(result.longestShutterS)},
        {"worstStatus", QString::fromLatin1(statusKey(result.worstStatus()))},
    };
}

std::string plainChecks(const CheckResult& result, const CheckSettings& settings)
{
    std::string out = std::string(checksHeading) + '\n';
    out += "Профиль: " + settings.profile.name + "; номер: " + settings.plate.name + '\n';
    out += "Точки (от опоры по земле):";
    for (CheckPointId id : {CheckPointId::near, CheckPointId::optimum, CheckPointId::far}) {
        const std::optional<CheckPoint>& p = result.point(id);
        out += std::string(" ") + pointLabel(id) + " " + (p ? formatFixed(p->d, 2) + " м" : notApplicable);
        out += id == CheckPointId::far ? "\n" : ",";
    }
    out += "Выдержка " + formatShutter(result.shutterS) + " сек, " + trimmed(result.fps, 2) + " кадр/с, кадров в зоне: "
         + fixedOrDash(result.framesInZone, 0) + '\n';
    out += "Правило: ближняя / оптимальная / дальняя; предел; итог\n";
    for (const RuleResult& r : result.rules)
        out += ruleLine(r);

    if (const std::optional<DepthOfField>& d = result.depthOfField) {
        out += "Резкость при диафрагме " + trimmed(d->aperture, 2) + " и фокусировке на " + formatFixed(d->focus, 2)
             + " м: от " + formatFixed(d->nearM, 2) + " м до "
             + (d->farM ? formatFixed(*d->farM, 2) + " м" : std::string("бесконечности")) + ", зона "
             + (d->sharp ? "резкая" : "не резкая") + '\n';
    }
    const LightCheck& l = result.light;
    out += "Свет: до дальней точки " + withUnit(fixedOrDash(l.farSlant, 2), "м") + ", разница яркости "
         + withUnit(fixedOrDash(l.brightnessStops, 1), "ступени");
    if (l.withinRange)
        out += ", подсветка " + trimmed(l.rangeM, 2) + " м " + (*l.withinRange ? "достаёт" : "не достаёт");
    out += '\n';

    out += "Подсказки:";
    bool any = false;
    const auto add = [&](const std::string& s) {
        out += (any ? "; " : " ") + s;
        any = true;
    };
    if (result.longestShutterS)
        add("выдержка не длиннее " + formatShutter(*result.longestShutterS) + " сек");
    if (const std::optional<DepthOfField>& d = result.depthOfField) {
        std::string focus = "фокусировка на " + formatFixed(d->bestFocus, 2) + " м";
        if (d->largestAperture)
            focus += ", при ней диафрагма не шире " + formatFixed(*d->largestAperture, 2);
        add(focus);
    }
    if (!any)
        out += std::string(" ") + notApplicable;
    out += '\n';
    return out;
}

}  // namespace kadrion::cli
