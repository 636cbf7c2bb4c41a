// SPDX-License-Identifier: GPL-3.0-or-later
// The road scheme's scene, laid out in client pixels from a record and a client size.
// Both the scheme's paint and the assessment use it, so the picture and dL always agree.
#pragma once

#include <array>

#include "calc_record.h"

namespace kadrion {

struct PointD {
    double x = 0;
    double y = 0;
};

enum class CrossingKind { Collinear, Parallel, Outside, AtEnd, Inside };

struct SegmentCrossing {
    CrossingKind kind = CrossingKind::Parallel;
    double x = 0;
    double y = 0;
};

// Crossing of segments p1-p2 and p3-p4.
SegmentCrossing intersectSegments(PointD p1, PointD p2, PointD p3, PointD p4);

// An edge across the camera axis: `first` lies on the upper side (unit normal e).
struct SceneEdge {
    PointD first;
    PointD second;
};

struct SceneLayout {
    bool hasScene = false;          // false: draw no scene, dL not measured
    int rightMarginM = 0;           // R, metres behind the pole
    int leftMarginM = 0;            // M, metres beyond the plate point (may be negative)
    double scale = 0;               // s, pixels per metre
    int roadCentreY = 0;            // yc
    double plateX = 0;
    double cameraX = 0;
    double cameraY = 0;
    double axisAngle = 0;           // a: alpha, or -alpha when mirrored
    SceneEdge frameNearEdge;
    SceneEdge frameFarEdge;
    SceneEdge zoneNearEdge;
    SceneEdge zoneFarEdge;
    // Road-side point at nearD, outer point at nearD, outer point at farD, road-side at farD.
    std::array<PointD, 4> quad{};
    double nearD = 0;
    double farD = 0;
    SegmentCrossing roadSideCrossing;
    SegmentCrossing outerCrossing;
    SegmentCrossing nearCrossing;
    SegmentCrossing farCrossing;
    double pathNearX = 0;
    double pathFarX = 0;
    bool hasPath = false;
    double dL = 0;                  // metres, >= 0
};

// Lays out the scene for a client area of width x height pixels. hasRecord false, B <= 0,
// viewAngleH <= 0, a negative reach radicand or a scale <= 0 give hasScene false.
SceneLayout layoutScene(const CalcRecord& record, bool hasRecord, int width, int height,
                        int cameraLeftFromCar);

// rnd(v): v + 0.5 truncated toward zero; truncToInt(v): truncated toward zero. Both saturate far
// outside any view (+-1e8) so that no coordinate conversion can overflow.
int rnd(double v);
int truncToInt(double v);

}  // namespace kadrion
