// SPDX-License-Identifier: GPL-3.0-or-later
// The checks' texts: names and keys of statuses, points, scans and shutter modes, the parsing
// and formatting of the typed settings (shutter, lens, numbers), and the answer's and the readable
// stretch's words.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "check_camera.h"
#include "check_rules.h"
#include "check_stretch.h"

namespace kadrion {

const char* shutterModeKey(ShutterMode m);  // "auto", "plan", "typed"
// The words that ask for the pass's exposure: "расчётная", "расчетная", "plan", "as calculated"
// and the shown word; blanks around are fine.
bool isPlanShutterWord(std::string_view text);
// The words that ask for the automatic shutter: empty, "авто", "auto" and the shown word.
bool isAutoShutterWord(std::string_view text);
// Shown for the automatic shutter: "авто".
std::string autoShutterText();
// Shown for the pass's exposure: "расчётная".
std::string planShutterText();

// The rule id of an answer's cause: a rule's key, "depthOfField" for a plate not sharp,
// "illuminatorRange" beyond the light; "minFrames" for a stretch the frame alone keeps short,
// "frame" when the plate is out of frame at the optimum point, "noPoint"; nullptr when reading.
const char* answerCauseKey(const CheckAnswer& answer);
// One line: "Номера читаются: 14.5–19.1 м, 6 кадров (нужно 5)", "Номера не читаются: смаз 4.3
// пикс при 1/265 с (нужно не более 2)", "Номера не читаются: 14.5–15.1 м, 3 кадра (нужно 5); на
// краю участка номер вне кадра".
std::string answerText(const CheckAnswer& answer);

// A phrase (shown language) for why a place cannot be read: "номер вне кадра", "номер нерезкий", "номер
// дальше, чем светит подсветка", "нарушено правило «Высота символа»", "нет такой точки на траектории".
std::string unreadableText(const Unreadable& why);
// The line under the checks table: "Читаемый участок 13.2–15.5 м (путь 2.3 м): 3 кадра", or
// "Читаемого участка нет: в оптимальной точке номер вне кадра".
std::string readableText(const ReadableStretch& stretch);

// The headlights' line among the notes under the checks table: "Фары: камера выше луча на 12.3°."
// where the lens is above the dipped beam at every point in frame, "Фары слепят на дальней точке."
// where it is inside it at one (the lowest); empty for plates read from the rear or without a
// point in frame.
std::string headlightsText(std::optional<double> aboveDeg, std::optional<CheckPointId> at);

// ---- names and texts ----

// The texts below that are returned as const char* (statusText, pointLabel, scanText) and a rule's
// label and unit are Russian source texts of the "Checks" context, the same in every language;
// this gives one in the shown language.
std::string shownCheckText(const char* checksText);

const char* statusKey(CheckStatus s);     // "pass", "marginal", "fail"
const char* statusText(CheckStatus s);    // Russian source: "норма", "на пределе", "не выполнено"
const char* pointKey(CheckPointId p);     // "near", "optimum", "far"
const char* pointLabel(CheckPointId p);   // Russian source: "ближняя", "оптимальная", "дальняя"

// A shutter time typed as "1/1000" or as seconds ("0.002", "0,002"); blanks around are fine.
// nullopt unless it is a positive, finite time.
std::optional<double> parseShutter(std::string_view text);
// A check setting typed as a decimal number (point or comma), 0 or more; nullopt otherwise.
std::optional<double> parseCheckNumber(std::string_view text);
// "1/1000" for times under 0.1 s (the reciprocal rounded), else seconds as "0.25" (3 decimals at most).
std::string formatShutter(double seconds);
// A longest allowed shutter as a time that keeps within it: 1/n with n rounded up (1/691.43 s is
// "1/692"), or seconds rounded down, so that the time shown, typed back, passes.
std::string formatShutterAtMost(double seconds);

// A lens typed in millimetres: empty, "по расчёту", "plan", "as calculated" (or the shown word)
// the pass's own, "12" a fixed lens, "2.8-12" (a hyphen, en dash or minus; point or comma) a
// varifocal one. Nullopt unless each focal length is positive and finite and the range is not
// reversed.
std::optional<LensChoice> parseLens(std::string_view text);
// Shown: "по расчёту", "12 мм", "2.8–12 мм" (up to two decimals, trailing zeros dropped).
std::string formatLens(const LensChoice& lens);
// What the command line and files take: "" for plan, "12", "2.8-12"; read back as the same lens.
std::string lensText(const LensChoice& lens);

// The standard a profile is a level of, with its edition: "IEC 62676-4:2025", "IEC 62676-4"
// without an edition; empty for a profile of the site's own.
std::string standardTitle(const RecognizerProfile& profile);
// A profile as the window and the report name it: its name (English when asked and it has one),
// and where that does not say its standard already, the standard after it: "Мой (IEC 62676-4:2025)".
std::string profileTitle(const RecognizerProfile& profile, bool english);

const char* scanKey(ScanMode s);      // "progressive", "interlaced"
const char* scanText(ScanMode s);     // Russian source: "прогрессивная", "чересстрочная"
std::optional<ScanMode> parseScan(std::string_view key);  // the keys above
const char* plateSideKey(PlateSide s);    // "front", "rear"
const char* plateSideText(PlateSide s);   // Russian source: "спереди", "сзади"
std::optional<PlateSide> parsePlateSide(std::string_view key);  // the keys above
// Shown, with its count: "1 кадр", "3 кадра", "5 кадров".
std::string framesText(double frames);

}  // namespace kadrion
