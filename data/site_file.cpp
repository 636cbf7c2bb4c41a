// SPDX-License-Identifier: GPL-3.0-or-later
#include "site_file.h"

#include "safe_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <array>
#include <cmath>
#include <vector>

#include "calc_record.h"
#include "camera_data.h"
#include "input_file.h"
#include "json_entries.h"
#include "language.h"
#include "plate_pose.h"

namespace kadrion::data {

namespace {

// A name or key from a file in the shown language's quotation marks.
QString quoted(const QString& text)
{
    return i18n::translate("SiteFile", "«%1»").arg(text);
}

// A text as UTF-8 can carry it: a lone surrogate (written "\\ud800" in JSON) becomes U+FFFD,
// as the texts typed into the window do, so a site reads back as it was written.
QString storable(const QString& text)
{
    return QString::fromUtf8(text.toUtf8());
}

// ---- writing ----

// One JSON value as compact text (Qt escapes strings and writes the shortest exact number).
QByteArray jsonText(const QJsonValue& value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// Members of one object, written in the order they are added.
class ObjectWriter {
public:
    explicit ObjectWriter(int depth) : depth_(depth) {}
    void add(const char* key, const QByteArray& valueText)
    {
        members_ << QByteArray(std::size_t(depth_ + 1) * 4, ' ') + jsonText(QString::fromLatin1(key)) + ": "
                        + valueText;
    }
    void add(const char* key, const QJsonValue& value) { add(key, jsonText(value)); }
    QByteArray text() const
    {
        if (members_.isEmpty())
            return "{}";
        return "{\n" + members_.join(",\n") + '\n' + QByteArray(std::size_t(depth_) * 4, ' ') + '}';
    }

private:
    int depth_;
    QByteArrayList members_;
};

// ---- reading ----

// A lens as the file keeps it (lensText), so a site reads back as it was written. Nullopt for a
// text that is no lens, or one too short for the file to keep.
std::optional<LensChoice> storedLens(const QString& text)
{
    const std::optional<LensChoice> typed = parseLens(text.toStdString());
    if (!typed)
        return std::nullopt;
    const std::optional<LensChoice> kept = parseLens(lensText(*typed));
    if (!kept || kept->kind != typed->kind || parseLens(lensText(*kept)) != kept)
        return std::nullopt;
    return kept;
}

// Larger frames are no camera's.
constexpr int maxFrameSide = 100000;

// The frame check's measured numbers, in the order the file keeps them.
const std::array<std::pair<const char*, double SiteFrameResult::*>, 10>& frameResultNumbers()
{
    static const std::array<std::pair<const char*, double SiteFrameResult::*>, 10> numbers{{
        {"platePx", &SiteFrameResult::platePx},
        {"charPx", &SiteFrameResult::charPx},
        {"slant", &SiteFrameResult::slant},
        {"heightAbovePlate", &SiteFrameResult::heightAbovePlate},
        {"along", &SiteFrameResult::along},
        {"offset", &SiteFrameResult::offset},
        {"verticalDeg", &SiteFrameResult::verticalDeg},
        {"horizontalDeg", &SiteFrameResult::horizontalDeg},
        {"tiltDeg", &SiteFrameResult::tiltDeg},
        {"rollDeg", &SiteFrameResult::rollDeg},
    }};
    return numbers;
}

const char* statusId(CheckStatus s)
{
    switch (s) {
    case CheckStatus::pass: return "pass";
    case CheckStatus::marginal: return "marginal";
    case CheckStatus::fail: return "fail";
    }
    return "pass";
}

std::optional<CheckStatus> statusFromId(const QString& id)
{
    for (CheckStatus s : {CheckStatus::pass, CheckStatus::marginal, CheckStatus::fail})
        if (id == QLatin1String(statusId(s)))
            return s;
    return std::nullopt;
}

class SiteReader {
public:
    explicit SiteReader(QStringList& ignored) : ignored_(ignored) {}

    void read(const QJsonObject& top, Site& site)
    {
        for (auto it = top.begin(); it != top.end(); ++it) {
            const QString key = it.key();
            if (key == QLatin1String("format") || key == QLatin1String("version"))
                continue;
            if (key == QLatin1String("name")) {
                if (it->isString())
                    site.name = storable(it->toString());
                else
                    wrong(key, i18n::translate("SiteFile", "не текст"));
            } else if (key == QLatin1String(siteSection(InputKind::text))) {
                readSection(InputKind::text, *it, site.inputs);
            } else if (key == QLatin1String(siteSection(InputKind::choice))) {
                readSection(InputKind::choice, *it, site.inputs);
            } else if (key == QLatin1String(siteSection(InputKind::flag))) {
                readSection(InputKind::flag, *it, site.inputs);
            } else if (key == QLatin1String("checks")) {
                readChecks(*it, site.checks);
            } else if (key == QLatin1String("frame")) {
                site.frame = readFrame(*it);
            } else if (key == QLatin1String("place")) {
                readPlace(*it, site.place);
            } else {
                unknown(key);
            }
        }
    }

private:
    // Keys come from the file: shown escaped, as every text from a file is.
    void unknown(const QString& path)
    {
        ignored_ << i18n::translate("SiteFile", "%1: неизвестный элемент").arg(quoted(escapedText(path)));
    }
    void wrong(const QString& path, const QString& why)
    {
        ignored_ << QStringLiteral("%1: %2").arg(quoted(escapedText(path)), why);
    }

    // The object under `section`, or nullopt (and it is named) when it is something else.
    std::optional<QJsonObject> section(const QString& name, const QJsonValue& value)
    {
        if (value.isObject())
            return value.toObject();
        wrong(name, i18n::translate("SiteFile", "не объект"));
        return std::nullopt;
    }

    // The site's place: each member on its own, a wrong one left out and named. Latitude and
    // longitude go together: one without the other is no place.
    void readPlace(const QJsonValue& value, SitePlace& place)
    {
        const QString name = QStringLiteral("place");
        const std::optional<QJsonObject> object = section(name, value);
        if (!object)
            return;
        std::optional<double> lat, lon;
        bool latGiven = false, lonGiven = false;
        // Bounds shown as the other notices show them, a negative one with a true minus.
        const auto bound = [](double v) { return QString::number(v).replace(u'-', QChar(0x2212)); };
        const auto number = [&](const QString& path, const QJsonValue& v, double least, double greatest,
                                bool metres) -> std::optional<double> {
            if (v.isDouble() && v.toDouble() >= least && v.toDouble() <= greatest)
                return v.toDouble();
            wrong(path, (metres ? i18n::translate("SiteFile", "нужно число метров от %1 до %2")
                                : i18n::translate("SiteFile", "нужно число градусов от %1 до %2"))
                            .arg(bound(least), bound(greatest)));
            return std::nullopt;
        };
        for (auto it = object->begin(); it != object->end(); ++it) {
            const QString path = name + u'.' + it.key();
            const QString key = it.key();
            if (key == QLatin1String("latitude")) {
                latGiven = true;
                lat = number(path, *it, -90, 90, false);
            } else if (key == QLatin1String("longitude")) {
                lonGiven = true;
                lon = number(path, *it, -180, 180, false);
            } else if (key == QLatin1String("elevation")) {
                place.elevationM = number(path, *it, siteLeastElevationM, siteGreatestElevationM, true);
            } else if (key == QLatin1String("heading")) {
                place.headingDeg = number(path, *it, 0, 360, false);
            } else if (key == QLatin1String("roadHeading")) {
                place.roadHeadingDeg = number(path, *it, 0, 360, false);
            } else if (key == QLatin1String("timeZone")) {
                if (it->isString() && QTimeZone::isTimeZoneIdAvailable(it->toString().toUtf8()))
                    place.timeZone = it->toString();
                else
                    wrong(path, i18n::translate("SiteFile", "нет такого часового пояса, взят системный"));
            } else if (key == QLatin1String("poleSide")) {
                place.poleSide = it->isString() ? parsePoleSide(it->toString().toStdString()) : std::nullopt;
                if (!place.poleSide)
                    wrong(path, i18n::translate("SiteFile", "нужно «left» или «right»"));
            } else {
                unknown(path);
            }
        }
        if (lat && lon)
            place.point = GeoPoint{*lat, *lon};
        else if (latGiven != lonGiven)
            wrong(name, i18n::translate("SiteFile", "широта без долготы или долгота без широты, место не взято"));
    }

    // One of "inputs", "choices" or "options": the rows of the field table of that kind.
    void readSection(InputKind kind, const QJsonValue& value, DialogInputs& inputs)
    {
        const QString name = QString::fromLatin1(siteSection(kind));
        const std::optional<QJsonObject> object = section(name, value);
        if (!object)
            return;
        for (auto it = object->begin(); it != object->end(); ++it) {
            const QString path = name + u'.' + it.key();
            const InputField* field = nullptr;
            for (const InputField& f : inputFields())
                if (f.kind == kind && it.key() == QLatin1String(f.siteKey))
                    field = &f;
            if (!field) {
                unknown(path);
                continue;
            }
            if (const QString why = readValue(*field, *it, inputs); !why.isEmpty())
                wrong(path, why);
        }
    }

    // Empty when taken, else what the value should have been.
    static QString readValue(const InputField& f, const QJsonValue& v, DialogInputs& inputs)
    {
        switch (f.kind) {
        case InputKind::text:
            if (!v.isString())
                return i18n::translate("SiteFile", "не текст");
            inputs.*f.text = v.toString().toStdString();
            return {};
        case InputKind::choice: {
            const double d = v.toDouble(std::nan(""));
            if (!v.isDouble() || d != std::floor(d) || d < f.least || d > f.greatest)
                return i18n::translate("SiteFile", "нужно целое от %1 до %2").arg(f.least).arg(f.greatest);
            inputs.*f.index = std::int32_t(d);
            return {};
        }
        case InputKind::flag:
            if (!v.isBool())
                return i18n::translate("SiteFile", "нужно true или false");
            inputs.*f.index = v.toBool() ? 1 : 0;
            return {};
        }
        return {};
    }

    void readChecks(const QJsonValue& value, SiteChecks& checks)
    {
        const QString name = QStringLiteral("checks");
        const std::optional<QJsonObject> object = section(name, value);
        if (!object)
            return;
        for (auto it = object->begin(); it != object->end(); ++it) {
            const QString path = name + u'.' + it.key();
            if (it.key() == QLatin1String("lanes")) {
                readLanes(path, *it, checks.lanes);
                continue;
            }
            if (it.key() == QLatin1String("plateSide")) {
                const std::optional<PlateSide> side = it->isString() ? parsePlateSide(it->toString().toStdString()) : std::nullopt;
                if (side)
                    checks.plateSide = side;
                else
                    wrong(path, i18n::translate("SiteFile", "нужно front или rear"));
                continue;
            }
            const CheckField* field = nullptr;
            for (const CheckField& f : checkFields())
                if (it.key() == QLatin1String(f.siteKey))
                    field = &f;
            if (!field) {
                unknown(path);
                continue;
            }
            if (const QString why = readCheck(*field, *it, checks); !why.isEmpty())
                wrong(path, why);
        }
    }

    static QString readCheck(const CheckField& f, const QJsonValue& v, SiteChecks& checks)
    {
        switch (f.kind) {
        case CheckKind::profile:
        case CheckKind::plate:
            if (!v.isString())
                return i18n::translate("SiteFile", "не текст");
            (f.kind == CheckKind::profile ? checks.profile : checks.plate) = storable(v.toString());
            return {};
        case CheckKind::lens: {
            // The lens as the command line takes it ("12", "2.8-12").
            const std::optional<LensChoice> lens = v.isString() ? storedLens(v.toString()) : std::nullopt;
            if (!lens)
                return i18n::translate("SiteFile", "нужно фокусное расстояние в мм текстом, например «12» или «2.8-12»");
            if (!checkLensWithinLimits(f, *lens))
                return QString::fromStdString(checkLimitsNeed(f));
            checks.lens = *lens;
            return {};
        }
        case CheckKind::scan: {
            const std::optional<ScanMode> scan = v.isString() ? parseScan(v.toString().toStdString()) : std::nullopt;
            if (!scan)
                return i18n::translate("SiteFile", "нужно «progressive» или «interlaced»");
            checks.scan = scan;
            return {};
        }
        case CheckKind::shutter:
        case CheckKind::number: {
            // Seconds for the shutter: the file keeps the number, not the typed "1/1000", but reads
            // that too, since the notice for a wrong one offers it. The limits are the options'.
            // The shutter's words: the pass's exposure, or the automatic one (as no member).
            if (f.kind == CheckKind::shutter && v.isString()
                && (isPlanShutterWord(v.toString().toStdString()) || isAutoShutterWord(v.toString().toStdString()))) {
                checks.planShutter = isPlanShutterWord(v.toString().toStdString());
                checks.shutterS.reset();
                return {};
            }
            std::optional<double> d;
            if (v.isDouble())
                d = v.toDouble();
            else if (f.kind == CheckKind::shutter && v.isString())
                d = parseShutter(v.toString().toStdString());
            if (!d || !checkValueWithinLimits(f, *d))
                return QString::fromStdString(checkLimitsNeed(f));
            checks.*f.value = d;
            return {};
        }
        case CheckKind::camera: {
            // The whole model, so that the site opens the same without the catalogue's file.
            QString why;
            std::optional<CameraModel> model = readCamera(v, why);
            if (!model)
                return why;
            checks.camera = std::move(model);
            return {};
        }
        case CheckKind::resolution: {
            const std::optional<std::array<int, 2>> size =
                v.isString() ? parseResolution(v.toString().toStdString()) : std::nullopt;
            if (!size || (*size)[0] < f.least || (*size)[1] < f.least || (*size)[0] > f.greatest
                || (*size)[1] > f.greatest)
                return i18n::translate("SiteFile", "нужно «ШИРИНАxВЫСОТА» в пикселях от %1 до %2, например «1920x1080»")
                    .arg(f.least)
                    .arg(f.greatest);
            checks.resolution = size;
            return {};
        }
        case CheckKind::pixel:
        case CheckKind::sensorArea: {
            // Micrometres and millimetres, as the catalogue writes them.
            const bool pixel = f.kind == CheckKind::pixel;
            const double unitsPerMetre = pixel ? 1e6 : 1e3;
            std::optional<std::array<double, 2>> pair;
            if (pixel && v.isDouble())
                pair = std::array<double, 2>{v.toDouble(), v.toDouble()};
            else if (v.isArray() && v.toArray().size() == 2 && v.toArray().at(0).isDouble() && v.toArray().at(1).isDouble())
                pair = std::array<double, 2>{v.toArray().at(0).toDouble(), v.toArray().at(1).toDouble()};
            if (pair)
                for (double& x : *pair)
                    x /= unitsPerMetre;
            if (!pair || !checkValueWithinLimits(f, (*pair)[0]) || !checkValueWithinLimits(f, (*pair)[1]))
                return QString::fromStdString(checkLimitsNeed(f));
            (pixel ? checks.pixelM : checks.sensorM) = pair;
            if (!pixel)
                checks.sensorFormat.clear();
            return {};
        }
        case CheckKind::sensorFormat: {
            const SensorData& table = builtInSensors();
            const std::optional<std::array<double, 2>> area =
                v.isString() ? sensorFormatArea(table.formats, v.toString().toStdString()) : std::nullopt;
            if (!area)
                return QString::fromStdString(checkLimitsNeed(f));
            checks.sensorM = area;
            checks.sensorFormat = v.toString().trimmed().toStdString();
            return {};
        }
        }
        return {};
    }

    // The lanes part, key by key: a wrong value is named and left at its default, the rest read.
    void readLanes(const QString& name, const QJsonValue& value, SiteLanes& lanes)
    {
        const std::optional<QJsonObject> object = section(name, value);
        if (!object)
            return;
        for (auto it = object->begin(); it != object->end(); ++it) {
            const QString path = name + u'.' + it.key();
            const QString key = it.key();
            const double d = it->toDouble(std::nan(""));
            const bool number = it->isDouble() && std::isfinite(d);
            if (key == QLatin1String("count")) {
                if (number && d == std::floor(d) && d >= minLanes && d <= maxLanes)
                    lanes.count = int(d);
                else
                    wrong(path, i18n::translate("SiteFile", "нужно целое от %1 до %2").arg(minLanes).arg(maxLanes));
            } else if (key == QLatin1String("roadEdge")) {
                if (number && std::fabs(d) <= siteGreatestRoadEdgeM)
                    lanes.edgeM = d;
                else
                    wrong(path, i18n::translate("SiteFile", "нужно число метров от −%1 до %1").arg(siteGreatestRoadEdgeM));
            } else if (key == QLatin1String("plateHeight")) {
                if (number && d >= 0 && d <= siteGreatestPlateHeightM)
                    lanes.plateHeightM = d;
                else
                    wrong(path, i18n::translate("SiteFile", "нужно число метров от 0 до %1").arg(siteGreatestPlateHeightM));
            } else if (key == QLatin1String("vehicle")) {
                // By id: a class missing from this computer's list is named when the site is opened.
                if (it->isString() && !it->toString().trimmed().isEmpty())
                    lanes.vehicle = storable(it->toString().trimmed());
                else
                    wrong(path, i18n::translate("SiteFile", "нужен код класса машины текстом, например «truck»"));
            } else {
                unknown(path);
            }
        }
    }

    // The frame check as a whole: a fault in any part leaves all of it out, since corners
    // without their frame, or a result without its corners, would mislead.
    std::optional<SiteFrame> readFrame(const QJsonValue& value)
    {
        const QString name = QStringLiteral("frame");
        const std::optional<QJsonObject> object = section(name, value);
        if (!object)
            return std::nullopt;
        SiteFrame frame;
        const auto drop = [&](const QString& key, const QString& why) {
            wrong(name + u'.' + key, i18n::translate("SiteFile", "%1; проверка по кадру не прочитана").arg(why));
            return std::nullopt;
        };
        const QJsonValue image = object->value(QLatin1String("image"));
        // Empty: corners given without their file (as kadrion-calc takes them).
        if (!image.isString())
            return drop(QStringLiteral("image"), i18n::translate("SiteFile", "нужен путь к кадру текстом"));
        frame.image = storable(image.toString());
        const QJsonValue size = object->value(QLatin1String("imageSize"));
        if (!size.isUndefined()) {
            const QStringList parts = size.toString().split(u'x');
            bool okW = false;
            bool okH = false;
            const int w = parts.size() == 2 ? parts[0].toInt(&okW) : 0;
            const int h = parts.size() == 2 ? parts[1].toInt(&okH) : 0;
            if (!size.isString() || !okW || !okH || w < 1 || h < 1 || w > maxFrameSide || h > maxFrameSide)
                return drop(QStringLiteral("imageSize"), i18n::translate("SiteFile", "нужен размер кадра «ШxВ» в пикселях"));
            frame.imageWidth = w;
            frame.imageRows = h;
        }
        const QJsonValue corners = object->value(QLatin1String("corners"));
        const CornerParse parsed =
            corners.isString() ? parseCorners(corners.toString().toStdString()) : CornerParse{};
        if (!parsed.corners)
            return drop(QStringLiteral("corners"),
                        corners.isString() ? QString::fromStdString(parsed.error)
                                           : i18n::translate("SiteFile", "нужны четыре угла текстом «x1,y1;x2,y2;x3,y3;x4,y4»"));
        frame.corners = *parsed.corners;
        const QJsonValue result = object->value(QLatin1String("result"));
        if (!result.isUndefined()) {
            QString key;
            frame.result = readFrameResult(result, key);
            if (!frame.result)
                return drop(key, i18n::translate("SiteFile", "нужно число"));
        }
        for (auto it = object->begin(); it != object->end(); ++it)
            if (!QStringList{"image", "imageSize", "corners", "result"}.contains(it.key()))
                unknown(name + u'.' + it.key());
        return frame;
    }

    // Nullopt with the faulty member's path in `key`.
    static std::optional<SiteFrameResult> readFrameResult(const QJsonValue& value, QString& key)
    {
        key = QStringLiteral("result");
        if (!value.isObject())
            return std::nullopt;
        const QJsonObject o = value.toObject();
        SiteFrameResult r;
        for (const auto& [name, field] : frameResultNumbers()) {
            const QJsonValue v = o.value(QLatin1String(name));
            if (!v.isDouble() || !std::isfinite(v.toDouble())) {
                key = QStringLiteral("result.") + QLatin1String(name);
                return std::nullopt;
            }
            r.*field = v.toDouble();
        }
        const QJsonValue ambiguous = o.value(QLatin1String("ambiguous"));
        const std::optional<CheckStatus> status = statusFromId(o.value(QLatin1String("status")).toString());
        if (!ambiguous.isBool() || !status) {
            key = ambiguous.isBool() ? QStringLiteral("result.status") : QStringLiteral("result.ambiguous");
            return std::nullopt;
        }
        r.ambiguous = ambiguous.toBool();
        r.status = *status;
        return r;
    }

    QStringList& ignored_;
};

}  // namespace

bool operator==(const SiteFrame& a, const SiteFrame& b)
{
    if (a.image != b.image || a.imageWidth != b.imageWidth || a.imageRows != b.imageRows || a.result != b.result
        || a.corners.size() != b.corners.size())
        return false;
    for (std::size_t i = 0; i < a.corners.size(); ++i)
        if (a.corners[i].x != b.corners[i].x || a.corners[i].y != b.corners[i].y)
            return false;
    return true;
}

const VehicleClass* siteVehicle(const VehicleData& data, const QString& wanted, QString& notice)
{
    notice.clear();
    if (wanted.isEmpty())
        return nullptr;
    if (const VehicleClass* k = data.find(wanted))
        return k;
    notice = escapedText(i18n::translate("SiteFile", "класс машины %1 не найден, взяты все классы").arg(quoted(wanted)));
    return nullptr;
}

bool sameSite(const Site& a, const Site& b)
{
    if (a.name != b.name || !(a.checks == b.checks) || a.frame != b.frame || !(a.place == b.place))
        return false;
    for (const InputField& f : inputFields()) {
        if (f.kind == InputKind::text ? a.inputs.*f.text != b.inputs.*f.text
            : f.kind == InputKind::flag ? (a.inputs.*f.index != 0) != (b.inputs.*f.index != 0)
                                        : a.inputs.*f.index != b.inputs.*f.index)
            return false;
    }
    return true;
}

Site defaultSite()
{
    Site site;
    site.inputs = inputsFromSettings(ViewFlags{}, defaultRecord());
    return site;
}

QByteArray writeSite(const Site& site)
{
    ObjectWriter inputs(1);
    ObjectWriter choices(1);
    ObjectWriter options(1);
    for (const InputField& f : inputFields()) {
        switch (f.kind) {
        case InputKind::text: inputs.add(f.siteKey, QString::fromStdString(site.inputs.*f.text)); break;
        case InputKind::choice: choices.add(f.siteKey, site.inputs.*f.index); break;
        case InputKind::flag: options.add(f.siteKey, site.inputs.*f.index != 0); break;
        }
    }
    // Only what differs from the default: a site that leaves a setting alone follows the default.
    ObjectWriter checks(1);
    for (const CheckField& f : checkFields()) {
        switch (f.kind) {
        case CheckKind::profile:
        case CheckKind::plate: {
            const QString& name = f.kind == CheckKind::profile ? site.checks.profile : site.checks.plate;
            if (!name.isEmpty())
                checks.add(f.siteKey, name);
            break;
        }
        case CheckKind::lens:
        case CheckKind::scan:
            if (const std::string text = checkValueText(f, site.checks); !text.empty())
                checks.add(f.siteKey, QString::fromStdString(text));
            break;
        case CheckKind::shutter:
        case CheckKind::number:
            if (const std::optional<double>& v = site.checks.*f.value)
                checks.add(f.siteKey, *v);
            else if (f.kind == CheckKind::shutter && site.checks.planShutter)
                checks.add(f.siteKey, QStringLiteral("plan"));
            break;
        case CheckKind::camera:
            if (site.checks.camera) {
                ObjectWriter camera(2);
                for (const auto& [name, value] : cameraMembers(*site.checks.camera))
                    camera.add(name, value);
                checks.add(f.siteKey, camera.text());
            }
            break;
        case CheckKind::resolution:
        case CheckKind::sensorFormat:
            if (const std::string text = checkValueText(f, site.checks); !text.empty())
                checks.add(f.siteKey, QString::fromStdString(text));
            break;
        case CheckKind::pixel:
            if (const auto& p = site.checks.pixelM) {
                if ((*p)[0] == (*p)[1])
                    checks.add(f.siteKey, inUnits((*p)[0], 1e6));
                else
                    checks.add(f.siteKey, QJsonArray{inUnits((*p)[0], 1e6), inUnits((*p)[1], 1e6)});
            }
            break;
        case CheckKind::sensorArea:
            if (const auto& a = site.checks.sensorM; a && site.checks.sensorFormat.empty())
                checks.add(f.siteKey, QJsonArray{inUnits((*a)[0], 1e3), inUnits((*a)[1], 1e3)});
            break;
        }
    }
    if (site.checks.plateSide)
        checks.add("plateSide", QString::fromLatin1(plateSideKey(*site.checks.plateSide)));
    // Only a site that set its lanes has the member: other sites stay byte for byte as they were.
    if (const SiteLanes& l = site.checks.lanes; l.isSet()) {
        ObjectWriter lanes(2);
        lanes.add("count", l.count);
        if (l.edgeM)
            lanes.add("roadEdge", *l.edgeM);
        if (l.plateHeightM)
            lanes.add("plateHeight", *l.plateHeightM);
        if (!l.vehicle.isEmpty())
            lanes.add("vehicle", l.vehicle);
        checks.add("lanes", lanes.text());
    }

    ObjectWriter top(0);
    top.add("format", QString::fromLatin1(siteFormat));
    top.add("version", siteFormatVersion);
    top.add("name", site.name);
    top.add(siteSection(InputKind::text), inputs.text());
    top.add(siteSection(InputKind::choice), choices.text());
    top.add(siteSection(InputKind::flag), options.text());
    top.add("checks", checks.text());
    // Only a site with a frame check kept has the member: older sites stay as they were.
    if (site.frame) {
        const SiteFrame& f = *site.frame;
        ObjectWriter frame(1);
        frame.add("image", f.image);
        if (f.imageWidth > 0 && f.imageRows > 0)
            frame.add("imageSize", QStringLiteral("%1x%2").arg(f.imageWidth).arg(f.imageRows));
        frame.add("corners", QString::fromStdString(cornersText(f.corners)));
        if (f.result) {
            ObjectWriter result(2);
            for (const auto& [name, field] : frameResultNumbers())
                result.add(name, (*f.result).*field);
            result.add("ambiguous", f.result->ambiguous);
            result.add("status", QString::fromLatin1(statusId(f.result->status)));
            frame.add("result", result.text());
        }
        top.add("frame", frame.text());
    }
    // Only a site placed in the world has the member: other sites stay byte for byte as they were.
    if (const SitePlace& p = site.place; p.isSet()) {
        ObjectWriter place(1);
        if (p.point) {
            place.add("latitude", p.point->latitudeDeg);
            place.add("longitude", p.point->longitudeDeg);
        }
        if (p.elevationM)
            place.add("elevation", *p.elevationM);
        if (!p.timeZone.isEmpty())
            place.add("timeZone", p.timeZone);
        if (p.headingDeg)
            place.add("heading", *p.headingDeg);
        if (p.roadHeadingDeg)
            place.add("roadHeading", *p.roadHeadingDeg);
        if (p.poleSide)
            place.add("poleSide", QString::fromLatin1(poleSideKey(*p.poleSide)));
        top.add("place", place.text());
    }
    return top.text() + '\n';
}

SiteReadResult readSite(const QByteArray& bytes, const QString& file)
{
    SiteReadResult result;
    const auto refuse = [&](const QString& what, int line = 0, int column = 0) {
        result.error = DataProblem{file, line, column, what};
        result.ignored.clear();
        return result;
    };
    if (bytes.trimmed().isEmpty())
        return refuse(i18n::translate("SiteFile", "файл пуст"));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        int line = 0;
        int column = 0;
        placeOf(bytes, error.offset, line, column);
        return refuse(parseErrorText(error.error), line, column);
    }
    if (!doc.isObject())
        return refuse(i18n::translate("SiteFile", "ожидался объект в фигурных скобках"));
    const QJsonObject top = doc.object();
    const QJsonValue format = top.value(QLatin1String("format"));
    if (format.toString() != QLatin1String(siteFormat))
        return refuse(format.isUndefined()
                          ? i18n::translate("SiteFile", "это не файл площадки (нет «format»: «%1»)").arg(QLatin1String(siteFormat))
                          : i18n::translate("SiteFile", "это не файл площадки (формат %1, нужен %2)")
                                .arg(quoted(format.toVariant().toString()), quoted(QLatin1String(siteFormat))));
    const QJsonValue version = top.value(QLatin1String("version"));
    const double v = version.toDouble(std::nan(""));
    if (!version.isDouble() || v != std::floor(v) || v < 1)
        return refuse(i18n::translate("SiteFile", "версия формата должна быть целым числом от 1"));

