#include "map_report.h"

#include <QImageWriter>
#include <QJsonArray>
#include <QSaveFile>

#include <memory>

#include "feasibility_view.h"
#include "text_rules.h"

namespace kadrion::cli {

QJsonObject mapToJson(const FeasibilityMap& map)
{
    const MapGrid& g = map.grid;
    QJsonArray rows;
    QJsonArray failed;
    QJsonArray worst;
    QJsonArray focal;
    for (int r = 0; r < g.rows; ++r) {
        QJsonArray statusRow;
        QJsonArray failedRow;
        QJsonArray worstRow;
        QJsonArray focalRow;
        for (int c = 0; c < g.columns; ++c) {
            const MapCell& cell = map.at(r, c);
            statusRow.append(QString::fromLatin1(cellStatusKey(cell.status)));
            QJsonArray keys;
            for (RuleId id : cell.failedRules())
                keys.append(QString::fromLatin1(ruleInfo(id).key));
            failedRow.append(keys);
            worstRow.append(cell.worstRule ? QJsonValue(QString::fromLatin1(ruleInfo(*cell.worstRule).key))
                                           : QJsonValue(QJsonValue::Null));
            focalRow.append(cell.status == CellStatus::invalid ? QJsonValue(QJsonValue::Null)
                                                               : QJsonValue(cell.focalM));
        }
        rows.append(statusRow);
        failed.append(failedRow);
        worst.append(worstRow);
        focal.append(focalRow);
    }
    return QJsonObject{
        {"h", QJsonObject{{"from", g.hFrom}, {"to", g.hTo}}},
        {"l", QJsonObject{{"from", g.lStart()}, {"to", g.lTo}}},
        {"grid", QJsonObject{{"columns", g.columns}, {"rows", g.rows}}},
        {"lensMode", map.foMode ? "fo" : "perCell"},
        {"rows", rows},
        {"failedRules", failed},
        {"worstRule", worst},
        {"focal", focal},
    };
}

bool writeMapPng(const MapRequest& request, const FeasibilityMap& map, const RecalcInput& input, QString& error)
{
    MapPicture picture;
    picture.map = std::make_shared<const FeasibilityMap>(map);
    picture.grid = map.grid;
    picture.lensText = lensModeText(input);
    const double H = parseReal(commasToPoints(input.inputs.hStandText));
    const double L = parseReal(commasToPoints(input.inputs.lText));
    picture.current = QPointF(L, H);
    const QImage image = renderFeasibilityMap(picture, request.size);
    QSaveFile file(request.file);
    QImageWriter writer(&file, "png");
    if (image.isNull() || !file.open(QIODevice::WriteOnly) || !writer.write(image) || !file.commit()) {
        const QString why = writer.error() != QImageWriter::UnknownError ? writer.errorString() : file.errorString();
        error = QStringLiteral("не удалось записать %1: %2").arg(request.file, why);
        return false;
    }
    return true;
}

}  // namespace kadrion::cli
