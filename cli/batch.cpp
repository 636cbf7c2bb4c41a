// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "csv_reader.h"
#include "input_fields.h"
#include "json_out.h"
#include "stats_text.h"
#include "text.h"
#include "text_rules.h"
#include "units.h"
#include "validation.h"

namespace kadrion::cli {

namespace {

enum class ColumnKind {
    Name, Text, Sensor, Flag, SchemeSize, Profile, Plate, Shutter, Lens, Scan, CheckNumber, CheckRange,
    Camera, Resolution, Pixel, SensorArea, SensorFormat
};

// An input column: its header name (the calculator's option name) and where its cell goes.
struct InputColumn {
    const char* name;
    ColumnKind kind;
    std::string DialogInputs::*text = nullptr;
    std::int32_t DialogInputs::*flag = nullptr;
    std::optional<double> CheckSettings::*check = nullptr;
    const CheckField* field = nullptr;      // a check setting's limits
};

// The name, the window's inputs that have an option (the field table's batch columns), the
// scheme's size, then every check setting.
std::vector<InputColumn> makeInputColumns()
{
    std::vector<InputColumn> columns{{"name", ColumnKind::Name}};
    for (const InputField* field : inputOptionFields()) {
        const InputField& f = *field;
        if (!f.batchColumn)
            continue;
        switch (f.form) {
        case OptionForm::text: columns.push_back({f.option, ColumnKind::Text, f.text}); break;
        case OptionForm::sensor: columns.push_back({f.option, ColumnKind::Sensor, nullptr, f.index}); break;
        case OptionForm::setsOne: columns.push_back({f.option, ColumnKind::Flag, nullptr, f.index}); break;
        case OptionForm::setsZero:
        case OptionForm::none: break;
        }
    }
    columns.push_back({"scheme-size", ColumnKind::SchemeSize});
    for (const CheckField* field : checkOptionFields()) {
        const CheckField& f = *field;
        switch (f.kind) {
        case CheckKind::profile: columns.push_back({f.option, ColumnKind::Profile}); break;
        case CheckKind::plate: columns.push_back({f.option, ColumnKind::Plate}); break;
        case CheckKind::lens: columns.push_back({f.option, ColumnKind::Lens, nullptr, nullptr, nullptr, &f}); break;
        case CheckKind::scan: columns.push_back({f.option, ColumnKind::Scan}); break;
        case CheckKind::shutter:
            columns.push_back({f.option, ColumnKind::Shutter, nullptr, nullptr, f.setting, &f});
            break;
        case CheckKind::number:
            columns.push_back({f.option, f.zeroAllowed ? ColumnKind::CheckRange : ColumnKind::CheckNumber, nullptr,
                               nullptr, f.setting, &f});
            break;
        case CheckKind::camera: columns.push_back({f.option, ColumnKind::Camera}); break;
        case CheckKind::resolution:
            columns.push_back({f.option, ColumnKind::Resolution, nullptr, nullptr, nullptr, &f});
            break;
        case CheckKind::pixel: columns.push_back({f.option, ColumnKind::Pixel, nullptr, nullptr, nullptr, &f}); break;
        case CheckKind::sensorArea:
            columns.push_back({f.option, ColumnKind::SensorArea, nullptr, nullptr, nullptr, &f});
            break;
        case CheckKind::sensorFormat:
            columns.push_back({f.option, ColumnKind::SensorFormat, nullptr, nullptr, nullptr, &f});
            break;
        }
    }
    return columns;
}

const std::vector<InputColumn>& inputColumns()
{
    static const std::vector<InputColumn> columns = makeInputColumns();
    return columns;
}

// The computed columns after name, the inputs, status and message, with the decimals the CSV
// writes them with (-1: rounded to a whole number, half up, as the table shows the plate's pixels).
struct ResultColumn {
    const char* name;
    int decimals;
};
constexpr std::array<ResultColumn, 10> resultColumns{{{"F", 1}, {"f", 0}, {"dt", 6}, {"dL", 1}, {"alpha", 1},
                                                      {"beta", 1}, {"viewH", 1}, {"viewV", 1}, {"D", 2},
                                                      {"platePx", -1}}};
// Then the checks' worst status (pass / marginal / fail), the keys of the failed rules, the
// readable stretch: its ends as ground distances (m, empty when there is none), its length (m)
// and the images that fall in it; then the answer: whether the plates are read, the images it
// counts and, when not read, the key of its cause.
constexpr std::array<const char*, 9> checkColumns{"checks",         "failedRules",    "readableFrom",
                                                  "readableTo",     "readableLength", "readableFrames",
                                                  "reads",          "frames",         "cause"};

// What a row's output columns hold after its inputs and message; nullopt (or nullptr) is an empty
// cell in CSV and null in JSON.
struct RowValues {
    const char* status = nullptr;
    std::array<std::optional<double>, resultColumns.size()> results;   // when the pass is ok
    // The checks' columns, when they ran.
    const char* worstStatus = nullptr;
    std::optional<std::vector<const char*>> failedRules;
    std::array<std::optional<double>, 4> readable;     // from, to (when a place is readable), length, frames
    std::optional<bool> reads;
    std::optional<double> frames;
    const char* cause = nullptr;
    // The lanes' columns, when asked for and the checks ran.
    std::optional<std::vector<double>> laneFrames;
    std::optional<std::vector<std::pair<std::string, std::optional<double>>>> gaps;
};

template <typename T>
const T* findByIdOrName(const std::vector<T>& items, const std::string& text)
{
    for (const T& item : items)
        if (item.id == text)
            return &item;
    for (const T& item : items)
        if (item.name == text)
            return &item;
    return nullptr;
}

// The ids a row could have named: the first few and how many more, so that thousands of bad rows
// against thousands of profiles do not each carry the whole list.
template <typename T>
std::string idList(const std::vector<T>& items)
{
    return shortIdListOf(items);
}

// The lines a note names: "3, 17", or the first ten and "и ещё 5".
std::string lineList(const CsvText& source)
{
    std::string list;
    for (long line : source.badLines)
        list += (list.empty() ? "" : ", ") + formatInt(line);
    if (source.badLineCount > source.badLines.size())
        list = text::arg(text::translate("CliBatch", "%1 и ещё %2"),
                         {list, formatInt(long(source.badLineCount - source.badLines.size()))});
    return list;
}

constexpr std::size_t flushBytes = 1 << 16;

RecalcInput firstRun()
{
    RecalcInput in;
    in.inputs = inputsFromSettings(ViewFlags{}, defaultRecord());
    return in;
}

// The delimiter that occurs most often outside quotes on the header line, the first line that is
// not blank (',' on a tie).
char detectDelimiter(std::string_view text)
{
    std::size_t commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    const std::size_t header = text.find_first_not_of("\r\n");
    for (char c : text.substr(header == std::string_view::npos ? text.size() : header)) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted && c == ',')
            ++commas;
        else if (!quoted && c == ';')
            ++semicolons;
        else if (!quoted && c == '\t')
            ++tabs;
    }
    if (semicolons > commas && semicolons >= tabs)
        return ';';
    if (tabs > commas && tabs > semicolons)
        return '\t';
    return ',';
}

