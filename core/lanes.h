// SPDX-License-Identifier: GPL-3.0-or-later
// Lanes and the vehicles in the way. One camera is often asked to read more than one lane, and a
// well-placed camera still misses plates hidden by a vehicle close ahead or by one in a nearer
// lane. These pure functions give each lane's readable stretch with the installed camera, the
// least following gap that keeps a plate visible behind each class of vehicle, and where a
// vehicle in another lane hides the plate at the optimum point.
//
// Road axes as in the checks (metres): the camera at C = (0, 0, H) above the plate's level, x
// along the road, y across it from the pole, z up; the road itself at z = -hp.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "calc_record.h"
#include "checks.h"

namespace kadrion {

// A class of vehicle, from the data file: sizes in metres.
struct VehicleClass {
    std::string id;     // short Latin name for the command line and JSON: "car", "van", "truck"
    std::string name;   // Russian, shown to the user
    double heightM = 0;
    double widthM = 0;
    double lengthM = 0;
    std::string nameEn = {};    // English, shown instead when the program speaks English; may be empty
};

inline constexpr int minLanes = 1;
inline constexpr int maxLanes = 6;
inline constexpr double defaultPlateHeightM = 0.5;
// The verdicts: a flowing road keeps about two seconds between vehicles, a queue about 1.5 m.
inline constexpr double headwayS = 2.0;
inline constexpr double queueGapM = 1.5;

// What the lanes are computed for. Each value left empty takes the default named beside it.
struct LaneSettings {
    int count = minLanes;                   // lanes of width B, numbered from the pole's side
    std::optional<double> edgeM;            // e: the near road edge's offset from the pole; h - B/2,
                                            // so that lane 1's centre is the planned track
    std::optional<double> plateHeightM;     // hp: plate centre above the road; defaultPlateHeightM
};

// y_i = e + (i - 1/2) B: the centre of lane i (from 1).
double laneCentre(double edge, double laneWidth, int lane);

// Where the segment p + t (q - p), t in [0, 1], meets the closed box [lo, hi] (each axis
// lo <= hi; an infinite bound is fine): the t where it enters and leaves. Empty when it misses or
// an input is NaN.
std::optional<std::pair<double, double>> segmentInBox(const std::array<double, 3>& p, const std::array<double, 3>& q,
                                                      const std::array<double, 3>& lo, const std::array<double, 3>& hi);

// A plate behind a vehicle in its own lane, both on the track at y = offset; the lens at
// (0, 0, H), the road at z = -plateHeight, metres.
struct GapScene {
    double along = 0;           // a of the plate's centre, 0 or more
    double offset = 0;          // y of the track: the lens's lateral offset from the lane
    double H = 0;               // camera above the plate's centre
    double plateHeight = 0;     // hp: the plate's centre above the road
    double plateWidth = 0;
    double plateOwnHeight = 0;  // ph
    double vehicleHeight = 0;   // Hv of the vehicle ahead
    double vehicleWidth = 0;    // its width, centred on the track
};

// The least gap g between the plate and the rear of the vehicle ahead (nearer the camera) from
// which on the sight lines from the lens to all four plate corners clear the vehicle, over its
// roof or beside it. The vehicle ahead is the box x in [0, a - g], y in offset -+ width/2, z in
// [-hp, Hv - hp]: each line enters the box [0, a] x ... at some t0 and is clear once the rear is
// in front of x = t0 a, so g = a (1 - t0), the largest over the corners; 0 when no line meets
// the box at all. Empty ("never") when a line starts inside it (the lens over the vehicle and no
// higher than its roof), or an input is not finite or a size or a is negative.
std::optional<double> followingGap(const GapScene& scene);

// A vehicle in another lane and the plate it may hide.
struct BlockingScene {
    double H = 0;               // camera above the plate's centre
    double plateAlong = 0;      // a of the plate's centre
    double plateY = 0;          // its track
    double plateWidth = 0;
    double plateOwnHeight = 0;  // ph
    double plateHeight = 0;     // hp: the road at z = -hp
    double laneY = 0;           // the blocker's lane centre
    VehicleClass vehicle;
};

// The blocker's front-bumper positions x (along the road; its box is [x, x + length] x
// [laneY -+ width/2] x [-hp, Hv - hp]) for which the box cuts a sight line from C to the plate.
// The lines C + t (K - C), t in [0, 1], to the plate's points K fill a pyramid whose section at
// t is the rectangle y in t [y - w/2, y + w/2], z in [H - t (H + ph/2), H - t (H - ph/2)], at
// x = t a. The box's y-z rectangle meets it for t in [t0, t1] (four linear bounds and [0, 1]),
// so x runs over [t0 a - length, t1 a]. Empty when no line is cut.
std::optional<std::pair<double, double>> blockingInterval(const BlockingScene& scene);

// One lane read by the camera.
struct LaneReading {
    int index = 0;              // from 1, from the pole's side
    double offset = 0;          // y_i, m
    bool planned = false;       // the lane the planned track runs in
    bool inFrame = false;       // the whole plate is on the sensor somewhere on the lane's track
    std::optional<double> inFrameFrom;  // a, m
    std::optional<double> inFrameTo;
    ReadableStretch readable;   // with why when there is no stretch
    CheckAnswer answer;         // read on this lane or not, as for the planned track
};
// "readable", or the cause's key: "outOfFrame", "notSharp", "outOfRange", "rule", "noPoint".
const char* laneStatusKey(const LaneReading& lane);
// Shown language: "читается", or why not ("номер вне кадра", "нарушено правило «Высота символа»").
std::string laneStatusText(const LaneReading& lane);

// The following gap behind one class at the planned near, optimum and far points.
struct FollowingGap {
    std::string classId;
    std::string className;
    std::array<std::optional<double>, checkPointCount> along;    // a of the point; empty: no point
    std::array<std::optional<double>, checkPointCount> gapM;     // empty: never visible (or no point)
    std::array<std::optional<double>, checkPointCount> seconds;  // gap / v; empty also at v = 0
    std::array<bool, checkPointCount> inFlow{};    // gap <= headwayS v: seen in flowing traffic
    std::array<bool, checkPointCount> inQueue{};   // gap <= queueGapM: seen in a queue
};
// "в потоке виден" / "в потоке закрыт", "в пробке виден" / "в пробке закрыт" at point p.
std::string flowVerdict(const FollowingGap& gap, CheckPointId p);
std::string queueVerdict(const FollowingGap& gap, CheckPointId p);

// Where a vehicle of one class in one lane hides the plate at the planned optimum point.
struct Blocking {
    int lane = 0;
    std::string classId;
    std::optional<double> from;     // front-bumper position along the road, m; empty: never
    std::optional<double> to;
    double length = 0;              // to - from
    std::optional<double> seconds;  // length / v
};

struct LanesResult {
    double laneWidth = 0;       // B
    double edge = 0;            // e as used
    double plateHeight = 0;     // hp as used
    int plannedLane = 0;        // the lane holding y = h; 0 when the track is on none
    double optimumAlong = 0;    // a of the planned optimum point
    std::vector<LaneReading> lanes;
    std::vector<FollowingGap> following;   // per class, in the order given
    std::vector<Blocking> blocking;        // per other lane, then per class
    // The frame's footprint on the plate's level (x, y corners, convex, in order), cut to
    // x in [0, footprintReachM]; empty when the camera sees none of it.
    std::vector<std::array<double, 2>> footprint;
};
inline constexpr double footprintReachFactor = 3.0;     // the footprint is cut at 3 L + 50 m, as
inline constexpr double footprintReachMarginM = 50.0;   // the stretch search

// The ground region (z = 0) the frame covers, inside [x0, x1] x [y0, y1]: the frame's four
// edges and "in front of the lens" are each a half-plane on that level, clipped in turn.
std::vector<std::array<double, 2>> frameFootprint(const CameraAim& aim, double x0, double x1, double y0, double y1);

// Everything above for a pass: `computed` and `typed` as for the checks, `checks` their result
// (its near, optimum and far points), the lanes' settings and the classes to rate. Lane count
// outside 1-6 is taken as the nearest.
LanesResult analyseLanes(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings,
                         const CheckResult& checks, const LaneSettings& lanes, std::span<const VehicleClass> classes);

}  // namespace kadrion
