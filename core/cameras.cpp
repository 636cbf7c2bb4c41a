// SPDX-License-Identifier: GPL-3.0-or-later
#include "cameras.h"

#include <algorithm>
#include <cmath>

namespace kadrion {

namespace {

// Places a zoom is tried at across its range, on a log scale, beside where it sets itself.
constexpr int zoomSamples = 24;

// Read first; then more images, a longer stretch, a cause nearer its bound.
bool ahead(const CameraRank& a, const CameraRank& b)
{
    if (a.answer.reads != b.answer.reads)
        return a.answer.reads;
    if (a.answer.frames != b.answer.frames)
        return a.answer.frames > b.answer.frames;
    if (a.readableM != b.readableM)
        return a.readableM > b.readableM;
    return a.closeness > b.closeness;
}

}  // namespace

double causeCloseness(const CheckAnswer& answer)
{
    if (!answer.cause || !answer.causeValue || !answer.causeLimit || !(*answer.causeValue > 0) || !(*answer.causeLimit > 0))
        return 0;
    RuleSense sense = RuleSense::atMost;    // a blur spot, a distance
    if (answer.cause->cause == UnreadableCause::rule && answer.cause->rule)
        sense = ruleInfo(*answer.cause->rule).sense;
    const double share = sense == RuleSense::atLeast ? *answer.causeValue / *answer.causeLimit
                                                     : *answer.causeLimit / *answer.causeValue;
    return std::clamp(share, 0.0, 1.0);
}

double apertureAt(const CameraModel& model, double focalM)
{
    // The checks' own rule for a zoom's f-number.
    CheckSettings s;
    s.lens = model.lens;
    s.aperture = model.aperture[0];
    s.apertureLongEnd = model.aperture[1];
    return apertureFor(s, focalM);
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
    s.apertureLongEnd = model.lens.kind == LensKind::varifocal && model.aperture[1] != model.aperture[0]
                            ? std::optional<double>(model.aperture[1])
                            : std::nullopt;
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
            at.apertureLongEnd.reset();
            return runInstallerChecks(pass.record, pass.dialogRecord, at);
        };
        const std::optional<InstalledCamera> cam = installedCamera(pass.record, pass.dialogRecord, s);
        if (!cam)
            continue;
        const auto rankOf = [&](double focalM, const CheckResult& r) {
            return CameraRank{model.id, focalM, r.answer, r.readable.length, causeCloseness(r.answer)};
        };
        CameraRank best = rankOf(cam->focalLength, run(cam->focalLength, false));
        if (model.lens.kind == LensKind::varifocal && model.lens.maxM > model.lens.minM) {
            const double ratio = std::pow(model.lens.maxM / model.lens.minM, 1.0 / (zoomSamples - 1));
            double f = model.lens.minM;
            for (int i = 0; i < zoomSamples; ++i, f *= ratio) {
                const double focal = i + 1 == zoomSamples ? model.lens.maxM : f;
                CameraRank r = rankOf(focal, run(focal, true));
                if (ahead(r, best))
                    best = std::move(r);
            }
        }
        out.push_back(std::move(best));
    }
    std::stable_sort(out.begin(), out.end(), ahead);
    return out;
}

}  // namespace kadrion