std::optional<std::pair<int, int>> parseSchemeSize(std::string_view text)
{
    const std::size_t x = text.find_first_of("xXхХ");
    if (x == std::string_view::npos)
        return std::nullopt;
    auto number = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        if (digits.empty() || digits.size() > 5)
            return std::nullopt;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (ec != std::errc() || end != digits.data() + digits.size() || value < 1 || value > 8192)
            return std::nullopt;
        return value;
    };
    // "х" (Cyrillic) is two bytes in UTF-8.
    const std::size_t after = (static_cast<unsigned char>(text[x]) < 0x80) ? x + 1 : x + 2;
    const auto w = number(text.substr(0, x));
    const auto h = after <= text.size() ? number(text.substr(after)) : std::nullopt;
    if (!w || !h)
        return std::nullopt;
    return std::pair{*w, *h};
}

// The whole run: the reader hands over each row's cells with the line the row starts on.
class BatchRun {
public:
    BatchRun(const BatchOptions& options, char delimiter) : options_(options), delimiter_(delimiter)
    {
        summary_.delimiter = delimiter;
        decimalComma_ = delimiter == ';';
        defaults_ = firstRun();
        for (std::size_t i = 0; i < inputColumns().size(); ++i)
            defaultEcho_.push_back(localNumber(defaultText(i)));
    }

    bool stopped() const { return summary_.usageError || summary_.outputFailed; }

    // One row of the input: the header first, then the rows to plan; a row whose cells are all
    // empty (a blank line too) is skipped.
    void take(const std::vector<std::string>& cells, std::size_t count, long line)
    {
        if (count == 0 || stopped())
            return;
        bool empty = true;
        for (std::size_t i = 0; i < count && empty; ++i)
            empty = cells[i].empty();
        if (empty)
            return;
        if (!headerSeen_)
            header(cells, count);
        else
            row(cells, count, int(line));
    }

