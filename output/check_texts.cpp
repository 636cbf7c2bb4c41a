#include "check_texts.h"

#include <cmath>
#include <string>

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

QString sharpnessLine(const DepthOfField& d)
{
    const QString at = QStringLiteral("Резкость при диафрагме %1 и фокусировке на %2 м")
                           .arg(real(d.aperture), toQ(formatFixed(d.focus, 2)));
    if (!d.nearM)
        return at + QStringLiteral(": дифракция одна размывает больше кружка нерезкости, резко нигде.");
    return at + QStringLiteral(": от %1 м до %2 по оси камеры, зона %3.")
                    .arg(toQ(formatFixed(*d.nearM, 2)),
                         d.farM ? toQ(formatFixed(*d.farM, 2)) + QStringLiteral(" м") : QStringLiteral("бесконечности"),
                         d.sharp ? QStringLiteral("резкая") : QStringLiteral("не резкая"));
}

QString lightLine(const LightCheck& l)
{
    QString light = QStringLiteral("Свет: до дальней точки %1 м, разница яркости %2 ступени")
                        .arg(fixedOrDash(l.farSlant, 2), fixedOrDash(l.brightnessStops, 1));
    if (l.withinRange)
        light += QStringLiteral(", подсветка %1 м %2")
                     .arg(real(l.rangeM), *l.withinRange ? QStringLiteral("достаёт") : QStringLiteral("не достаёт"));
    if (l.observationDeg)
        light += QStringLiteral(", угол наблюдения до %1°").arg(toQ(formatFixed(*l.observationDeg, 2)));
    if (l.entranceDeg) {
        light += QStringLiteral(", угол входа до %1°").arg(toQ(formatFixed(*l.entranceDeg, 1)));
        if (l.entranceLimitDeg)
            light += QStringLiteral(" (стандарт испытывает плёнку номера при %1°)").arg(real(*l.entranceLimitDeg));
    }
    return light + QLatin1Char('.');
}

}  // namespace

QString installedCameraText(const InstalledCamera& c, const LensChoice& lens)
{
    QString text = QStringLiteral("Камера: %1 × %2, %3, %4 кадр/с")
                       .arg(c.width)
                       .arg(c.rows)
                       .arg(QString::fromUtf8(scanText(c.scan)), real(c.fps));
    if (c.scan == ScanMode::interlaced)
        text += QStringLiteral(" (%1 полей/с)").arg(real(c.imagesPerSecond));
    switch (lens.kind) {
    case LensKind::plan:
        text += QStringLiteral("; объектив по расчёту, F = %1 мм").arg(mm(c.focalLength));
        break;
    case LensKind::fixed:
        text += QStringLiteral("; объектив %1 (по расчёту %2 мм)")
                    .arg(QString::fromStdString(formatLens(lens)), mm(c.focalPlan));
        break;
    case LensKind::varifocal:
        text += QStringLiteral("; объектив %1, выставлен на %2 мм (по расчёту %3 мм)")
                    .arg(QString::fromStdString(formatLens(lens)), mm(c.focalLength), mm(c.focalPlan));
        break;
    }
    return text;
}

QStringList checkNotes(const CheckResult& r)
{
    QStringList lines;
    if (r.depthOfField)
        lines << sharpnessLine(*r.depthOfField);
    lines << lightLine(r.light);

    QStringList hints;
    if (r.longestShutterS)
        hints << QStringLiteral("выдержка не длиннее %1 с").arg(toQ(formatShutter(*r.longestShutterS)));
    if (const std::optional<DepthOfField>& d = r.depthOfField) {
        QString focus = QStringLiteral("лучшая фокусировка на %1 м").arg(toQ(formatFixed(d->bestFocus, 2)));
        if (d->apertureMin && d->apertureMax && *d->apertureMin < widestLensAperture)
            focus += QStringLiteral(", при ней зона резкая с диафрагмой до %1").arg(toQ(formatFixed(*d->apertureMax, 1)));
        else if (d->apertureMin && d->apertureMax)
            focus += QStringLiteral(", при ней зона резкая с диафрагмой от %1 до %2")
                         .arg(toQ(formatFixed(*d->apertureMin, 1)), toQ(formatFixed(*d->apertureMax, 1)));
        else
            focus += QStringLiteral(", но и при ней зона резкой не будет ни с какой диафрагмой");
        hints << focus;
    }
    lines << QStringLiteral("Подсказки: %1.").arg(hints.isEmpty() ? QStringLiteral("—") : hints.join(QStringLiteral("; ")));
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
