// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the corner text reader and the plate pose solver. The first line is read as
// typed corners ("x1,y1;x2,y2;x3,y3;x4,y4"); the rest, taken as numbers, sets the camera (width,
// rows, focal length, pixel pitch) and the image size. Whatever the input, nothing crashes, a
// refusal carries a message, and a pose shown has only finite numbers and no "nan" or "inf" in
// its table.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "plate_pose.h"

namespace {

using namespace kadrion;

bool finiteGeometry(const PlateGeometry& g)
{
    for (double x : {g.platePx, g.charPx, g.strokePx, g.ppm, g.slant, g.heightAbovePlate, g.along, g.offset,
                     g.groundDistance, g.verticalDeg, g.horizontalDeg, g.tiltDeg, g.rollDeg})
        if (!std::isfinite(x))
            return false;
    return true;
}

bool clean(const std::string& text)
{
    return text.find("nan") == std::string::npos && text.find("inf") == std::string::npos;
}

// The next 8 bytes as a double (zeros past the end).
double take(std::string_view& rest)
{
    double v = 0;
    std::memcpy(&v, rest.data(), std::min<std::size_t>(sizeof v, rest.size()));
    rest.remove_prefix(std::min<std::size_t>(sizeof v, rest.size()));
    return v;
}

// A size from any double, without the undefined cast of a NaN or a huge value.
int sizeFrom(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(v, -100000.0, 100000.0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(bytes), size);
    const std::size_t newline = all.find('\n');
    const std::string_view line = all.substr(0, newline);
    std::string_view rest = newline == std::string_view::npos ? std::string_view() : all.substr(newline + 1);

    const CornerParse parsed = parseCorners(line);
    FUZZ_CHECK(parsed.corners ? parsed.error.empty() : !parsed.error.empty());
    if (parsed.corners) {
        FUZZ_CHECK(parsed.corners->size() == plateCornerCount);
        for (const FramePixel& p : *parsed.corners)
            FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y));
    }

    // A sane camera unless the bytes after the line say otherwise.
    PlatePoseInput in;
    in.camera.width = 1920;
    in.camera.rows = 1080;
    in.camera.focalLength = 0.012;
    in.camera.pitchH = in.camera.pitchV = in.camera.readPitchV = 2.9e-6;
    in.plate = PlateStandard{"ru", "Российский", 0.520, 0.112, 0.058, 0.009, 30.0};
    if (!rest.empty()) {
        in.camera.width = sizeFrom(take(rest));
        in.camera.rows = sizeFrom(take(rest));
        in.camera.focalLength = take(rest);
        in.camera.pitchH = take(rest);
        in.camera.pitchV = take(rest);
        in.camera.readPitchV = take(rest) > 0 ? 2 * in.camera.pitchV : in.camera.pitchV;
        in.imageWidth = sizeFrom(take(rest));
        in.imageRows = sizeFrom(take(rest));
    }
    in.corners = parsed.corners.value_or(std::vector<FramePixel>{});
    // Raw corners from the bytes as well: any double, NaN and infinity included.
    if (!parsed.corners && rest.size() >= 8 * sizeof(double)) {
        in.corners.clear();
        for (std::size_t i = 0; i < plateCornerCount; ++i) {
            const double x = take(rest);
            in.corners.push_back({x, take(rest)});
        }
    }

    const PlatePose pose = solvePlatePose(in);
    if (!pose.ok) {
        FUZZ_CHECK(!pose.error.empty());
        return 0;
    }
    FUZZ_CHECK(pose.error.empty());
    FUZZ_CHECK(finiteGeometry(pose.measured));
    FUZZ_CHECK(std::isfinite(pose.reprojectionPx) && pose.reprojectionPx >= 0);
    FUZZ_CHECK(std::isfinite(pose.verticalUncertaintyDeg) && std::isfinite(pose.horizontalUncertaintyDeg)
               && std::isfinite(pose.slantUncertainty) && std::isfinite(pose.heightUncertainty)
               && std::isfinite(pose.alongUncertainty) && std::isfinite(pose.offsetUncertainty)
               && std::isfinite(pose.tiltUncertaintyDeg) && std::isfinite(pose.rollUncertaintyDeg));
    for (const FramePixel& p : pose.fitted)
        FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y));
    FrameVerification v;
    v.pose = pose;
    for (const VerifyRow& row : verifyRows(v))
        FUZZ_CHECK(clean(row.measured) && clean(row.plan) && clean(row.difference));
    return 0;
}