    BatchSummary finish()
    {
        if (!stopped() && !out_.empty())
            flush();
        if (!stopped() && !headerSeen_) {
            summary_.usageError = true;
            summary_.error = text::translate("CliBatch", "во входных данных нет строки заголовка");
        }
        summary_.error = shownText(summary_.error);
        return summary_;
    }

private:
    std::string defaultText(std::size_t column) const
    {
        const InputColumn& c = inputColumns()[column];
        const DialogInputs& in = defaults_.inputs;
        switch (c.kind) {
        case ColumnKind::Name: return {};
        case ColumnKind::Text: return in.*c.text;
        case ColumnKind::Sensor: {
            const std::int32_t index = in.*c.flag;
            return index >= 0 && index < std::int32_t(sensorFormatNames.size()) ? sensorFormatNames[std::size_t(index)]
                                                                                : "";
        }
        case ColumnKind::Flag: return formatInt(in.*c.flag);
        case ColumnKind::SchemeSize:
            return formatInt(defaults_.scheme.width) + "x" + formatInt(defaults_.scheme.height);
        case ColumnKind::Profile: return options_.checkDefaults.profile.id;
        case ColumnKind::Plate: return options_.checkDefaults.plate.id;
        case ColumnKind::Shutter: {
            const std::optional<double>& v = options_.checkDefaults.shutterS;
            if (v)
                return formatShutter(*v);
            return options_.checkDefaults.planShutter ? std::string("plan") : std::string();
        }
        case ColumnKind::Lens: return lensText(options_.checkDefaults.lens);
        case ColumnKind::Scan: {
            const std::optional<ScanMode>& v = options_.checkDefaults.scan;
            return v ? scanKey(*v) : std::string();
        }
        case ColumnKind::CheckNumber:
        case ColumnKind::CheckRange: {
            const std::optional<double>& v = options_.checkDefaults.*c.check;
            return v ? formatReal(*v) : std::string();
        }
        case ColumnKind::Camera: return options_.camera ? options_.camera->id : std::string();
        case ColumnKind::Resolution:
        case ColumnKind::Pixel:
        case ColumnKind::SensorArea:
        case ColumnKind::SensorFormat: return checkValueText(*c.field, cameraSettingsOf(options_.checkDefaults));
        }
        return {};
    }

    // A number of ours as the output writes it: a decimal comma after a ';' header.
    std::string localNumber(std::string text) const
    {
        if (decimalComma_)
            for (char& c : text)
                if (c == '.')
                    c = ',';
        return text;
    }

