// SPDX-License-Identifier: GPL-3.0-or-later
// The cameras installers own, as data: a camera model fills the installed camera of the checks
// (its pixels, sensor, scan, frame rate, shutter, lens, aperture and illuminator), and the
// catalogue is ranked against a site: which of my cameras reads here, and how well.
#pragma once

#include <array>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "checks.h"
#include "recalc.h"

namespace kadrion {

enum class ShutterKind { global, rolling };

struct CameraModel {
    std::string id;         // short Latin name for the command line and site files
    std::string name;       // Russian, shown
    std::string nameEn = {};
    int width = 0;          // px
    int height = 0;
    std::optional<std::array<double, 2>> pixelM;    // pixel size across and down, metres
    std::optional<std::array<double, 2>> sensorM;   // or the active area, metres
    ScanMode scan = ScanMode::progressive;
    double maxFps = defaultCameraFps;
    ShutterKind shutter = ShutterKind::global;
    double readoutS = 0;                // rolling: the whole frame's readout, seconds
    std::optional<double> shortestShutterS;
    LensChoice lens = LensChoice::fixed(0.008);
    std::array<double, 2> aperture{defaultAperture, defaultAperture};  // at the short and long ends
    std::optional<double> irRangeM;
    std::optional<double> irOffsetM;

    // Every value equal (a site keeps the whole model).
    bool operator==(const CameraModel&) const = default;
};

// The f-number of a zoom at focal length f: from the wide end's to the long end's, in proportion
// to f across the range; a fixed lens's own.
double apertureAt(const CameraModel& model, double focalM);

// The check settings with the installed camera taken from the model: its resolution, sensor,
// scan, highest frame rate, shutter, lens, aperture (a zoom's following the focal length it is
// set to) and illuminator when it has one. The profile, plate, typed shutter and
// focus stay.
CheckSettings withCamera(CheckSettings settings, const CameraModel& model);

// One camera of the catalogue at its best setting for a pass: a zoom set where, within its range,
// the plates are read with the most images (else as near the plan's focal length as it reaches),
// the automatic shutter, its aperture there.
struct CameraRank {
    std::string id;
    double focalM = 0;          // the focal length it is set to
    CheckAnswer answer;
    // How close a camera that does not read comes: the images it has, then the stretch's length,
    // then how near the quantity that stops it is to its bound (its share of the bound, 1 at it).
    double readableM = 0;
    double closeness = 0;
};

// The share of its bound the answer's cause reaches: value / limit for a least bound, limit /
// value for a greatest one, at most 1; 0 when no quantity is known.
double causeCloseness(const CheckAnswer& answer);

// Every model for the pass of `input` under `settings` (profile, plate and the rest): read ones
// first by their images (then the longer stretch), then the others by their images and stretch;
// ties by the catalogue's order. Empty when the pass fails.
std::vector<CameraRank> rankCameras(const RecalcInput& input, const CheckSettings& settings,
                                    const std::vector<CameraModel>& models, std::stop_token stop = {});

}  // namespace kadrion
