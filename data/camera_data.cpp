// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera_data.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <optional>

#include "json_entries.h"
#include "language.h"

namespace kadrion::data {

namespace {

// Lengths are divided by these exact figures, so that 2.9 µm is the metres 2.9e-6 is.
constexpr double mmPerMetre = 1e3;
constexpr double umPerMetre = 1e6;
constexpr double msPerSecond = 1e3;
// Beyond these a figure is a slip in the file, not a camera (the command line's limits).
constexpr int greatestSide = 100000;
constexpr double greatestFps = 1000;
constexpr double greatestAperture = 64;
constexpr double greatestFocalMm = 2000;
constexpr double greatestReadoutMs = 1000;
constexpr double greatestIrRangeM = 10000;
constexpr double greatestIrOffsetM = 100;
constexpr double smallestPixelUm = 0.5;
constexpr double greatestPixelUm = 30;
constexpr double smallestSensorMm = 0.5;
constexpr double greatestSensorMm = 100;

// A name or key from a file in the shown language's quotation marks.
QString quoted(const QString& text)
{
    return i18n::translate("CameraData", "«%1»").arg(text);
}

QString fileSkipped(const QString& what)
{
    return i18n::translate("CameraData", "%1; файл пропущен").arg(what);
}

constexpr detail::Wording wording{
    .quoted = quoted,
    .fileSkipped = fileSkipped,
    .notAnObject = [] { return fileSkipped(i18n::translate("CameraData", "ожидался объект в фигурных скобках")); },
    .wrongFormat =
        [](const QString& found, const char* wanted) {
            return fileSkipped(i18n::translate("CameraData", "формат %1 не тот (нужен %2)")
                                   .arg(quoted(found), quoted(QLatin1String(wanted))));
        },
    .wrongVersion =
        [](const QString& found, int wanted) {
            return fileSkipped(
                i18n::translate("CameraData", "версия %1 не поддерживается (нужна %2)").arg(quoted(found)).arg(wanted));
        },
    .noList =
        [](const char* member) {
            return fileSkipped(i18n::translate("CameraData", "нет списка %1").arg(quoted(QLatin1String(member))));
        },
    .tooLarge = [](qint64 limit) { return fileSkipped(i18n::translate("CameraData", "файл больше %1 байт").arg(limit)); },
    .unreadable = [] { return fileSkipped(i18n::translate("CameraData", "не удалось прочитать файл")); },
    .idTaken = [](const QString& id) { return i18n::translate("CameraData", "код %1 уже занят").arg(quoted(id)); },
    .entrySkipped =
        [](const QString& label, const QString& error) {
            return i18n::translate("CameraData", "%1: %2; пропущен").arg(label, error);
        },
    // As a site file says it; the key comes from the file, so it is shown escaped.
    .duplicated =
        [](const QString& path) {
            return i18n::translate("CameraData", "%1: задан больше одного раза, взято последнее значение")
                .arg(quoted(escapedText(path)));
        },
};

// A finite number above 0 and not above `greatest` (0 too where allowed).
std::optional<double> numberWithin(const QJsonValue& v, double least, double greatest, bool zeroAllowed = false)
{
    if (!v.isDouble())
        return std::nullopt;
    const double x = v.toDouble();
    if (!std::isfinite(x) || x > greatest || x < least || (!zeroAllowed && !(x > 0)))
        return std::nullopt;
    return x;
}

QString key(const char* name)
{
    return quoted(QLatin1String(name));
}

QString numberNeeded(const char* name, double least, double greatest)
{
    return i18n::translate("CameraData", "%1 должно быть числом от %2 до %3")
        .arg(key(name), QString::number(least), QString::number(greatest));
}

// A number, or [across, down]; `single` allows the number.
std::optional<std::array<double, 2>> readPair(const QJsonValue& v, bool single, double least, double greatest)
{
    if (single && v.isDouble()) {
        const std::optional<double> x = numberWithin(v, least, greatest);
        return x ? std::optional<std::array<double, 2>>({*x, *x}) : std::nullopt;
    }
    if (!v.isArray() || v.toArray().size() != 2)
        return std::nullopt;
    const std::optional<double> a = numberWithin(v.toArray().at(0), least, greatest);
    const std::optional<double> b = numberWithin(v.toArray().at(1), least, greatest);
    if (!a || !b)
        return std::nullopt;
    return std::array<double, 2>{*a, *b};
}

std::optional<int> readSide(const QJsonValue& v)
{
    const double x = v.toDouble(std::nan(""));
    if (!v.isDouble() || x != std::floor(x) || x < 1 || x > greatestSide)
        return std::nullopt;
    return int(x);
}

}  // namespace

double inUnits(double metres, double unitsPerMetre)
{
    constexpr double steps = 1e6;
    return std::round(metres * unitsPerMetre * steps) / steps;
}

std::optional<CameraModel> readCamera(const QJsonValue& entry, QString& error)
{
    if (!entry.isObject()) {
        error = i18n::translate("CameraData", "ожидался объект в фигурных скобках");
        return std::nullopt;
    }
    const QJsonObject o = entry.toObject();
    if (const QString extra = detail::unknownMember(
            o, {"id", "name", "nameEn", "width", "height", "pixelUm", "sensorMm", "scan", "maxFps", "shutter",
                "readoutMs", "shortestShutter", "lens", "aperture", "irRangeM", "irOffsetM", "comment"});
        !extra.isEmpty()) {
        error = i18n::translate("CameraData", "неизвестный член %1").arg(quoted(extra));
        return std::nullopt;
    }
    CameraModel m;
    m.id = o.value(QLatin1String("id")).toString().trimmed().toStdString();
    m.name = o.value(QLatin1String("name")).toString().trimmed().toStdString();
    if (m.id.empty() || m.name.empty()) {
        error = i18n::translate("CameraData", "нужны код («id») и название («name»)");
        return std::nullopt;
    }
    if (!readEnglishName(o, m.nameEn, error))
        return std::nullopt;
    // The id is typed on the command line: Latin letters, digits, "-" and "_" only.
    for (const char c : m.id) {
        const bool fine = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!fine) {
            error = i18n::translate("CameraData", "код («id») может содержать только латинские буквы, цифры, «-» и «_»");
            return std::nullopt;
        }
    }
    for (const auto& [name, side] : {std::pair{"width", &m.width}, std::pair{"height", &m.height}}) {
        const std::optional<int> v = readSide(o.value(QLatin1String(name)));
        if (!v) {
            error = i18n::translate("CameraData", "%1 должно быть целым числом пикселей от 1 до %2")
                        .arg(key(name))
                        .arg(greatestSide);
            return std::nullopt;
        }
        *side = *v;
    }
    const QJsonValue pixel = o.value(QLatin1String("pixelUm"));
    const QJsonValue sensor = o.value(QLatin1String("sensorMm"));
    if (pixel.isUndefined() == sensor.isUndefined()) {
        error = i18n::translate("CameraData", "нужен ровно один из «pixelUm» (размер пикселя) и «sensorMm» (активная область)");
        return std::nullopt;
    }
    if (!pixel.isUndefined()) {
        const auto um = readPair(pixel, true, smallestPixelUm, greatestPixelUm);
        if (!um) {
            error = i18n::translate("CameraData", "«pixelUm» должно быть числом или парой [ширина, высота] от %1 до %2 мкм")
                        .arg(smallestPixelUm)
                        .arg(greatestPixelUm);
            return std::nullopt;
        }
        m.pixelM = std::array<double, 2>{(*um)[0] / umPerMetre, (*um)[1] / umPerMetre};
    } else {
        const auto mm = readPair(sensor, false, smallestSensorMm, greatestSensorMm);
        if (!mm) {
            error = i18n::translate("CameraData", "«sensorMm» должно быть парой [ширина, высота] от %1 до %2 мм")
                        .arg(smallestSensorMm)
                        .arg(greatestSensorMm);
            return std::nullopt;
        }
        m.sensorM = std::array<double, 2>{(*mm)[0] / mmPerMetre, (*mm)[1] / mmPerMetre};
    }
    if (const QJsonValue scan = o.value(QLatin1String("scan")); !scan.isUndefined()) {
        const std::optional<ScanMode> s = scan.isString() ? parseScan(scan.toString().toStdString()) : std::nullopt;
        if (!s) {
            error = i18n::translate("CameraData", "«scan» должно быть «progressive» или «interlaced»");
            return std::nullopt;
        }
        m.scan = *s;
    }
    if (const QJsonValue fps = o.value(QLatin1String("maxFps")); !fps.isUndefined()) {
        const std::optional<double> v = numberWithin(fps, 0, greatestFps);
        if (!v) {
            error = numberNeeded("maxFps", 0, greatestFps);
            return std::nullopt;
        }
        m.maxFps = *v;
    }
    if (const QJsonValue shutter = o.value(QLatin1String("shutter")); !shutter.isUndefined()) {
        const QString kind = shutter.toString();
        if (kind == QLatin1String("global")) {
            m.shutter = ShutterKind::global;
        } else if (kind == QLatin1String("rolling")) {
            m.shutter = ShutterKind::rolling;
        } else {
            error = i18n::translate("CameraData", "«shutter» должно быть «global» или «rolling»");
            return std::nullopt;
        }
    }
    if (const QJsonValue readout = o.value(QLatin1String("readoutMs")); !readout.isUndefined()) {
        const std::optional<double> v = numberWithin(readout, 0, greatestReadoutMs, true);
        if (!v) {
            error = numberNeeded("readoutMs", 0, greatestReadoutMs);
            return std::nullopt;
        }
        m.readoutS = *v / msPerSecond;
    }
    if (const QJsonValue shortest = o.value(QLatin1String("shortestShutter")); !shortest.isUndefined()) {
        // The same bounds as the shutter option's: a microsecond to a second.
        const std::optional<double> v = numberWithin(shortest, 1e-6, 1);
        if (!v) {
            error = numberNeeded("shortestShutter", 0.000001, 1);
            return std::nullopt;
        }
        m.shortestShutterS = *v;
    }
    {
        const QJsonValue lens = o.value(QLatin1String("lens"));
        std::optional<LensChoice> choice;
        if (lens.isDouble()) {
            if (const std::optional<double> f = numberWithin(lens, 0, greatestFocalMm))
                choice = LensChoice::fixed(*f / mmPerMetre);
        } else if (lens.isObject()) {
            const QJsonObject range = lens.toObject();
            const std::optional<double> lo = numberWithin(range.value(QLatin1String("min")), 0, greatestFocalMm);
            const std::optional<double> hi = numberWithin(range.value(QLatin1String("max")), 0, greatestFocalMm);
            if (lo && hi && *lo <= *hi && detail::unknownMember(range, {"min", "max"}).isEmpty())
                choice = *lo == *hi ? LensChoice::fixed(*lo / mmPerMetre)
                                    : LensChoice::varifocal(*lo / mmPerMetre, *hi / mmPerMetre);
        }
        if (!choice) {
            error = i18n::translate("CameraData", "«lens» должно быть фокусным расстоянием в мм (8) или диапазоном "
                                                  "{\"min\": 2.8, \"max\": 12}, не больше %1 мм")
                        .arg(greatestFocalMm);
            return std::nullopt;
        }
        m.lens = *choice;
    }
    if (const QJsonValue aperture = o.value(QLatin1String("aperture")); !aperture.isUndefined()) {
        const auto f = readPair(aperture, true, 0, greatestAperture);
        if (!f) {
            error = i18n::translate("CameraData", "«aperture» должно быть числом или парой [широкий угол, длинный фокус] "
                                                  "больше 0 и не больше %1")
                        .arg(greatestAperture);
            return std::nullopt;
        }
        m.aperture = *f;
    }
    for (const auto& [name, target, greatest] :
         {std::tuple{"irRangeM", &m.irRangeM, greatestIrRangeM}, std::tuple{"irOffsetM", &m.irOffsetM, greatestIrOffsetM}}) {
        const QJsonValue v = o.value(QLatin1String(name));
        if (v.isUndefined())
            continue;
        const std::optional<double> x = numberWithin(v, 0, greatest, true);
        if (!x) {
            error = numberNeeded(name, 0, greatest);
            return std::nullopt;
        }
        *target = x;
    }
    return m;
}