    void header(const std::vector<std::string>& cells, std::size_t count)
    {
        headerSeen_ = true;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string& name = cells[i];
            std::size_t found = inputColumns().size();
            for (std::size_t k = 0; k < inputColumns().size(); ++k)
                if (name == inputColumns()[k].name)
                    found = k;
            if (found == inputColumns().size()) {
                summary_.usageError = true;
                summary_.error = text::arg(text::translate("CliBatch", "неизвестный столбец «%1» в заголовке (столбец %2); допустимы: %3"), {name, formatInt(long(i + 1)), columnList()});
                return;
            }
            for (std::size_t seen : columnOf_)
                if (seen == found) {
                    summary_.usageError = true;
                    summary_.error = text::arg(text::translate("CliBatch", "столбец «%1» повторяется в заголовке (столбец %2)"), {name, formatInt(long(i + 1))});
                    return;
                }
            columnOf_.push_back(found);
        }
        if (options_.format == BatchFormat::Csv)
            writeHeader();
    }

    static std::string columnList()
    {
        std::string list;
        for (const InputColumn& c : inputColumns())
            list += (list.empty() ? "" : ", ") + std::string(c.name);
        return list;
    }

    void row(const std::vector<std::string>& cells, std::size_t count, int line)
    {
        BatchRow r;
        r.line = line;
        r.input = defaults_;
        r.checkSettings = options_.checkDefaults;
        // What each input column shows: the typed cell, or the default (both outlive the row).
        std::vector<std::string_view> echo(defaultEcho_.begin(), defaultEcho_.end());
        std::vector<char> typed(echo.size(), 0);
        std::string problem;
        bool pixelTyped = false;    // a pixel cell: an area cell after it gives way
        // A short row (often a row written with another delimiter) would take defaults for the
        // cells it lacks: it is refused instead.
        if (count < columnOf_.size())
            problem = shortRowProblem(cells, count);
        // A camera model fills the installed camera first; the row's other cells go over it.
        for (std::size_t i = 0; i < count && i < columnOf_.size(); ++i) {
            const InputColumn& c = inputColumns()[columnOf_[i]];
            if (c.kind != ColumnKind::Camera || cells[i].empty())
                continue;
            const CameraModel* model = findByIdOrName(options_.cameras, cells[i]);
            if (!model && problem.empty())
                problem = text::arg(text::translate("CliBatch", "нет камеры «%1» (есть: %2)"), {cells[i], idList(options_.cameras)});
            if (model)
                r.checkSettings = withCamera(std::move(r.checkSettings), *model);
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::string& cell = cells[i];
            if (i >= columnOf_.size()) {
                if (!cell.empty() && problem.empty())
                    problem = text::arg(text::translate("CliBatch", "лишнее значение «%1» в столбце %2 без заголовка"), {cell, formatInt(long(i + 1))});
                continue;
            }
            if (cell.empty())
                continue;
            const std::size_t k = columnOf_[i];
            const InputColumn& c = inputColumns()[k];
            echo[k] = cell;
            typed[k] = true;
            switch (c.kind) {
            case ColumnKind::Name:
                r.name = cell;
                break;
            case ColumnKind::Text:
                r.input.inputs.*c.text = cell;
                break;
            case ColumnKind::Sensor: {
                // A decimal comma as in the number cells: a spreadsheet writes 1/2.7 as "1/2,7".
                const std::optional<int> index = sensorIndex(cell);
                if (!index && problem.empty())
                    problem = text::arg(text::translate("CliBatch", "неизвестный формат матрицы «%1» (допустимы %2)"), {cell, sensorNameList()});
                if (index)
                    r.input.inputs.*c.flag = *index;
                break;
            }
            case ColumnKind::Flag: {
                const std::optional<std::int32_t> flag = parseFlag(cell);
                if (!flag && problem.empty())
                    problem = text::arg(text::translate("CliBatch", "столбец «%1»: ожидается 1 или 0 (да или нет), а не «%2»"), {c.name, cell});
                if (flag)
                    r.input.inputs.*c.flag = *flag;
                break;
            }
            case ColumnKind::Profile: {
                const RecognizerProfile* p = findByIdOrName(options_.profiles, cell);
                if (!p && problem.empty())
                    problem = text::arg(text::translate("CliBatch", "нет профиля «%1» (есть: %2)"), {cell, idList(options_.profiles)});
                if (p)
                    r.checkSettings.profile = *p;
                break;
            }
            case ColumnKind::Plate: {
                const PlateStandard* p = findByIdOrName(options_.plates, cell);
                if (!p && problem.empty())
                    problem = text::arg(text::translate("CliBatch", "нет стандарта номера «%1» (есть: %2)"), {cell, idList(options_.plates)});
                if (p)
                    r.checkSettings.plate = *p;
                break;
            }
            case ColumnKind::Shutter: {
                if (isAutoShutterWord(cell) || isPlanShutterWord(cell)) {
                    r.checkSettings.shutterS.reset();
                    r.checkSettings.planShutter = isPlanShutterWord(cell);
                    break;
                }
                const std::optional<double> v = parseShutter(cell);
                if (!v && problem.empty())
                    problem = text::arg(text::translate("CliBatch", "неверная выдержка «%1» (нужно 1/1000 или секунды, например 0.002)"), {cell});
                else if (v && !checkValueWithinLimits(*c.field, *v) && problem.empty())
                    problem = beyondLimits(c, cell);
                else if (v)
                    r.checkSettings.shutterS = v;
                break;
            }
            case ColumnKind::Lens: {
                const std::optional<LensChoice> lens = parseLens(cell);
                if (!lens && problem.empty())
                    problem = text::arg(text::translate("CliBatch", "неверный объектив «%1» (нужно фокусное расстояние в мм, например 12, "
                                                                   "или диапазон 2.8-12)"), {cell});
                else if (lens && !checkLensWithinLimits(*c.field, *lens) && problem.empty())
                    problem = beyondLimits(c, cell);
                else if (lens)
                    r.checkSettings.lens = *lens;
                break;
            }
            case ColumnKind::Scan: {
                const std::optional<ScanMode> scan = parseScan(cell);
                if (!scan && problem.empty())
                    problem = text::arg(text::translate("CliBatch", "неверная развёртка «%1» (нужно progressive или interlaced)"), {cell});
                if (scan)
                    r.checkSettings.scan = scan;
                break;
            }
            case ColumnKind::CheckNumber:
            case ColumnKind::CheckRange: {
                const std::optional<double> v = parseCheckNumber(cell);
                const bool zeroAllowed = c.kind == ColumnKind::CheckRange;
                if ((!v || (!zeroAllowed && !(*v > 0))) && problem.empty())
                    problem = text::arg(zeroAllowed ? text::translate("CliBatch", "столбец «%1»: нужно неотрицательное число, а не «%2»")
                                                      : text::translate("CliBatch", "столбец «%1»: нужно положительное число, а не «%2»"),
                                        {c.name, cell});
                else if (v && !checkValueWithinLimits(*c.field, *v) && problem.empty())
                    problem = beyondLimits(c, cell);
                else if (v)
                    r.checkSettings.*c.check = v;
                break;
            }
            case ColumnKind::Camera:
                break;
            case ColumnKind::Resolution: {
                const std::optional<std::array<int, 2>> size = parseResolution(cell);
                if (!size || !checkValueWithinLimits(*c.field, (*size)[0]) || !checkValueWithinLimits(*c.field, (*size)[1])) {
                    if (problem.empty())
                        problem = beyondLimits(c, cell);
                } else {
                    r.checkSettings.resolution = size;
                }
                break;
            }
            case ColumnKind::Pixel:
            case ColumnKind::SensorArea: {
                const bool pixel = c.kind == ColumnKind::Pixel;
                const double unitsPerMetre = pixel ? 1e6 : 1e3;
                const std::optional<std::array<double, 2>> pair = parseNumberPair(cell, pixel);
                if (!pair || !checkValueWithinLimits(*c.field, (*pair)[0] / unitsPerMetre)
                    || !checkValueWithinLimits(*c.field, (*pair)[1] / unitsPerMetre)) {
                    if (problem.empty())
                        problem = beyondLimits(c, cell);
                    break;
                }
                const std::array<double, 2> metres{(*pair)[0] / unitsPerMetre, (*pair)[1] / unitsPerMetre};
                // The pixel size wins over the active area, as on the command line.
                if (pixel) {
                    r.checkSettings.pixelM = metres;
                    r.checkSettings.sensorM.reset();
                } else if (!pixelTyped) {
                    r.checkSettings.pixelM.reset();
                    r.checkSettings.sensorM = metres;
                }
                pixelTyped = pixelTyped || pixel;
                break;
            }
            case ColumnKind::SensorFormat: {
                const std::optional<std::array<double, 2>> area = sensorFormatArea(options_.sensorFormats, cell);
                if (!area) {
                    if (problem.empty())
                        problem = text::arg(text::translate("CliBatch", "неизвестный оптический формат «%1» (допустимы %2)"),
                                            {cell, sensorFormatNameList(options_.sensorFormats)});
                } else if (!pixelTyped) {
                    r.checkSettings.pixelM.reset();
                    r.checkSettings.sensorM = area;
                }
                break;
            }
            case ColumnKind::SchemeSize: {
                const auto size = parseSchemeSize(cell);
                if (!size && problem.empty())
                    problem = text::arg(text::translate("CliBatch", "неверный размер схемы «%1» (нужно ШИРИНАxВЫСОТА в пикселях, от 1 до 8192, "
                                                                   "например 621x368)"), {cell});
                if (size) {
                    r.input.scheme.width = size->first;
                    r.input.scheme.height = size->second;
                }
                break;
            }
            }
        }
        r.input.scheme.cameraLeftFromCar = r.input.inputs.cameraLeftCheck;

        if (problem.empty()) {
            r.result = recalculate(r.input);
            r.ok = r.result.ok;
            if (r.ok) {
                r.checks = runInstallerChecks(r.result.record, r.result.dialogRecord, r.checkSettings);
                if (options_.lanes)
                    r.lanes = analyseLanes(r.result.record, r.result.dialogRecord, r.checkSettings, *r.checks,
                                           *options_.lanes, options_.vehicles);
            }
            if (!r.ok) {
                for (const WarningEntry& e : r.result.warnings.entries())
                    for (const std::string& t : e.texts)
                        if (!t.empty())
                            problem += (problem.empty() ? "" : " ") + t;
                if (problem.empty())
                    problem = text::translate("CliBatch", "Неверно заданы параметры");
            }
        }
        if (!r.ok)
            r.message = shownText(text::arg(text::translate("CliBatch", "строка %1: %2"), {formatInt(r.line), problem}));

        ++summary_.rows;
        if (!r.ok)
            ++summary_.invalid;
        if (options_.onRow)
            options_.onRow(r);
        const RowValues values = valuesOf(r);
        if (options_.format == BatchFormat::Csv)
            writeCsvRow(r, values, echo, typed);
        else
            writeJsonRow(r, values, echo);
        if (out_.size() >= flushBytes)
            flush();
        if (options_.progress && options_.progressStep > 0 && summary_.rows % options_.progressStep == 0)
            options_.progress(summary_.rows);
    }

    // A check setting past the limits kadrion-calc's options hold it to (a typing slip), as they say it.
    static std::string beyondLimits(const InputColumn& c, const std::string& cell)
    {
        return text::arg(text::translate("CliBatch", "столбец «%1»: неверное значение «%2» (%3)"),
                         {c.name, cell, checkLimitsNeed(*c.field)});
    }

    void flush()
    {
        if (options_.write && !options_.write(out_)) {
            summary_.outputFailed = true;
            summary_.error = text::translate("CliBatch", "не удалось записать результат");
        }
        out_.clear();
    }

    // Why a row with fewer cells than the header is refused; one that holds another delimiter was
    // most likely written with it. (After ';' a comma is a decimal comma, not a hint.)
    std::string shortRowProblem(const std::vector<std::string>& cells, std::size_t count) const
    {
        const std::string problem = text::arg(text::translate("CliBatch", "значений в строке: %1, а столбцов в заголовке: %2"), {formatInt(long(count)), formatInt(long(columnOf_.size()))});
        for (char other : {';', '\t', ','}) {
            if (other == delimiter_ || (other == ',' && delimiter_ == ';'))
                continue;
            for (std::size_t i = 0; i < count; ++i)
                if (cells[i].find(other) != std::string::npos)
                    return text::arg(text::translate("CliBatch", "%1 (похоже, строка разделена знаком %2, а заголовок — знаком %3)"), {problem, delimiterName(other), delimiterName(delimiter_)});
        }
        return problem;
    }

    static std::string delimiterName(char delimiter)
    {
        return delimiter == '\t' ? text::translate("CliBatch", "табуляции") : "«" + std::string(1, delimiter) + "»";
    }

    // A cell taken from the input: no control characters for the terminal that shows the output,
    // and a text a spreadsheet would run as a formula (= + - @ first, or a tab or CR before one,
    // which spreadsheets skip) kept as text by a leading apostrophe; a plain number such as -2.5
    // stays a number.
    void csvInputCell(std::string_view text)
    {
        std::string safe = shownText(text, true);
        if (!safe.empty()
            && (safe[0] == '=' || safe[0] == '+' || safe[0] == '-' || safe[0] == '@' || safe[0] == '\t'
                || safe[0] == '\r')
            && !isPlainNumber(safe))
            safe.insert(0, 1, '\'');
        csvCell(safe);
    }

    static bool isPlainNumber(std::string_view text)
    {
        if (!text.empty() && (text[0] == '+' || text[0] == '-'))
            text.remove_prefix(1);
        if (text.empty() || text.find_first_not_of("0123456789.,eE+-") != std::string_view::npos
            || text.find_first_of("0123456789") == std::string_view::npos)
            return false;
        std::string point(text);
        for (char& c : point)
            if (c == ',')
                c = '.';
        double value = 0;
        const auto [end, ec] = std::from_chars(point.data(), point.data() + point.size(), value);
        return ec == std::errc() && end == point.data() + point.size();
    }

    void csvCell(std::string_view text)
    {
        bool quote = false;
        for (char c : text)
            if (c == delimiter_ || c == '"' || c == '\n' || c == '\r') {
                quote = true;
                break;
            }
        if (!quote) {
            out_ += text;
            return;
        }
        out_ += '"';
        for (char c : text) {
            if (c == '"')
                out_ += '"';
            out_ += c;
        }
        out_ += '"';
    }

    void writeHeader()
    {
        const std::vector<std::string> names = batchOutputColumns(options_.lanes.has_value());
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i > 0)
                out_ += delimiter_;
            csvCell(names[i]);
        }
        out_ += "\r\n";
    }

    // A row's output, built once and written as a CSV line or as a JSON line.
    RowValues valuesOf(const BatchRow& r) const
    {
        RowValues v;
        v.status = r.ok ? "ok" : "invalid";
        if (r.ok) {
            const CalcRecord& rec = r.result.record;
            v.results = {rec.F * 1000.0,
                         double(rec.digitRate),
                         rec.exposure,
                         rec.dL,
                         rec.alpha * degreesPerRadian,
                         rec.beta * degreesPerRadian,
                         rec.viewAngleH * degreesPerRadian,
                         rec.viewAngleV * degreesPerRadian,
                         rec.fieldOpt,
                         rec.plateOptPx};
        }
        if (r.checks) {
            const CheckResult& checks = *r.checks;
            v.worstStatus = statusKey(checks.worstStatus());
            v.failedRules.emplace();
            for (RuleId id : checks.failedRules())
                v.failedRules->push_back(ruleInfo(id).key);
            const ReadableStretch& s = checks.readable;
            v.readable = {s.from, s.to, s.length, s.frames};
            v.reads = checks.answer.reads;
            v.frames = checks.answer.frames;
            v.cause = answerCauseKey(checks.answer);
        }
        if (options_.lanes && r.lanes) {
            v.laneFrames.emplace();
            for (const LaneReading& lane : r.lanes->lanes)
                v.laneFrames->push_back(lane.readable.frames);
            // Per class, the least following gap at the optimum point (none: never); classes
            // without an optimum point are left out.
            constexpr std::size_t optimum = static_cast<std::size_t>(CheckPointId::optimum);
            v.gaps.emplace();
            for (const FollowingGap& g : r.lanes->following)
                if (g.along[optimum])
                    v.gaps->emplace_back(g.classId, g.gapM[optimum]);
        }
        return v;
    }

    void writeCsvRow(const BatchRow& r, const RowValues& v, const std::vector<std::string_view>& echo,
                     const std::vector<char>& typed)
    {
        for (std::size_t i = 0; i < inputColumns().size(); ++i) {
            if (i > 0)
                out_ += delimiter_;
            if (typed[i])
                csvInputCell(echo[i]);
            else
                csvCell(echo[i]);
        }
        out_ += delimiter_;
        out_ += v.status;
        out_ += delimiter_;
        csvCell(r.message);
        for (std::size_t i = 0; i < resultColumns.size(); ++i) {
            out_ += delimiter_;
            if (!v.results[i])
                continue;
            // The table's units and precision; the plate's pixels rounded as the table rounds them.
            if (resultColumns[i].decimals < 0)
                out_ += formatInt(truncToInt32(*v.results[i] + 0.5));
            else
                out_ += localNumber(formatFixed(*v.results[i], resultColumns[i].decimals));
        }
        out_ += delimiter_;
        if (v.worstStatus)
            out_ += v.worstStatus;
        out_ += delimiter_;
        if (v.failedRules) {
            std::string keys;
            for (const char* key : *v.failedRules)
                keys += (keys.empty() ? "" : " ") + std::string(key);
            csvCell(keys);
        }
        for (std::size_t i = 0; i < v.readable.size(); ++i) {
            out_ += delimiter_;
            if (v.readable[i])
                out_ += localNumber(formatFixed(*v.readable[i], i + 1 == v.readable.size() ? 0 : 2));
        }
        out_ += delimiter_;
        if (v.reads)
            out_ += *v.reads ? "yes" : "no";
        out_ += delimiter_;
        if (v.frames)
            out_ += formatFixed(*v.frames, 0);
        out_ += delimiter_;
        if (v.cause)
            out_ += v.cause;
        if (options_.lanes) {
            out_ += delimiter_;
            std::string frames;
            std::string gaps;
            if (v.laneFrames)
                for (double f : *v.laneFrames)
                    frames += (frames.empty() ? "" : "/") + formatFixed(f, 0);
            if (v.gaps)
                for (const auto& [id, gap] : *v.gaps)
                    gaps += (gaps.empty() ? "" : " ") + id + " "
                            + (gap ? localNumber(formatFixed(*gap, 1)) : text::translate("CliBatch", "никогда"));
            csvCell(frames);
            out_ += delimiter_;
            csvCell(gaps);
        }
        out_ += "\r\n";
    }

    void writeJsonRow(const BatchRow& r, const RowValues& v, const std::vector<std::string_view>& echo)
    {
        json::Writer w(out_);
        w.beginObject();
        w.key("line");
        w.number(double(r.line));
        for (std::size_t i = 0; i < inputColumns().size(); ++i) {
            w.key(inputColumns()[i].name);
            w.string(echo[i]);
        }
        w.key("status");
        w.string(v.status);
        w.key("message");
        w.string(std::string_view(r.message));
        for (std::size_t i = 0; i < resultColumns.size(); ++i) {
            w.key(resultColumns[i].name);
            w.number(v.results[i]);
        }
        w.key(checkColumns[0]);
        w.string(v.worstStatus);
        w.key(checkColumns[1]);
        if (v.failedRules) {
            w.beginArray();
            for (const char* key : *v.failedRules)
                w.string(key);
            w.endArray();
        } else {
            w.null();
        }
        for (std::size_t i = 0; i < v.readable.size(); ++i) {
            w.key(checkColumns[i + 2]);
            w.number(v.readable[i]);
        }
        w.key("reads");
        if (v.reads)
            w.boolean(*v.reads);
        else
            w.null();
        w.key("frames");
        w.number(v.frames);
        w.key("cause");
        w.string(v.cause);
        if (options_.lanes) {
            w.key("laneFrames");
            if (v.laneFrames) {
                w.beginArray();
                for (double f : *v.laneFrames)
                    w.number(f);
                w.endArray();
            } else {
                w.null();
            }
            w.key("gapOptimum");
            if (v.gaps) {
                w.beginObject();
                for (const auto& [id, gap] : *v.gaps) {
                    w.key(id);
                    w.number(gap);
                }
                w.endObject();
            } else {
                w.null();
            }
        }
        w.endObject();
        out_ += '\n';
    }

    const BatchOptions& options_;
    char delimiter_;
    bool decimalComma_ = false;
    RecalcInput defaults_;
    std::vector<std::string> defaultEcho_;
    BatchSummary summary_;
    bool headerSeen_ = false;
    std::vector<std::size_t> columnOf_;     // header position -> input column
    std::string out_;
};

}  // namespace

