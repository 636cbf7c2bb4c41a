// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc_record.h"

namespace kadrion {

CalcRecord defaultRecord()
{
    CalcRecord r;
    r.calcMode = 0;
    r.roadWidth = 2.5;
    r.enableScaleCalc = 0;
    r.HStand = 2.0;
    r.L = 15.0;
    r.h = 2.0;
    r.isIP = 0;
    r.matrixType = 2;
    r.cameraW = 768;
    r.cameraH = 576;
    r.V = 25.0;
    r.N = 25;
    r.cameraRange = 1;
    r.F0 = 0.0;
    return r;
}

SensorFormat sensorFormat(std::int32_t matrixType)
{
    // Width, height and diagonal in metres (literals, so each is the double nearest the size).
    static constexpr SensorFormat formats[6] = {
        {0.0036, 0.0027, 0.0045},     // 1/4"
        {0.0048, 0.0036, 0.0060},     // 1/3"
        {0.00537, 0.00404, 0.00672},  // 1/2.7"
        {0.00576, 0.00429, 0.00718},  // 1/2.5"
        {0.00617, 0.00455, 0.00766},  // 1/2.3"
        {0.0064, 0.0048, 0.0080},     // 1/2"
    };
    if (matrixType < 1 || matrixType > 6)
        return {};
    return formats[matrixType - 1];
}

}  // namespace kadrion
