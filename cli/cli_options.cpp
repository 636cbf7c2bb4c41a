// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <array>
#include <string>

#include "batch.h"
#include "help_text.h"
#include "input_fields.h"
#include "kadrion_version.h"
#include "language.h"
#include "text.h"

namespace kadrion::cli {

namespace {

QString sensorList()
{
    return QString::fromStdString(sensorNameList());
}

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// "description (first-run value)"
QString withDefault(const QString& description, const QString& value)
{
    return QStringLiteral("%1 (%2)").arg(description, value);
}

QString translated(const char* source) { return i18n::translate("CliOptions", source); }

// The values' names in the help, as the help's language writes them.
constexpr const char* fileValue = KADRION_TR_NOOP("CliOptions", "файл");
constexpr const char* textValue = KADRION_TR_NOOP("CliOptions", "текст");
constexpr const char* folderValue = KADRION_TR_NOOP("CliOptions", "папка");
constexpr const char* sensorValue = KADRION_TR_NOOP("CliOptions", "формат");
constexpr const char* rangeValue = KADRION_TR_NOOP("CliOptions", "ОТ:ДО");

QCommandLineOption valueOption(const char* name, const QString& description, const char* valueName)
{
    return QCommandLineOption(QString::fromLatin1(name), description, translated(valueName));
}

QCommandLineOption switchOption(const char* name, const QString& description)
{
    return QCommandLineOption(QString::fromLatin1(name), description);
}

// Every option of the tool with its own help text; the parser and --help both read these.
struct ToolOptions {
    explicit ToolOptions(const DialogInputs& defaults)
        : details(switchOption("details", i18n::translate("CliOptions", "строка с коэффициентом масштабирования в оценке")))
        , schemeSize(valueOption("scheme-size",
                                 withDefault(i18n::translate("CliOptions", "размер схемы дороги, по которой измеряется dL"),
                                             sizeText(defaultSchemeSize)),
                                 "WxH"))
        , json(switchOption("json", i18n::translate("CliOptions", "результат одним объектом JSON (с --batch: по строке JSON на площадку)")))
        , renderCamera(valueOption("render-camera",
                                   i18n::translate("CliOptions", "изображение с камеры в PNG (размер --camera-size)"), fileValue))
        , renderTable(valueOption("render-table",
                                  i18n::translate("CliOptions", "таблица вычисленных параметров в PNG (размер --table-size)"),
                                  fileValue))
        , renderScheme(
              valueOption("render-scheme", i18n::translate("CliOptions", "схема дороги в PNG (размер --scheme-size)"), fileValue))
        , textBoxes(valueOption("text-boxes",
                                i18n::translate("CliOptions", "в JSON: для каждого нарисованного вида каждая надпись и её "
                                               "прямоугольник в пикселях (left, top, right, bottom) в порядке "
                                               "рисования"),
                                fileValue))
        , cameraSize(valueOption("camera-size", withDefault(i18n::translate("CliOptions", "размер изображения с камеры"), sizeText(defaultCameraSize)),
                                 "WxH"))
        , tableSize(valueOption("table-size", withDefault(i18n::translate("CliOptions", "размер таблицы"), sizeText(defaultTableSize)), "WxH"))
        , map(valueOption("map", i18n::translate("CliOptions", "карта выполнимости H x L в PNG (размер --map-size)"), fileValue))
        , mapSize(valueOption("map-size", withDefault(i18n::translate("CliOptions", "размер карты"), sizeText(defaultMapSize)), "WxH"))
        , mapH(valueOption("map-h",
                           i18n::translate("CliOptions", "диапазон высоты H на карте, м (%1:%2)")
                               .arg(defaultMapHFrom)
                               .arg(defaultMapHTo),
                           rangeValue))
        , mapL(valueOption("map-l",
                           i18n::translate("CliOptions", "диапазон расстояния L на карте, м (от max(начало H, %1) до %2)")
                               .arg(smallestMapLFrom)
                               .arg(defaultMapLTo),
                           rangeValue))
        , mapGrid(valueOption("map-grid",
                              i18n::translate("CliOptions", "число клеток карты: по L x по H (%1x%2)")
                                  .arg(defaultMapColumns)
                                  .arg(defaultMapRows),
                              "CxR"))
        // Our own help and version options: addHelpOption would claim -h, which is also the offset's --h;
        // parseCommandLine reads the single-dash letters itself.
        , help(switchOption("help", i18n::translate("CliOptions", "эта справка (также -h, -?)")))
        , lang(valueOption("lang",
                           i18n::translate("CliOptions",
                                           "язык вывода, справки и сообщений: ru (русский, по умолчанию) или en "
                                           "(английский)"),
                           "ru|en"))
        , version(switchOption("version", i18n::translate("CliOptions", "версия программы и Qt (также -v, -V)")))
        , report(valueOption("report",
                             i18n::translate("CliOptions", "отчёт PDF: исходные данные, результаты, предупреждения, изображение "
                                            "с камеры и схема дороги"),
                             fileValue))
        , name(valueOption("name", i18n::translate("CliOptions", "название площадки в отчёте"), textValue))
        , batch(valueOption("batch",
                            i18n::translate("CliOptions", "рассчитать каждую строку файла CSV (- стандартный ввод); заголовок "
                                           "называет столбцы именами параметров и name"),
                            fileValue))
        , out(valueOption("out", i18n::translate("CliOptions", "результаты --batch в файл (иначе в стандартный вывод)"), fileValue))
        , reportDir(valueOption("report-dir", i18n::translate("CliOptions", "отчёт PDF для каждой строки --batch"), folderValue))
        , site(valueOption("site",
                           i18n::translate("CliOptions", "взять параметры из файла площадки (*.kadrion); заданные здесь "
                                          "параметры важнее"),
                           fileValue))
        , saveSite(valueOption("save-site",
                               i18n::translate("CliOptions", "записать площадку с итоговыми параметрами в файл"), fileValue))
    {
        // The window's inputs, as the field table lists them.
        for (const InputField* field : inputOptionFields()) {
            const InputField& f = *field;
            switch (f.form) {
            case OptionForm::text:
                inputs << valueOption(f.option, withDefault(i18n::translate("InputFields", f.help), QString::fromStdString(defaults.*f.text)),
                                      textValue);
                break;
            case OptionForm::sensor:
                inputs << valueOption(f.option,
                                      QStringLiteral("%1: %2 (%3)")
                                          .arg(i18n::translate("InputFields", f.help), sensorList(),
                                               QString::fromStdString(reportValue(f, defaults)).remove(u'"')),
                                      sensorValue);
                break;
            case OptionForm::setsOne:
            case OptionForm::setsZero:
                inputs << switchOption(f.option, i18n::translate("InputFields", f.help));
                break;
            case OptionForm::none:
                continue;
            }
            inputFor << &f;
        }
    }

