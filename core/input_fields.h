// SPDX-License-Identifier: GPL-3.0-or-later
// Every typed input of the main window and every installer-check setting, each named once: its
// key in the site file, its kadrion-calc option (which is also the batch's column), its place
// among the 19 stored settings or in the checks' settings group, its labels and how its text is
// read. The site file, the settings store, kadrion-calc's options and --help, the batch's
// columns, the report's inputs and the checks window all walk these two tables, so a new input
// or check setting is one row here (and a member in its struct) that every reader and writer
// then follows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc_record.h"
#include "cameras.h"
#include "checks.h"
#include "validation.h"

namespace kadrion {

// Sensor formats in the order of the window's radio group (the index is DialogInputs::matrixIndex).
inline constexpr std::array<const char*, 6> sensorFormatNames{"1/4", "1/3", "1/2.7", "1/2.5", "1/2.3", "1/2"};
// The index of a format name ("1/2.7", a decimal comma taken as a point); nullopt for none.
std::optional<int> sensorIndex(std::string_view name);
// "1/4, 1/3, ...": the names above, for messages.
std::string sensorNameList();

// ---- the main window's inputs ----

enum class InputKind {
    text,       // an edit's text as typed
    choice,     // a radio group's index (-1: none checked)
    flag,       // a check box: 1 checked, 0 not
};

// How kadrion-calc (and the batch, where the input has a column) takes an input.
enum class OptionForm {
    none,       // not on the command line
    text,       // --H 2.5: the text as typed
    sensor,     // --sensor 1/2.7: a format name
    setsOne,    // --ip, --enlarged: a switch that sets the index or flag to 1 (a column: 1 or 0)
    setsZero,   // --no-car: a switch that clears the flag (no column)
};

// Where an input is kept among the 19 stored settings: a field of the record or of the view
// flags, which the window's texts are made from (inputsFromSettings) and written back to.
using StoredMember = std::variant<std::monostate, std::int32_t ViewFlags::*, std::int32_t CalcRecord::*,
                                  double CalcRecord::*>;

struct InputField {
    InputKind kind;
    std::string DialogInputs::*text;        // text inputs; nullptr otherwise
    std::int32_t DialogInputs::*index;      // choices and flags; nullptr otherwise
    const char* siteKey;                    // in the site file's "inputs", "choices" or "options"
    int least;                              // choices: the index range a site file may hold
    int greatest;
    const char* option;                     // kadrion-calc's option; nullptr: none
    OptionForm form;
    bool batchColumn;                       // the option is also a column of --batch
    const char* help;                       // --help: what it sets, a Russian source (shownInputText)
    const char* reportLabel;                // the report's row, a source too; nullptr: not in the report
    bool reportJoinsNext;                   // the report shows this and the next value as "A × B"
    int storedSlot;                         // place among the 19 stored settings; -1: not stored
    const char* storedKey;                  // its name there
    StoredMember stored;
    double storedPerUnit;                   // the stored number is the member times this (Fo in mm)
    int optionPlace;                        // place among kadrion-calc's input options and the batch's
                                            // columns, which keep their published order
};

// The tables' texts (help, reportLabel, valueName) are Russian source texts of the "InputFields"
// context; this gives one in the shown language. Keys and option names are never translated.
std::string shownInputText(const char* inputFieldsText);

// In the site file's order (its texts, then its choices, then its options).
std::span<const InputField> inputFields();
// Those with an option, in their optionPlace order.
std::vector<const InputField*> inputOptionFields();
// The site file's section for a kind: "inputs", "choices", "options".
const char* siteSection(InputKind kind);

// The 19 stored values in their fixed order: the inputs' slots, and the calculation mode (kept
// for older versions of the program, written 0 and never read).
struct StoredValue {
    const char* key;
    StoredMember member;
    double storedPerUnit = 1.0;
    bool readBack = true;
};
inline constexpr int storedValueCount = 19;
std::array<StoredValue, storedValueCount> storedValues();

// An input's value in the report's words (shown language): the text as typed, the sensor's name with its inch
// mark ("не выбран" for none), "IP" / "аналоговая", "да" / "нет".
std::string reportValue(const InputField& field, const DialogInputs& inputs);

// A batch cell or a switch's text read as a flag: 1, да, true, yes, + or 0, нет, false, no, -.
std::optional<std::int32_t> parseFlag(std::string_view text);

// ---- the installer checks' settings ----

// The camera settings the checks assume (each empty: its default). A site keeps these with the
// profile's and the plate standard's names; the checks window edits them.
struct CheckCameraSettings {
    std::optional<double> shutterS;
    std::optional<double> fps;
    std::optional<double> aperture;
    std::optional<double> cocPx;
    std::optional<double> focusM;
    std::optional<double> illuminatorRangeM;
    LensChoice lens;                            // plan: the pass's own focal length
    std::optional<ScanMode> scan;               // empty: as the image height implies
    std::optional<double> illuminatorOffsetM;   // empty: the observation angle is not known
    bool planShutter = false;                   // no shutter typed: the pass's exposure, not the automatic
    // The installed camera's own sensor and pixels (each empty: the plan's format and the typed
    // resolution). The pixel size wins over the active area.
    std::optional<std::array<double, 2>> pixelM;    // across and down, metres
    std::optional<std::array<double, 2>> sensorM;   // the active area, metres (typed, or the format's)
    std::string sensorFormat;                       // the optical format sensorM came from ("1/2.8")
    std::optional<std::array<int, 2>> resolution;   // the installed camera's own pixels
    // A camera of the catalogue: it fills the installed camera first (withCamera), then every
    // setting above that is typed goes on top of it; the plan's lens and the image height's scan
    // then mean the model's. Empty: no model, the typed settings alone.
    std::optional<CameraModel> camera;