std::vector<std::string> batchInputColumns()
{
    std::vector<std::string> names;
    for (const InputColumn& c : inputColumns())
        names.emplace_back(c.name);
    return names;
}

std::vector<std::string> batchOutputColumns(bool withLanes)
{
    std::vector<std::string> names = batchInputColumns();
    names.emplace_back("status");
    names.emplace_back("message");
    for (const ResultColumn& c : resultColumns)
        names.emplace_back(c.name);
    for (const char* c : checkColumns)
        names.emplace_back(c);
    if (withLanes) {
        names.emplace_back("laneFrames");
        names.emplace_back("gapOptimum");
    }
    return names;
}

namespace {

bool isSpaceCode(char32_t code)
{
    return code == ' ' || code == 0xA0 || code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x2028
           || code == 0x2029 || code == 0x202F || code == 0x205F || code == 0x3000;
}

void trimSpaces(std::vector<char32_t>& codes)
{
    while (!codes.empty() && isSpaceCode(codes.back()))
        codes.pop_back();
    std::size_t first = 0;
    while (first < codes.size() && isSpaceCode(codes[first]))
        ++first;
    codes.erase(codes.begin(), codes.begin() + std::ptrdiff_t(first));
}

std::size_t utf8Length(char32_t code)
{
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

}  // namespace

std::string batchReportName(int line, std::string_view name)
{
    constexpr std::size_t maxNameCodePoints = 80;
    constexpr std::size_t maxFileNameBytes = 255;
    constexpr std::string_view extension = ".pdf";

    std::vector<char32_t> codes;
    for (std::size_t at = 0; at < name.size() && codes.size() < maxNameCodePoints;) {
        const std::optional<char32_t> code = nextCodePoint(name, at);
        if (code && (*code == 0x7F || isBidiControl(*code)))
            continue;
        const bool forbidden = !code || *code < 0x20 || (*code >= 0x80 && *code < 0xA0) || *code == '/'
                               || *code == '\\' || *code == ':' || *code == '*' || *code == '?' || *code == '"'
                               || *code == '<' || *code == '>' || *code == '|';
        codes.push_back(forbidden ? char32_t('_') : *code);
    }
    trimSpaces(codes);

    std::string out = formatInt(line);
    if (codes.empty())
        return out + std::string(extension);
    const std::size_t budget = maxFileNameBytes - out.size() - 1 - extension.size();
    std::size_t bytes = 0, kept = 0;
    while (kept < codes.size() && bytes + utf8Length(codes[kept]) <= budget)
        bytes += utf8Length(codes[kept++]);
    codes.resize(kept);
    trimSpaces(codes);
    if (!codes.empty()) {
        out += '-';
        for (char32_t code : codes)
            appendUtf8(out, code);
    }
    return out + std::string(extension);
}

std::string batchInputTooLarge()
{
    return text::arg(text::translate("CliBatch", "входные данные больше %1 МиБ: разделите файл на части"),
                     {formatInt(long(batchInputLimitBytes >> 20))});
}

BatchSummary runBatch(std::string_view input, const BatchOptions& options)
{
    if (input.size() > batchInputLimitBytes) {
        BatchSummary refused;
        refused.usageError = true;
        refused.error = batchInputTooLarge();
        return refused;
    }
    const CsvText source = readCsvText(input);
    const std::string_view text = source.text();
    const char delimiter = detectDelimiter(text);
    std::string note;
    if (source.encoding == TextEncoding::Windows1251)
        note = text::translate("CliBatch", "входные данные не в UTF-8: прочитаны как Windows-1251");
    else if (source.badLineCount > 0 && source.encoding == TextEncoding::Utf8WithBom)
        note = text::arg(text::translate("CliBatch", "во входных данных с меткой UTF-8 есть байты не UTF-8 (номера строк: %2): "
                                                     "они заменены знаком «%1»"),
                         {"\xEF\xBF\xBD", lineList(source)});
    else if (source.badLineCount > 0 && source.encoding == TextEncoding::Utf8)
        note = text::arg(text::translate("CliBatch", "входные данные прочитаны как UTF-8, но в некоторых строках есть байты не "
                                                     "UTF-8 (номера строк: %2): они заменены знаком «%1»"),
                         {"\xEF\xBF\xBD", lineList(source)});
    else if (source.badLineCount > 0)
        note = text::arg(text::translate("CliBatch", "входные данные в %3 прочитаны, но некоторые знаки в них неверны (номера "
                                                     "строк: %2): они заменены знаком «%1»"),
                         {"\xEF\xBF\xBD", lineList(source), std::string(encodingName(source.encoding))});

    // A quote that never closes would take the rest of the file as one cell: nothing is planned
    // from a file read that way.
    if (const std::optional<long> line = findUnclosedQuote(text, delimiter)) {
        BatchSummary refused;
        refused.usageError = true;
        refused.delimiter = delimiter;
        refused.note = note;
        refused.error = text::arg(text::translate("CliBatch", "строка %1: кавычка открыта и не закрыта до конца файла; ни одна строка не "
                                                      "рассчитана"),
                                  {formatInt(*line)});
        return refused;
    }

    BatchRun run(options, delimiter);
    CsvReader reader(text, delimiter);
    std::vector<std::string> cells;
    std::size_t count = 0;
    long line = 0;
    while (!run.stopped() && reader.next(cells, count, line)) {
        for (std::size_t i = 0; i < count; ++i)
            source.decodeCell(cells[i]);
        run.take(cells, count, line);
    }
    BatchSummary summary = run.finish();
    summary.note = note;
    return summary;
}

}  // namespace kadrion::cli
