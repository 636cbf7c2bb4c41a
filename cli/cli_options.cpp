#include "cli_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>

#include <array>
#include <string>

namespace kadrion::cli {

namespace {

// Sensor formats in the order of the dialog's radio group (its index is matrixIndex).
constexpr std::array<const char*, 6> sensorNames{"1/4", "1/3", "1/2.7", "1/2.5", "1/2.3", "1/2"};

// A text option: its name and where its text goes in the dialog's inputs.
struct TextOption {
    const char* name;
    std::string DialogInputs::*field;
};

constexpr std::array<TextOption, 9> textOptions{{
    {"H", &DialogInputs::hStandText},
    {"L", &DialogInputs::lText},
    {"h", &DialogInputs::hText},
    {"B", &DialogInputs::roadWidthText},
    {"V", &DialogInputs::vText},
    {"N", &DialogInputs::nText},
    {"width", &DialogInputs::cameraWText},
    {"height", &DialogInputs::cameraHText},
    {"fo", &DialogInputs::f0Text},
}};

}  // namespace

DialogInputs firstRunInputs()
{
    return inputsFromSettings(ViewFlags{}, defaultRecord());
}

std::optional<QSize> parseSize(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,5})[xX]([0-9]{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int w = match.captured(1).toInt();
    const int h = match.captured(2).toInt();
    if (w < 1 || h < 1 || w > maxViewEdge || h > maxViewEdge)
        return std::nullopt;
    return QSize(w, h);
}

ParseOutcome parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // "-H 2" and "-help" read as "--H 2" and "--help": single letters are never bundled.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);

    const QString valueName = QStringLiteral("текст");
    for (const TextOption& t : textOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(t.name), QString(), valueName));

    const QCommandLineOption sensor(QStringLiteral("sensor"), QString(), QStringLiteral("формат"));
    const QCommandLineOption ip(QStringLiteral("ip"));
    const QCommandLineOption enlarged(QStringLiteral("enlarged"));
    const QCommandLineOption optimiseFo(QStringLiteral("optimise-fo"));
    const QCommandLineOption details(QStringLiteral("details"));
    const QCommandLineOption cameraLeft(QStringLiteral("camera-left"));
    const QCommandLineOption schemeSize(QStringLiteral("scheme-size"), QString(), QStringLiteral("WxH"));
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption renderCamera(QStringLiteral("render-camera"), QString(), QStringLiteral("файл"));
    const QCommandLineOption renderTable(QStringLiteral("render-table"), QString(), QStringLiteral("файл"));
    const QCommandLineOption renderScheme(QStringLiteral("render-scheme"), QString(), QStringLiteral("файл"));
    const QCommandLineOption cameraSize(QStringLiteral("camera-size"), QString(), QStringLiteral("WxH"));
    const QCommandLineOption tableSize(QStringLiteral("table-size"), QString(), QStringLiteral("WxH"));
    const QCommandLineOption noCar(QStringLiteral("no-car"));
    const QCommandLineOption noPath(QStringLiteral("no-path"));
    const QCommandLineOption noInfo(QStringLiteral("no-info"));
    // Our own help option: addHelpOption would claim -h, which is the offset h here.
    const QCommandLineOption help(QStringLiteral("help"));
    parser.addOptions({sensor, ip, enlarged, optimiseFo, details, cameraLeft, schemeSize, json,
                       renderCamera, renderTable, renderScheme, cameraSize, tableSize, noCar, noPath,
                       noInfo, help});

    ParseOutcome outcome;
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        outcome.error = unknown.isEmpty()
                            ? parser.errorText()
                            : QStringLiteral("неизвестный параметр: --%1").arg(unknown.first());
        return outcome;
    }
    if (!parser.positionalArguments().isEmpty()) {
        outcome.error = QStringLiteral("лишний аргумент: %1").arg(parser.positionalArguments().first());
        return outcome;
    }

    CalcOptions opts;
    opts.help = parser.isSet(help);
    opts.json = parser.isSet(json);

    DialogInputs& in = opts.recalc.inputs;
    in = firstRunInputs();
    for (const TextOption& t : textOptions) {
        const QString name = QString::fromLatin1(t.name);
        if (parser.isSet(name))
            in.*t.field = parser.value(name).toStdString();
    }
    if (parser.isSet(sensor)) {
        const QString text = parser.value(sensor);
        int index = -1;
        for (int i = 0; i < int(sensorNames.size()); ++i)
            if (text == QLatin1String(sensorNames[i]))
                index = i;
        if (index < 0) {
            outcome.error = QStringLiteral("неизвестный формат матрицы: %1 "
                                           "(допустимы 1/4, 1/3, 1/2.7, 1/2.5, 1/2.3, 1/2)")
                                .arg(text);
            return outcome;
        }
        in.matrixIndex = index;
    }
    if (parser.isSet(ip))
        in.cameraTypeIndex = 1;
    if (parser.isSet(enlarged))
        in.enlargedZoneCheck = 1;
    if (parser.isSet(optimiseFo))
        in.optimiseFoCheck = 1;
    if (parser.isSet(noCar))
        in.showCarCheck = 0;
    if (parser.isSet(noPath))
        in.showPathCheck = 0;
    if (parser.isSet(noInfo))
        in.showInfoCheck = 0;
    if (parser.isSet(cameraLeft)) {
        in.cameraLeftCheck = 1;
        opts.recalc.scheme.cameraLeftFromCar = 1;
    }
    opts.recalc.showScaleDetails = parser.isSet(details);

    // Each size option: where it goes, or the usage error naming it.
    struct SizeOption {
        const QCommandLineOption& option;
        QSize& target;
    };
    QSize scheme = defaultSchemeSize;
    for (const SizeOption& s : {SizeOption{schemeSize, scheme}, SizeOption{cameraSize, opts.render.cameraSize},
                                SizeOption{tableSize, opts.render.tableSize}}) {
        if (!parser.isSet(s.option))
            continue;
        const QString text = parser.value(s.option);
        const std::optional<QSize> size = parseSize(text);
        if (!size) {
            outcome.error = QStringLiteral("неверный размер --%1 %2 (нужно ШИРИНАxВЫСОТА в пикселях, "
                                           "от 1 до %3, например 621x368)")
                                .arg(s.option.names().first(), text)
                                .arg(maxViewEdge);
            return outcome;
        }
        s.target = *size;
    }
    opts.recalc.scheme.width = scheme.width();
    opts.recalc.scheme.height = scheme.height();

    opts.render.cameraFile = parser.value(renderCamera);
    opts.render.tableFile = parser.value(renderTable);
    opts.render.schemeFile = parser.value(renderScheme);

    outcome.options = std::move(opts);
    return outcome;
}