    Site site = defaultSite();
    if (v > siteFormatVersion)
        result.ignored << i18n::translate("SiteFile", "файл записан более новой версией программы (формат %1, эта "
                                                      "понимает %2): прочитано то, что понятно")
                              .arg(QString::number(v, 'g', 17))
                              .arg(siteFormatVersion);
    // Each path once: a list's entries share their list's path.
    QStringList repeated;
    for (const detail::DuplicatedKey& key : detail::duplicatedKeys(bytes))
        if (!repeated.contains(key.path))
            repeated << key.path;
    for (const QString& path : repeated)
        result.ignored << i18n::translate("SiteFile", "%1: задан больше одного раза, взято последнее значение")
                              .arg(quoted(escapedText(path)));
    SiteReader(result.ignored).read(top, site);
    result.site = std::move(site);
    return result;
}

SiteReadResult readSiteFile(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file;
    QString reason;
    if (!openInputFile(file, path, reason))
        return SiteReadResult{std::nullopt, DataProblem{shown, 0, 0, reason}, {}};
    if (file.size() > maxSiteFileBytes)
        return SiteReadResult{std::nullopt, DataProblem{shown, 0, 0, i18n::translate("SiteFile", "файл слишком велик")}, {}};
    const QByteArray bytes = file.read(maxSiteFileBytes + 1);
    if (bytes.size() > maxSiteFileBytes)
        return SiteReadResult{std::nullopt, DataProblem{shown, 0, 0, i18n::translate("SiteFile", "файл слишком велик")}, {}};
    return readSite(bytes, shown);
}

bool saveSiteFile(const Site& site, const QString& path, QString& error)
{
    return writeFileSafely(path, writeSite(site), error);
}

}  // namespace kadrion::data
