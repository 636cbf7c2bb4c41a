// SPDX-License-Identifier: GPL-3.0-or-later
#include "assessment.h"

#include "scene_layout.h"
#include "text.h"
#include "text_rules.h"
#include "units.h"

namespace kadrion {

namespace {
constexpr double angleLimitDeg = 25.0;
constexpr int angleLimitWholeDeg = 25;
constexpr double combinedAngleLimitDeg = 45.0;
constexpr int digitRateLimit = 50;
constexpr double smallestPathM = 0.01;

struct ScaleBand {
    const char* verdict;
    Rgb colour;
    const char* detail;  // %1: m, %2 x %3: the resolution
};

void addScaleVerdict(const CalcRecord& r, bool showScaleDetails, WarningList& warnings)
{
    const double m = r.scaleCoef;
    ScaleBand band{KADRION_TR_NOOP("Assessment", "Параметр Fo введен некорректно."), palette::error,
                   KADRION_TR_NOOP("Assessment", "Коэффициент масштабирования m = %1. Разрешение %2 x %3.")};
    if (m >= 0.2 && m <= 1.15)
        band = {KADRION_TR_NOOP("Assessment", "Распознавание хорошее."), palette::good,
                KADRION_TR_NOOP("Assessment",
                                "Коэффициент масштабирования (m = %1) в пределах от 0.2 до 1.15. Разрешение %2 x %3.")};
    else if (m > 1.15 && m <= 1.25)
        band = {KADRION_TR_NOOP("Assessment", "Распознавание удовлетворительное."), palette::caution,
                KADRION_TR_NOOP("Assessment",
                                "Коэффициент масштабирования (m = %1) в пределах от 1.15 до 1.25. Разрешение %2 x %3.")};
    else if (m > 1.25 && m <= 1.35)
        band = {KADRION_TR_NOOP("Assessment", "Распознавание приемлемое, но возможно ухудшение."), palette::warning,
                KADRION_TR_NOOP("Assessment",
                                "Коэффициент масштабирования (m = %1) в пределах от 1.25 до 1.35. Разрешение %2 x %3.")};
    else if (m > 1.35 && m <= 2)
        band = {KADRION_TR_NOOP("Assessment", "Распознавание плохое."), palette::error,
                KADRION_TR_NOOP("Assessment",
                                "Коэффициент масштабирования (m = %1) в пределах от 1.35 до 2. Разрешение %2 x %3.")};
    const std::string detail =
        showScaleDetails ? text::arg(text::translate("Assessment", band.detail),
                                     {formatFixed(m, 2), formatInt(r.cameraW), formatInt(r.cameraH)})
                         : "";
    warnings.addWarningStyled(text::translate("Assessment", band.verdict), band.colour, detail, palette::text, "",
                              palette::black, false);
}

void addAngleSumVerdict(double angleSumDeg, WarningList& warnings)
{
    const char* verdict = nullptr;
    Rgb colour;
    if (angleSumDeg >= 45 && angleSumDeg < 47.5) {
        verdict = KADRION_TR_NOOP("Assessment", "Распознавание удовлетворительное.");
        colour = palette::caution;
    } else if (angleSumDeg >= 47.5 && angleSumDeg < 50) {
        verdict = KADRION_TR_NOOP("Assessment", "Распознавание приемлемое, но возможно ухудшение.");
        colour = palette::warning;
    } else {
        verdict = KADRION_TR_NOOP("Assessment", "Распознавание плохое.");
        colour = palette::error;
    }
    warnings.addWarningStyled(text::translate("Assessment", "Слишком большие углы камеры."), palette::error,
                              text::translate("Assessment", "Уменьшите h(H) или увеличьте L."), palette::text,
                              text::translate("Assessment", verdict), colour, true);
}
}  // namespace

void assessRecord(CalcRecord& record, const SchemeGeometry& scheme, bool showScaleDetails, WarningList& warnings)
{
    warnings.clear();

    const SceneLayout layout = layoutScene(record, true, scheme.width, scheme.height, scheme.cameraLeftFromCar);
    if (layout.hasScene)
        record.dL = layout.dL;
    record.digitRate = record.dL > smallestPathM
                           ? truncToInt32(record.N * metresPerSecond(record.V) / record.dL + 0.5)
                           : 0;

    const double alphaDeg = record.alpha * degreesPerRadian;
    const double betaDeg = record.beta * degreesPerRadian;
    if (record.enableScaleCalc == 0) {
        const std::string limitLine = text::arg(
            text::translate("Assessment", "Максимально допустимый угол %1 градусов."), {formatInt(angleLimitWholeDeg)});
        if (alphaDeg > angleLimitDeg)
            warnings.addWarning(text::arg(text::translate("Assessment", "Слишком большой угол по горизонтали (%1)."),
                                          {formatFixed(alphaDeg, 1)}),
                                limitLine, text::translate("Assessment", "Уменьшите h или увеличьте L."));
        if (betaDeg > angleLimitDeg)
            warnings.addWarning(text::arg(text::translate("Assessment", "Слишком большой угол по вертикали (%1)."),
                                          {formatFixed(betaDeg, 1)}),
                                limitLine, text::translate("Assessment", "Уменьшите H или увеличьте L."));
        if (!(alphaDeg > angleLimitDeg) && !(betaDeg > angleLimitDeg)
            && record.totalAngle > combinedAngleLimitDeg)
            warnings.addWarning(text::translate("Assessment", "Слишком большие углы камеры."),
                                text::translate("Assessment", "Уменьшите h(H) или увеличьте L."), "");
    }

    if (record.digitRate > digitRateLimit)
        warnings.addWarning(text::arg(text::translate("Assessment", "Необходимая частота оцифровки (%1) больше %2."),
                                      {formatInt(record.digitRate), formatInt(digitRateLimit)}),
                            text::translate("Assessment", "Уменьшите N или V, или увеличьте dL"),
                            text::translate("Assessment", "(dL - длина пути успешного распознавания)."));

    if (record.enableScaleCalc != 0) {
        const double angleSum = (record.beta + record.alpha) * degreesPerRadian;
        if (angleSum < 45)
            addScaleVerdict(record, showScaleDetails, warnings);
        else
            addAngleSumVerdict(angleSum, warnings);
    }
}

}  // namespace kadrion
