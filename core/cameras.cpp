#include "cameras.h"

#include <algorithm>
#include <cmath>

namespace kadrion {

namespace {

// Places a zoom is tried at across its range, on a log scale, beside where it sets itself.
constexpr int zoomSamples = 24;

}  // namespace

double apertureAt(const CameraModel& model, double focalM)
{
    const LensChoice& lens = model.lens;
    if (lens.kind != LensKind::varifocal || !(lens.maxM > lens.minM))
        return model.aperture[0];
    const double t = std::clamp((focalM - lens.minM) / (lens.maxM - lens.minM), 0.0, 1.0);
    return model.aperture[0] + t * (model.aperture[1] - model.aperture[0]);
}

CheckSettings withCamera(CheckSettings s, const CameraModel& model)
{
    s.resolution = std::array<int, 2>{model.width, model.height};
    s.pixelM = model.pixelM;
    s.sensorM = model.pixelM ? std::nullopt : model.sensorM;
    s.scan = model.scan;
    s.fps = model.maxFps;
    s.readoutS = model.shutter == ShutterKind::rolling ? std::optional<double>(model.readoutS) : std::nullopt;
    s.shortestShutterS = model.shortestShutterS;
    s.lens = model.lens;
    s.aperture = model.aperture[0];
    if (model.irRangeM)
        s.illuminatorRangeM = model.irRangeM;
    if (model.irOffsetM)
        s.illuminatorOffsetM = model.irOffsetM;
    return s;
}

std::vector<CameraRank> rankCameras(const RecalcInput& input, const CheckSettings& settings,
                                    const std::vector<CameraModel>& models, std::stop_token stop)
{
    const RecalcResult pass = recalculate(input);
    if (!pass.ok)
        return {};
    std::vector<CameraRank> out;
    for (const CameraModel& model : models) {
        if (stop.stop_requested())
            break;
        CheckSettings s = withCamera(settings, model);
        // Each camera at its best: the automatic shutter.
        s.shutterS.reset();
        s.planShutter = false;
        const auto run = [&](double focalM, bool setLens) {
            CheckSettings at = s;
            if (setLens)
                at.lens = LensChoice::fixed(focalM);
            at.aperture = apertureAt(model, focalM);
            return runInstallerChecks(pass.record, pass.dialogRecord, at);
        };
        const std::optional<InstalledCamera> cam = installedCamera(pass.record, pass.dialogRecord, s);
        if (!cam)
            continue;
        CameraRank best{model.id, cam->focalLength, {}, 0};
        {
            const CheckResult r = run(cam->focalLength, false);
            best.answer = r.answer;
            best.readableM = r.readable.length;
        }
        const auto better = [](const CheckResult& r, const CameraRank& than) {
            if (r.answer.reads != than.answer.reads)
                return r.answer.reads;
            if (r.answer.frames != than.answer.frames)
                return r.answer.frames > than.answer.frames;
            return r.readable.length > than.readableM;
        };
        if (model.lens.kind == LensKind::varifocal && model.lens.maxM > model.lens.minM) {
            const double ratio = std::pow(model.lens.maxM / model.lens.minM, 1.0 / (zoomSamples - 1));
            double f = model.lens.minM;
            for (int i = 0; i < zoomSamples; ++i, f *= ratio) {
                const double focal = i + 1 == zoomSamples ? model.lens.maxM : f;
                const CheckResult r = run(focal, true);
                if (better(r, best))
                    best = CameraRank{model.id, focal, r.answer, r.readable.length};
            }
        }
        out.push_back(std::move(best));
    }
    std::stable_sort(out.begin(), out.end(), [](const CameraRank& a, const CameraRank& b) {
        if (a.answer.reads != b.answer.reads)
            return a.answer.reads;
        if (a.answer.frames != b.answer.frames)
            return a.answer.frames > b.answer.frames;
        return a.readableM > b.readableM;
    });
    return out;
}

}  // namespace kadrion