    // The input options of one form or another (the switches that clear a flag are output's).
    QList<QCommandLineOption> inputOptions(bool clearing) const
    {
        QList<QCommandLineOption> list;
        for (qsizetype i = 0; i < inputs.size(); ++i)
            if ((inputFor[i]->form == OptionForm::setsZero) == clearing)
                list << inputs[i];
        return list;
    }

    // The installation's parameters and the output's, each in the order --help lists them.
    QList<QCommandLineOption> setupSection() const
    {
        return QList<QCommandLineOption>{site} + inputOptions(false) + QList<QCommandLineOption>{details, schemeSize};
    }
    QList<QCommandLineOption> outputSection() const
    {
        return QList<QCommandLineOption>{json, renderCamera, renderTable, renderScheme, textBoxes, cameraSize, tableSize}
               + inputOptions(true) + QList<QCommandLineOption>{report, name, saveSite, lang, help, version};
    }
    QList<QCommandLineOption> batchSection() const { return {batch, out, reportDir}; }

    // The options that set up one pass: with --batch each row brings its own.
    QList<QCommandLineOption> singlePassOptions() const
    {
        return setupSection()
               + QList<QCommandLineOption>{renderCamera, renderTable, renderScheme, textBoxes, report, name, site,
                                           saveSite}
               + mapSection();
    }
    QList<QCommandLineOption> mapSection() const { return {map, mapSize, mapH, mapL, mapGrid}; }

