// SPDX-License-Identifier: GPL-3.0-or-later
#include "view_options.h"

#include "checks.h"
#include "language.h"

namespace kadrion::cli {

std::vector<QCommandLineOption> viewOptionList()
{
    return {
        QCommandLineOption(QStringLiteral("render-view"),
                           i18n::translate("CliViewOptions", "вид с камеры в PNG: кадр в разрешении установленной камеры, номер смазан по проверке"),
                           i18n::translate("CliViewOptions", "файл")),
        QCommandLineOption(QStringLiteral("view-crop"),
                           i18n::translate("CliViewOptions", "номер из вида с камеры крупно в PNG: по пикселям, со смазом и без"),
                           i18n::translate("CliViewOptions", "файл")),
        QCommandLineOption(QStringLiteral("view-at"),
                           i18n::translate("CliViewOptions", "расстояние по земле от опоры до номера для вида, м (оптимальная точка)"),
                           QStringLiteral("M")),
    };
}

bool readViewOptions(const QCommandLineParser& parser, bool batch, ViewOptions& options, QString& error)
{
    const bool frame = parser.isSet(QStringLiteral("render-view"));
    const bool crop = parser.isSet(QStringLiteral("view-crop"));
    const bool at = parser.isSet(QStringLiteral("view-at"));
    if (batch && (frame || crop || at)) {
        error = i18n::translate("CliViewOptions", "%1 не действует вместе с --batch: вид строится для одной площадки")
                    .arg(frame ? QStringLiteral("--render-view") : crop ? QStringLiteral("--view-crop") : QStringLiteral("--view-at"));
        return false;
    }
    if (at && !frame && !crop) {
        error = i18n::translate("CliViewOptions", "--view-at задаётся только вместе с --render-view или --view-crop");
        return false;
    }
    for (const auto& [set, name, file] : {std::tuple{frame, QStringLiteral("render-view"), &options.frameFile},
                                           std::tuple{crop, QStringLiteral("view-crop"), &options.cropFile}}) {
        if (!set)
            continue;
        *file = parser.value(name);
        if (file->isEmpty()) {
            error = i18n::translate("CliViewOptions", "--%1: нужно имя файла PNG").arg(name);
            return false;
        }
    }
    if (at) {
        const QString text = parser.value(QStringLiteral("view-at"));
        const std::optional<double> d = parseCheckNumber(text.toStdString());
        if (!d) {
            error = i18n::translate("CliViewOptions", "неверное расстояние --view-at %1 (нужно число метров, 0 или больше)").arg(text);
            return false;
        }
        options.atM = d;
    }
    return true;
}

}  // namespace kadrion::cli
