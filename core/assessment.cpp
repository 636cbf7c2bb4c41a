#include "assessment.h"

#include "scene_layout.h"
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
    const char* detailPrefix;  // followed by m, then ". Разрешение W x H."
    const char* detailInfix;
};

std::string detailLine(const char* prefix, const char* infix, double m, const CalcRecord& r)
{
    return std::string(prefix) + formatFixed(m, 2) + infix + formatInt(r.cameraW) + " x " + formatInt(r.cameraH) + ".";
}

void addScaleVerdict(const CalcRecord& r, bool showScaleDetails, WarningList& warnings)
{
    const double m = r.scaleCoef;
    static constexpr const char* inRange = "Коэффициент масштабирования (m = ";
    ScaleBand band{"Параметр Fo введен некорректно.", palette::error, "Коэффициент масштабирования m = ",
                   ". Разрешение "};
    if (m >= 0.2 && m <= 1.15)
        band = {"Распознавание хорошее.", palette::good, inRange, ") в пределах от 0.2 до 1.15. Разрешение "};
    else if (m > 1.15 && m <= 1.25)
        band = {"Распознавание удовлетворительное.", palette::caution, inRange,
                ") в пределах от 1.15 до 1.25. Разрешение "};
    else if (m > 1.25 && m <= 1.35)
        band = {"Распознавание приемлемое, но возможно ухудшение.", palette::warning, inRange,
                ") в пределах от 1.25 до 1.35. Разрешение "};
    else if (m > 1.35 && m <= 2)
        band = {"Распознавание плохое.", palette::error, inRange, ") в пределах от 1.35 до 2. Разрешение "};
    const std::string detail = showScaleDetails ? detailLine(band.detailPrefix, band.detailInfix, m, r) : "";
    warnings.addWarningStyled(band.verdict, band.colour, detail, palette::text, "", palette::black, false);
}

void addAngleSumVerdict(double angleSumDeg, WarningList& warnings)
{
    const char* verdict = nullptr;
    Rgb colour;
    if (angleSumDeg >= 45 && angleSumDeg < 47.5) {
        verdict = "Распознавание удовлетворительное.";
        colour = palette::caution;
    } else if (angleSumDeg >= 47.5 && angleSumDeg < 50) {
        verdict = "Распознавание приемлемое, но возможно ухудшение.";
        colour = palette::warning;
    } else {
        verdict = "Распознавание плохое.";
        colour = palette::error;
    }
    warnings.addWarningStyled("Слишком большие углы камеры.", palette::error, "Уменьшите h(H) или увеличьте L.",
                              palette::text, verdict, colour, true);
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
        const std::string limitLine =
            "Максимально допустимый угол " + formatInt(angleLimitWholeDeg) + " градусов.";
        if (alphaDeg > angleLimitDeg)
            warnings.addWarning("Слишком большой угол по горизонтали (" + formatFixed(alphaDeg, 1) + ").",
                                limitLine, "Уменьшите h или увеличьте L.");
        if (betaDeg > angleLimitDeg)
            warnings.addWarning("Слишком большой угол по вертикали (" + formatFixed(betaDeg, 1) + ").",
                                limitLine, "Уменьшите H или увеличьте L.");
        if (!(alphaDeg > angleLimitDeg) && !(betaDeg > angleLimitDeg)
            && record.totalAngle > combinedAngleLimitDeg)
            warnings.addWarning("Слишком большие углы камеры.", "Уменьшите h(H) или увеличьте L.", "");
    }

    if (record.digitRate > digitRateLimit)
        warnings.addWarning("Необходимая частота оцифровки (" + formatInt(record.digitRate) + ") больше 50.",
                            "Уменьшите N или V, или увеличьте dL", "(dL - длина пути успешного распознавания).");

    if (record.enableScaleCalc != 0) {
        const double angleSum = (record.beta + record.alpha) * degreesPerRadian;
        if (angleSum < 45)
            addScaleVerdict(record, showScaleDetails, warnings);
        else
            addAngleSumVerdict(angleSum, warnings);
    }
}

}  // namespace kadrion