    QList<QCommandLineOption> inputs;           // the input fields that have an option, in the table's order
    QList<const InputField*> inputFor;          // the field of each
    QCommandLineOption details;
    QCommandLineOption schemeSize;
    QCommandLineOption json;
    QCommandLineOption renderCamera;
    QCommandLineOption renderTable;
    QCommandLineOption renderScheme;
    QCommandLineOption textBoxes;
    QCommandLineOption cameraSize;
    QCommandLineOption tableSize;
    QCommandLineOption map;
    QCommandLineOption mapSize;
    QCommandLineOption mapH;
    QCommandLineOption mapL;
    QCommandLineOption mapGrid;
    QCommandLineOption help;
    QCommandLineOption lang;
    QCommandLineOption version;
    QCommandLineOption report;
    QCommandLineOption name;
    QCommandLineOption batch;
    QCommandLineOption out;
    QCommandLineOption reportDir;
    QCommandLineOption site;
    QCommandLineOption saveSite;
};

// "--name value", as the help lists an option.
QString synopsisOf(const QCommandLineOption& option)
{
    QString synopsis = QStringLiteral("--") + option.names().first();
    if (!option.valueName().isEmpty())
        synopsis += QLatin1Char(' ') + option.valueName();
    return synopsis;
}

// "  --name value   description", every description of the help in one column.
QString helpLines(const QList<QCommandLineOption>& options, qsizetype column)
{
    QList<std::pair<QString, QString>> lines;
    for (const QCommandLineOption& option : options)
        lines.append({synopsisOf(option), option.description()});
    return help::optionLines(lines, column);
}

// The usual short forms of help and version. Single-dash words are long options here ("-H 2" is
// "--H 2"), so "-h" and "-V" would be the offset and the speed, missing their values: as the
// usual short forms they mean help and version, and --h and --V keep the offset and the speed.
// A value of an option ("--name -h") is left as it is.
QStringList withShortForms(const QStringList& arguments, const QList<QCommandLineOption>& options)
{
    QSet<QString> takesValue;
    for (const QCommandLineOption& o : options)
        if (!o.valueName().isEmpty())
            for (const QString& name : o.names())
                takesValue.insert(name);
    QStringList out = arguments.mid(0, 1);  // the program's name
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--")) {
            // After it nothing is an option.
            out << arguments.mid(i);
            break;
        }
        if (arg == QLatin1String("-h") || arg == QLatin1String("-?")) {
            out << QStringLiteral("--help");
            continue;
        }
        if (arg == QLatin1String("-v") || arg == QLatin1String("-V")) {
            out << QStringLiteral("--version");
            continue;
        }
        out << arg;
        if (arg.startsWith(QLatin1Char('-')) && !arg.contains(QLatin1Char('='))) {
            const QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
            if (takesValue.contains(name) && i + 1 < arguments.size())
                out << arguments.at(++i);
        }
    }
    return out;
}

// QCommandLineParser's own messages (English, and naming the option as typed) in our words.
QString parserErrorText(const QCommandLineParser& parser)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return i18n::translate("CliOptions", "неизвестный параметр: --%1").arg(unknown.first());
    static const QRegularExpression missing(QStringLiteral("^Missing value after '-*([^']*)'\\.?$"));
    static const QRegularExpression unexpected(QStringLiteral("^Unexpected value after '-*([^']*)'\\.?$"));
    const QString text = parser.errorText();
    if (const QRegularExpressionMatch m = missing.match(text); m.hasMatch())
        return i18n::translate("CliOptions", "нет значения у параметра --%1").arg(m.captured(1));
    if (const QRegularExpressionMatch m = unexpected.match(text); m.hasMatch())
        return i18n::translate("CliOptions", "параметр --%1 не принимает значения").arg(m.captured(1));
    return text;
}

}  // namespace

QString versionLine()
{
    return QStringLiteral("kadrion-calc %1 (Qt %2)\n").arg(QLatin1String(programVersion), QLatin1String(qVersion()));
}

DialogInputs firstRunInputs()
{
    return inputsFromSettings(ViewFlags{}, defaultRecord());
}

