// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "check_projection.h"
#include "compute.h"

namespace kadrion {

using check_detail::Camera;
using check_detail::Seen;

double apertureFor(const CheckSettings& settings, double focalM)
{
    const double wide = settings.aperture.value_or(defaultAperture);
    const LensChoice& lens = settings.lens;
    if (!settings.apertureLongEnd || lens.kind != LensKind::varifocal || !(lens.maxM > lens.minM))
        return wide;
    const double t = std::clamp((focalM - lens.minM) / (lens.maxM - lens.minM), 0.0, 1.0);
    return wide + t * (*settings.apertureLongEnd - wide);
}

std::optional<double> aboveHeadlightsDeg(const HeadlightBeam& beam, double lensAboveM, double groundM)
{
    if (!(groundM > 0))
        return std::nullopt;
    const double deg = std::atan2(lensAboveM - beam.heightM, groundM) * degreesPerRadian - beam.beamTopDeg;
    return std::isfinite(deg) ? std::optional<double>(deg) : std::nullopt;
}

ScanMode defaultScan(int rows)
{
    return rows == 576 || rows == 288 || rows == 512 || rows == 256 ? ScanMode::interlaced : ScanMode::progressive;
}

std::optional<InstalledCamera> installedCamera(const CalcRecord& computed, const CalcRecord& typed,
                                               const CheckSettings& settings)
{
    InstalledCamera cam;
    cam.width = settings.resolution ? (*settings.resolution)[0] : typed.cameraW;
    cam.rows = settings.resolution ? (*settings.resolution)[1] : typed.cameraH;
    // The plan's sensor, for its own resolution: what its focal length was chosen for.
    const SensorSize planned = sensorSizeFor(typed.cameraW, typed.cameraH, typed.matrixType);
    SensorSize sensor = settings.resolution ? sensorSizeFor(cam.width, cam.rows, typed.matrixType) : planned;
    if (settings.pixelM) {
        sensor = SensorSize{(*settings.pixelM)[0] * cam.width, (*settings.pixelM)[1] * cam.rows};
        cam.ownSensor = true;
    } else if (settings.sensorM) {
        sensor = SensorSize{(*settings.sensorM)[0], (*settings.sensorM)[1]};
        cam.ownSensor = true;
    }
    if (!(sensor.width > 0) || !(sensor.height > 0) || !std::isfinite(sensor.width) || !std::isfinite(sensor.height))
        return std::nullopt;
    cam.sensorWidth = sensor.width;
    cam.sensorHeight = sensor.height;
    cam.scan = settings.scan.value_or(defaultScan(cam.rows));
    cam.fps = settings.fps.value_or(defaultCameraFps);
    // Past what a double holds the count is no less true as the largest one.
    cam.imagesPerSecond = std::min(cam.scan == ScanMode::interlaced ? 2 * cam.fps : cam.fps,
                                   std::numeric_limits<double>::max());
    // In Fo mode the lens the plan names is Fo itself.
    cam.focalPlan = computed.enableScaleCalc != 0 && computed.F0 > 0 ? computed.F0 : computed.F;
    // On another sensor the plan's lens is the one that keeps the plan's horizontal field.
    if (planned.width > 0 && sensor.width != planned.width)
        cam.focalPlan *= sensor.width / planned.width;
    switch (settings.lens.kind) {
    case LensKind::plan: cam.focalLength = cam.focalPlan; break;
    case LensKind::fixed: cam.focalLength = settings.lens.minM; break;
    case LensKind::varifocal:
        cam.focalLength = std::clamp(cam.focalPlan, settings.lens.minM, std::max(settings.lens.minM, settings.lens.maxM));
        break;
    }
    cam.pitchH = cam.sensorWidth / cam.width;
    cam.pitchV = cam.sensorHeight / cam.rows;
    cam.readPitchV = cam.scan == ScanMode::interlaced ? 2 * cam.pitchV : cam.pitchV;
    for (double x : {cam.fps, cam.imagesPerSecond, cam.focalLength, cam.focalPlan, cam.pitchH, cam.pitchV})
        if (!std::isfinite(x) || !(x > 0))
            return std::nullopt;
    return cam;
}

std::optional<FramePixel> planFramePixel(const CalcRecord& computed, const InstalledCamera& cam, double x, double y,
                                         double z)
{
    const std::optional<Camera> camera = Camera::aim(computed, cam);
    if (!camera)
        return std::nullopt;
    const Seen seen = camera->see({x, y, z});
    if (!seen.inFront())
        return std::nullopt;
    const FramePixel px{camera->frameX(seen), camera->frameY(seen)};
    if (!std::isfinite(px.x) || !std::isfinite(px.y))
        return std::nullopt;
    return px;
}

std::optional<CameraAim> cameraAim(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings)
{
    const std::optional<InstalledCamera> cam = installedCamera(computed, typed, settings);
    if (!cam)
        return std::nullopt;
    const std::optional<Camera> camera = Camera::aim(computed, *cam);
    if (!camera)
        return std::nullopt;
    return camera->aimed();
}

}  // namespace kadrion
