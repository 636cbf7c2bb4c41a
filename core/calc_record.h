// SPDX-License-Identifier: GPL-3.0-or-later
// One parameter set and every result derived from it. Plain value type, copied whole.
#pragma once

#include <cstdint>

namespace kadrion {

// Lengths in metres, angles in radians, speeds in km/h unless a field says otherwise (units.h
// converts).
struct CalcRecord {
    std::int32_t calcMode = 0;          // always 0
    double roadWidth = 0;               // B, lane width
    std::int32_t enableScaleCalc = 0;   // 1: Fo mode
    double HStand = 0;                  // H, camera height above the plate's level
    double L = 0;                       // ground distance pole -> plate
    double h = 0;                       // offset of the plate's track from the pole
    double alongRoad = 0;               // A = sqrt(L^2 - h^2)
    double sensorWidth = 0;
    double sensorHeight = 0;
    std::int32_t isIP = 0;              // 0 analog, 1 IP
    std::int32_t matrixType = 0;        // sensor format 1..6
    std::int32_t cameraW = 0;           // px
    std::int32_t cameraH = 0;           // px
    double V = 0;                       // km/h
    std::int32_t N = 0;                 // frames
    std::int32_t cameraRange = 0;       // field-width range 0..3
    double F0 = 0;                      // wanted focal length
    double slantRange = 0;
    double fieldMin = 0;
    double fieldMax = 0;
    double frameNearWidth = 0;
    double frameFarWidth = 0;
    double alpha = 0;
    double beta = 0;
    double viewAngleH = 0;
    double viewAngleV = 0;
    double F = 0;                       // focal length
    double sensorDiagonal = 0;
    double frameNear = 0;
    double frameFar = 0;                // 999 when the upper frame edge points above the horizon
    double zoneNear = 0;
    double zoneFar = 0;
    double exposure = 0;                // s
    double dL = 0;                      // recognition path, measured by the road scheme layout
    std::int32_t digitRate = 0;         // frames/s
    double fieldOpt = 0;                // D
    double plateOptPx = 0;              // px
    double platePxMax = 0;              // px
    double platePxMin = 0;              // px
    double zoneFields[4][3] = {};       // per range: optimal, smallest, largest width
    double zonePlatePx[4][3] = {};      // per range: px at optimal, smallest, largest plate
    double zoneLabels[4][2] = {};       // per range: label bounds from, to
    double totalAngle = 0;              // degrees
    double wedgeAngleRoad = 0;
    double wedgeAngleOuter = 0;
    double vNearAngle = 0;
    double scaleCoef = 0;               // m of Fo mode, 0 outside it
};

// The default parameter set (a fresh copy each call).
CalcRecord defaultRecord();

// Sensor format in metres; all zero for a matrixType outside 1..6.
struct SensorFormat {
    double width = 0;
    double height = 0;
    double diagonal = 0;
};
SensorFormat sensorFormat(std::int32_t matrixType);

// The display settings persisted with the record: each a flag (0 off, otherwise on).
struct ViewFlags {
    std::int32_t showCar = 1;
    std::int32_t showPath = 1;
    std::int32_t showInfo = 1;
    std::int32_t cameraLeftFromCar = 0;
    std::int32_t frontView = 0;         // 0 sketch, 1 camera image
};

}  // namespace kadrion
