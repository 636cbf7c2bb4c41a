// SPDX-License-Identifier: GPL-3.0-or-later
#include "compute.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "units.h"

namespace kadrion {

namespace {
constexpr double referenceImageWidthPx = 768.0;
constexpr double smallestHeightM = 0.000001;
constexpr double rightAngle = std::numbers::pi / 2.0;
// Fo mode's margin is taken only below this alpha, where the sine it divides by is clearly above 0.
constexpr double rightAngleLess = rightAngle - 0.0001;
// Seconds times metres per second; this exact double (0.0126 less one ulp) is the one every
// exposure has been computed with.
constexpr double exposureConstant = 0.012599999999999998;
constexpr double greatestCombinedAngleDeg = 45.0;
constexpr double frameEdgeAboveHorizonM = 999.0;
// Fo mode: a plate of the optimal width turns aside until it shows only the narrower width.
constexpr double foMarginNarrowPlatePx = 132.0;
constexpr double foMarginOptimalPlatePx = 160.0;

// Image heights of analog cameras, whose sensor keeps its format's own size.
constexpr std::array<std::int32_t, 4> analogHeightsPx{256, 288, 512, 576};
// The 512- and 256-row images use only 256 of every 288 sensor rows.
constexpr double croppedRows = 256.0;
constexpr double fullRows = 288.0;

// One field-width range at the reference image width, before the angle factor: its optimal
// width, the shares of it that bound the usable widths below and above, the plate's pixel width
// at the optimal, smallest and largest field, and the bounds its caption names.
struct FieldRange {
    double optimalWidthM;
    double narrowerShare;
    double widerShare;
    std::array<double, 3> platePx;
    std::array<double, 2> labelBoundsM;
};

// First zone, second zone, first combined zone, second combined zone (cameraRange 0..3). The
// second combined zone takes its smallest width from the first zone and its largest from the
// second, so its shares are unused.
constexpr std::size_t secondCombinedZone = 3;
constexpr std::array<FieldRange, 4> fieldRanges{{
    {1.5, 0.3333, 0.3333, {268, 200, 400}, {1, 2}},
    {2.5, 0.28, 0.2, {160, 133, 220}, {1.8, 3}},
    {2.5, 0.6, 0.2, {160, 133, 400}, {1, 3}},
    {2.0, 0.0, 0.0, {200, 133, 400}, {1, 3}},
}};

// How much the camera's slant view narrows what it sees: the plate's pixel width follows the
// vertical view only, the field widths the steeper of the vertical and horizontal views.
struct AngleFactors {
    double vertical = 1.0;
    double steeper = 1.0;
};

// How the image size scales the nominal figures: field widths (digital images) or the plate's
// pixel widths (analog images, whose sensor size is fixed).
struct ScaleFactors {
    double field = 1.0;
    double platePx = 1.0;
};

bool hasUsableInputs(const CalcRecord& r, const SensorFormat& format)
{
    return r.L != 0 && r.V != 0 && r.N != 0 && format.diagonal != 0 && r.cameraW > 0 && r.cameraH > 0;
}

// Lifts a camera at or below the plate to the smallest height, and writes the distances to the
// plate. False when the plate's offset or the camera's height is beyond the ground distance.
bool placeCamera(CalcRecord& r)
{
    if (!(r.HStand > 0))
        r.HStand = smallestHeightM;
    const double H = r.HStand;
    const double L = r.L;
    const double h = r.h;
    r.alongRoad = std::sqrt(L * L - h * h);
    r.slantRange = std::sqrt(H * H + L * L);
    return !(h > L || H > L);
}

AngleFactors angleFactors(const CalcRecord& r)
{
    const double H = r.HStand;
    const double L = r.L;
    AngleFactors factors;
    factors.vertical = std::sqrt(L * L - H * H) / L;
    factors.steeper = std::min(factors.vertical, r.alongRoad / L);
    return factors;
}

bool isAnalogHeight(std::int32_t rows)
{
    return std::ranges::find(analogHeightsPx, rows) != analogHeightsPx.end();
}

// Analog images outside Fo mode take the format's own sensor size; every other image a sensor of
// the format's diagonal in the image's aspect ratio.
// The sensor for an image: analog images outside Fo mode keep the format's size.
SensorSize sensorFor(double W, double Hp, std::int32_t rows, const SensorFormat& format, bool foMode)
{
    SensorSize size;
    if (isAnalogHeight(rows) && !foMode) {
        size.width = format.width;
        size.height = format.height;
        if (rows == 512 || rows == 256)
            size.height = size.height * croppedRows / fullRows;
    } else {
        const double pitch = format.diagonal / std::sqrt(W * W + Hp * Hp);
        size.width = W * pitch;
        size.height = Hp * pitch;
    }
    return size;
}

ScaleFactors sizeSensor(CalcRecord& r, const SensorFormat& format)
{
    const double W = static_cast<double>(r.cameraW);
    const double Hp = static_cast<double>(r.cameraH);
    const bool foMode = r.enableScaleCalc != 0;
    const SensorSize size = sensorFor(W, Hp, r.cameraH, format, foMode);
    r.sensorWidth = size.width;
    r.sensorHeight = size.height;
    ScaleFactors scale;
    if (isAnalogHeight(r.cameraH) && !foMode)
        scale.platePx = W / referenceImageWidthPx;
    else
        scale.field = W / referenceImageWidthPx;
    return scale;
}

// All four ranges, then the chosen one copied out.
void fillFieldRanges(CalcRecord& r, const ScaleFactors& scale, const AngleFactors& angles)
{
    for (std::size_t k = 0; k < fieldRanges.size(); ++k) {
        const FieldRange& range = fieldRanges[k];
        const double optimal = range.optimalWidthM * scale.field * angles.steeper;
        r.zoneFields[k][0] = optimal;
        if (k == secondCombinedZone) {
            r.zoneFields[k][1] = r.zoneFields[0][1];
            r.zoneFields[k][2] = r.zoneFields[1][2];
        } else {
            r.zoneFields[k][1] = optimal - range.narrowerShare * optimal;
            r.zoneFields[k][2] = optimal + range.widerShare * optimal;
        }
        for (std::size_t j = 0; j < range.platePx.size(); ++j)
            r.zonePlatePx[k][j] = range.platePx[j] * scale.platePx / angles.vertical;
        for (std::size_t j = 0; j < range.labelBoundsM.size(); ++j)
            r.zoneLabels[k][j] = range.labelBoundsM[j] * scale.field;
    }

    const int k = std::clamp(r.cameraRange, 0, 3);
    r.fieldOpt = r.zoneFields[k][0];
    r.fieldMin = r.zoneFields[k][1];
    r.fieldMax = r.zoneFields[k][2];
    r.plateOptPx = r.zonePlatePx[k][0];
    r.platePxMin = r.zonePlatePx[k][1];
    r.platePxMax = r.zonePlatePx[k][2];
}

// The focal length that makes the field at the plate fieldOpt wide, then the camera's angles to
// the road and its view angles. False when there is no such focal length.
bool fitFocalLengthAndAngles(CalcRecord& r)
{
    r.F = r.sensorWidth * r.slantRange / r.fieldOpt;
    // Lengths so small that their squares underflow (L of 1e-200 m typed as a decimal) leave a
    // field of no width and F = 0 / 0: there is no picture to compute.
    if (!(std::isfinite(r.F) && r.F > 0))
        return false;

    r.alpha = std::asin(r.h / r.L);
    r.beta = std::atan(r.HStand / r.L);
    r.viewAngleH = 2.0 * std::atan(r.sensorWidth / (2.0 * r.F));
    r.viewAngleV = 2.0 * std::atan(r.sensorHeight / (2.0 * r.F));
    return true;
}

// Ground distance at which the field of view is `fieldWidth` wide; 0 when even the point below
// the camera is seen wider.
double groundDistanceForField(const CalcRecord& r, double fieldWidth)
{
    const double H = r.HStand;
    const double slant = fieldWidth * r.F / r.sensorWidth;
    const double radicand = slant * slant - H * H;
    return radicand >= 0 ? std::sqrt(radicand) : 0.0;
}

// Where the frame's edges and the recognition zone's bounds meet the road.
void placeFrameAndZone(CalcRecord& r)
{
    const double H = r.HStand;
    r.frameNear = H / std::tan(r.beta + r.viewAngleV * 0.5);
    r.frameFar = H / std::tan(r.beta - r.viewAngleV * 0.5);
    if (r.frameFar < 0)
        r.frameFar = frameEdgeAboveHorizonM;

    r.frameNearWidth = std::sqrt(r.frameNear * r.frameNear + H * H) * r.sensorWidth / r.F;
    r.frameFarWidth = std::sqrt(r.frameFar * r.frameFar + H * H) * r.sensorWidth / r.F;

    r.zoneNear = groundDistanceForField(r, r.fieldMin);
    r.zoneFar = groundDistanceForField(r, r.fieldMax);
}

// False when the exposure has no finite value.
bool computeExposure(CalcRecord& r)
{
    r.exposure = exposureConstant / (std::max(std::tan(r.beta), std::tan(r.alpha)) * metresPerSecond(r.V));
    // A vanishingly slow plate seen almost edge-on (V of 5e-12 km/h, H of 1e-323 m) overflows the
    // exposure ("1/0 сек"): no meaningful result either.
    return std::isfinite(r.exposure);
}

// The angles the road scheme and the assessment measure against: the depression to the near
// limit of recognition, the horizontal margins left before the combined angle reaches its
// greatest value (or, in Fo mode, before the plate foreshortens too far), within the lens.
void computeMargins(CalcRecord& r)
{
    const double H = r.HStand;
    const double nearLimit = std::max(r.frameNear, r.zoneNear);
    r.vNearAngle = (rightAngle - r.beta) - std::atan2(nearLimit, H);

    const double depressionDeg = (r.beta + r.vNearAngle) * degreesPerRadian;
    if (depressionDeg < greatestCombinedAngleDeg) {
        const double leftSq = greatestCombinedAngleDeg * greatestCombinedAngleDeg - depressionDeg * depressionDeg;
        r.wedgeAngleRoad = (std::sqrt(leftSq) - r.alpha * degreesPerRadian) * radiansPerDegree;
    } else {
        r.wedgeAngleRoad = 0.0;
    }

    if (r.enableScaleCalc != 0 && r.alpha < rightAngleLess) {
        const double cosAlpha = std::sin(rightAngle - r.alpha);
        r.wedgeAngleRoad =
            rightAngle - std::asin(foMarginNarrowPlatePx / (foMarginOptimalPlatePx / cosAlpha)) - r.alpha;
    }

    const double halfViewH = r.viewAngleH * 0.5;
    if (r.wedgeAngleRoad > halfViewH)
        r.wedgeAngleRoad = halfViewH;
    r.wedgeAngleOuter = r.alpha + r.wedgeAngleRoad;
    if (r.wedgeAngleOuter > halfViewH)
        r.wedgeAngleOuter = halfViewH;

    const double horizontalDeg = (r.alpha + r.wedgeAngleOuter) * degreesPerRadian;
    r.totalAngle = std::sqrt(depressionDeg * depressionDeg + horizontalDeg * horizontalDeg);
}
}  // namespace

bool computeRecord(CalcRecord& record)
{
    const SensorFormat format = sensorFormat(record.matrixType);
    // Written before any test: it stays even when the computation fails.
    record.sensorDiagonal = format.diagonal;
    if (!hasUsableInputs(record, format) || !placeCamera(record))
        return false;

    const AngleFactors angles = angleFactors(record);
    const ScaleFactors scale = sizeSensor(record, format);
    fillFieldRanges(record, scale, angles);
    if (!fitFocalLengthAndAngles(record))
        return false;
    placeFrameAndZone(record);
    if (!computeExposure(record))
        return false;
    computeMargins(record);
    return true;
}

SensorSize sensorSizeFor(std::int32_t widthPx, std::int32_t rowsPx, std::int32_t matrixType)
{
    const SensorFormat format = sensorFormat(matrixType);
    if (widthPx <= 0 || rowsPx <= 0 || format.diagonal == 0)
        return {};
    return sensorFor(static_cast<double>(widthPx), static_cast<double>(rowsPx), rowsPx, format, false);
}

}  // namespace kadrion
