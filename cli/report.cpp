// SPDX-License-Identifier: GPL-3.0-or-later
#include "report.h"

#include <QJsonArray>
#include <QString>

#include <cstdio>

#include "json_out.h"
#include "stats_text.h"
#include "text.h"

namespace kadrion::cli {

namespace {

using json::number;

template <std::size_t Rows, std::size_t Cols>
QJsonArray table(const double (&values)[Rows][Cols])
{
    QJsonArray rows;
    for (const auto& row : values) {
        QJsonArray cells;
        for (double v : row)
            cells.append(number(v));
        rows.append(cells);
    }
    return rows;
}

QString colourText(Rgb c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return QString::fromLatin1(text);
}

QJsonObject warningToJson(const WarningEntry& entry)
{
    QJsonArray texts;
    QJsonArray colours;
    QJsonArray bold;
    for (std::size_t i = 0; i < entry.texts.size(); ++i) {
        texts.append(QString::fromStdString(entry.texts[i]));
        colours.append(colourText(entry.colours[i]));
        bold.append(entry.bold[i]);
    }
    return QJsonObject{{"texts", texts}, {"colours", colours}, {"bold", bold}};
}

}  // namespace

std::string plainReport(const RecalcResult& result)
{
    std::string out;
    if (result.ok) {
        out += text::translate("Stats", statsHeading);
        out += '\n';
        for (const StatsRow& row : statsRows(result.record))
            out += row.label + ": " + row.value + '\n';
    } else {
        out += text::translate("CliReport", invalidParamsText);
        out += '\n';
    }
    std::string messages;
    for (const WarningEntry& entry : result.warnings.entries())
        for (const std::string& line : entry.texts)
            if (!line.empty())
                messages += line + '\n';
    // No heading over an empty list.
    if (!messages.empty())
        out += text::translate("CliReport", warningsHeading) + '\n' + messages;
    return out;
}

QJsonObject recordToJson(const CalcRecord& r)
{
    return QJsonObject{
        {"calcMode", r.calcMode},
        {"roadWidth", number(r.roadWidth)},
        {"enableScaleCalc", r.enableScaleCalc},
        {"HStand", number(r.HStand)},
        {"L", number(r.L)},
        {"h", number(r.h)},
        {"alongRoad", number(r.alongRoad)},
        {"sensorWidth", number(r.sensorWidth)},
        {"sensorHeight", number(r.sensorHeight)},
        {"isIP", r.isIP},
        {"matrixType", r.matrixType},
        {"cameraW", r.cameraW},
        {"cameraH", r.cameraH},
        {"V", number(r.V)},
        {"N", r.N},
        {"cameraRange", r.cameraRange},
        {"F0", number(r.F0)},
        {"slantRange", number(r.slantRange)},
        {"fieldMin", number(r.fieldMin)},
        {"fieldMax", number(r.fieldMax)},
        {"frameNearWidth", number(r.frameNearWidth)},
        {"frameFarWidth", number(r.frameFarWidth)},
        {"alpha", number(r.alpha)},
        {"beta", number(r.beta)},
        {"viewAngleH", number(r.viewAngleH)},
        {"viewAngleV", number(r.viewAngleV)},
        {"F", number(r.F)},
        {"sensorDiagonal", number(r.sensorDiagonal)},
        {"frameNear", number(r.frameNear)},
        {"frameFar", number(r.frameFar)},
        {"zoneNear", number(r.zoneNear)},
        {"zoneFar", number(r.zoneFar)},
        {"exposure", number(r.exposure)},
        {"dL", number(r.dL)},
        {"digitRate", r.digitRate},
        {"fieldOpt", number(r.fieldOpt)},
        {"plateOptPx", number(r.plateOptPx)},
        {"platePxMax", number(r.platePxMax)},
        {"platePxMin", number(r.platePxMin)},
        {"zoneFields", table(r.zoneFields)},
        {"zonePlatePx", table(r.zonePlatePx)},
        {"zoneLabels", table(r.zoneLabels)},
        {"totalAngle", number(r.totalAngle)},
        {"wedgeAngleRoad", number(r.wedgeAngleRoad)},
        {"wedgeAngleOuter", number(r.wedgeAngleOuter)},
        {"vNearAngle", number(r.vNearAngle)},
        {"scaleCoef", number(r.scaleCoef)},
    };
}

QByteArray jsonReport(const RecalcResult& result, const std::optional<QJsonObject>& checks,
                      const std::optional<QJsonObject>& map, const QJsonObject& more)
{
    QJsonObject root;
    root.insert("ok", result.ok);
    if (result.ok)
        root.insert("record", recordToJson(result.record));
    if (result.validated)
        root.insert("dialogRecord", recordToJson(result.dialogRecord));
    QJsonArray warnings;
    for (const WarningEntry& entry : result.warnings.entries())
        warnings.append(warningToJson(entry));
    root.insert("warnings", warnings);
    if (result.ok) {
        const RangeLabels& r = result.rangeLabels;
        root.insert("rangeLabels", QJsonObject{{rangeLabelKeys.range12, QString::fromStdString(r.range12)},
                                               {rangeLabelKeys.range23, QString::fromStdString(r.range23)},
                                               {rangeLabelKeys.range123, QString::fromStdString(r.range123)},
                                               {rangeLabelKeys.range13, QString::fromStdString(r.range13)}});
    }
    root.insert("invalidParams", result.invalidParams);
    if (checks)
        root.insert("checks", *checks);
    if (map)
        root.insert("map", *map);
    for (auto it = more.begin(); it != more.end(); ++it)
        root.insert(it.key(), it.value());
    return json::document(root);
}

}  // namespace kadrion::cli