QString usageText()
{
    return QStringLiteral(
        "Использование: kadrion-calc [параметры]\n"
        "\n"
        "Один расчёт установки камеры распознавания номеров, как его выполняет главное окно\n"
        "Kadrion. Без параметров - значения первого запуска программы.\n"
        "Числа пишутся так же, как в полях окна (десятичный разделитель - точка или запятая).\n"
        "Каждый параметр со значением принимается в виде --H 2 и --H=2.\n"
        "\n"
        "Параметры установки:\n"
        "  --H текст        высота камеры над уровнем номера, м (2)\n"
        "  --L текст        расстояние от опоры до номера по земле, м (15)\n"
        "  --h текст        смещение траектории номера от опоры, м (2)\n"
        "  --B текст        ширина полосы, м (2.5)\n"
        "  --V текст        максимальная скорость, км/ч (25)\n"
        "  --N текст        число кадров (25)\n"
        "  --width текст    ширина изображения, пикс (768)\n"
        "  --height текст   высота изображения, пикс (576)\n"
        "  --fo текст       желаемое фокусное расстояние Fo, мм (0)\n"
        "  --sensor формат  формат матрицы: 1/4, 1/3, 1/2.7, 1/2.5, 1/2.3, 1/2 (1/3)\n"
        "  --ip             IP-камера (иначе аналоговая)\n"
        "  --enlarged       увеличенная зона распознавания\n"
        "  --optimise-fo    оптимизация для Fo\n"
        "  --details        строка с коэффициентом масштабирования в оценке\n"
        "  --camera-left    камера слева от машины\n"
        "  --scheme-size WxH  размер схемы дороги, по которой измеряется dL (621x368)\n"
        "\n"
        "Вывод:\n"
        "  --json           результат одним объектом JSON\n"
        "  --render-camera файл  изображение с камеры в PNG (размер --camera-size, 324x234)\n"
        "  --render-table файл   таблица вычисленных параметров в PNG (--table-size, 351x257)\n"
        "  --render-scheme файл  схема дороги в PNG (размер --scheme-size)\n"
        "  --camera-size WxH, --table-size WxH\n"
        "  --no-car, --no-path, --no-info  не показывать на схеме машину, путь распознавания,\n"
        "                   дополнительную информацию\n"
        "  --help           эта справка\n"
        "\n"
        "Код возврата: 0 - расчёт выполнен, 1 - параметры неверны (сообщение выведено),\n"
        "2 - ошибка в командной строке, 3 - не удалось записать результат.\n");
}

}  // namespace kadrion::cli
