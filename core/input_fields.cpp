// SPDX-License-Identifier: GPL-3.0-or-later
#include "input_fields.h"

#include "text.h"
#include "text_rules.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kadrion {

namespace {

using In = DialogInputs;

// Texts: no index. Choices and flags: no text.
constexpr InputField text(std::string In::*member, const char* key, const char* help, const char* reportLabel,
                          int slot, const char* storedKey, StoredMember stored, int place, double perUnit = 1.0,
                          bool joinsNext = false)
{
    return InputField{InputKind::text, member, nullptr, key, 0, 0, key, OptionForm::text, true, help, reportLabel,
                      joinsNext, slot, storedKey, stored, perUnit, place};
}

const InputField inputTable[] = {
    text(&In::hStandText, "H", KADRION_TR_NOOP("InputFields", "высота камеры над уровнем номера, м"),
     KADRION_TR_NOOP("InputFields", "Высота камеры над уровнем номера (H), м"), 7, "HStand", &CalcRecord::HStand, 0),
    text(&In::lText, "L", KADRION_TR_NOOP("InputFields", "расстояние от опоры до номера по земле, м"),
     KADRION_TR_NOOP("InputFields", "Расстояние от опоры до номера по земле (L), м"), 8, "L", &CalcRecord::L, 1),
    text(&In::hText, "h", KADRION_TR_NOOP("InputFields", "смещение траектории номера от опоры, м"),
     KADRION_TR_NOOP("InputFields", "Смещение траектории номера от опоры (h), м"), 9, "h", &CalcRecord::h, 2),
    text(&In::roadWidthText, "B", KADRION_TR_NOOP("InputFields", "ширина полосы, м"),
     KADRION_TR_NOOP("InputFields", "Ширина полосы (B), м"), 6, "roadWidth", &CalcRecord::roadWidth, 3),
    text(&In::vText, "V", KADRION_TR_NOOP("InputFields", "максимальная скорость, км/ч"),
     KADRION_TR_NOOP("InputFields", "Максимальная скорость (V), км/ч"), 13, "V", &CalcRecord::V, 4),
    text(&In::nText, "N", KADRION_TR_NOOP("InputFields", "число кадров"),
     KADRION_TR_NOOP("InputFields", "Число кадров (N)"), 14, "N", &CalcRecord::N, 5),
    text(&In::cameraWText, "width", KADRION_TR_NOOP("InputFields", "ширина изображения, пикс"),
     KADRION_TR_NOOP("InputFields", "Разрешение изображения, пикс"), 11, "cameraW", &CalcRecord::cameraW, 7, 1.0, true),
    text(&In::cameraHText, "height", KADRION_TR_NOOP("InputFields", "высота изображения, пикс"), "", 12, "cameraH",
     &CalcRecord::cameraH, 8),
    text(&In::f0Text, "fo", KADRION_TR_NOOP("InputFields", "желаемое фокусное расстояние Fo, мм"),
     KADRION_TR_NOOP("InputFields", "Желаемое фокусное расстояние (Fo), мм"), 18, "F0", &CalcRecord::F0, 9, 1000.0),
    {InputKind::choice, nullptr, &In::cameraTypeIndex, "cameraType", 0, 1, "ip", OptionForm::setsOne, true,
     KADRION_TR_NOOP("InputFields", "IP-камера (иначе аналоговая)"), KADRION_TR_NOOP("InputFields", "Тип камеры"),
     false, 10, "isIP", &CalcRecord::isIP, 1.0, 10},
    {InputKind::choice, nullptr, &In::matrixIndex, "sensor", -1, 5, "sensor", OptionForm::sensor, true,
     KADRION_TR_NOOP("InputFields", "формат матрицы"), KADRION_TR_NOOP("InputFields", "Формат матрицы"), false, 15,
     "matrixType", &CalcRecord::matrixType, 1.0, 6},
    {InputKind::choice, nullptr, &In::pictureIndex, "picture", 0, 1, nullptr, OptionForm::none, false, "", nullptr,
     false, 4, "frontView", &ViewFlags::frontView, 1.0, -1},
    {InputKind::flag, nullptr, &In::enlargedZoneCheck, "enlarged", 0, 1, "enlarged", OptionForm::setsOne, true,
     KADRION_TR_NOOP("InputFields", "увеличенная зона распознавания"),
     KADRION_TR_NOOP("InputFields", "Увеличенная зона распознавания"), false, 16, "cameraRange",
     &CalcRecord::cameraRange, 1.0, 11},
    {InputKind::flag, nullptr, &In::optimiseFoCheck, "optimiseFo", 0, 1, "optimise-fo", OptionForm::setsOne, true,
     KADRION_TR_NOOP("InputFields", "оптимизация для Fo"), KADRION_TR_NOOP("InputFields", "Оптимизация для Fo"), false,
     17, "enableScaleCalc", &CalcRecord::enableScaleCalc, 1.0, 12},
    {InputKind::flag, nullptr, &In::showCarCheck, "showCar", 0, 1, "no-car", OptionForm::setsZero, false,
     KADRION_TR_NOOP("InputFields", "не показывать на схеме машину"), nullptr, false, 0, "showCar", &ViewFlags::showCar,
     1.0, 14},
    {InputKind::flag, nullptr, &In::showPathCheck, "showPath", 0, 1, "no-path", OptionForm::setsZero, false,
     KADRION_TR_NOOP("InputFields", "не показывать на схеме путь распознавания"), nullptr, false, 1, "showPath",
     &ViewFlags::showPath, 1.0, 15},
    {InputKind::flag, nullptr, &In::showInfoCheck, "showInfo", 0, 1, "no-info", OptionForm::setsZero, false,
     KADRION_TR_NOOP("InputFields", "не показывать на схеме дополнительную информацию"), nullptr, false, 2, "showInfo",
     &ViewFlags::showInfo, 1.0, 16},
    {InputKind::flag, nullptr, &In::cameraLeftCheck, "cameraLeft", 0, 1, "camera-left", OptionForm::setsOne, true,
     KADRION_TR_NOOP("InputFields", "камера слева от машины"), KADRION_TR_NOOP("InputFields", "Камера слева от машины"),
     false, 3, "cameraLeftFromCar", &ViewFlags::cameraLeftFromCar, 1.0, 13},
};

using Cam = CheckCameraSettings;
using Set = CheckSettings;

const CheckField checkTable[] = {
    {CheckKind::profile, "profile", "profile", "profile",
     KADRION_TR_NOOP("InputFields", "профиль программы распознавания: код или название (первый: basic)"),
     KADRION_TR_NOOP("InputFields", "имя"), false, 0, 0, nullptr, nullptr, 0},
    {CheckKind::plate, "plate", "plate", "plate",
     KADRION_TR_NOOP("InputFields", "стандарт номера: ru, eu (ru)"),
     KADRION_TR_NOOP("InputFields", "стандарт"), false, 0, 0, nullptr, nullptr, 1},
    {CheckKind::lens, "lens", "lens", "lens",
     KADRION_TR_NOOP("InputFields", "объектив, мм: 12 или вариофокальный 2.8-12 (по расчёту - F расчёта)"),
     KADRION_TR_NOOP("InputFields", "мм"), false, 0, 2.0, nullptr, nullptr, 3},
    {CheckKind::scan, "scan", "scan", "scan",
     KADRION_TR_NOOP("InputFields", "развёртка: progressive или interlaced (interlaced для высоты 576, 288, 512, 256)"),
     KADRION_TR_NOOP("InputFields", "вид"), false, 0, 0, nullptr, nullptr, 4},
    // A second is already a hundred times any plate camera's exposure; a microsecond the shortest.
    {CheckKind::shutter, "shutter", "shutter", "shutter",
     KADRION_TR_NOOP("InputFields", "выдержка камеры: 1/1000 или секунды (расчётная dt)"),
     KADRION_TR_NOOP("InputFields", "выдержка"), false, 1e-6, 1.0, &Cam::shutterS,
     &Set::shutterS, 2},
    {CheckKind::number, "fps", "fps", "fps",
     KADRION_TR_NOOP("InputFields", "частота кадров камеры, кадр/с (25)"),
     KADRION_TR_NOOP("InputFields", "число"), false, 0, 1000, &Cam::fps, &Set::fps, 5},
    {CheckKind::number, "aperture", "aperture", "aperture",
     KADRION_TR_NOOP("InputFields", "диафрагменное число (1.6)"),
     KADRION_TR_NOOP("InputFields", "число"), false, 0, 64, &Cam::aperture,
     &Set::aperture, 6},
    {CheckKind::number, "cocPx", "coc-px", "cocPx",
     KADRION_TR_NOOP("InputFields", "допустимый кружок нерезкости, пикс (толщина штриха)"),
     KADRION_TR_NOOP("InputFields", "число"), false, 0, 100, &Cam::cocPx, &Set::cocPx,
     7},
    {CheckKind::number, "focus", "focus", "focus",
     KADRION_TR_NOOP("InputFields", "глубина фокусировки по оптической оси, м (до оптимальной точки)"),
     KADRION_TR_NOOP("InputFields", "число"), false, 0, 10000, &Cam::focusM,
     &Set::focusM, 8},
    {CheckKind::number, "irRange", "ir-range", "illuminatorRange",
     KADRION_TR_NOOP("InputFields", "дальность подсветки, м (0 - не проверять)"),
     KADRION_TR_NOOP("InputFields", "число"), true, 0, 10000, &Cam::illuminatorRangeM,
     &Set::illuminatorRangeM, 9},
    {CheckKind::number, "irOffset", "ir-offset", "illuminatorOffset",
     KADRION_TR_NOOP("InputFields", "расстояние от подсветки до объектива, м (не задано - угол наблюдения не проверяется)"),
     KADRION_TR_NOOP("InputFields", "число"), true, 0, 100, &Cam::illuminatorOffsetM,
     &Set::illuminatorOffsetM, 10},
    {CheckKind::camera, "camera", "camera", "camera",
     KADRION_TR_NOOP("InputFields", "установленная камера из каталога: код или название (своя - по параметрам)"),
     KADRION_TR_NOOP("InputFields", "имя"), false, 0, 0, nullptr, nullptr, 11},
    // The limits: a few pixels are no plate camera; a hundred thousand across no sensor yet.
    {CheckKind::resolution, "resolution", "resolution", "resolution",
     KADRION_TR_NOOP("InputFields", "разрешение установленной камеры, пикс (как в главном окне)"),
     "WxH", false, 16, 100000, nullptr, nullptr, 12},
    // Half a micrometre to 30: from the smallest pixels made to the largest of thermal sensors.
    {CheckKind::pixel, "pixelUm", "pixel-um", "pixelUm",
     KADRION_TR_NOOP("InputFields", "размер пикселя установленной камеры, мкм: 2.9 или 2.9x2.9 (по формату матрицы)"),
     KADRION_TR_NOOP("InputFields", "мкм"), false, 0.5e-6, 30e-6, nullptr, nullptr, 13},
    // Up to 100 mm across: beyond the largest medium-format sensors.
    {CheckKind::sensorArea, "sensorMm", "sensor-mm", "sensorMm",
     KADRION_TR_NOOP("InputFields", "активная область матрицы установленной камеры, мм: 5.57x3.13"),
     KADRION_TR_NOOP("InputFields", "мм"), false, 0.5e-3, 100e-3, nullptr, nullptr, 14},
    {CheckKind::sensorFormat, "sensorFormat", "sensor-format", "sensorFormat",
     KADRION_TR_NOOP("InputFields", "оптический формат матрицы установленной камеры: 1/2.8 (16:9) или 1/3@4:3"),
     KADRION_TR_NOOP("InputFields", "формат"), false, 0, 0, nullptr, nullptr, 15},
};

// Two finite positive numbers, or one for both.
bool positiveFinite(double x)
{
    return std::isfinite(x) && x > 0;
}

// The text between the first sign of times and the rest: x, X, Cyrillic х (UTF-8) or ×.
std::optional<std::pair<std::string_view, std::string_view>> splitTimes(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == 'x' || text[i] == 'X')
            return std::pair(text.substr(0, i), text.substr(i + 1));
        for (std::string_view sign : {std::string_view("\xd1\x85"), std::string_view("\xc3\x97")})
            if (text.substr(i, sign.size()) == sign)
                return std::pair(text.substr(0, i), text.substr(i + sign.size()));
    }
    return std::nullopt;
}