std::optional<std::pair<int, int>> parseTimes(const QString& text)
{
    // People type the sign as they find it: Latin x or X, the Cyrillic х (same key), or ×.
    static const QRegularExpression pattern(QStringLiteral("^\\s*([0-9]{1,6})\\s*[xX\u0445\u00d7]\\s*([0-9]{1,6})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return std::pair(match.captured(1).toInt(), match.captured(2).toInt());
}

std::optional<QSize> parseSize(const QString& text)
{
    const std::optional<std::pair<int, int>> edges = parseTimes(text);
    if (!edges)
        return std::nullopt;
    const auto [w, h] = *edges;
    if (w < 1 || h < 1 || w > maxViewEdge || h > maxViewEdge)
        return std::nullopt;
    return QSize(w, h);
}

std::optional<std::pair<int, int>> parseGrid(const QString& text)
{
    const std::optional<std::pair<int, int>> cells = parseTimes(text);
    if (!cells || cells->first < 1 || cells->second < 1
        || static_cast<long long>(cells->first) * cells->second > maxMapCells)
        return std::nullopt;
    return cells;
}

namespace {

// Every option the parser knows, in one list.
QList<QCommandLineOption> allOptions(const ToolOptions& options)
{
    QList<QCommandLineOption> all = options.setupSection() + options.outputSection() + options.batchSection()
                                    + options.mapSection();
    for (const QCommandLineOption& o : checkOptionList())
        all << o;
    for (const QCommandLineOption& o : laneOptionList())
        all << o;
    for (const QCommandLineOption& o : verifyOptionList())
        all << o;
    for (const QCommandLineOption& o : sunOptionList())
        all << o;
    for (const QCommandLineOption& o : viewOptionList())
        all << o;
    return all;
}

QString badLanguage(const QString& value)
{
    return i18n::translate("CliOptions", "неизвестный язык --lang %1 (допустимы ru, en)").arg(value);
}

}  // namespace

LanguageRequest findLanguage(const QStringList& arguments)
{
    // The same walk as the parser's: an option's value is skipped, "--" ends the options.
    const QList<QCommandLineOption> all = allOptions(ToolOptions(firstRunInputs()));
    const QStringList words = withShortForms(arguments, all);
    QSet<QString> takesValue;
    for (const QCommandLineOption& o : all)
        if (!o.valueName().isEmpty())
            for (const QString& name : o.names())
                takesValue.insert(name);
    std::optional<QString> value;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& word = words.at(i);
        if (word == QLatin1String("--"))
            break;
        if (!word.startsWith(QLatin1Char('-')))
            continue;
        const QString body = word.mid(word.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = body.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? body : body.left(equals);
        if (name == QLatin1String("lang")) {
            if (equals >= 0)
                value = body.mid(equals + 1);
            else if (i + 1 < words.size())
                value = words.at(++i);
        } else if (equals < 0 && takesValue.contains(name)) {
            ++i;
        }
    }
    LanguageRequest request;
    if (!value)
        return request;
    request.language = i18n::languageFromCode(*value);
    if (!request.language)
        request.error = badLanguage(*value);
    return request;
}

QString standardInputName()
{
    return i18n::translate("CliOptions", "стандартный ввод");
}

ParseOutcome parseCommandLine(const QStringList& arguments, const InputReader& standardInput)
{
    QCommandLineParser parser;
    // "-H 2" and "-help" read as "--H 2" and "--help": single letters are never bundled.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);

    const ToolOptions options(firstRunInputs());
    const QList<QCommandLineOption> all = allOptions(options);
    parser.addOptions(all);

    ParseOutcome outcome;
    if (!parser.parse(withShortForms(arguments, all))) {
        outcome.error = parserErrorText(parser);
        return outcome;
    }
    if (!parser.positionalArguments().isEmpty()) {
        outcome.error = i18n::translate("CliOptions", "лишний аргумент: %1").arg(parser.positionalArguments().first());
        return outcome;
    }

    CalcOptions opts;
    if (parser.isSet(options.lang)) {
        opts.language = i18n::languageFromCode(parser.value(options.lang));
        if (!opts.language) {
            outcome.error = badLanguage(parser.value(options.lang));
            return outcome;
        }
    }
    opts.help = parser.isSet(options.help);
    opts.version = parser.isSet(options.version);
    // Help and version answer whatever else the line holds, as the usual tools do.
    if (opts.help || opts.version) {
        outcome.options = std::move(opts);
        return outcome;
    }
    // One value each: the parser would silently keep the last, and which was meant is not ours to
    // guess. --lang is read before the rest and its last counts, so that a script's own can follow.
    for (const QCommandLineOption& o : all)
        if (!o.valueName().isEmpty() && o.names().first() != options.lang.names().first()
            && parser.values(o).size() > 1) {
            outcome.error =
                i18n::translate("CliOptions", "параметр --%1 задан больше одного раза").arg(o.names().first());
            return outcome;
        }
    // An empty name would mean no file at all (or standard output): said, not guessed. --report
    // and --text-boxes say it in their own words below.
    for (const QCommandLineOption* o : {&options.saveSite, &options.renderCamera, &options.renderTable,
                                        &options.renderScheme, &options.map, &options.out, &options.reportDir})
        if (parser.isSet(*o) && parser.value(*o).isEmpty()) {
            outcome.error = (o == &options.reportDir ? i18n::translate("CliOptions", "--%1: нужно имя папки")
                                                     : i18n::translate("CliOptions", "--%1: нужно имя файла"))
                                .arg(o->names().first());
            return outcome;
        }
    opts.json = parser.isSet(options.json);
    // "-" is standard output for a file that can go there: one of them at most, and not beside
    // the pass's JSON, which goes there too.
    struct DashOutput {
        const QCommandLineOption& option;
        bool binary;
    };
    for (const DashOutput& d : {DashOutput{options.saveSite, false}, DashOutput{options.renderCamera, true},
                                DashOutput{options.renderTable, true}, DashOutput{options.renderScheme, true},
                                DashOutput{options.textBoxes, false}, DashOutput{options.map, true},
                                DashOutput{options.report, true}}) {
        if (!parser.isSet(d.option) || parser.value(d.option) != QLatin1String("-"))
            continue;
        if (!opts.standardOutput.isEmpty()) {
            outcome.error = i18n::translate("CliOptions", "--%1 - и --%2 -: в стандартный вывод идёт только один файл")
                                .arg(opts.standardOutput, d.option.names().first());
            return outcome;
        }
        opts.standardOutput = d.option.names().first();
        opts.standardOutputBinary = d.binary;
    }
    if (opts.json && !opts.standardOutput.isEmpty()) {
        outcome.error = i18n::translate("CliOptions", "--json и --%1 -: в стандартный вывод идёт что-то одно")
                            .arg(opts.standardOutput);
        return outcome;
    }

    DialogInputs& in = opts.recalc.inputs;
    in = firstRunInputs();
    std::optional<data::SiteFrame> siteFrame;
    // A site file gives every value first; the options given here replace its values.
    if (parser.isSet(options.site)) {
        const QString path = parser.value(options.site);
        const bool fromInput = path == QLatin1String("-") && standardInput;
        data::SiteReadResult read;
        if (fromInput) {
            QString why;
            const std::optional<QByteArray> bytes = standardInput(data::maxSiteFileBytes, why);
            if (!bytes)
                read.error = data::DataProblem{standardInputName(), 0, 0, why};
            else if (bytes->size() > data::maxSiteFileBytes)
                read.error = data::DataProblem{standardInputName(), 0, 0, i18n::translate("CliOptions", "файл слишком велик")};
            else
                read = data::readSite(*bytes, standardInputName());
        } else {
            read = data::readSiteFile(path);
        }
        if (!read.site) {
            outcome.error = i18n::translate("CliOptions", "площадка не прочитана: %1").arg(read.error->text());
            outcome.fileError = true;
            return outcome;
        }
        opts.siteFile = path;
        for (const QString& item : read.ignored)
            outcome.warnings << i18n::translate("CliOptions", "файл площадки «%1»: пропущено %2")
                                    .arg(fromInput ? standardInputName() : QDir::toNativeSeparators(path), item);
        in = read.site->inputs;
        opts.siteName = read.site->name;
        opts.checks.takeSite(read.site->checks);
        opts.lanes.takeSite(read.site->checks.lanes);
        opts.sun.takeSite(read.site->place);
        siteFrame = read.site->frame;
    }
    opts.saveSitePath = parser.value(options.saveSite);
    for (qsizetype i = 0; i < options.inputs.size(); ++i) {
        const InputField& f = *options.inputFor[i];
        if (!parser.isSet(options.inputs[i]))
            continue;
        const QString text = parser.value(options.inputs[i]);
        switch (f.form) {
        case OptionForm::text:
            in.*f.text = text.toStdString();
            break;
        case OptionForm::sensor: {
            // A decimal comma as in the number options: 1/2,7 is 1/2.7.
            const std::optional<int> index = sensorIndex(text.toStdString());
            if (!index) {
                // The main window's formats are six; any other is the installed camera's own sensor.
                outcome.error = i18n::translate("CliOptions", "неизвестный формат матрицы: %1 (допустимы %2)").arg(text, sensorList())
                                + i18n::translate("CliOptions", "; матрица установленной камеры задаётся --sensor-format, "
                                                                "--sensor-mm или --pixel-um");
                return outcome;
            }
            in.*f.index = *index;
            break;
        }
        case OptionForm::setsOne:
            in.*f.index = 1;
            break;
        case OptionForm::setsZero:
            in.*f.index = 0;
            break;
        case OptionForm::none:
            break;
        }
    }
    opts.recalc.scheme.cameraLeftFromCar = in.cameraLeftCheck != 0 ? 1 : 0;
    opts.recalc.showScaleDetails = parser.isSet(options.details);

    // Each size option: where it goes, or the usage error naming it.
    struct SizeOption {
        const QCommandLineOption& option;
        QSize& target;
    };
    QSize scheme = defaultSchemeSize;
    for (const SizeOption& s : {SizeOption{options.schemeSize, scheme},
                                SizeOption{options.cameraSize, opts.render.cameraSize},
                                SizeOption{options.tableSize, opts.render.tableSize}}) {
        if (!parser.isSet(s.option))
            continue;
        const QString text = parser.value(s.option);
        const std::optional<QSize> size = parseSize(text);
        if (!size) {
            outcome.error = i18n::translate("CliOptions", "неверный размер --%1 %2 (нужно ШИРИНАxВЫСОТА в пикселях, "
                                           "от 1 до %3, например 621x368)")
                                .arg(s.option.names().first(), text)
                                .arg(maxViewEdge);
            return outcome;
        }
        s.target = *size;
    }
    opts.recalc.scheme.width = scheme.width();
    opts.recalc.scheme.height = scheme.height();

    opts.render.cameraFile = parser.value(options.renderCamera);
    opts.render.tableFile = parser.value(options.renderTable);
    opts.render.schemeFile = parser.value(options.renderScheme);
    opts.render.textBoxesFile = parser.value(options.textBoxes);
    if (parser.isSet(options.textBoxes) && (opts.render.textBoxesFile.isEmpty() || !opts.render.any())) {
        outcome.error = i18n::translate("CliOptions", "--text-boxes нужен файл и хотя бы один --render-*");
        return outcome;
    }
    opts.reportFile = parser.value(options.report);
    if (parser.isSet(options.name))
        opts.siteName = parser.value(options.name);
    opts.batchFile = parser.value(options.batch);
    // The batch's results go to standard output without --out: "--out -" says the same.
    if (parser.value(options.out) != QLatin1String("-"))
        opts.outFile = parser.value(options.out);
    opts.reportDir = parser.value(options.reportDir);

    if (parser.isSet(options.batch)) {
        // Every row brings its own parameters: one given here would silently not apply.
        for (const QCommandLineOption& option : options.singlePassOptions())
            if (parser.isSet(option)) {
                outcome.error = i18n::translate("CliOptions", "--%1 не действует вместе с --batch: параметры каждой строки "
                                               "берутся из её столбцов")
                                    .arg(option.names().first());
                return outcome;
            }
        // One frame is one installed camera's: the rows plan many.
        if (parser.isSet(QStringLiteral("verify-corners"))) {
            outcome.error = i18n::translate("CliOptions", "--verify-corners не действует вместе с --batch: кадр снят одной камерой");
            return outcome;
        }
        if (opts.batchFile.isEmpty()) {
            outcome.error = i18n::translate("CliOptions", "--batch: нужен файл CSV или - для стандартного ввода");
            return outcome;
        }
    } else {
        for (const QCommandLineOption* option : {&options.out, &options.reportDir})
            if (parser.isSet(*option)) {
                outcome.error = i18n::translate("CliOptions", "--%1 действует только вместе с --batch").arg(option->names().first());
                return outcome;
            }
    }
    if (parser.isSet(options.report) && opts.reportFile.isEmpty()) {
        outcome.error = i18n::translate("CliOptions", "--report: нужно имя файла PDF");
        return outcome;
    }

    if (!readCheckOptions(parser, opts.checks, outcome.error))
        return outcome;
    if (opts.checks.rankCameras && parser.isSet(options.batch)) {
        outcome.error = i18n::translate("CliOptions", "--rank-cameras не действует вместе с --batch: камеры подбираются для одной площадки");
        return outcome;
    }
    if (!readLaneOptions(parser, opts.lanes, outcome.error))
        return outcome;
    if (!readSunOptions(parser, opts.sun, outcome.error))
        return outcome;
    if ((opts.sun.wanted() || opts.sun.time) && parser.isSet(options.batch)) {
        outcome.error = i18n::translate("CliOptions", "--sun, --sun-calendar и --time не действуют вместе с --batch: солнце считается для одной площадки");
        return outcome;
    }
    if (!readVerifyOptions(parser, opts.verify, outcome.error)) {
        // Only the frame's file is read here: a fault in it is the file's, not the options' form.
        outcome.fileError = !opts.verify.imageFile.isEmpty();
        return outcome;
    }
    if (!readViewOptions(parser, parser.isSet(options.batch), opts.view, outcome.error))
        return outcome;
    // The frame check a site keeps is checked again as if its corners were given (the frame
    // itself is read only by the report); corners given here replace it.
    if (!opts.verify.given && siteFrame && !parser.isSet(options.batch)) {
        opts.verify.corners = siteFrame->corners;
        opts.verify.imageFile = siteFrame->image;
        opts.verify.imageWidth = siteFrame->imageWidth;
        opts.verify.imageRows = siteFrame->imageRows;
        opts.verify.given = true;
    }

    for (const QCommandLineOption& o : options.mapSection())
        opts.map.given = opts.map.given || parser.isSet(o);
    opts.map.file = parser.value(options.map);
    if (parser.isSet(options.mapSize)) {
        const std::optional<QSize> size = parseSize(parser.value(options.mapSize));
        if (!size) {
            outcome.error = i18n::translate("CliOptions", "неверный размер --map-size %1 (нужно ШИРИНАxВЫСОТА в пикселях, "
                                           "от 1 до %2, например 640x440)")
                                .arg(parser.value(options.mapSize))
                                .arg(maxViewEdge);
            return outcome;
        }
        opts.map.size = *size;
    }
    for (const auto& [option, isH] : {std::pair{&options.mapH, true}, std::pair{&options.mapL, false}}) {
        if (!parser.isSet(*option))
            continue;
        const double greatest = isH ? greatestMapH : greatestMapL;
        const std::optional<std::pair<double, double>> range = parseRange(parser.value(*option));
        if (!range || range->second > greatest) {
            outcome.error = i18n::translate("CliOptions", "неверный диапазон --%1 %2 (нужно ОТ:ДО в метрах, ОТ меньше ДО, "
                                           "ДО не больше %3, например %4)")
                                .arg(option->names().first(), parser.value(*option))
                                .arg(greatest)
                                .arg(isH ? QStringLiteral("1:15") : QStringLiteral("2:60"));
            return outcome;
        }
        if (isH) {
            opts.map.grid.hFrom = range->first;
            opts.map.grid.hTo = range->second;
        } else {
            opts.map.grid.lFrom = range->first;
            opts.map.grid.lTo = range->second;
        }
    }
    if (parser.isSet(options.mapGrid)) {
        const std::optional<std::pair<int, int>> cells = parseGrid(parser.value(options.mapGrid));
        if (!cells) {
            outcome.error = i18n::translate("CliOptions", "неверная сетка --map-grid %1 (нужно СТОЛБЦЫxСТРОКИ, всего от 1 до %2 "
                                           "клеток, например 120x80)")
                                .arg(parser.value(options.mapGrid))
                                .arg(maxMapCells);
            return outcome;
        }
        opts.map.grid.columns = cells->first;
        opts.map.grid.rows = cells->second;
    }
    // Without --map-l the map's L starts at its H: an H range beyond the default L's end leaves
    // no L at all, and it is --map-h that did it.
    if (!parser.isSet(options.mapL) && !(opts.map.grid.lStart() < opts.map.grid.lTo)) {
        outcome.error = i18n::translate("CliOptions", "неверный диапазон --map-h %1: без --map-l расстояние L на карте "
                                       "начинается от начала H (%2 м) и кончается на %3 м; задайте и --map-l")
                            .arg(parser.value(options.mapH))
                            .arg(opts.map.grid.lStart())
                            .arg(opts.map.grid.lTo);
        return outcome;
    }
    if (opts.map.given && opts.map.file.isEmpty() && !opts.json) {
        // The map would be computed, which takes a while, and then shown nowhere.
        for (const QCommandLineOption& o : options.mapSection())
            if (parser.isSet(o)) {
                outcome.error = i18n::translate("CliOptions", "--%1: карта выводится только в --map ФАЙЛ или в --json")
                                    .arg(o.names().first());
                return outcome;
            }
    }
    if (const std::string problem = opts.map.grid.problem(); !problem.empty()) {
        outcome.error = i18n::translate("CliOptions", "карта: %1").arg(QString::fromStdString(problem));
        return outcome;
    }

    outcome.options = std::move(opts);
    return outcome;
}

std::optional<std::pair<double, double>> parseRange(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([0-9]+(?:[.,][0-9]*)?)\\s*:\\s*([0-9]+(?:[.,][0-9]*)?)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool okFrom = false;
    bool okTo = false;
    const double from = match.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okFrom);
    const double to = match.captured(2).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&okTo);
    if (!okFrom || !okTo || !std::isfinite(from) || !std::isfinite(to) || !(from < to))
        return std::nullopt;
    return std::pair(from, to);
}

