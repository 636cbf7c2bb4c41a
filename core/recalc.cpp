// SPDX-License-Identifier: GPL-3.0-or-later
#include "recalc.h"

#include "compute.h"
#include "text.h"
#include "text_rules.h"

namespace kadrion {

namespace {
constexpr double smallestRescaleFocalM = 0.00001;
constexpr double smallestScaleCoef = 0.0001;
constexpr double maxRescaledSide = 2147483648.0;   // 2^31: the first size int32 cannot hold

std::string rangeLabel(double from, double to)
{
    return text::arg(text::translate("Recalc", "%1 - %2 м"), {formatFixed(from, 2), formatFixed(to, 2)});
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

    CalcRecord record = defaultRecord();
    bool wantScale = false;
    if (!validateInputs(input.inputs, record, result.viewFlags, wantScale, result.warnings))
        return failed(std::move(result));
    result.validated = true;
    result.dialogRecord = record;

    if (!computeRecord(record))
        return failed(std::move(result));

    // Fo mode: scale the resolution so that F meets Fo, and compute again at that resolution.
    if (wantScale && record.F >= smallestRescaleFocalM && record.F0 >= smallestRescaleFocalM) {
        const double scaleCoef = record.F / record.F0;
        record.scaleCoef = scaleCoef;
        if (scaleCoef > smallestScaleCoef) {
            CalcRecord rescaled = record;
            // A tiny Fo can ask for a resolution beyond int32: no camera has it, and clamping
            // both sides would lose the aspect ratio. The pass fails instead.
            const double width = record.cameraW * scaleCoef + 0.5;
            const double height = record.cameraH * scaleCoef + 0.5;
            if (!(width < maxRescaledSide && height < maxRescaledSide))
                return failed(std::move(result));
            rescaled.cameraW = truncToInt32(width);
            rescaled.cameraH = truncToInt32(height);
            if (!computeRecord(rescaled))
                return failed(std::move(result));
            record = rescaled;
        }
    }

    assessRecord(record, input.scheme, input.showScaleDetails, result.warnings);
    result.record = record;

    const auto& z = record.zoneLabels;
    result.rangeLabels.range12 = rangeLabel(z[0][0], z[0][1]);
    result.rangeLabels.range23 = rangeLabel(z[1][0], z[1][1]);
    result.rangeLabels.range123 =
        text::arg(text::translate("Recalc", "%1 - %2 - %3 м"),
                  {formatFixed(z[3][0], 2), formatFixed(z[0][1], 2), formatFixed(z[3][1], 2)});
    result.rangeLabels.range13 = rangeLabel(z[3][0], z[3][1]);
    result.ok = true;
    return result;
}

}  // namespace kadrion
