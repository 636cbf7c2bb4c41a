// SPDX-License-Identifier: GPL-3.0-or-later
#include "validation.h"

#include <limits>

#include "text.h"
#include "text_rules.h"

namespace kadrion {

namespace {
// A typed real: commas read as decimal points.
double readReal(std::string_view text)
{
    return parseReal(commasToPoints(text));
}

// Both texts are marked sources in the "Validation" context; the second may be empty.
bool fail(WarningList& warnings, const char* text1, const char* text2 = "")
{
    warnings.addWarning(text::translate("Validation", text1), *text2 ? text::translate("Validation", text2) : "", {});
    return false;
}
}  // namespace

bool validateInputs(const DialogInputs& in, CalcRecord& record, ViewFlags& viewFlags, bool& wantScale,
                    WarningList& warnings)
{
    wantScale = false;
    warnings.clear();

    if (in.hStandText.empty() || in.lText.empty() || in.hText.empty() || in.roadWidthText.empty()
        || in.vText.empty() || in.nText.empty())
        return fail(warnings, KADRION_TR_NOOP("Validation", "Пожалуйста, введите все параметры."));

    const bool hStandDecimal = isDecimalText(in.hStandText);
    const bool lDecimal = isDecimalText(in.lText);
    const bool hDecimal = isDecimalText(in.hText);
    const bool bDecimal = isDecimalText(in.roadWidthText);
    const bool vDecimal = isDecimalText(in.vText);
    const bool foDecimal = isDecimalText(in.f0Text);

    const double H = readReal(in.hStandText);
    const double L = readReal(in.lText);
    const double h = readReal(in.hText);
    const std::int32_t width = parseInt(in.cameraWText);
    const std::int32_t height = parseInt(in.cameraHText);
    const double B = readReal(in.roadWidthText);
    const double V = readReal(in.vText);
    const std::int32_t N = parseInt(in.nText);
    const double Fo = readReal(in.f0Text);

    if (H < 0 || H > 100 || !hStandDecimal || H >= L)
        return fail(warnings, KADRION_TR_NOOP("Validation", "Параметр H введен некорректно."),
                    H >= L ? KADRION_TR_NOOP("Validation", "Параметр L должен быть больше H.") : "");
    if (L <= 0 || L > 150 || !lDecimal)
        return fail(warnings, KADRION_TR_NOOP("Validation", "Параметр L введен некорректно."));
    if (h < 0 || h > 100 || !hDecimal || h >= L)
        return fail(warnings, KADRION_TR_NOOP("Validation", "Параметр h введен некорректно."),
                    h >= L ? KADRION_TR_NOOP("Validation", "Параметр L должен быть больше h.") : "");
    if ((width <= 0 || height <= 0) && in.cameraTypeIndex == 1)
        return fail(warnings, KADRION_TR_NOOP("Validation", "Разрешение введено некорректно."));
    if (B <= 0 || B > 20 || !bDecimal)
        return fail(warnings, KADRION_TR_NOOP("Validation", "Параметр B введен некорректно."));
    if (V <= 0 || V > 300 || !vDecimal)
        return fail(warnings, KADRION_TR_NOOP("Validation", "Параметр V введен некорректно."));
    if (N < 1 || N > 100)
        return fail(warnings, KADRION_TR_NOOP("Validation", "Параметр N введен некорректно."));
    if (in.optimiseFoCheck != 0) {
        if (!foDecimal || Fo <= 0 || Fo >= 250)
            return fail(warnings, KADRION_TR_NOOP("Validation", "Параметр Fo введен некорректно."));
        wantScale = true;
    }

    fillRecord(in, record, viewFlags);
    return true;
}

void fillRecord(const DialogInputs& in, CalcRecord& record, ViewFlags& viewFlags)
{
    viewFlags.showCar = in.showCarCheck;
    viewFlags.showPath = in.showPathCheck;
    viewFlags.showInfo = in.showInfoCheck;
    viewFlags.cameraLeftFromCar = in.cameraLeftCheck;
    viewFlags.frontView = in.pictureIndex;

    record.calcMode = 0;
    record.roadWidth = readReal(in.roadWidthText);
    record.HStand = readReal(in.hStandText);
    record.L = readReal(in.lText);
    record.h = readReal(in.hText);
    record.V = readReal(in.vText);
    record.isIP = in.cameraTypeIndex;
    record.cameraW = parseInt(in.cameraWText);
    record.cameraH = parseInt(in.cameraHText);
    // No selection (or an index no button has) is an unusable format.
    record.matrixType = in.matrixIndex >= 0 && in.matrixIndex <= 5 ? in.matrixIndex + 1 : 0;
    record.N = parseInt(in.nText);
    record.cameraRange = in.enlargedZoneCheck != 0 ? 2 : 1;
    record.enableScaleCalc = in.optimiseFoCheck != 0 ? 1 : 0;
    record.F0 = readReal(in.f0Text) / 1000.0;
}

DialogInputs inputsFromSettings(const ViewFlags& viewFlags, const CalcRecord& record)
{
    DialogInputs in;
    in.showCarCheck = viewFlags.showCar;
    in.showPathCheck = viewFlags.showPath;
    in.showInfoCheck = viewFlags.showInfo;
    in.cameraLeftCheck = viewFlags.cameraLeftFromCar;
    in.pictureIndex = viewFlags.frontView;
    in.roadWidthText = formatReal(record.roadWidth);
    in.hStandText = formatReal(record.HStand);
    in.lText = formatReal(record.L);
    in.hText = formatReal(record.h);
    in.cameraTypeIndex = record.isIP;
    in.cameraWText = formatInt(record.cameraW);
    in.cameraHText = formatInt(record.cameraH);
    in.matrixIndex = record.matrixType > std::numeric_limits<std::int32_t>::min() ? record.matrixType - 1 : -1;
    in.vText = formatReal(record.V);
    in.nText = formatInt(record.N);
    in.enlargedZoneCheck = record.cameraRange == 2 ? 1 : 0;
    in.optimiseFoCheck = record.enableScaleCalc != 0 ? 1 : 0;
    in.f0Text = formatReal(record.F0 * 1000.0);
    return in;
}

}  // namespace kadrion
