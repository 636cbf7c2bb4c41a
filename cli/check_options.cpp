#include "check_options.h"

#include <QStringList>

#include "language.h"

namespace kadrion::cli {

namespace {

QString optionName(const CheckField& f)
{
    return QString::fromLatin1(f.option);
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
    list.emplace_back(QStringLiteral("list-profiles"), i18n::translate("CliCheckOptions", "профили и стандарты номеров, затем выход"));
    return list;
}

bool readCheckOptions(const QCommandLineParser& parser, CheckOptions& options, QString& error)
{
    for (const QCommandLineOption& o : checkOptionList())
        options.given = options.given || parser.isSet(o.names().first());
    options.listProfiles = parser.isSet(QStringLiteral("list-profiles"));
    // Values already there (from a site file) stay unless the option is given.
    for (const CheckField* f : checkOptionFields())
        if (parser.isSet(optionName(*f)) && !readOne(*f, parser.value(optionName(*f)), options, error))
            return false;
    return true;
}

bool resolveCheckSettings(const CheckOptions& options, const data::CheckData& data, CheckSettings& settings,
                          QString& error, QStringList& notices)
{
    QString notice;
    const RecognizerProfile* profile =
        options.profileFromSite ? data::siteProfile(data, options.profile, notice) : data.findProfile(options.profile);
    if (!notice.isEmpty())
        notices << notice;
    if (!profile) {
        error = i18n::translate("CliCheckOptions", "нет профиля %1 (есть: %2)")
                    .arg(options.profile, QString::fromStdString(shortIdListOf(data.profiles)));
        return false;
    }
    const PlateStandard* plate =
        options.plateFromSite ? data::sitePlate(data, options.plate, notice) : data.findPlate(options.plate);
    if (!notice.isEmpty())
        notices << notice;
    if (!plate) {
        error = i18n::translate("CliCheckOptions", "нет стандарта номера %1 (есть: %2)")
                    .arg(options.plate, QString::fromStdString(shortIdListOf(data.plates)));
        return false;
    }
    settings.profile = *profile;
    settings.plate = *plate;
    applyCameraSettings(options, settings);
    return true;
}

}  // namespace kadrion::cli
