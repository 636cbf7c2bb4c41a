// SPDX-License-Identifier: GPL-3.0-or-later
#include "ranking_report.h"

#include <QJsonObject>
#include <QString>

#include "checks.h"
#include "json_out.h"
#include "language.h"
#include "text.h"
#include "text_rules.h"

namespace kadrion::cli {

namespace {

using json::number;

const CameraModel* modelOf(const std::vector<CameraModel>& models, const std::string& id)
{
    for (const CameraModel& m : models)
        if (m.id == id)
            return &m;
    return nullptr;
}

std::string shownNameOf(const CameraModel* model)
{
    if (!model)
        return {};
    return i18n::shownName(*model).toStdString();
}

}  // namespace

QJsonArray rankingToJson(const std::vector<CameraRank>& ranking, const std::vector<CameraModel>& models)
{
    QJsonArray out;
    for (const CameraRank& r : ranking) {
        const char* cause = answerCauseKey(r.answer);
        out.append(QJsonObject{
            {"camera", QString::fromStdString(r.id)},
            {"name", QString::fromStdString(shownNameOf(modelOf(models, r.id)))},
            {"reads", r.answer.reads},
            {"frames", number(r.answer.frames)},
            {"from", number(r.answer.from)},
            {"to", number(r.answer.to)},
            {"cause", cause ? QJsonValue(QString::fromLatin1(cause)) : QJsonValue(QJsonValue::Null)},
            {"focal", number(r.focalM)},
        });
    }
    return out;
}

std::string plainRanking(const std::vector<CameraRank>& ranking, const std::vector<CameraModel>& models)
{
    std::string out = text::translate("CliRanking", "Подбор камеры:") + "\n";
    if (models.empty())
        return out + "  " + text::translate("CliRanking", "в каталоге нет камер") + "\n";
    if (ranking.empty())
        return out + "  " + text::translate("CliRanking", "расчёт не выполнен: камеры не сравнить") + "\n";
    for (const CameraRank& r : ranking)
        out += "  " + r.id + "  " + shownNameOf(modelOf(models, r.id)) + ": " + answerText(r.answer) + "; "
               + text::arg(text::translate("CliRanking", "F %1 мм"), {formatTrimmed(r.focalM * 1000, 1)}) + "\n";
    return out;
}

}  // namespace kadrion::cli
