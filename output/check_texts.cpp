// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_texts.h"

#include <cmath>
#include <string>

#include "language.h"
#include "text_rules.h"

namespace kadrion {

namespace {

QString toQ(const std::string& s) { return QString::fromStdString(s); }

// Two decimals at most, trailing zeros dropped: 8.33, 12, 2.8.
QString real(double value) { return toQ(formatReal(value)); }
QString mm(double metres) { return real(metres * 1000); }

// Lenses open no wider than about f/1: a smaller least f-number says only "up to the largest".
constexpr double widestLensAperture = 1.0;

QString fixedOrDash(const std::optional<double>& value, int decimals)
{
    return value && std::isfinite(*value) ? toQ(formatFixed(*value, decimals)) : QStringLiteral("—");
}

// By the strokes the line says so; with a fixed circle it reads as it always has.
QString sharpnessLine(const DepthOfField& d, bool byStroke)
{
    const QString aperture = real(d.aperture);
    const QString focus = toQ(formatFixed(d.focus, 2));
    if (byStroke) {
        if (!d.nearM || !d.farM)
            return i18n::translate("CheckTexts", "Резкость по толщине штриха при диафрагме %1 и фокусировке на %2 м: "
                                                 "пятно нерезкости везде шире штриха, резко нигде.")
                .arg(aperture, focus);
        // Sharp right up to the lens: its near end is 0, said in words rather than "от 0.00 м".
        const QString nearEnd = *d.nearM > 0 ? i18n::translate("CheckTexts", "%1 м").arg(toQ(formatFixed(*d.nearM, 2)))
                                             : i18n::translate("CheckTexts", "объектива");
        return (d.sharp ? i18n::translate("CheckTexts", "Резкость по толщине штриха при диафрагме %1 и фокусировке на "
                                                        "%2 м: от %3 до %4 м по оси камеры, зона в кадре резкая.")
                        : i18n::translate("CheckTexts", "Резкость по толщине штриха при диафрагме %1 и фокусировке на "
                                                        "%2 м: от %3 до %4 м по оси камеры, зона в кадре не резкая."))
            .arg(aperture, focus, nearEnd, toQ(formatFixed(*d.farM, 2)));
    }
    if (!d.nearM)
        return i18n::translate("CheckTexts", "Резкость при диафрагме %1 и фокусировке на %2 м: дифракция одна размывает "
                                             "больше кружка нерезкости, резко нигде.")
            .arg(aperture, focus);
    const QString farEnd = d.farM ? i18n::translate("CheckTexts", "%1 м").arg(toQ(formatFixed(*d.farM, 2)))
                                  : i18n::translate("CheckTexts", "бесконечности");
    return (d.sharp ? i18n::translate("CheckTexts", "Резкость при диафрагме %1 и фокусировке на %2 м: от %3 м до %4 по "
                                                    "оси камеры, зона резкая.")
                    : i18n::translate("CheckTexts", "Резкость при диафрагме %1 и фокусировке на %2 м: от %3 м до %4 по "
                                                    "оси камеры, зона не резкая."))
        .arg(aperture, focus, toQ(formatFixed(*d.nearM, 2)), farEnd);
}

// The limit a result rated the rule against; empty when the rule was not rated.
std::optional<double> ratedLimit(const CheckResult& r, RuleId id)
{
    for (const RuleResult& rule : r.rules)
        if (rule.id == id)
            return rule.limit;
    return std::nullopt;
}

// A value some rule rates, shown never across its limit (as the rules' table shows it); any
// other value rounded to the nearest.
QString shownValue(double value, RuleId id, std::optional<double> limit)
{
    const RuleInfo& info = ruleInfo(id);
    return toQ(limit ? ratedValueText(value, info.sense, *limit, info.decimals) : formatFixed(value, info.decimals));
}

QString lightLine(const CheckResult& r)
{
    const LightCheck& l = r.light;
    // The far point's slant says whether the illuminator reaches, so it is shown on that side of the reach.
    const QString farSlant = l.farSlant ? shownValue(*l.farSlant, RuleId::illuminatorRange,
                                                     l.rangeM > 0 ? std::optional<double>(l.rangeM) : std::nullopt)
                                        : QStringLiteral("—");
    QString light = i18n::translate("CheckTexts", "Свет: до дальней точки %1 м, разница яркости %2 ступени")
                        .arg(farSlant, fixedOrDash(l.brightnessStops, 1));
    if (l.withinRange)
        light += (*l.withinRange ? i18n::translate("CheckTexts", ", подсветка %1 м достаёт")
                                 : i18n::translate("CheckTexts", ", подсветка %1 м не достаёт"))
                     .arg(real(l.rangeM));
    if (l.observationDeg)
        light += i18n::translate("CheckTexts", ", угол наблюдения до %1°")
                     .arg(shownValue(*l.observationDeg, RuleId::maxObservationDeg, ratedLimit(r, RuleId::maxObservationDeg)));
    if (l.entranceDeg) {
        light += i18n::translate("CheckTexts", ", угол входа до %1°").arg(toQ(formatFixed(*l.entranceDeg, 1)));
        if (l.entranceLimitDeg)
            light += i18n::translate("CheckTexts", " (стандарт испытывает плёнку номера при %1°)").arg(real(*l.entranceLimitDeg));
    }
    return light + QLatin1Char('.');
}

}  // namespace

QString installedCameraText(const InstalledCamera& c, const LensChoice& lens)
{
    QString text = i18n::translate("CheckTexts", "Камера: %1 × %2, %3, %4 кадр/с")
                       .arg(c.width)
                       .arg(c.rows)
                       .arg(i18n::translate("Checks", scanText(c.scan)), real(c.fps));
    if (c.scan == ScanMode::interlaced)
        text += i18n::translate("CheckTexts", " (%1 полей/с)").arg(real(c.imagesPerSecond));
    // The camera's own sensor: its size, and the plan's lens is the one keeping the plan's field on it.
    if (c.ownSensor)
        text += i18n::translate("CheckTexts", ", матрица %1 × %2 мм (пиксель %3 × %4 мкм)")
                    .arg(toQ(formatTrimmed(c.sensorWidth * 1000, 2)), toQ(formatTrimmed(c.sensorHeight * 1000, 2)),
                         toQ(formatTrimmed(c.pitchH * 1e6, 2)), toQ(formatTrimmed(c.pitchV * 1e6, 2)));
    switch (lens.kind) {
    case LensKind::plan:
        text += c.ownSensor
                    ? i18n::translate("CheckTexts", "; объектив по расчёту, F = %1 мм (поле расчёта на этой матрице)").arg(mm(c.focalLength))
                    : i18n::translate("CheckTexts", "; объектив по расчёту, F = %1 мм").arg(mm(c.focalLength));
        break;
    case LensKind::fixed:
        text += i18n::translate("CheckTexts", "; объектив %1 (по расчёту %2 мм)")
                    .arg(QString::fromStdString(formatLens(lens)), mm(c.focalPlan));
        break;
    case LensKind::varifocal:
        text += i18n::translate("CheckTexts", "; объектив %1, выставлен на %2 мм (по расчёту %3 мм)")
                    .arg(QString::fromStdString(formatLens(lens)), mm(c.focalLength), mm(c.focalPlan));
        break;
    }
    return text;
}

QStringList checkNotes(const CheckResult& r)
{
    QStringList lines;
    if (r.depthOfField)
        lines << sharpnessLine(*r.depthOfField, r.sharpStrokeFactor.has_value());
    lines << lightLine(r);
    if (const std::string lights = headlightsText(r.light.aboveHeadlightsDeg, r.light.headlightsPoint); !lights.empty())
        lines << toQ(lights);

    QStringList hints;
    if (r.longestShutterS)
        hints << i18n::translate("CheckTexts", "выдержка не длиннее %1 с").arg(toQ(formatShutterAtMost(*r.longestShutterS)));
    if (const std::optional<DepthOfField>& d = r.depthOfField) {
        const QString best = toQ(formatFixed(d->bestFocus, 2));
        if (d->apertureMin && d->apertureMax && *d->apertureMin < widestLensAperture)
            hints << i18n::translate("CheckTexts", "лучшая фокусировка на %1 м, при ней зона резкая с диафрагмой до %2")
                         .arg(best, toQ(formatFixed(*d->apertureMax, 1)));
        else if (d->apertureMin && d->apertureMax)
            hints << i18n::translate("CheckTexts",
                                     "лучшая фокусировка на %1 м, при ней зона резкая с диафрагмой от %2 до %3")
                         .arg(best, toQ(formatFixed(*d->apertureMin, 1)), toQ(formatFixed(*d->apertureMax, 1)));
        else
            hints << i18n::translate("CheckTexts", "лучшая фокусировка на %1 м, но и при ней зона резкой не будет ни с "
                                                   "какой диафрагмой")
                         .arg(best);
    }
    lines << i18n::translate("CheckTexts", "Подсказки: %1.").arg(hints.isEmpty() ? QStringLiteral("—") : hints.join(QStringLiteral("; ")));
    return lines;
}

StatusColours statusColours(CheckStatus s)
{
    switch (s) {
    case CheckStatus::pass:
        return {QColor(0xd6, 0xef, 0xd6), QColor(0, 120, 40)};
    case CheckStatus::marginal:
        return {QColor(0xfb, 0xec, 0xb8), QColor(190, 110, 0)};
    case CheckStatus::fail:
        return {QColor(0xf6, 0xc9, 0xc9), QColor(200, 0, 0)};
    }
    return {QColor(Qt::white), QColor(Qt::black)};
}

}  // namespace kadrion
