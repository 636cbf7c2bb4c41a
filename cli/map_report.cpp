// SPDX-License-Identifier: GPL-3.0-or-later
#include "map_report.h"

#include <QJsonArray>

#include <memory>

#include "feasibility_view.h"
#include "json_out.h"
#include "language.h"
#include "render.h"
#include "text_rules.h"

namespace kadrion::cli {

QJsonObject mapToJson(const FeasibilityMap& map, const CheckSettings& settings)
{
    const MapGrid& g = map.grid;
    QJsonArray rows;
    QJsonArray failed;
    QJsonArray worst;
    QJsonArray focal;
    QJsonArray readable;
    QJsonArray frames;
    QJsonArray reads;
    QJsonArray answers;
    QJsonArray causes;
    for (int r = 0; r < g.rows; ++r) {
        QJsonArray statusRow;
        QJsonArray failedRow;
        QJsonArray worstRow;
        QJsonArray focalRow;
        QJsonArray readableRow;
        QJsonArray framesRow;
        QJsonArray readsRow;
        QJsonArray answerRow;
        QJsonArray causeRow;
        for (int c = 0; c < g.columns; ++c) {
            const MapCell& cell = map.at(r, c);
            statusRow.append(QString::fromLatin1(cellStatusKey(cell.status)));
            QJsonArray keys;
            for (RuleId id : cell.failedRules())
                keys.append(QString::fromLatin1(ruleInfo(id).key));
            failedRow.append(keys);
            worstRow.append(cell.worstRule ? QJsonValue(QString::fromLatin1(ruleInfo(*cell.worstRule).key))
                                           : QJsonValue(QJsonValue::Null));
            const bool valid = cell.status != CellStatus::invalid;
            focalRow.append(valid ? json::number(cell.focalM) : QJsonValue(QJsonValue::Null));
            readableRow.append(valid ? json::number(cell.readableM) : QJsonValue(QJsonValue::Null));
            framesRow.append(valid ? json::number(cell.frames) : QJsonValue(QJsonValue::Null));
            readsRow.append(valid ? QJsonValue(cell.reads) : QJsonValue(QJsonValue::Null));
            answerRow.append(QString::fromLatin1(cellAnswerKey(cell.answer())));
            causeRow.append(cell.causeKey ? QJsonValue(QString::fromLatin1(cell.causeKey)) : QJsonValue(QJsonValue::Null));
        }
        rows.append(statusRow);
        failed.append(failedRow);
        worst.append(worstRow);
        focal.append(focalRow);
        readable.append(readableRow);
        frames.append(framesRow);
        reads.append(readsRow);
        answers.append(answerRow);
        causes.append(causeRow);
    }
    return QJsonObject{
        {"h", QJsonObject{{"from", g.hFrom}, {"to", g.hTo}}},
        {"l", QJsonObject{{"from", g.lStart()}, {"to", g.lTo}}},
        {"grid", QJsonObject{{"columns", g.columns}, {"rows", g.rows}}},
        {"lensMode", map.foMode ? "fo" : "perCell"},
        // What every cell assumes: the lens mounted, the profile, the shutter (null: each cell's
        // own, automatic or, with the plan's exposure chosen, its computed one) and the camera's
        // frame rate.
        {"lens", QString::fromStdString(lensText(map.lens))},
        {"lensText", QString::fromStdString(formatLens(map.lens))},
        {"profile", QString::fromStdString(settings.profile.id)},
        {"shutter", json::number(settings.shutterS)},
        {"fps", settings.fps.value_or(defaultCameraFps)},
        {"rows", rows},
        {"failedRules", failed},
        {"worstRule", worst},
        {"focal", focal},
        {"readable", readable},
        {"frames", frames},
        // The checks' answer per cell, and the images every cell asks for.
        {"needed", map.needed},
        {"reads", reads},
        {"answer", answers},
        {"cause", causes},
    };
}

bool writeMapPng(const MapRequest& request, const FeasibilityMap& map, const RecalcInput& input,
                 const CheckSettings& settings, QString& error)
{
    MapPicture picture;
    picture.map = std::make_shared<const FeasibilityMap>(map);
    picture.grid = map.grid;
    picture.needed = map.needed;
    // The title the map panel shows: lens, profile, shutter and frame rate.
    picture.lensText = mapTitleText(input, settings);
    const double H = parseReal(commasToPoints(input.inputs.hStandText));
    const double L = parseReal(commasToPoints(input.inputs.lText));
    picture.current = QPointF(L, H);
    const QImage image = renderFeasibilityMap(picture, request.size);
    if (image.isNull()) {
        error = i18n::translate("CliRender", "Файл «%1» не записан: картинка %2 x %3 не помещается в память")
                    .arg(request.file)
                    .arg(request.size.width())
                    .arg(request.size.height());
        return false;
    }
    return writePng(image, request.file, error);
}

}  // namespace kadrion::cli
