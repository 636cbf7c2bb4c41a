#include "vehicle_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>
#include <optional>

#include "input_file.h"
#include "language.h"

namespace kadrion::data {

namespace {

// A name or key from a file in the shown language's quotation marks.
QString quoted(const QString& text)
{
    return i18n::translate("VehicleData", "«%1»").arg(text);
}

void skipFile(std::vector<DataProblem>& problems, const QString& file, const QString& what)
{
    problems.push_back(DataProblem{file, 0, 0, i18n::translate("VehicleData", "%1; файл пропущен").arg(what)});
}

// The file's list of vehicles, or nullopt with the problem added.
std::optional<QJsonArray> vehicleList(const QByteArray& bytes, const QString& file, std::vector<DataProblem>& problems)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        DataProblem p{file, 0, 0, i18n::translate("VehicleData", "%1; файл пропущен").arg(parseErrorText(error.error))};
        placeOf(bytes, error.offset, p.line, p.column);
        problems.push_back(p);
        return std::nullopt;
    }
    if (!doc.isObject()) {
        skipFile(problems, file, i18n::translate("VehicleData", "ожидался объект в фигурных скобках"));
        return std::nullopt;
    }
    const QJsonObject top = doc.object();
    const QJsonValue format = top.value(QLatin1String("format"));
    if (!format.isUndefined() && format.toString() != QLatin1String(vehiclesFormat)) {
        skipFile(problems, file,
                 i18n::translate("VehicleData", "формат %1 не тот (нужен %2)")
                     .arg(quoted(format.toVariant().toString()), quoted(QLatin1String(vehiclesFormat))));
        return std::nullopt;
    }
    const QJsonValue version = top.value(QLatin1String("version"));
    if (!version.isUndefined() && !(version.isDouble() && version.toDouble() == dataFormatVersion)) {
        skipFile(problems, file,
                 i18n::translate("VehicleData", "версия %1 не поддерживается (нужна %2)")
                     .arg(quoted(version.toVariant().toString()))
                     .arg(dataFormatVersion));
        return std::nullopt;
    }
    const QJsonValue list = top.value(QLatin1String("vehicles"));
    if (!list.isArray()) {
        skipFile(problems, file, i18n::translate("VehicleData", "нет списка «vehicles»"));
        return std::nullopt;
    }
    return list.toArray();
}

std::optional<VehicleClass> readVehicle(const QJsonValue& entry, QString& error)
{
    if (!entry.isObject()) {
        error = i18n::translate("VehicleData", "ожидался объект в фигурных скобках");
        return std::nullopt;
    }
    const QJsonObject o = entry.toObject();
    for (const QString& key : o.keys()) {
        if (key != QLatin1String("id") && key != QLatin1String("name") && key != QLatin1String("nameEn")
            && key != QLatin1String("heightM")
            && key != QLatin1String("widthM") && key != QLatin1String("lengthM") && key != QLatin1String("comment")) {
            error = i18n::translate("VehicleData", "неизвестный член %1").arg(quoted(key));
            return std::nullopt;
        }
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

// The file's bytes, or nullopt with the problem added.
std::optional<QByteArray> readFile(const QString& path, std::vector<DataProblem>& problems)
{
    QFile file;
    QString reason;
    if (!openInputFile(file, path, reason)) {
        skipFile(problems, path, reason);
        return std::nullopt;
    }
    if (file.size() > maxDataFileBytes) {
        skipFile(problems, path, i18n::translate("VehicleData", "файл больше %1 байт").arg(maxDataFileBytes));
        return std::nullopt;
    }
    QByteArray bytes = file.read(maxDataFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > maxDataFileBytes) {
        skipFile(problems, path, i18n::translate("VehicleData", "не удалось прочитать файл"));
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

void readVehicles(const QByteArray& bytes, const QString& file, std::vector<VehicleClass>& classes,
                  std::vector<DataProblem>& problems)
{
    const std::optional<QJsonArray> list = vehicleList(bytes, file, problems);
    if (!list)
        return;
    for (qsizetype i = 0; i < list->size(); ++i) {
        const QJsonValue entry = (*list)[i];
        QString error;
        std::optional<VehicleClass> k = readVehicle(entry, error);
        if (k)
            for (const VehicleClass& known : classes)
                if (known.id == k->id)
                    error = i18n::translate("VehicleData", "код %1 уже занят").arg(quoted(QString::fromStdString(k->id)));
        if (!error.isEmpty()) {
            QString label = i18n::translate("VehicleData", "класс %1").arg(i + 1);
            const QString name = entry.toObject().value(QLatin1String("name")).toString();
            if (!name.isEmpty())
                label += QStringLiteral(" (%1)").arg(quoted(name));
            problems.push_back(
                DataProblem{file, 0, 0, i18n::translate("VehicleData", "%1: %2; пропущен").arg(label, error)});
            continue;
        }
        classes.push_back(std::move(*k));
    }
}

const VehicleClass* VehicleData::find(const QString& idOrName) const
{
    const std::string wanted = idOrName.trimmed().toStdString();
    for (const VehicleClass& k : classes)
        if (k.id == wanted)
            return &k;
    for (const VehicleClass& k : classes)
        if (k.name == wanted || (!k.nameEn.empty() && k.nameEn == wanted))
            return &k;
    return nullptr;
}

VehicleData loadVehicleData(const QString& userFolder)
{
    VehicleData data;
    const QString builtIn = QString::fromLatin1(builtInVehiclesJson);
    if (const std::optional<QByteArray> bytes = readFile(builtIn, data.problems))
        readVehicles(*bytes, builtIn, data.classes, data.problems);
    if (userFolder.isEmpty())
        return data;
    const QDir folder(userFolder);
    const QStringList names = folder.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        if (const std::optional<QByteArray> bytes = readFile(path, data.problems))
            readVehicles(*bytes, path, data.classes, data.problems);
    }
    return data;
}

QString userVehiclesFolder()
{
    return QFileInfo(userProfilesFolder()).absolutePath() + QStringLiteral("/vehicles");
}

}  // namespace kadrion::data
