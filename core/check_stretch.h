// SPDX-License-Identifier: GPL-3.0-or-later
// The readable stretch: the longest run of the plate's track where every place is readable, the
// answer it gives (are the plates read, and if not why), the automatic shutter's bound, and the
// same search for a plate on another track.
#pragma once

#include <optional>

#include "calc_record.h"
#include "check_camera.h"
#include "check_rules.h"

namespace kadrion {

// The automatic shutter 1/n is never longer than one image (n at least the images a second)
// nor shorter than the shortest time the settings take (a microsecond).
inline constexpr double automaticShutterMostN = 1e6;

// Why a place on the track cannot be read: the first of these that holds.
enum class UnreadableCause { noPoint, outOfFrame, notSharp, outOfRange, rule };

struct Unreadable {
    UnreadableCause cause = UnreadableCause::noPoint;
    std::optional<RuleId> rule;     // for cause rule: the first failing rule in table order
};

// The longest stretch of the track where every place is readable.
struct ReadableStretch {
    std::optional<double> fromAlong;    // a, m; empty when no place is readable
    std::optional<double> toAlong;
    std::optional<double> from;         // ground distances d at the ends
    std::optional<double> to;
    double length = 0;                  // to - from along the road, m
    double frames = 0;                  // floor(length / v * images a second); 0 with no stretch
    std::optional<Unreadable> why;      // when there is no stretch: why at the optimum point
};

// The checks' answer: the plates are read when the readable stretch holds at least the images
// the profile asks for (its minFrames, impliedMinFrames without one).
struct CheckAnswer {
    bool reads = false;
    double frames = 0;                  // images in the stretch
    double needed = impliedMinFrames;
    std::optional<double> from;         // the stretch's ends, ground distances; empty without one
    std::optional<double> to;
    // Not reading: why there is no stretch (at the optimum point), or what ends a stretch too
    // short, just beyond one of its ends (a rule before the frame, the near end first).
    std::optional<Unreadable> cause;
    std::optional<double> causeValue;   // the failing quantity there (a rule's value, the blur
    std::optional<double> causeLimit;   // spot, the slant distance) and its bound
    double shutterS = 0;                // as used, for the blur's words
};

// Where the search for the stretch looks: a in [0, readableSearchFactor L + readableSearchMarginM],
// to readableResolutionM.
inline constexpr double readableSearchFactor = 3.0;
inline constexpr double readableSearchMarginM = 50.0;
inline constexpr double readableResolutionM = 0.01;

// ---- other tracks, seen by the same camera ----

// A plate whose track runs at lateral offset y from the pole (another lane), read by the same
// camera aimed at the planned optimum point, under the same rules and search.
struct TrackReading {
    double offset = 0;                  // y, m
    ReadableStretch readable;           // from, to: ground distances sqrt(a^2 + y^2)
    std::optional<double> inFrameFrom;  // a where the whole plate is on the sensor; empty: nowhere
    std::optional<double> inFrameTo;
    std::optional<double> aimAlong;     // a of the place whose sight line is nearest the optical
                                        // axis; readable.why is taken there when no stretch and
                                        // the plate is nowhere in frame, else it is the first
                                        // cause that holds where the plate is in frame
    CheckAnswer answer;                 // read there or not, as for the planned track
};
// Nullopt when the camera cannot be resolved or aimed, or y is not finite.
std::optional<TrackReading> readTrackAt(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings,
                                        double offsetY);

}  // namespace kadrion
