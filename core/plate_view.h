// SPDX-License-Identifier: GPL-3.0-or-later
// The plate as the installed camera will see it: the road, its lane lines and edges, a vehicle's
// face carrying the plate, and the plate's corners, projected through the same camera and aim
// as the checks (cameraAim, which planFramePixel uses); then the blurs the checks compute, as
// pure kernels over a plain grey buffer. Drawing is the views' job: this is the geometry only.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calc_record.h"
#include "checks.h"
#include "lanes.h"

namespace kadrion {

// ---- the scene ----

// What the view shows besides the camera: where the plate is and what carries it.
struct ViewScene {
    std::optional<double> along;    // a of the plate's centre, m; empty: the optimum point's
    VehicleClass vehicle{"car", "", 1.5, 1.8, 4.5};    // the built-in car's sizes
    LaneSettings lanes;             // the lanes drawn: their count, edge and the plate's height
};

// Plain grey levels of the scene, 0 black to 1 white: the plate brightest, then the vehicle's
// faces, the road darker, the characters black.
namespace viewGrey {
inline constexpr double sky = 0.55;
inline constexpr double verge = 0.30;
inline constexpr double road = 0.20;
inline constexpr double marking = 0.80;
inline constexpr double vehicleFace = 0.38;
inline constexpr double vehicleSide = 0.32;
inline constexpr double vehicleTop = 0.45;
inline constexpr double plate = 0.92;
inline constexpr double character = 0.08;
}  // namespace viewGrey

// A filled polygon in frame pixels (x right, y down, (0, 0) the frame's top-left corner), cut
// to the frame.
struct ViewShape {
    std::vector<FramePixel> points;
    double grey = 0;
};

// A run of characters on the plate, scaled into its box: plate metres, u from the plate's left
// edge as read, v down from its top edge.
struct PlateText {
    std::string text;   // UTF-8
    double u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// The plate's face as drawn: its standard's size and a layout of characters of the standard's
// character height and stroke.
struct PlateFace {
    double widthM = 0;
    double heightM = 0;
    double strokeM = 0;
    std::vector<PlateText> texts;
};
// «А123ВС 77» for the Russian standard, «AB 123 CD» for any other; every character as tall as
// the standard's smallest one.
PlateFace plateFace(const PlateStandard& plate);

// The blurs the checks compute at the plate's place, in read pixels (the horizontal pitch
// across, the read pitch down).
struct ViewBlur {
    // The plate centre's image over the shutter: where it is at the end less where it starts
    // (its length is the checks' blurPx); the exposure is centred on the plate's place.
    double motionX = 0;
    double motionY = 0;
    // Defocus and diffraction: the checks' blur spot as an ellipse, its diameters.
    double spotAcross = 0;
    double spotDown = 0;
    // A rolling shutter reads row after row: each read row shows the plate this much further
    // across than the row above (0 for a global shutter or an unknown readout).
    double shearPerRow = 0;
};

// Everything the view draws, computed from a pass and the scene.
struct CameraViewGeometry {
    bool ok = false;
    std::string error;              // shown language, when not ok
    int width = 0;                  // the frame, px
    int rows = 0;
    int readRows = 0;               // rows the recognizer reads: half the frame's when interlaced
    bool interlaced = false;
    double along = 0;               // a of the plate's centre, m
    CheckPoint point;               // the checks' figures there
    // In drawing order: the ground, the road, its markings, the vehicle's visible faces.
    std::vector<ViewShape> shapes;
    // The plate's corners in frame pixels: top-left, top-right, bottom-right, bottom-left as read.
    std::array<FramePixel, 4> plateCorners{};
    bool plateInFront = false;      // all four corners in front of the lens (the plate is drawn)
    PlateFace face;
    ViewBlur blur;
    double shutterS = 0;
    // The places a the view offers: the rated points (near, optimum, far) and the readable
    // stretch, where there are.
    std::array<std::optional<double>, checkPointCount> stops{};
    std::optional<double> readableFrom;
    std::optional<double> readableTo;

    // A frame pixel's read row (fractional): y, or y / 2 when interlaced.
    double readY(double frameY) const { return frameY * readRows / rows; }
};

// The view of the plate a along its track (the scene's, or the optimum point's), seen by the
// installed camera of the pass with the checks' result `checks` (for its shutter and points).
// Not ok (with a message) when the camera cannot be resolved or aimed, or the place is not one
// of the track.
CameraViewGeometry cameraView(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings,
                              const CheckResult& checks, const ViewScene& scene);

// The frame pixel of a road point as cameraView projects it (the checks' camera); nullopt
// behind the lens.
std::optional<FramePixel> viewFramePixel(const CameraAim& aim, int width, int rows, double x, double y, double z);

// ---- blur kernels ----

// A plain grey (or coverage) buffer, row after row; samples outside it are 0.
struct GreyBuffer {
    int width = 0;
    int height = 0;
    std::vector<float> values;

    GreyBuffer() = default;
    GreyBuffer(int w, int h, float fill = 0) : width(w), height(h), values(std::size_t(w) * std::size_t(h), fill) {}
    float at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height ? values[std::size_t(y) * std::size_t(width) + std::size_t(x)] : 0.0f;
    }
    float& operator()(int x, int y) { return values[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    // Bilinear between the pixels' centres (pixel i's centre at i + 0.5).
    float sample(double x, double y) const;
};

// The average of the buffer moved along the segment from -(dx, dy)/2 to +(dx, dy)/2, in its
// pixels: a moving object over the shutter. A box along the motion, its ramp over a sharp edge
// rising over the segment's length.
GreyBuffer motionBlur(const GreyBuffer& in, double dx, double dy);

// A uniform elliptical disc of the given diameters (pixels), as a lens out of focus and the
// diffraction together spread a point. Below one pixel across and down: unchanged.
GreyBuffer discBlur(const GreyBuffer& in, double diameterX, double diameterY);

// Each row moved across by shiftPerRow times its distance from row centreRow (a row's centre at
// y + 0.5): the rolling shutter's shear.
GreyBuffer shearRows(const GreyBuffer& in, double shiftPerRow, double centreRow);

// Averages factor x factor blocks into one pixel (the buffer's sides multiples of factor; the
// rest is dropped).
GreyBuffer averageDown(const GreyBuffer& in, int factor);

}  // namespace kadrion
