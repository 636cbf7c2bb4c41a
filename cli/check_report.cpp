// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_report.h"

#include <QJsonArray>
#include <QString>

#include "check_data.h"
#include "check_rows.h"
#include "check_texts.h"
#include "json_out.h"
#include "language.h"
#include "lanes_report.h"
#include "text_rules.h"

namespace kadrion::cli {

namespace {

using json::flag;
using json::number;

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

QJsonValue flag(const std::optional<CheckPoint>& p, bool CheckPoint::*field)
{
    return p ? QJsonValue((*p).*field) : QJsonValue();
}

QJsonObject pointToJson(CheckPointId id, const std::optional<CheckPoint>& p)
{
    const auto value = [&](double CheckPoint::*field) { return p ? number((*p).*field) : QJsonValue(); };
    return QJsonObject{
        {"point", QString::fromLatin1(pointKey(id))},
        {"applicable", p.has_value()},
        {"d", value(&CheckPoint::d)},
        {"along", value(&CheckPoint::along)},
        {"slant", value(&CheckPoint::slant)},
        {"depth", value(&CheckPoint::depth)},
        {"ppm", value(&CheckPoint::ppm)},
        {"verticalDeg", value(&CheckPoint::verticalDeg)},
        {"horizontalDeg", value(&CheckPoint::horizontalDeg)},
        {"travelDeg", value(&CheckPoint::travelDeg)},
        {"platePx", value(&CheckPoint::platePx)},
        {"charPx", value(&CheckPoint::charPx)},
        {"strokePx", value(&CheckPoint::strokePx)},
        {"plateHeightPx", value(&CheckPoint::plateHeightPx)},
        {"horizontalStrokeRows", value(&CheckPoint::horizontalStrokeRows)},
        {"plateShare", value(&CheckPoint::plateShare)},
        {"blurPx", p ? number(p->blurPx) : QJsonValue()},
        {"blurSpotPx", p ? number(p->blurSpotPx) : QJsonValue()},
        {"inFrame", flag(p, &CheckPoint::inFrame)},
        {"pixelX", value(&CheckPoint::pixelX)},
        {"pixelY", value(&CheckPoint::pixelY)},
        {"sharpLimitPx", value(&CheckPoint::sharpLimitPx)},
        {"sharp", flag(p, &CheckPoint::sharp)},
        {"withinRange", p ? flag(p->withinRange) : QJsonValue()},
        {"observationDeg", p ? number(p->observationDeg) : QJsonValue()},
        {"skewPx", p ? number(p->skewPx) : QJsonValue()},
        {"stretchPx", p ? number(p->stretchPx) : QJsonValue()},
        {"rotationDeg", p ? number(p->rotationDeg) : QJsonValue()},
        {"aboveHeadlightsDeg", p ? number(p->aboveHeadlightsDeg) : QJsonValue()},
    };
}

QJsonObject cameraToJson(const InstalledCamera& c, const CheckSettings& settings)
{
    return QJsonObject{
        {"width", c.width},
        {"rows", c.rows},
        {"scan", QString::fromLatin1(scanKey(c.scan))},
        {"fps", number(c.fps)},
        {"imagesPerSecond", number(c.imagesPerSecond)},
        {"lens", text(lensText(settings.lens))},
        {"focalLength", number(c.focalLength)},
        {"focalPlan", number(c.focalPlan)},
        {"sensorWidth", number(c.sensorWidth)},
        {"sensorHeight", number(c.sensorHeight)},
    };
}

QJsonObject readableToJson(const ReadableStretch& r)
{
    return QJsonObject{
        {"from", number(r.from)},
        {"to", number(r.to)},
        {"fromAlong", number(r.fromAlong)},
        {"toAlong", number(r.toAlong)},
        {"length", number(r.length)},
        {"frames", number(r.frames)},
        {"why", r.why ? QJsonValue(text(unreadableText(*r.why))) : QJsonValue()},
    };
}

// The sharpness's measure goes with it even without a depth of field: "strokeFactor" the
// factor by the strokes, null with a fixed circle.
QJsonObject depthToJson(const std::optional<DepthOfField>& d, const std::optional<double>& strokeFactor)
{
    if (!d)
        return QJsonObject{{"near", QJsonValue()}, {"far", QJsonValue()}, {"sharp", QJsonValue()},
                           {"bestFocus", QJsonValue()}, {"largestAperture", QJsonValue()},
                           {"apertureMin", QJsonValue()}, {"apertureMax", QJsonValue()},
                           {"strokeFactor", number(strokeFactor)}};
    return QJsonObject{
        {"strokeFactor", number(strokeFactor)},
        {"zoneNear", number(d->zoneNear)},
        {"zoneFar", number(d->zoneFar)},
        {"near", number(d->nearM)},
        {"far", number(d->farM)},
        {"sharp", d->sharp},
        {"bestFocus", number(d->bestFocus)},
        {"largestAperture", number(d->largestAperture)},
        {"leastAperture", number(d->leastAperture)},
        {"apertureMin", number(d->apertureMin)},
        {"apertureMax", number(d->apertureMax)},
        {"aperture", number(d->aperture)},
        {"focus", number(d->focus)},
        {"cocM", d->cocM > 0 ? number(d->cocM) : QJsonValue()},
        {"diffractionM", number(d->diffractionM)},
        {"hyperfocal", number(d->hyperfocal)},
    };
}

QJsonObject ruleToJson(const RuleResult& r)
{
    QJsonArray values;
    for (const std::optional<double>& v : r.values)
        values.append(number(v));
    QJsonArray limits;
    for (const std::optional<double>& l : r.limits)
        limits.append(number(l));
    const RuleInfo& info = ruleInfo(r.id);
    return QJsonObject{
        {"id", QString::fromLatin1(info.key)},
        {"status", QString::fromLatin1(statusKey(r.status))},
        {"value", number(r.value)},
        {"limit", number(r.limit)},
        {"ideal", number(r.ideal)},
        {"worst", r.worst ? QJsonValue(QString::fromLatin1(pointKey(*r.worst))) : QJsonValue()},
        {"values", values},
        {"limits", limits},
        {"label", i18n::translate("Checks", info.label)},
        {"unit", i18n::translate("Checks", info.unit)},
    };
}

// ---- plain text ----

// One rule's line from the rows every front end shows.
std::string ruleLine(const CheckRow& r)
{
    std::string line = r.label + ": ";
    line += r.zone ? r.zoneValue : r.values[0] + " / " + r.values[1] + " / " + r.values[2];
    line += "; " + r.limit + "; " + r.statusText();
    if (!r.hint.empty())
        line += text::arg(text::translate("CliChecks", "; что изменить: %1"), {r.hint});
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
        {"profile", QJsonObject{{"id", text(settings.profile.id)},
                                {"name", data::shownName(settings.profile)},
                                {"standard", settings.profile.standard.empty()
                                                 ? QJsonValue()
                                                 : QJsonValue(QJsonObject{{"name", text(settings.profile.standard)},
                                                                          {"edition", settings.profile.edition.empty()
                                                                                          ? QJsonValue()
                                                                                          : QJsonValue(text(settings.profile.edition))}})}}},
        {"plate", QJsonObject{{"id", text(settings.plate.id)}, {"name", data::shownName(settings.plate)}}},
        {"camera", cameraToJson(result.camera, settings)},
        {"points", points},
        {"answer", answerToJson(result.answer)},
        {"shutter", QJsonObject{{"seconds", number(result.shutterS)},
                                {"text", text(formatShutter(result.shutterS))},
                                {"mode", QString::fromLatin1(shutterModeKey(result.shutterMode))}}},
        {"fps", number(result.fps)},
        {"readable", readableToJson(result.readable)},
        {"depthOfField", depthToJson(result.depthOfField, result.sharpStrokeFactor)},
        {"light", QJsonObject{{"range", number(l.rangeM)},
                              {"offset", number(l.offsetM)},
                              {"observationDeg", number(l.observationDeg)},
                              {"brightnessStops", number(l.brightnessStops)},
                              {"withinRange", flag(l.withinRange)},
                              {"farSlant", number(l.farSlant)},
                              {"entranceDeg", number(l.entranceDeg)},
                              {"entranceLimitDeg", number(l.entranceLimitDeg)},
                              {"aboveHeadlightsDeg", number(l.aboveHeadlightsDeg)},
                              {"headlightsPoint", l.headlightsPoint ? QJsonValue(QString::fromLatin1(pointKey(*l.headlightsPoint)))
                                                                     : QJsonValue()}}},
        {"rules", rules},
        {"longestShutter", number(result.longestShutterS)},
        {"worstStatus", QString::fromLatin1(statusKey(result.worstStatus()))},
    };
}

const char* changeOption(Lever lever)
{
    switch (lever) {
    case Lever::shutter: return "--shutter";
    case Lever::focal: return "--lens";
    case Lever::aperture: return "--aperture";
    case Lever::focus: return "--focus";
    case Lever::H: return "--H";
    case Lever::L: return "--L";
    case Lever::pair:
    case Lever::combination:
    case Lever::camera: break;
    }
    return "";
}

QJsonArray changesToJson(const std::vector<CheckChange>& changes)
{
    const auto stepToJson = [](const ChangeStep& s) {
        return QJsonObject{{"lever", QString::fromLatin1(leverKey(s.lever))},
                           {"value", s.value},
                           {"typed", text(s.typed)},
                           {"args", QJsonArray{QString::fromLatin1(changeOption(s.lever)), text(s.typed)}}};
    };
    QJsonArray out;
    for (const CheckChange& c : changes) {
        QJsonObject o{{"lever", QString::fromLatin1(leverKey(c.lever))},
                      {"frames", number(c.answer.frames)},
                      {"reads", c.answer.reads},
                      {"stretch", QJsonObject{{"from", number(c.answer.from)}, {"to", number(c.answer.to)}}},
                      {"text", text(c.text)}};
        QJsonArray args;
        for (const ChangeStep& s : c.steps)
            for (const QJsonValue& a : stepToJson(s).value(QLatin1String("args")).toArray())
                args.append(a);
        o.insert(QStringLiteral("args"), args);
        if (c.lever == Lever::pair || c.lever == Lever::combination) {
            QJsonArray parts;
            for (const ChangeStep& s : c.steps)
                parts.append(stepToJson(s));
            o.insert(QStringLiteral("parts"), parts);
            o.insert(QStringLiteral("value"), QJsonValue::Null);
        } else if (c.steps.size() == 1) {
            o.insert(QStringLiteral("value"), c.steps.front().value);
            o.insert(QStringLiteral("typed"), text(c.steps.front().typed));
        } else {
            o.insert(QStringLiteral("value"), QJsonValue::Null);
        }
        if (c.lever == Lever::focal) {
            o.insert(QStringLiteral("from"), number(c.from));
            o.insert(QStringLiteral("to"), number(c.to));
            o.insert(QStringLiteral("withinLens"), c.withinLens);
        }
        out.append(o);
    }
    return out;
}

std::string plainChecks(const CheckResult& result, const CheckSettings& settings, const std::vector<CheckChange>& changes)
{
    const CheckRows rows = checkRows(result);
    std::string out = text::translate("CliChecks", checksHeading) + '\n';
    // The straight answer first, then what to change; the rules below explain it.
    out += answerText(result.answer) + '\n';
    if (!changes.empty()) {
        out += text::translate("CliChecks", "Что изменить:") + '\n';
        for (const CheckChange& c : changes)
            out += "  " + c.text + '\n';
    }
    out += text::arg(text::translate("CliChecks", "Профиль: %1; номер: %2"), {data::shownProfileTitle(settings.profile).toStdString(), data::shownName(settings.plate).toStdString()})
           + '\n';
    out += text::translate("CliChecks", "Точки (от опоры по земле):");
    for (std::size_t i = 0; i < checkPointCount; ++i) {
        const CheckPointColumn& p = rows.points[i];
        out += " " + text::translate("Checks", pointLabel(static_cast<CheckPointId>(i))) + " " + p.distance;
        if (result.points[i] && !p.inFrame)
            out += " (" + text::translate("CheckRows", checkOutOfFrame) + ")";
        out += i + 1 == checkPointCount ? "\n" : ",";
    }
    // The camera and the notes below the table read as the checks window and the report say them.
    out += installedCameraText(result.camera, settings.lens).toStdString() + '\n';
    switch (result.shutterMode) {
    case ShutterMode::automatic:
        out += text::arg(text::translate("CliChecks", "Выдержка %1 с (авто)"), {formatShutter(result.shutterS)}) + '\n';
        break;
    case ShutterMode::plan:
        out += text::arg(text::translate("CliChecks", "Выдержка %1 с (расчётная)"), {formatShutter(result.shutterS)}) + '\n';
        break;
    case ShutterMode::typed:
        out += text::arg(text::translate("CliChecks", "Выдержка %1 с"), {formatShutter(result.shutterS)}) + '\n';
        break;
    }
    out += readableText(result.readable) + '\n';
    out += text::translate("CliChecks", "Правило: ближняя / оптимальная / дальняя; предел; итог") + '\n';
    for (const CheckRow& r : rows.rows)
        out += ruleLine(r);

    for (const QString& line : checkNotes(result))
        out += line.toStdString() + '\n';
    return out;
}

}  // namespace kadrion::cli