std::vector<std::pair<const char*, QJsonValue>> cameraMembers(const CameraModel& m)
{
    std::vector<std::pair<const char*, QJsonValue>> out;
    out.emplace_back("id", QString::fromStdString(m.id));
    out.emplace_back("name", QString::fromStdString(m.name));
    if (!m.nameEn.empty())
        out.emplace_back("nameEn", QString::fromStdString(m.nameEn));
    out.emplace_back("width", m.width);
    out.emplace_back("height", m.height);
    const auto pair = [](const std::array<double, 2>& v, double unitsPerMetre) {
        return QJsonArray{inUnits(v[0], unitsPerMetre), inUnits(v[1], unitsPerMetre)};
    };
    if (m.pixelM)
        out.emplace_back("pixelUm", pair(*m.pixelM, umPerMetre));
    else if (m.sensorM)
        out.emplace_back("sensorMm", pair(*m.sensorM, mmPerMetre));
    out.emplace_back("scan", QString::fromLatin1(scanKey(m.scan)));
    out.emplace_back("maxFps", m.maxFps);
    out.emplace_back("shutter", m.shutter == ShutterKind::rolling ? QStringLiteral("rolling") : QStringLiteral("global"));
    if (m.shutter == ShutterKind::rolling)
        out.emplace_back("readoutMs", inUnits(m.readoutS, msPerSecond));
    if (m.shortestShutterS)
        out.emplace_back("shortestShutter", *m.shortestShutterS);
    if (m.lens.kind == LensKind::varifocal)
        out.emplace_back("lens", QJsonObject{{"min", inUnits(m.lens.minM, mmPerMetre)}, {"max", inUnits(m.lens.maxM, mmPerMetre)}});
    else
        out.emplace_back("lens", inUnits(m.lens.minM, mmPerMetre));
    if (m.aperture[0] == m.aperture[1])
        out.emplace_back("aperture", m.aperture[0]);
    else
        out.emplace_back("aperture", QJsonArray{m.aperture[0], m.aperture[1]});
    if (m.irRangeM)
        out.emplace_back("irRangeM", *m.irRangeM);
    if (m.irOffsetM)
        out.emplace_back("irOffsetM", *m.irOffsetM);
    return out;
}

