// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_format.h"

#include <cmath>

#include "numeric.h"
#include "text.h"
#include "text_rules.h"

namespace kadrion {

namespace {

// Shorter times read best as a fraction of a second, the way cameras label them.
constexpr double reciprocalShutterBelowS = 0.1;
constexpr double mmPerM = 1000.0;
// Files keep a lens as typed: six decimals of a millimetre give back any typed text's value.
constexpr int lensTextDecimals = 6;

}  // namespace

std::string unreadableText(const Unreadable& why)
{
    switch (why.cause) {
    case UnreadableCause::noPoint: return text::translate("Checks", "нет такой точки на траектории");
    case UnreadableCause::outOfFrame: return text::translate("Checks", "номер вне кадра");
    case UnreadableCause::notSharp: return text::translate("Checks", "номер нерезкий");
    case UnreadableCause::outOfRange: return text::translate("Checks", "номер дальше, чем светит подсветка");
    case UnreadableCause::rule: break;
    }
    return text::arg(text::translate("Checks", "нарушено правило «%1»"),
                     {why.rule ? shownCheckText(ruleInfo(*why.rule).label) : std::string()});
}

const char* shutterModeKey(ShutterMode m)
{
    switch (m) {
    case ShutterMode::automatic: return "auto";
    case ShutterMode::plan: return "plan";
    case ShutterMode::typed: return "typed";
    }
    return "";
}

std::string planShutterText()
{
    return text::translate("Checks", "расчётная");
}

bool isPlanShutterWord(std::string_view text)
{
    const std::size_t from = text.find_first_not_of(' ');
    if (from == std::string_view::npos)
        return false;
    text = text.substr(from, text.find_last_not_of(' ') - from + 1);
    // Read back whatever the language is now, as the lens's word is.
    return text == "расчётная" || text == "расчетная" || text == "plan" || text == "as calculated"
           || text == planShutterText();
}

std::string autoShutterText()
{
    return text::translate("Checks", "авто");
}

bool isAutoShutterWord(std::string_view text)
{
    const std::size_t from = text.find_first_not_of(' ');
    if (from == std::string_view::npos)
        return true;
    text = text.substr(from, text.find_last_not_of(' ') - from + 1);
    return text == "авто" || text == "auto" || text == autoShutterText();
}

const char* answerCauseKey(const CheckAnswer& answer)
{
    if (answer.reads)
        return nullptr;
    const Unreadable why = answer.cause.value_or(Unreadable{});
    const bool stretch = answer.from.has_value();
    switch (why.cause) {
    case UnreadableCause::noPoint: return stretch ? "minFrames" : "noPoint";
    case UnreadableCause::outOfFrame: return stretch ? "minFrames" : "frame";
    case UnreadableCause::notSharp: return ruleInfo(RuleId::depthOfField).key;
    case UnreadableCause::outOfRange: return ruleInfo(RuleId::illuminatorRange).key;
    case UnreadableCause::rule: break;
    }
    return why.rule ? ruleInfo(*why.rule).key : "noPoint";
}

namespace {

// "смаз 4.3 пикс при 1/265 с (нужно не более 2)", "нарушено правило «Высота символа»: 12.0 пикс
// (нужно не менее 15)"; the bare phrase when the quantity is not known.
std::string causePhrase(const CheckAnswer& answer)
{
    const Unreadable why = answer.cause.value_or(Unreadable{});
    if (!answer.causeValue || !answer.causeLimit)
        return unreadableText(why);
    const auto need = [&](RuleSense sense, int decimals) {
        return text::arg(sense == RuleSense::atLeast ? text::translate("Checks", "нужно не менее %1")
                                                     : text::translate("Checks", "нужно не более %1"),
                         {formatTrimmed(*answer.causeLimit, decimals + 2)});
    };
    switch (why.cause) {
    case UnreadableCause::notSharp:
        return text::arg(text::translate("Checks", "номер нерезкий: пятно %1 пикс (%2)"),
                         {ratedValueText(*answer.causeValue, RuleSense::atMost, *answer.causeLimit, 2), need(RuleSense::atMost, 2)});
    case UnreadableCause::outOfRange:
        return text::arg(text::translate("Checks", "номер дальше, чем светит подсветка: %1 м (%2)"),
                         {ratedValueText(*answer.causeValue, RuleSense::atMost, *answer.causeLimit, 1), need(RuleSense::atMost, 1)});
    case UnreadableCause::rule: break;
    default: return unreadableText(why);
    }
    if (!why.rule)
        return unreadableText(why);
    const RuleInfo& info = ruleInfo(*why.rule);
    // A value that fails must not read as its bound.
    const std::string value = ratedValueText(*answer.causeValue, info.sense, *answer.causeLimit, info.decimals);
    if (*why.rule == RuleId::maxBlurPx)
        return text::arg(text::translate("Checks", "смаз %1 пикс при %2 с (%3)"),
                         {value, formatShutter(answer.shutterS), need(info.sense, info.decimals)});
    return text::arg(text::translate("Checks", "нарушено правило «%1»: %2 %3 (%4)"),
                     {shownCheckText(info.label), value, shownCheckText(info.unit), need(info.sense, info.decimals)});
}

}  // namespace

std::string answerText(const CheckAnswer& answer)
{
    const std::string needed = formatTrimmed(answer.needed, 2);
    if (answer.reads && answer.from && answer.to)
        return text::arg(text::translate("Checks", "Номера читаются: %1–%2 м, %3 (нужно %4)"),
                         {formatFixed(*answer.from, 1), formatFixed(*answer.to, 1), framesText(answer.frames), needed});
    if (!answer.from || !answer.to)
        return text::arg(text::translate("Checks", "Номера не читаются: %1"), {causePhrase(answer)});
    return text::arg(text::translate("Checks", "Номера не читаются: %1–%2 м, %3 (нужно %4); на краю участка %5"),
                     {formatFixed(*answer.from, 1), formatFixed(*answer.to, 1), framesText(answer.frames), needed,
                      causePhrase(answer)});
}

std::string framesText(double frames)
{
    const long long n = frames >= 0 && frames < 1e15 ? static_cast<long long>(frames) : 0;
    return text::countText("Checks", n, "%n кадр", "%n кадра", KADRION_TR_N_NOOP("Checks", "%n кадров"));
}

std::string readableText(const ReadableStretch& stretch)
{
    if (!stretch.from || !stretch.to) {
        const Unreadable why = stretch.why.value_or(Unreadable{});
        return text::arg(why.cause == UnreadableCause::noPoint
                             ? text::translate("Checks", "Читаемого участка нет: %1")
                             : text::translate("Checks", "Читаемого участка нет: в оптимальной точке %1"),
                         {unreadableText(why)});
    }
    // The ends are distances from the pole; the path between them is measured along the road.
    return text::arg(text::translate("Checks", "Читаемый участок %1–%2 м (путь %3 м): %4"),
                     {formatFixed(*stretch.from, 1), formatFixed(*stretch.to, 1), formatFixed(stretch.length, 1),
                      framesText(stretch.frames)});
}

// ---- names and texts ----

const char* statusKey(CheckStatus s)
{
    switch (s) {
    case CheckStatus::pass: return "pass";
    case CheckStatus::marginal: return "marginal";
    case CheckStatus::fail: return "fail";
    }
    return "";
}

std::string shownCheckText(const char* checksText)
{
    return text::translate("Checks", checksText);
}

const char* statusText(CheckStatus s)
{
    switch (s) {
    case CheckStatus::pass: return KADRION_TR_NOOP("Checks", "норма");
    case CheckStatus::marginal: return KADRION_TR_NOOP("Checks", "на пределе");
    case CheckStatus::fail: return KADRION_TR_NOOP("Checks", "не выполнено");
    }
    return "";
}

std::string headlightsText(std::optional<double> aboveDeg, std::optional<CheckPointId> at)
{
    if (!aboveDeg || !at)
        return {};
    if (*aboveDeg >= 0)
        return text::arg(text::translate("Checks", "Фары: камера выше луча на %1°."), {formatFixed(*aboveDeg, 1)});
    switch (*at) {
    case CheckPointId::near: return text::translate("Checks", "Фары слепят на ближней точке.");
    case CheckPointId::optimum: return text::translate("Checks", "Фары слепят на оптимальной точке.");
    case CheckPointId::far: return text::translate("Checks", "Фары слепят на дальней точке.");
    }
    return {};
}

const char* pointKey(CheckPointId p)
{
    switch (p) {
    case CheckPointId::near: return "near";
    case CheckPointId::optimum: return "optimum";
    case CheckPointId::far: return "far";
    }
    return "";
}

const char* pointLabel(CheckPointId p)
{
    switch (p) {
    case CheckPointId::near: return KADRION_TR_NOOP("Checks", "ближняя");
    case CheckPointId::optimum: return KADRION_TR_NOOP("Checks", "оптимальная");
    case CheckPointId::far: return KADRION_TR_NOOP("Checks", "дальняя");
    }
    return "";
}

std::optional<double> parseCheckNumber(std::string_view text)
{
    std::size_t from = text.find_first_not_of(' ');
    if (from == std::string_view::npos)
        return std::nullopt;
    const std::size_t to = text.find_last_not_of(' ');
    const std::string digits = commasToPoints(text.substr(from, to - from + 1));
    if (!isDecimalText(digits) || digits == ".")
        return std::nullopt;
    return finiteOrEmpty(parseReal(digits));
}

std::optional<double> parseShutter(std::string_view text)
{
    const std::size_t slash = text.find('/');
    std::optional<double> seconds;
    if (slash == std::string_view::npos) {
        seconds = parseCheckNumber(text);
    } else {
        const std::optional<double> num = parseCheckNumber(text.substr(0, slash));
        const std::optional<double> den = parseCheckNumber(text.substr(slash + 1));
        if (num && den && *den > 0)
            seconds = finiteOrEmpty(*num / *den);
    }
    if (!seconds || !(*seconds > 0))
        return std::nullopt;
    return seconds;
}

std::string formatShutter(double seconds)
{
    if (seconds > 0 && seconds < reciprocalShutterBelowS)
        return "1/" + formatFixed(1.0 / seconds, 0);
    return formatTrimmed(seconds, 3);
}

std::string formatShutterAtMost(double seconds)
{
    if (seconds > 0 && seconds < reciprocalShutterBelowS) {
        // A whole reciprocal stays as it is; the tolerance keeps 1/1000 computed as 0.001 at 1/1000.
        const double n = 1.0 / seconds;
        return "1/" + formatFixed(std::ceil(n - 1e-9 * n), 0);
    }
    return formatTrimmed(std::floor(seconds * 1000.0 + 1e-9) / 1000.0, 3);
}

std::optional<LensChoice> parseLens(std::string_view text)
{
    const std::size_t from = text.find_first_not_of(' ');
    if (from == std::string_view::npos)
        return LensChoice{};
    text = text.substr(from, text.find_last_not_of(' ') - from + 1);
    // The word shown for the pass's own lens reads back whatever the language is now.
    if (text == "по расчёту" || text == "plan" || text == "as calculated"
        || text == text::translate("Checks", "по расчёту"))
        return LensChoice{};
    // A range's dash: hyphen, en dash or minus sign.
    std::size_t dash = std::string_view::npos;
    std::size_t dashLength = 0;
    for (std::string_view d : {std::string_view("-"), std::string_view("–"), std::string_view("−")}) {
        const std::size_t at = text.find(d);
        if (at != std::string_view::npos) {
            dash = at;
            dashLength = d.size();
            break;
        }
    }
    const auto focal = [](std::string_view mm) -> std::optional<double> {
        const std::optional<double> v = parseCheckNumber(mm);
        if (!v || !(*v > 0))
            return std::nullopt;
        return *v / mmPerM;
    };
    if (dash == std::string_view::npos) {
        const std::optional<double> f = focal(text);
        return f ? std::optional<LensChoice>(LensChoice::fixed(*f)) : std::nullopt;
    }
    const std::optional<double> lo = focal(text.substr(0, dash));
    const std::optional<double> hi = focal(text.substr(dash + dashLength));
    if (!lo || !hi || *hi < *lo)
        return std::nullopt;
    return LensChoice::varifocal(*lo, *hi);
}

std::string lensText(const LensChoice& lens)
{
    switch (lens.kind) {
    case LensKind::plan: return {};
    case LensKind::fixed: return formatTrimmed(lens.minM * mmPerM, lensTextDecimals);
    case LensKind::varifocal:
        return formatTrimmed(lens.minM * mmPerM, lensTextDecimals) + "-" + formatTrimmed(lens.maxM * mmPerM, lensTextDecimals);
    }
    return {};
}

std::string formatLens(const LensChoice& lens)
{
    switch (lens.kind) {
    case LensKind::plan: return text::translate("Checks", "по расчёту");
    case LensKind::fixed: return text::arg(text::translate("Checks", "%1 мм"), {formatTrimmed(lens.minM * mmPerM, 2)});
    case LensKind::varifocal:
        return text::arg(text::translate("Checks", "%1–%2 мм"),
                         {formatTrimmed(lens.minM * mmPerM, 2), formatTrimmed(lens.maxM * mmPerM, 2)});
    }
    return {};
}

std::string standardTitle(const RecognizerProfile& profile)
{
    if (profile.standard.empty())
        return {};
    return profile.edition.empty() ? profile.standard : profile.standard + ":" + profile.edition;
}

std::string profileTitle(const RecognizerProfile& profile, bool english)
{
    const std::string& name = english && !profile.nameEn.empty() ? profile.nameEn : profile.name;
    const std::string standard = standardTitle(profile);
    if (standard.empty() || name.find(standard) != std::string::npos)
        return name;
    return name + " (" + standard + ")";
}

const char* scanKey(ScanMode s)
{
    return s == ScanMode::interlaced ? "interlaced" : "progressive";
}

const char* scanText(ScanMode s)
{
    return s == ScanMode::interlaced ? KADRION_TR_NOOP("Checks", "чересстрочная")
                                     : KADRION_TR_NOOP("Checks", "прогрессивная");
}

std::optional<ScanMode> parseScan(std::string_view key)
{
    if (key == "progressive")
        return ScanMode::progressive;
    if (key == "interlaced")
        return ScanMode::interlaced;
    return std::nullopt;
}

const char* plateSideKey(PlateSide s)
{
    return s == PlateSide::rear ? "rear" : "front";
}

const char* plateSideText(PlateSide s)
{
    return s == PlateSide::rear ? KADRION_TR_NOOP("Checks", "сзади") : KADRION_TR_NOOP("Checks", "спереди");
}

std::optional<PlateSide> parsePlateSide(std::string_view key)
{
    if (key == "front")
        return PlateSide::front;
    if (key == "rear")
        return PlateSide::rear;
    return std::nullopt;
}

}  // namespace kadrion
