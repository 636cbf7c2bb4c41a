#include "compute.h"

#include <algorithm>
#include <cmath>

namespace kadrion {

namespace {
constexpr double referenceImageWidthPx = 768.0;
constexpr double smallestHeightM = 0.000001;
constexpr double radiansPerDegree = 0.017453292519943295;
constexpr double rightAngle = 1.5707963267948966;
constexpr double rightAngleLess = 1.5706963267948966;
constexpr double exposureConstant = 0.012599999999999998;
constexpr double greatestCombinedAngleSq = 2025.0;  // 45 degrees, squared
constexpr double frameEdgeAboveHorizonM = 999.0;

bool isAnalogHeight(std::int32_t rows)
{
    return rows == 256 || rows == 288 || rows == 512 || rows == 576;
}
}  // namespace

bool computeRecord(CalcRecord& r)
{
    const SensorFormat format = sensorFormat(r.matrixType);
    r.sensorDiagonal = format.diagonal;

    if (r.L == 0 || r.V == 0 || r.N == 0 || format.diagonal == 0 || r.cameraW <= 0 || r.cameraH <= 0)
        return false;

    if (!(r.HStand > 0))
        r.HStand = smallestHeightM;
    const double H = r.HStand;
    const double L = r.L;
    const double h = r.h;
    const double W = static_cast<double>(r.cameraW);
    const double Hp = static_cast<double>(r.cameraH);

    r.alongRoad = std::sqrt(L * L - h * h);
    r.slantRange = std::sqrt(H * H + L * L);
    if (h > L || H > L)
        return false;

    // The field widths shrink with the steeper of the two views; the plate's pixel width with
    // the vertical one only.
    const double M = std::sqrt(L * L - H * H) / L;
    const double mn = std::min(M, r.alongRoad / L);

    double sf = 1.0;
    double sp = 1.0;
    if (isAnalogHeight(r.cameraH) && r.enableScaleCalc == 0) {
        r.sensorWidth = format.width;
        r.sensorHeight = format.height;
        if (r.cameraH == 512 || r.cameraH == 256)
            r.sensorHeight = r.sensorHeight * 256.0 / 288.0;
        sf = 1.0;
        sp = W / referenceImageWidthPx;
    } else {
        const double pitch = format.diagonal / std::sqrt(W * W + Hp * Hp);
        r.sensorWidth = W * pitch;
        r.sensorHeight = Hp * pitch;
        sf = W / referenceImageWidthPx;
        sp = 1.0;
    }

    const double o0 = 1.5 * sf * mn;
    const double o1 = 2.5 * sf * mn;
    const double o2 = o1;
    const double o3 = 2.0 * sf * mn;
    r.zoneFields[0][0] = o0;
    r.zoneFields[0][1] = o0 - 0.3333 * o0;
    r.zoneFields[0][2] = o0 + 0.3333 * o0;
    r.zoneFields[1][0] = o1;
    r.zoneFields[1][1] = o1 - 0.28 * o1;
    r.zoneFields[1][2] = o1 * 0.2 + o1;
    r.zoneFields[2][0] = o2;
    r.zoneFields[2][1] = o2 - 0.6 * o2;
    r.zoneFields[2][2] = o2 * 0.2 + o2;
    r.zoneFields[3][0] = o3;
    r.zoneFields[3][1] = r.zoneFields[0][1];
    r.zoneFields[3][2] = r.zoneFields[1][2];

    static constexpr double platePx[4][3] = {
        {268, 200, 400}, {160, 133, 220}, {160, 133, 400}, {200, 133, 400}};
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 3; ++j)
            r.zonePlatePx[k][j] = platePx[k][j] * sp / M;

    static constexpr double labelBounds[4][2] = {{1, 2}, {1.8, 3}, {1, 3}, {1, 3}};
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 2; ++j)
            r.zoneLabels[k][j] = labelBounds[k][j] * sf;

    const int k = std::clamp(r.cameraRange, 0, 3);
    r.fieldOpt = r.zoneFields[k][0];
    r.fieldMin = r.zoneFields[k][1];
    r.fieldMax = r.zoneFields[k][2];
    r.plateOptPx = r.zonePlatePx[k][0];
    r.platePxMin = r.zonePlatePx[k][1];
    r.platePxMax = r.zonePlatePx[k][2];

    r.F = r.sensorWidth * r.slantRange / r.fieldOpt;
    // Lengths so small that their squares underflow (L of 1e-200 m typed as a decimal) leave a
    // field of no width and F = 0 / 0: there is no picture to compute.
    if (!(std::isfinite(r.F) && r.F > 0))
        return false;

    r.alpha = std::asin(h / L);
    r.beta = std::atan(H / L);
    r.viewAngleH = 2.0 * std::atan(r.sensorWidth / (2.0 * r.F));
    r.viewAngleV = 2.0 * std::atan(r.sensorHeight / (2.0 * r.F));

    r.frameNear = H / std::tan(r.beta + r.viewAngleV * 0.5);
    r.frameFar = H / std::tan(r.beta - r.viewAngleV * 0.5);
    if (r.frameFar < 0)
        r.frameFar = frameEdgeAboveHorizonM;

    r.frameNearWidth = std::sqrt(r.frameNear * r.frameNear + H * H) * r.sensorWidth / r.F;
    r.frameFarWidth = std::sqrt(r.frameFar * r.frameFar + H * H) * r.sensorWidth / r.F;

    const double s1 = r.fieldMin * r.F / r.sensorWidth;
    const double nearRadicand = s1 * s1 - H * H;
    r.zoneNear = nearRadicand >= 0 ? std::sqrt(nearRadicand) : 0.0;
    const double s2 = r.fieldMax * r.F / r.sensorWidth;
    const double farRadicand = s2 * s2 - H * H;
    r.zoneFar = farRadicand >= 0 ? std::sqrt(farRadicand) : 0.0;

    r.exposure = exposureConstant / (std::max(std::tan(r.beta), std::tan(r.alpha)) * (r.V * 1000.0 / 3600.0));
    // A vanishingly slow plate seen almost edge-on (V of 5e-12 km/h, H of 1e-323 m) overflows the
    // exposure ("1/0 сек"): no meaningful result either.
    if (!std::isfinite(r.exposure))
        return false;

    const double dn = std::max(r.frameNear, r.zoneNear);
    r.vNearAngle = (rightAngle - r.beta) - std::atan2(dn, H);

    const double v = (r.beta + r.vNearAngle) * degreesPerRadian;
    if (v < 45.0)
        r.wedgeAngleRoad = (std::sqrt(greatestCombinedAngleSq - v * v) - r.alpha * degreesPerRadian) * radiansPerDegree;
    else
        r.wedgeAngleRoad = 0.0;

    if (r.enableScaleCalc != 0 && r.alpha < rightAngleLess)
        r.wedgeAngleRoad = rightAngle - std::asin(132.0 / (160.0 / std::sin(rightAngle - r.alpha))) - r.alpha;

    const double half = r.viewAngleH * 0.5;
    if (r.wedgeAngleRoad > half)
        r.wedgeAngleRoad = half;
    r.wedgeAngleOuter = r.alpha + r.wedgeAngleRoad;
    if (r.wedgeAngleOuter > half)
        r.wedgeAngleOuter = half;

    const double vertical = (r.beta + r.vNearAngle) * degreesPerRadian;
    const double horizontal = (r.alpha + r.wedgeAngleOuter) * degreesPerRadian;
    r.totalAngle = std::sqrt(vertical * vertical + horizontal * horizontal);
    return true;
}

}  // namespace kadrion