data::Site siteFromOptions(const CalcOptions& options)
{
    data::Site site;
    site.name = options.siteName;
    site.inputs = options.recalc.inputs;
    site.checks = options.checks;
    site.checks.lanes = options.lanes.site();
    site.place = options.sun.place;
    // The corners and the frame as given; the result is the window's to record.
    if (options.verify.given)
        site.frame = data::SiteFrame{options.verify.imageFile, options.verify.imageWidth, options.verify.imageRows,
                                     options.verify.corners, std::nullopt};
    return site;
}

namespace {

// The batch's columns, as it takes them.
QString batchColumnList()
{
    QStringList names;
    for (const std::string& c : batchInputColumns())
        names << QString::fromStdString(c);
    return names.join(QStringLiteral(", "));
}

}  // namespace

QString usageText()
{
    const ToolOptions options(firstRunInputs());
    const std::vector<QCommandLineOption> checks = checkOptionList();
    const std::vector<QCommandLineOption> lanes = laneOptionList();
    const std::vector<QCommandLineOption> verify = verifyOptionList();
    const std::vector<QCommandLineOption> view = viewOptionList();
    const std::vector<QCommandLineOption> sun = sunOptionList();
    QList<QString> synopses;
    for (const QCommandLineOption& o : allOptions(options))
        synopses << synopsisOf(o);
    const qsizetype column = help::descriptionColumn(synopses);
    // Every line within the width, whatever the language made of it.
    return help::fitted(i18n::translate("CliOptions", "Использование: kadrion-calc [параметры]\n"
               "\n"
               "Один расчёт установки камеры распознавания номеров, как его выполняет главное окно\n"
               "Kadrion. Без параметров - значения первого запуска программы.\n"
               "Числа пишутся так же, как в полях окна (десятичный разделитель - точка или запятая).\n"
               "Каждый параметр со значением принимается в виде --H 2 и --H=2.\n"
               "\n"
               "Параметры установки:\n")
           + helpLines(options.setupSection(), column)
           + i18n::translate("CliOptions", "\n"
                            "Вывод:\n")
           + helpLines(options.outputSection(), column)
           + i18n::translate("CliOptions", "Файл «-» - стандартный вывод (PNG и PDF - не в терминал), у --site и --batch - "
                                            "стандартный ввод.\n")
           + i18n::translate("CliOptions", "\n"
                            "Карта выполнимости (любой из этих параметров; в JSON - член map):\n")
           + helpLines(options.mapSection(), column)
           + i18n::translate("CliOptions", "\n"
                            "Проверка установки (в JSON всегда, в тексте - если задан любой из этих параметров):\n")
           + helpLines(QList<QCommandLineOption>(checks.begin(), checks.end()), column)
           + i18n::translate("CliOptions", "Свои камеры - файлы *.json в папке cameras рядом с файлом настроек; камера\n"
                            "каталога задаёт установленную камеру, заданные здесь параметры важнее.\n")
           + i18n::translate("CliOptions", "Свои профили - файлы *.json в папке profiles рядом с файлом настроек.\n"
                            "\n"
                            "Полосы и помехи (в JSON - члены lanes и occlusion, в тексте - таблица; если задан любой\n"
                            "из этих параметров):\n")
           + helpLines(QList<QCommandLineOption>(lanes.begin(), lanes.end()), column)
           + i18n::translate("CliOptions", "Свои классы машин - файлы *.json в папке vehicles рядом с файлом настроек.\n"
                            "\n"
                            "Проверка по кадру (в JSON - член verify, в тексте - таблица; если заданы углы):\n")
           + helpLines(QList<QCommandLineOption>(verify.begin(), verify.end()), column)
           + i18n::translate("CliOptions", "Углы номера в пикселях кадра определяют, где был номер относительно камеры; рядом -\n"
                            "значения плана на том же расстоянии по земле.\n"
                            "\n"
                            "Расчёт многих площадок:\n")
           + helpLines(options.batchSection(), column)
           + i18n::translate("CliOptions", "Столбцы --batch: %1; пропущенный столбец или пустая ячейка - значение первого "
                                    "запуска (для проверки установки - параметры командной строки); разделитель - "
                                    "запятая, точка с запятой или табуляция.")
                 .arg(batchColumnList())
           + QLatin1Char('\n')
           + i18n::translate("CliOptions", "\n"
                            "Место площадки и солнце (в JSON - член sun, в тексте - периоды и часы в год):\n")
           + helpLines(QList<QCommandLineOption>(sun.begin(), sun.end()), column)
           + i18n::translate("CliOptions", "\n"
                            "Вид с камеры (кадр и номер крупно, PNG):\n")
           + helpLines(QList<QCommandLineOption>(view.begin(), view.end()), column)
           + i18n::translate("CliOptions", "\n"
                            "Код возврата: 0 - расчёт выполнен, 1 - параметры неверны (сообщение выведено;\n"
                            "с --batch - хотя бы в одной строке), 2 - ошибка в командной строке,\n"
                            "3 - не удалось записать результат.\n"));
}

}  // namespace kadrion::cli