QJsonObject cameraToJson(const CameraModel& model)
{
    QJsonObject o;
    for (const auto& [name, value] : cameraMembers(model))
        o.insert(QLatin1String(name), value);
    return o;
}

void readCameras(const QByteArray& bytes, const QString& file, std::vector<CameraModel>& cameras,
                 std::vector<DataProblem>& problems)
{
    if (const std::optional<QJsonArray> list = detail::topList(bytes, file, camerasFormat, "cameras", wording, problems))
        detail::readEntries(*list, file, i18n::translate("CameraData", "камера %1"), readCamera, wording, cameras,
                            problems);
}

const CameraModel* CameraData::find(const QString& idOrName) const
{
    return detail::findByIdOrName(cameras, idOrName.trimmed().toStdString());
}

CameraData loadCameraData(const QString& userFolder)
{
    CameraData data;
    detail::readBuiltInThenFolder(QString::fromLatin1(builtInCamerasJson), userFolder, wording, data.problems,
                                  [&](const QByteArray& bytes, const QString& file) {
                                      readCameras(bytes, file, data.cameras, data.problems);
                                  });
    return data;
}

QString userCamerasFolder()
{
    return QFileInfo(userProfilesFolder()).absolutePath() + QStringLiteral("/cameras");
}

CameraModel siteCamera(const CameraData& data, const CameraModel& stored, QString& notice)
{
    notice.clear();
    for (const CameraModel& m : data.cameras)
        if (m.id == stored.id)
            return m;
    notice = escapedText(i18n::translate("CameraData", "камера %1 не найдена в каталоге, взяты значения из файла площадки")
                             .arg(quoted(QString::fromStdString(stored.id))));
    return stored;
}

