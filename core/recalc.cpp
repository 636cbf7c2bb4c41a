#include "recalc.h"

#include "compute.h"
#include "text_rules.h"

namespace kadrion {

namespace {
constexpr double smallestRescaleFocalM = 0.00001;
constexpr double smallestScaleCoef = 0.0001;

std::string rangeLabel(double from, double to)
{
    return formatFixed(from, 2) + " - " + formatFixed(to, 2) + " м";
}

RecalcResult failed(RecalcResult result)
{
    result.ok = false;
    result.invalidParams = true;
    return result;
}
}  // namespace

RecalcResult recalculate(const RecalcInput& input)
{
    RecalcResult result;
    result.invalidParams = false;

    CalcRecord a = defaultRecord();
    CalcRecord b = a;
    bool wantScale = false;
    if (!validateInputs(input.inputs, b, result.viewFlags, wantScale, result.warnings))
        return failed(std::move(result));
    result.validated = true;
    result.dialogRecord = b;

    if (!computeRecord(b))
        return failed(std::move(result));

    if (wantScale && b.F >= smallestRescaleFocalM && b.F0 >= smallestRescaleFocalM) {
        const double m = b.F / b.F0;
        b.scaleCoef = m;
        if (m > smallestScaleCoef) {
            a = b;
            // Saturating: a tiny Fo asks for a resolution far beyond int32.
            a.cameraW = truncToInt32(b.cameraW * m + 0.5);
            a.cameraH = truncToInt32(b.cameraH * m + 0.5);
            if (!computeRecord(a))
                return failed(std::move(result));
            b = a;
        }
    }

    assessRecord(b, input.scheme, input.showScaleDetails, result.warnings);
    result.record = b;

    const auto& z = b.zoneLabels;
    result.rangeLabels.range12 = rangeLabel(z[0][0], z[0][1]);
    result.rangeLabels.range23 = rangeLabel(z[1][0], z[1][1]);
    result.rangeLabels.range123 =
        formatFixed(z[3][0], 2) + " - " + formatFixed(z[0][1], 2) + " - " + formatFixed(z[3][1], 2) + " м";
    result.rangeLabels.range13 = rangeLabel(z[3][0], z[3][1]);
    result.ok = true;
    return result;
}

}  // namespace kadrion
