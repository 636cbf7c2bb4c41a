// SPDX-License-Identifier: GPL-3.0-or-later
#include "vehicle_data.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <optional>

#include "json_entries.h"
#include "language.h"

namespace kadrion::data {

namespace {

// A name or key from a file in the shown language's quotation marks.
QString quoted(const QString& text)
{
    return i18n::translate("VehicleData", "«%1»").arg(text);
}

QString fileSkipped(const QString& what)
{
    return i18n::translate("VehicleData", "%1; файл пропущен").arg(what);
}

constexpr detail::Wording wording{
    .quoted = quoted,
    .fileSkipped = fileSkipped,
    .notAnObject = [] { return fileSkipped(i18n::translate("VehicleData", "ожидался объект в фигурных скобках")); },
    .wrongFormat =
        [](const QString& found, const char* wanted) {
            return fileSkipped(i18n::translate("VehicleData", "формат %1 не тот (нужен %2)")
                                   .arg(quoted(found), quoted(QLatin1String(wanted))));
        },
    .wrongVersion =
        [](const QString& found, int wanted) {
            return fileSkipped(
                i18n::translate("VehicleData", "версия %1 не поддерживается (нужна %2)").arg(quoted(found)).arg(wanted));
        },
    // The one list a vehicles file has, named in the text itself.
    .noList = [](const char*) { return fileSkipped(i18n::translate("VehicleData", "нет списка «vehicles»")); },
    .tooLarge = [](qint64 limit) { return fileSkipped(i18n::translate("VehicleData", "файл больше %1 байт").arg(limit)); },
    .unreadable = [] { return fileSkipped(i18n::translate("VehicleData", "не удалось прочитать файл")); },
    .idTaken = [](const QString& id) { return i18n::translate("VehicleData", "код %1 уже занят").arg(quoted(id)); },
    .entrySkipped =
        [](const QString& label, const QString& error) {
            return i18n::translate("VehicleData", "%1: %2; пропущен").arg(label, error);
        },
    // As a site file says it; the key comes from the file, so it is shown escaped.
    .duplicated =
        [](const QString& path) {
            return i18n::translate("VehicleData", "%1: задан больше одного раза, взято последнее значение")
                .arg(quoted(escapedText(path)));
        },
};

std::optional<VehicleClass> readVehicle(const QJsonValue& entry, QString& error)
{
    if (!entry.isObject()) {
        error = i18n::translate("VehicleData", "ожидался объект в фигурных скобках");
        return std::nullopt;
    }
    const QJsonObject o = entry.toObject();
    if (const QString extra = detail::unknownMember(o, {"id", "name", "nameEn", "heightM", "widthM", "lengthM", "comment"});
        !extra.isEmpty()) {
        error = i18n::translate("VehicleData", "неизвестный член %1").arg(quoted(extra));
        return std::nullopt;
    }
    VehicleClass k;
    k.id = o.value(QLatin1String("id")).toString().trimmed().toStdString();
    k.name = o.value(QLatin1String("name")).toString().trimmed().toStdString();
    if (k.id.empty() || k.name.empty()) {
        error = i18n::translate("VehicleData", "нужны код («id») и название («name»)");
        return std::nullopt;
    }
    if (!readEnglishName(o, k.nameEn, error))
        return std::nullopt;
    // The id is typed on the command line: Latin letters, digits, "-" and "_" only.
    for (const char c : k.id) {
        const bool fine = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!fine) {
            error = i18n::translate("VehicleData", "код («id») может содержать только латинские буквы, цифры, «-» и «_»");
            return std::nullopt;
        }
    }
    struct Size {
        const char* key;
        double VehicleClass::*field;
    };
    for (const Size& s : {Size{"heightM", &VehicleClass::heightM}, Size{"widthM", &VehicleClass::widthM},
                          Size{"lengthM", &VehicleClass::lengthM}}) {
        const QJsonValue v = o.value(QLatin1String(s.key));
        const double x = v.isDouble() ? v.toDouble() : -1;
        if (!std::isfinite(x) || !(x > 0) || x > largestVehicleM) {
            error = i18n::translate("VehicleData", "%1 должно быть числом больше 0 и не больше %2 м")
                        .arg(quoted(QLatin1String(s.key)))
                        .arg(largestVehicleM);
            return std::nullopt;
        }
        k.*s.field = x;
    }
    return k;
}

}  // namespace

void readVehicles(const QByteArray& bytes, const QString& file, std::vector<VehicleClass>& classes,
                  std::vector<DataProblem>& problems)
{
    if (const std::optional<QJsonArray> list = detail::topList(bytes, file, vehiclesFormat, "vehicles", wording, problems))
        detail::readEntries(*list, file, i18n::translate("VehicleData", "класс %1"), readVehicle, wording, classes,
                            problems);
}

const VehicleClass* VehicleData::find(const QString& idOrName) const
{
    return detail::findByIdOrName(classes, idOrName.trimmed().toStdString());
}

VehicleData loadVehicleData(const QString& userFolder)
{
    VehicleData data;
    detail::readBuiltInThenFolder(QString::fromLatin1(builtInVehiclesJson), userFolder, wording, data.problems,
                                  [&](const QByteArray& bytes, const QString& file) {
                                      readVehicles(bytes, file, data.classes, data.problems);
                                  });
    return data;
}

QString userVehiclesFolder()
{
    return QFileInfo(userProfilesFolder()).absolutePath() + QStringLiteral("/vehicles");
}

}  // namespace kadrion::data