    bool operator==(const CheckCameraSettings&) const = default;
};


enum class CheckKind {
    profile,    // a recognizer profile's id or name
    plate,      // a plate standard's id or name
    lens,       // "12", "2.8-12"; empty: the pass's own
    scan,       // "progressive" or "interlaced"
    shutter,    // "1/1000" or seconds
    number,     // a decimal number
    pixel,      // the pixel size in µm: "2.9" or "2.9x2.9"
    sensorArea, // the active area in mm: "5.57x3.13"
    sensorFormat,   // an optical format of the sensor table: "1/2.8", "1/3@4:3"
    resolution, // the installed camera's pixels: "1920x1080"
    camera,     // a camera model's id or name
};

struct CheckField {
    CheckKind kind;
    const char* siteKey;        // in the site file's "checks"
    const char* option;         // kadrion-calc's option and the batch's column
    const char* storedKey;      // in the checks window's settings group
    const char* help;           // --help, with the default in brackets (a source: shownInputText)
    const char* valueName;      // --help: what the value is (a source too)
    bool zeroAllowed;           // numbers: 0 is a value (else only positive ones)
    double least;               // kadrion-calc's limits: beyond them a typing slip
    double greatest;
    std::optional<double> CheckCameraSettings::*value;  // shutter and numbers; nullptr otherwise
    std::optional<double> CheckSettings::*setting;      // the same value where the checks take it
    int optionPlace;            // place among the check options and the batch's check columns
};

// In the site file's order.
std::span<const CheckField> checkFields();
// In their optionPlace order.
std::vector<const CheckField*> checkOptionFields();

// A shutter or number setting's text: nullopt unless it is one (positive, or 0 where allowed).
std::optional<double> parseCheckValue(const CheckField& field, std::string_view text);
// Whether a parsed setting is one the checks take (kadrion-calc's options, the batch's cells and
// site files alike): a shutter from field.least to field.greatest seconds; a number positive (0
// too where zeroAllowed) and not above field.greatest; a lens whose longest focal length is not
// above field.greatest metres (the pass's own lens always). NaN and infinities never are.
bool checkValueWithinLimits(const CheckField& field, double value);
bool checkLensWithinLimits(const CheckField& field, const LensChoice& lens);
// What a value out of the limits needed, with them, shown language: "нужно положительное число не
// больше 1000, например 2.8", "нужно 1/1000 или секунды, например 0.002; от 1/1000000 до 1 с",
// "нужно фокусное расстояние в мм, например 12, или диапазон 2.8-12; не больше 2000 мм".
std::string checkLimitsNeed(const CheckField& field);
// "AxB" with A and B decimal numbers (a point or a comma), joined by x, X, Cyrillic х or ×, blanks
// allowed around each; a lone number stands for both when `single` allows it. Both finite and
// positive; nullopt otherwise.
std::optional<std::array<double, 2>> parseNumberPair(std::string_view text, bool single);
// "WxH" in whole pixels (as above, up to 6 digits each), both from 1; nullopt otherwise.
std::optional<std::array<int, 2>> parseResolution(std::string_view text);

// An optical format of the sensor table: its name ("1/2.8") and the typical active area of a
// 16:9 sensor of it, and of a 4:3 one where the trade makes them.
struct SensorFormatSize {
    std::string name;
    std::array<double, 2> wideM{};                  // 16:9, metres
    std::optional<std::array<double, 2>> squareM;   // 4:3, metres
};
// The active area a format text names: "1/2.8" (a decimal comma taken as a point) the 16:9
// sensor's, "1/3@4:3" the 4:3 one's ("@16:9" the 16:9's); nullopt for a format not in `formats`
// or a 4:3 one it does not have.
std::optional<std::array<double, 2>> sensorFormatArea(std::span<const SensorFormatSize> formats,
                                                      std::string_view text);
// "1/4, 1/3.6, ...": the formats' names, for messages.
std::string sensorFormatNameList(std::span<const SensorFormatSize> formats);

// The value as the command line and the files take it: "1/1000", "2.8", "12", "interlaced"; empty
// when the setting is left to its default.
std::string checkValueText(const CheckField& field, const CheckCameraSettings& settings);

// The ids a message offers when a profile or plate standard asked for is not there: the first
// `shown` (at least one) joined by ", ", then "и ещё K" for the rest, so that a list of thousands
// stays one short line: "basic, strict и ещё 3". Empty for none.
inline constexpr std::size_t shownIdCount = 10;
std::string shortIdList(std::span<const std::string> ids, std::size_t shown = shownIdCount);
// The same for a list of profiles, standards or anything else with an `id`.
template <typename T>
std::string shortIdListOf(const std::vector<T>& items, std::size_t shown = shownIdCount)
{
    std::vector<std::string> ids;
    ids.reserve(items.size());
    for (const T& item : items)
        ids.push_back(item.id);
    return shortIdList(ids, shown);
}

// The camera settings into the checks' settings, every row of the table: a chosen model first
// (withCamera), then each typed setting over it. Without a model every row is set, an empty one
// to its default.
void applyCameraSettings(const CheckCameraSettings& camera, CheckSettings& settings);
// The camera settings a CheckSettings holds (no model: the settings are what it left).
CheckCameraSettings cameraSettingsOf(const CheckSettings& settings);

}  // namespace kadrion
