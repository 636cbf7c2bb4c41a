// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_options.h"

#include <QStringList>

#include "language.h"
#include "text_rules.h"

namespace kadrion::cli {

namespace {

QString optionName(const CheckField& f)
{
    return QString::fromLatin1(f.option);
}

// "неверное значение --pixel-um 99 (нужен размер пикселя в мкм, ...)": the limits' own words.
QString limitsError(const CheckField& f, const QString& text)
{
    return i18n::translate("CliCheckOptions", "неверное значение --%1 %2 (%3)")
        .arg(optionName(f), text, QString::fromStdString(checkLimitsNeed(f)));
}

// Reads one option's text into options; false with the message when it is wrong.
bool readOne(const CheckField& f, const QString& text, CheckOptions& options, QString& error)
{
    const std::string utf8 = text.toStdString();
    switch (f.kind) {
    case CheckKind::profile:
        options.profile = text;
        options.profileFromSite = false;
        return true;
    case CheckKind::plate:
        options.plate = text;
        options.plateFromSite = false;
        return true;
    case CheckKind::lens: {
        // Two metres of focal length: no lens on a pole comes near.
        const std::optional<LensChoice> lens = parseLens(utf8);
        if (!lens || !checkLensWithinLimits(f, *lens)) {
            error = i18n::translate("CliCheckOptions", "неверный объектив --lens %1 (нужно фокусное расстояние в мм, например 12, "
                                   "или диапазон 2.8-12; не больше %2 мм)")
                        .arg(text)
                        .arg(f.greatest * 1000);
            return false;
        }
        options.lens = *lens;
        return true;
    }
    case CheckKind::scan:
        options.scan = parseScan(utf8);
        if (!options.scan) {
            error = i18n::translate("CliCheckOptions", "неверная развёртка --scan %1 (нужно progressive или interlaced)").arg(text);
            return false;
        }
        return true;
    case CheckKind::shutter: {
        if (isAutoShutterWord(utf8) || isPlanShutterWord(utf8)) {
            options.shutterS.reset();
            options.planShutter = isPlanShutterWord(utf8);
            return true;
        }
        const std::optional<double> value = parseShutter(utf8);
        if (!value || !checkValueWithinLimits(f, *value)) {
            error = i18n::translate("CliCheckOptions", "неверная выдержка --shutter %1 (нужно 1/1000 или секунды, например 0.002; "
                                   "от 1/1000000 до %2 с)")
                        .arg(text)
                        .arg(f.greatest);
            return false;
        }
        options.*f.value = value;
        return true;
    }
    case CheckKind::camera:
        // Found in the catalogue once it is read; a site's model gives way.
        options.cameraName = text.trimmed();
        options.camera.reset();
        if (options.cameraName.isEmpty()) {
            error = i18n::translate("CliCheckOptions", "--camera: нужен код или название камеры (kadrion-calc --list-cameras)");
            return false;
        }
        return true;
    case CheckKind::resolution: {
        const std::optional<std::array<int, 2>> size = parseResolution(utf8);
        if (!size || !checkValueWithinLimits(f, (*size)[0]) || !checkValueWithinLimits(f, (*size)[1])) {
            error = limitsError(f, text);
            return false;
        }
        options.resolution = size;
        return true;
    }
    case CheckKind::pixel:
    case CheckKind::sensorArea: {
        const bool pixel = f.kind == CheckKind::pixel;
        const std::optional<std::array<double, 2>> pair = parseNumberPair(utf8, pixel);
        const double unitsPerMetre = pixel ? 1e6 : 1e3;
        if (!pair || !checkValueWithinLimits(f, (*pair)[0] / unitsPerMetre) || !checkValueWithinLimits(f, (*pair)[1] / unitsPerMetre)) {
            error = limitsError(f, text);
            return false;
        }
        const std::array<double, 2> metres{(*pair)[0] / unitsPerMetre, (*pair)[1] / unitsPerMetre};
        if (pixel) {
            options.pixelM = metres;
        } else {
            options.sensorM = metres;
            options.sensorFormat.clear();
        }
        return true;
    }
    case CheckKind::sensorFormat: {
        const data::SensorData& table = data::builtInSensors();
        const std::optional<std::array<double, 2>> area = sensorFormatArea(table.formats, utf8);
        if (!area) {
            error = i18n::translate("CliCheckOptions", "неизвестный оптический формат --sensor-format %1 (допустимы %2; "
                                                       "матрица 4:3 - например 1/3@4:3)")
                        .arg(text, QString::fromStdString(sensorFormatNameList(table.formats)));
            return false;
        }
        options.sensorM = area;
        options.sensorFormat = commasToPoints(text.trimmed().toStdString());
        return true;
    }
    case CheckKind::number: {
        const std::optional<double> value = parseCheckValue(f, utf8);
        if (!value || !checkValueWithinLimits(f, *value)) {
            error = (f.zeroAllowed ? i18n::translate("CliCheckOptions", "неверное значение --%1 %2 (нужно неотрицательное "
                                                                        "число не больше %3, например 2.8)")
                                   : i18n::translate("CliCheckOptions", "неверное значение --%1 %2 (нужно положительное "
                                                                        "число не больше %3, например 2.8)"))
                        .arg(optionName(f), text)
                        .arg(f.greatest);
            return false;
        }
        options.*f.value = value;
        return true;
    }
    }
    return true;
}

}  // namespace

void CheckOptions::takeSite(const data::SiteChecks& site)
{
    static_cast<data::SiteChecks&>(*this) = site;
    profileFromSite = !site.profile.isEmpty();
    plateFromSite = !site.plate.isEmpty();
    // The site's lanes are the lane options' to carry: alone they ask for no checks table.
    data::SiteChecks camera = site;
    camera.lanes = {};
    given = !(camera == data::SiteChecks{});
}

std::vector<QCommandLineOption> checkOptionList()
{
    std::vector<QCommandLineOption> list;
    for (const CheckField* field : checkOptionFields()) {
        const CheckField& f = *field;
        list.emplace_back(optionName(f), i18n::translate("InputFields", f.help),
                          i18n::translate("InputFields", f.valueName));
    }
    list.emplace_back(QStringLiteral("plate-side"),
                      i18n::translate("CliCheckOptions", "номера читаются: front - спереди, у машин, идущих к камере "
                                                         "(тогда проверяются фары), rear - сзади (front)"),
                      i18n::translate("CliCheckOptions", "сторона"));
    list.emplace_back(QStringLiteral("list-profiles"), i18n::translate("CliCheckOptions", "профили и стандарты номеров, затем выход"));
    list.emplace_back(QStringLiteral("list-cameras"), i18n::translate("CliCheckOptions", "камеры каталога, затем выход"));
    list.emplace_back(QStringLiteral("rank-cameras"),
                      i18n::translate("CliCheckOptions", "подбор камеры: каждая камера каталога на этой площадке, лучшие "
                                                         "первыми (в JSON - член ranking)"));
    return list;
}

bool readCheckOptions(const QCommandLineParser& parser, CheckOptions& options, QString& error)
{
    for (const QCommandLineOption& o : checkOptionList())
        options.given = options.given || parser.isSet(o.names().first());
    options.listProfiles = parser.isSet(QStringLiteral("list-profiles"));
    options.listCameras = parser.isSet(QStringLiteral("list-cameras"));
    options.rankCameras = parser.isSet(QStringLiteral("rank-cameras"));
    // Values already there (from a site file) stay unless the option is given.
    for (const CheckField* f : checkOptionFields())
        if (parser.isSet(optionName(*f)) && !readOne(*f, parser.value(optionName(*f)), options, error))
            return false;
    if (parser.isSet(QStringLiteral("plate-side"))) {
        const QString text = parser.value(QStringLiteral("plate-side"));
        options.plateSide = parsePlateSide(text.trimmed().toStdString());
        if (!options.plateSide) {
            error = i18n::translate("CliCheckOptions", "неверная сторона номера --plate-side %1 (нужно front или rear)").arg(text);
            return false;
        }
    }
    return true;
}

bool resolveCheckSettings(const CheckOptions& options, const data::CheckData& data, CheckSettings& settings,
                          QString& error, QStringList& notices)
{
    return resolveCheckSettings(options, data, data::CameraData{}, settings, error, notices);
}

bool resolveCheckSettings(const CheckOptions& options, const data::CheckData& data, const data::CameraData& cameras,
                          CheckSettings& settings, QString& error, QStringList& notices,
                          std::optional<CameraModel>* chosen)
{
    // Each choice its own notice: one left over from the profile would be said again for the plate.
    QString profileNotice;
    const RecognizerProfile* profile = options.profileFromSite ? data::siteProfile(data, options.profile, profileNotice)
                                                               : data.findProfile(options.profile);
    if (!profileNotice.isEmpty())
        notices << profileNotice;
    if (!profile) {
        error = i18n::translate("CliCheckOptions", "нет профиля %1 (есть: %2)")
                    .arg(options.profile, QString::fromStdString(shortIdListOf(data.profiles)));
        return false;
    }
    QString plateNotice;
    const PlateStandard* plate =
        options.plateFromSite ? data::sitePlate(data, options.plate, plateNotice) : data.findPlate(options.plate);
    if (!plateNotice.isEmpty())
        notices << plateNotice;
    if (!plate) {
        error = i18n::translate("CliCheckOptions", "нет стандарта номера %1 (есть: %2)")
                    .arg(options.plate, QString::fromStdString(shortIdListOf(data.plates)));
        return false;
    }
    CheckCameraSettings camera = options;
    if (!options.cameraName.isEmpty()) {
        const CameraModel* model = cameras.find(options.cameraName);
        if (!model) {
            error = i18n::translate("CliCheckOptions", "нет камеры %1 (есть: %2)")
                        .arg(options.cameraName, QString::fromStdString(shortIdListOf(cameras.cameras)));
            return false;
        }
        camera.camera = *model;
    } else if (options.camera) {
        QString cameraNotice;
        camera.camera = data::siteCamera(cameras, *options.camera, cameraNotice);
        if (!cameraNotice.isEmpty())
            notices << cameraNotice;
    }
    settings.profile = *profile;
    settings.plate = *plate;
    applyCameraSettings(camera, settings);
    settings.plateSide = options.plateSide.value_or(PlateSide::front);
    settings.headlights = data.headlights;
    if (chosen)
        *chosen = camera.camera;
    return true;
}

}  // namespace kadrion::cli