namespace {

std::optional<SensorFormatSize> readSensor(const QJsonValue& entry, QString& error)
{
    const QJsonObject o = entry.toObject();
    if (!entry.isObject() || !detail::unknownMember(o, {"id", "wideMm", "squareMm", "comment"}).isEmpty()) {
        error = i18n::translate("CameraData", "нужны «id», «wideMm» и, если есть, «squareMm»");
        return std::nullopt;
    }
    SensorFormatSize f;
    f.name = o.value(QLatin1String("id")).toString().trimmed().toStdString();
    const auto wide = readPair(o.value(QLatin1String("wideMm")), false, smallestSensorMm, greatestSensorMm);
    const QJsonValue squareValue = o.value(QLatin1String("squareMm"));
    const auto square = readPair(squareValue, false, smallestSensorMm, greatestSensorMm);
    if (f.name.empty() || !wide || (!squareValue.isUndefined() && !square)) {
        error = i18n::translate("CameraData", "нужны «id», «wideMm» и, если есть, «squareMm»");
        return std::nullopt;
    }
    f.wideM = {(*wide)[0] / mmPerMetre, (*wide)[1] / mmPerMetre};
    if (square)
        f.squareM = std::array<double, 2>{(*square)[0] / mmPerMetre, (*square)[1] / mmPerMetre};
    return f;
}

// The table's entries carry an `id` for the shared steps: the format's name.
struct SensorEntry : SensorFormatSize {
    std::string id;
    std::string nameEn;
};

}  // namespace

void readSensors(const QByteArray& bytes, const QString& file, SensorData& data)
{
    const std::optional<QJsonArray> list = detail::topList(bytes, file, sensorsFormat, "sensors", wording, data.problems);
    if (!list)
        return;
    data.source = QJsonDocument::fromJson(bytes).object().value(QLatin1String("source")).toString();
    const auto read = [](const QJsonValue& v, QString& error) -> std::optional<SensorEntry> {
        std::optional<SensorFormatSize> f = readSensor(v, error);
        if (!f)
            return std::nullopt;
        SensorEntry e;
        static_cast<SensorFormatSize&>(e) = *f;
        e.id = f->name;
        return e;
    };
    std::vector<SensorEntry> entries;
    detail::readEntries(*list, file, i18n::translate("CameraData", "формат %1"), read, wording, entries, data.problems);
    for (SensorEntry& e : entries)
        data.formats.push_back(std::move(static_cast<SensorFormatSize&>(e)));
}

const SensorData& builtInSensors()
{
    static const SensorData data = [] {
        SensorData d;
        const QString builtIn = QString::fromLatin1(builtInSensorsJson);
        if (const std::optional<QByteArray> bytes = detail::readDataFile(builtIn, wording, d.problems))
            readSensors(*bytes, builtIn, d);
        return d;
    }();
    return data;
}

}  // namespace kadrion::data