std::string_view trimmedBlanks(std::string_view text)
{
    const std::size_t from = text.find_first_not_of(" \t");
    if (from == std::string_view::npos)
        return {};
    return text.substr(from, text.find_last_not_of(" \t") - from + 1);
}

// "2.9", "1920": a figure as the pair texts write it (no exponent, trailing zeros cut).
std::string pairText(double a, double b, double perUnit)
{
    const std::string first = formatTrimmed(a / perUnit, 6);
    const std::string second = formatTrimmed(b / perUnit, 6);
    return first == second ? first : first + "x" + second;
}

constexpr double metresPerUm = 1e-6;
constexpr double metresPerMm = 1e-3;

}  // namespace

std::optional<int> sensorIndex(std::string_view name)
{
    const std::string format = commasToPoints(name);
    for (std::size_t i = 0; i < sensorFormatNames.size(); ++i)
        if (format == sensorFormatNames[i])
            return int(i);
    return std::nullopt;
}

std::string sensorNameList()
{
    std::string list;
    for (const char* name : sensorFormatNames)
        list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

std::string shownInputText(const char* inputFieldsText)
{
    return text::translate("InputFields", inputFieldsText);
}

std::span<const InputField> inputFields()
{
    return inputTable;
}

std::vector<const InputField*> inputOptionFields()
{
    std::vector<const InputField*> list;
    for (const InputField& f : inputTable)
        if (f.option)
            list.push_back(&f);
    std::stable_sort(list.begin(), list.end(),
                     [](const InputField* a, const InputField* b) { return a->optionPlace < b->optionPlace; });
    return list;
}

const char* siteSection(InputKind kind)
{
    switch (kind) {
    case InputKind::text: return "inputs";
    case InputKind::choice: return "choices";
    case InputKind::flag: return "options";
    }
    return "";
}

std::array<StoredValue, storedValueCount> storedValues()
{
    std::array<StoredValue, storedValueCount> values{};
    constexpr int calcModeSlot = 5;
    values[calcModeSlot] = StoredValue{"calcMode", &CalcRecord::calcMode, 1.0, false};
    for (const InputField& f : inputTable)
        if (f.storedSlot >= 0)
            values[std::size_t(f.storedSlot)] = StoredValue{f.storedKey, f.stored, f.storedPerUnit, true};
    return values;
}

std::string reportValue(const InputField& field, const DialogInputs& inputs)
{
    if (field.kind == InputKind::text)
        return inputs.*field.text;
    const std::int32_t value = inputs.*field.index;
    switch (field.form) {
    case OptionForm::sensor:
        return value >= 0 && value < std::int32_t(sensorFormatNames.size())
                   ? std::string(sensorFormatNames[std::size_t(value)]) + "\""
                   : text::translate("InputFields", "не выбран");
    default:
        break;
    }
    if (field.index == &DialogInputs::cameraTypeIndex)
        return value ? "IP" : text::translate("InputFields", "аналоговая");
    return value ? text::translate("InputFields", "да") : text::translate("InputFields", "нет");
}

std::optional<std::int32_t> parseFlag(std::string_view text)
{
    std::string lower;
    for (char c : text)
        lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    for (const char* yes : {"1", "да", "Да", "ДА", "true", "yes", "+"})
        if (lower == yes || text == yes)
            return 1;
    for (const char* no : {"0", "нет", "Нет", "НЕТ", "false", "no", "-"})
        if (lower == no || text == no)
            return 0;
    return std::nullopt;
}

std::span<const CheckField> checkFields()
{
    return checkTable;
}

std::vector<const CheckField*> checkOptionFields()
{
    std::vector<const CheckField*> list;
    for (const CheckField& f : checkTable)
        list.push_back(&f);
    std::stable_sort(list.begin(), list.end(),
                     [](const CheckField* a, const CheckField* b) { return a->optionPlace < b->optionPlace; });
    return list;
}

std::optional<double> parseCheckValue(const CheckField& field, std::string_view text)
{
    std::optional<double> value = field.kind == CheckKind::shutter ? parseShutter(text) : parseCheckNumber(text);
    if (value && !field.zeroAllowed && !(*value > 0))
        value.reset();
    return value;
}

bool checkValueWithinLimits(const CheckField& field, double value)
{
    // Written so that NaN fails every comparison.
    return value >= field.least && value <= field.greatest && (field.zeroAllowed || value > 0);
}

bool checkLensWithinLimits(const CheckField& field, const LensChoice& lens)
{
    if (lens.kind == LensKind::plan)
        return true;
    return lens.minM > 0 && lens.maxM >= lens.minM && lens.maxM <= field.greatest;
}

std::string checkLimitsNeed(const CheckField& field)
{
    switch (field.kind) {
    case CheckKind::shutter:
        return text::arg(text::translate("InputFields", "нужно 1/1000 или секунды, например 0.002; от 1/%1 до %2 с"),
                         {formatTrimmed(1.0 / field.least, 0), formatTrimmed(field.greatest, 6)});
    case CheckKind::lens:
        return text::arg(text::translate("InputFields", "нужно фокусное расстояние в мм, например 12, или диапазон "
                                                        "2.8-12; не больше %1 мм"),
                         {formatTrimmed(field.greatest * 1000, 3)});
    case CheckKind::pixel:
        return text::arg(text::translate("InputFields", "нужен размер пикселя в мкм, например 2.9 или 2.9x2.9; от %1 до %2 мкм"),
                         {formatTrimmed(field.least / metresPerUm, 3), formatTrimmed(field.greatest / metresPerUm, 3)});
    case CheckKind::sensorArea:
        return text::arg(text::translate("InputFields", "нужна активная область ШИРИНАxВЫСОТА в мм, например 5.57x3.13; от %1 до %2 мм"),
                         {formatTrimmed(field.least / metresPerMm, 3), formatTrimmed(field.greatest / metresPerMm, 3)});
    case CheckKind::resolution:
        return text::arg(text::translate("InputFields", "нужно ШИРИНАxВЫСОТА в пикселях, например 1920x1080; от %1 до %2"),
                         {formatTrimmed(field.least, 0), formatTrimmed(field.greatest, 0)});
    case CheckKind::sensorFormat:
        return text::translate("InputFields", "нужен оптический формат матрицы из таблицы, например 1/2.8 или 1/3@4:3");
    default:
        break;
    }
    const std::string greatest = formatTrimmed(field.greatest, 6);
    return field.zeroAllowed
               ? text::arg(text::translate("InputFields", "нужно неотрицательное число не больше %1, например 2.8"),
                           {greatest})
               : text::arg(text::translate("InputFields", "нужно положительное число не больше %1, например 2.8"),
                           {greatest});
}

std::optional<std::array<double, 2>> parseNumberPair(std::string_view text, bool single)
{
    std::optional<double> a;
    std::optional<double> b;
    if (const auto parts = splitTimes(text)) {
        a = parseCheckNumber(trimmedBlanks(parts->first));
        b = parseCheckNumber(trimmedBlanks(parts->second));
    } else if (single) {
        a = b = parseCheckNumber(trimmedBlanks(text));
    }
    if (!a || !b || !positiveFinite(*a) || !positiveFinite(*b))
        return std::nullopt;
    return std::array<double, 2>{*a, *b};
}

std::optional<std::array<int, 2>> parseResolution(std::string_view text)
{
    const auto parts = splitTimes(text);
    if (!parts)
        return std::nullopt;
    std::array<int, 2> out{};
    const std::array<std::string_view, 2> edges{trimmedBlanks(parts->first), trimmedBlanks(parts->second)};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string_view e = edges[i];
        if (e.empty() || e.size() > 6 || e.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        int v = 0;
        for (char c : e)
            v = v * 10 + (c - '0');
        if (v < 1)
            return std::nullopt;
        out[i] = v;
    }
    return out;
}

std::optional<std::array<double, 2>> sensorFormatArea(std::span<const SensorFormatSize> formats, std::string_view text)
{
    std::string name = commasToPoints(trimmedBlanks(text));
    bool square = false;
    if (const std::size_t at = name.find('@'); at != std::string::npos) {
        const std::string aspect(trimmedBlanks(std::string_view(name).substr(at + 1)));
        if (aspect == "4:3")
            square = true;
        else if (aspect != "16:9")
            return std::nullopt;
        name = std::string(trimmedBlanks(std::string_view(name).substr(0, at)));
    }
    // The inch mark as datasheets write it ("1/2.8\"") is the format's own.
    if (name.size() > 1 && name.back() == '"' && name.find('/') != std::string::npos)
        name.pop_back();
    for (const SensorFormatSize& f : formats)
        if (f.name == name || f.name == name + '"')
            return square ? f.squareM : std::optional<std::array<double, 2>>(f.wideM);
    return std::nullopt;
}

std::string sensorFormatNameList(std::span<const SensorFormatSize> formats)
{
    std::string list;
    for (const SensorFormatSize& f : formats)
        list += (list.empty() ? "" : ", ") + f.name;
    return list;
}

std::string shortIdList(std::span<const std::string> ids, std::size_t shown)
{
    shown = std::max<std::size_t>(shown, 1);
    std::string list;
    for (std::size_t i = 0; i < ids.size() && i < shown; ++i)
        list += (i ? ", " : "") + ids[i];
    if (ids.size() <= shown)
        return list;
    return text::arg(text::translate("InputFields", "%1 и ещё %2"), {list, std::to_string(ids.size() - shown)});
}

std::string checkValueText(const CheckField& field, const CheckCameraSettings& settings)
{
    switch (field.kind) {
    case CheckKind::profile:
    case CheckKind::plate:
        return {};
    case CheckKind::lens:
        return lensText(settings.lens);
    case CheckKind::scan:
        return settings.scan ? scanKey(*settings.scan) : std::string();
    case CheckKind::shutter:
        if (settings.shutterS)
            return formatShutter(*settings.shutterS);
        return settings.planShutter ? std::string("plan") : std::string();
    case CheckKind::number:
        return settings.*field.value ? formatReal(*(settings.*field.value)) : std::string();
    case CheckKind::pixel:
        return settings.pixelM ? pairText((*settings.pixelM)[0], (*settings.pixelM)[1], metresPerUm) : std::string();
    case CheckKind::sensorArea:
        // An area from a format is kept as the format's name.
        if (!settings.sensorM || !settings.sensorFormat.empty())
            return {};
        return formatTrimmed((*settings.sensorM)[0] / metresPerMm, 6) + "x"
               + formatTrimmed((*settings.sensorM)[1] / metresPerMm, 6);
    case CheckKind::sensorFormat:
        return settings.sensorM ? settings.sensorFormat : std::string();
    case CheckKind::resolution:
        return settings.resolution
                   ? std::to_string((*settings.resolution)[0]) + "x" + std::to_string((*settings.resolution)[1])
                   : std::string();
    case CheckKind::camera:
        return settings.camera ? settings.camera->id : std::string();
    }
    return {};
}

void applyCameraSettings(const CheckCameraSettings& camera, CheckSettings& settings)
{
    const bool model = camera.camera.has_value();
    if (model)
        settings = withCamera(std::move(settings), *camera.camera);
    // Over a model only what is typed: an empty setting is the model's.
    for (const CheckField& f : checkTable)
        if (f.value && (!model || camera.*f.value))
            settings.*f.setting = camera.*f.value;
    if (!model || camera.lens.kind != LensKind::plan)
        settings.lens = camera.lens;
    if (!model || camera.scan)
        settings.scan = camera.scan;
    if (!model || camera.resolution)
        settings.resolution = camera.resolution;
    // The pixel size wins over the active area, a typed one over the model's either.
    if (camera.pixelM) {
        settings.pixelM = camera.pixelM;
        settings.sensorM.reset();
    } else if (camera.sensorM) {
        settings.pixelM.reset();
        settings.sensorM = camera.sensorM;
    } else if (!model) {
        settings.pixelM.reset();
        settings.sensorM.reset();
    }
    settings.planShutter = camera.planShutter && !camera.shutterS;
    // A typed aperture is the lens's at any focal length.
    if (camera.aperture)
        settings.apertureLongEnd.reset();
}

CheckCameraSettings cameraSettingsOf(const CheckSettings& settings)
{
    CheckCameraSettings camera;
    for (const CheckField& f : checkTable)
        if (f.value)
            camera.*f.value = settings.*f.setting;
    camera.lens = settings.lens;
    camera.scan = settings.scan;
    camera.pixelM = settings.pixelM;
    camera.sensorM = settings.pixelM ? std::nullopt : settings.sensorM;
    camera.resolution = settings.resolution;
    return camera;
}

}  // namespace kadrion
