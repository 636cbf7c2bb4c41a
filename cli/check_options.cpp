#include "check_options.h"

#include <QStringList>

#include <array>

namespace kadrion::cli {

namespace {

// A number option: its name, what it must be, and where it goes.
struct NumberOption {
    const char* name;
    const char* description;
    bool zeroAllowed;
    double greatest;    // beyond any camera: a typing slip, not a setting
    std::optional<double> CheckOptions::*field;
};

constexpr std::array<NumberOption, 6> numberOptions{{
    {"fps", "частота кадров камеры, кадр/с (25)", false, 1000, &CheckOptions::fps},
    {"aperture", "диафрагменное число (1.6)", false, 64, &CheckOptions::aperture},
    {"coc-px", "допустимый кружок нерезкости, пикс (2)", false, 100, &CheckOptions::cocPx},
    {"focus", "глубина фокусировки по оптической оси, м (до оптимальной точки)", false, 10000, &CheckOptions::focusM},
    {"ir-range", "дальность подсветки, м (0 - не проверять)", true, 10000, &CheckOptions::illuminatorRangeM},
    {"ir-offset", "расстояние от подсветки до объектива, м (не задано - угол наблюдения не проверяется)", true, 100,
     &CheckOptions::illuminatorOffsetM},
}};

// A second is already a hundred times any plate camera's exposure; a microsecond the shortest.
constexpr double greatestShutterS = 1.0;
constexpr double leastShutterS = 1e-6;
// Two metres of focal length: no lens on a pole comes near.
constexpr double greatestLensM = 2.0;

QString option(const char* name)
{
    return QString::fromLatin1(name);
}

template <typename T>
QStringList idsOf(const std::vector<T>& list)
{
    QStringList ids;
    for (const T& item : list)
        ids << QString::fromStdString(item.id);
    return ids;
}

}  // namespace

std::vector<QCommandLineOption> checkOptionList()
{
    const QString number = QStringLiteral("число");
    std::vector<QCommandLineOption> list{
        QCommandLineOption(option("profile"),
                           QStringLiteral("профиль программы распознавания: код или название (первый: basic)"),
                           QStringLiteral("имя")),
        QCommandLineOption(option("plate"), QStringLiteral("стандарт номера: ru, eu (ru)"),
                           QStringLiteral("стандарт")),
        QCommandLineOption(option("shutter"), QStringLiteral("выдержка камеры: 1/1000 или секунды (расчётная dt)"),
                           QStringLiteral("выдержка")),
        QCommandLineOption(option("lens"),
                           QStringLiteral("объектив, мм: 12 или вариофокальный 2.8-12 (по расчёту - F расчёта)"),
                           QStringLiteral("мм")),
        QCommandLineOption(option("scan"),
                           QStringLiteral("развёртка: progressive или interlaced (interlaced для высоты 576, 288, "
                                          "512, 256)"),
                           QStringLiteral("вид")),
    };
    for (const NumberOption& n : numberOptions)
        list.emplace_back(option(n.name), QString::fromUtf8(n.description), number);
    list.emplace_back(option("list-profiles"), QStringLiteral("профили и стандарты номеров, затем выход"));
    return list;
}

bool readCheckOptions(const QCommandLineParser& parser, CheckOptions& options, QString& error)
{
    for (const QCommandLineOption& o : checkOptionList())
        options.given = options.given || parser.isSet(o.names().first());
    options.listProfiles = parser.isSet(option("list-profiles"));
    // Values already there (from a site file) stay unless the option is given.
    if (parser.isSet(option("profile"))) {
        options.profile = parser.value(option("profile"));
        options.profileFromSite = false;
    }
    if (parser.isSet(option("plate"))) {
        options.plate = parser.value(option("plate"));
        options.plateFromSite = false;
    }
    if (parser.isSet(option("shutter"))) {
        const QString text = parser.value(option("shutter"));
        options.shutterS = parseShutter(text.toStdString());
        if (!options.shutterS || *options.shutterS > greatestShutterS || *options.shutterS < leastShutterS) {
            error = QStringLiteral("неверная выдержка --shutter %1 (нужно 1/1000 или секунды, например 0.002; "
                                   "от 1/1000000 до %2 с)")
                        .arg(text)
                        .arg(greatestShutterS);
            return false;
        }
    }
    if (parser.isSet(option("lens"))) {
        const QString text = parser.value(option("lens"));
        const std::optional<LensChoice> lens = parseLens(text.toStdString());
        if (!lens || lens->maxM > greatestLensM) {
            error = QStringLiteral("неверный объектив --lens %1 (нужно фокусное расстояние в мм, например 12, "
                                   "или диапазон 2.8-12; не больше %2 мм)")
                        .arg(text)
                        .arg(greatestLensM * 1000);
            return false;
        }
        options.lens = *lens;
    }
    if (parser.isSet(option("scan"))) {
        const QString text = parser.value(option("scan"));
        options.scan = parseScan(text.toStdString());
        if (!options.scan) {
            error = QStringLiteral("неверная развёртка --scan %1 (нужно progressive или interlaced)").arg(text);
            return false;
        }
    }
    for (const NumberOption& n : numberOptions) {
        if (!parser.isSet(option(n.name)))
            continue;
        const QString text = parser.value(option(n.name));
        const std::optional<double> value = parseCheckNumber(text.toStdString());
        if (!value || (!n.zeroAllowed && !(*value > 0)) || *value > n.greatest) {
            error = QStringLiteral("неверное значение --%1 %2 (нужно %3 число не больше %4, например 2.8)")
                        .arg(option(n.name), text,
                             n.zeroAllowed ? QStringLiteral("неотрицательное") : QStringLiteral("положительное"))
                        .arg(n.greatest);
            return false;
        }
        options.*n.field = value;
    }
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
        error = QStringLiteral("нет профиля %1 (есть: %2)")
                    .arg(options.profile, idsOf(data.profiles).join(QStringLiteral(", ")));
        return false;
    }
    const PlateStandard* plate =
        options.plateFromSite ? data::sitePlate(data, options.plate, notice) : data.findPlate(options.plate);
    if (!notice.isEmpty())
        notices << notice;
    if (!plate) {
        error = QStringLiteral("нет стандарта номера %1 (есть: %2)")
                    .arg(options.plate, idsOf(data.plates).join(QStringLiteral(", ")));
        return false;
    }
    settings.profile = *profile;
    settings.plate = *plate;
    settings.shutterS = options.shutterS;
    settings.fps = options.fps;
    settings.aperture = options.aperture;
    settings.cocPx = options.cocPx;
    settings.focusM = options.focusM;
    settings.illuminatorRangeM = options.illuminatorRangeM;
    settings.lens = options.lens;
    settings.scan = options.scan;
    settings.illuminatorOffsetM = options.illuminatorOffsetM;
    return true;
}

}  // namespace kadrion::cli
