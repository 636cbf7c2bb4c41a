// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: one recalculation pass over arbitrary dialog contents, then the three diagrams
// drawn off-screen as the main window draws them, with the pass's promises checked each time.
// Built twice: kadrion-fuzz-pass draws; kadrion-fuzz-core (KADRION_FUZZ_CORE_ONLY) checks the
// pass alone, a hundred times faster, so the core's number space is searched far wider.
//
// Input layout (readable, so seeds can be written by hand):
//   nine texts separated by '\n': H, L, h, B, V, N, width, height, Fo (raw bytes, any content);
//   then control bytes, each optional (a missing byte keeps the first-run state):
//   [0] camera type index, [1] sensor index, [2] picture index (signed bytes, any value),
//   [3] enlarged zone, [4] Fo mode, [5] car, [6] path, [7] info, [8] camera left (check states),
//   [9..10] scheme width, [11..12] scheme height (little endian, reduced to 0..2048 x 0..1536),
//   [13] bit 0: scale details latched, bit 1: scheme mirrored,
//   [14] installer check settings: one of checkPresets (by the byte's value modulo their count).
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "checks.h"
#include "fuzz_check.h"
#include "recalc.h"
#include "scene_layout.h"
#include "text_rules.h"

#ifndef KADRION_FUZZ_CORE_ONLY
#include <QFrame>

#include "dialog_builder.h"
#include "dialog_templates.h"
#include "fuzz_support.h"
#include "pass_hand_over.h"
#include "view_front.h"
#include "view_stats.h"
#include "view_top.h"
#endif

namespace {

using namespace kadrion;

constexpr std::array<std::string_view, 9> validationMessages{
    "Пожалуйста, введите все параметры.", "Параметр H введен некорректно.",
    "Параметр L введен некорректно.",     "Параметр h введен некорректно.",
    "Разрешение введено некорректно.",    "Параметр B введен некорректно.",
    "Параметр V введен некорректно.",     "Параметр N введен некорректно.",
    "Параметр Fo введен некорректно.",
};

constexpr int maxSchemeWidth = 2048;
constexpr int maxSchemeHeight = 1536;

// Every rule a profile can hold, so each path of the checks runs.
RecognizerProfile everyRuleProfile()
{
    RecognizerProfile p;
    p.id = "fuzz";
    p.name = "fuzz";
    p.setRule(RuleId::minCharPx, RuleLimit{15, std::nullopt});
    p.setRule(RuleId::minStrokePx, RuleLimit{2, std::nullopt});
    p.setRule(RuleId::minPlatePx, RuleLimit{170, std::nullopt});
    p.setRule(RuleId::minPpm, RuleLimit{250, 300.0});
    p.setRule(RuleId::maxVerticalDeg, RuleLimit{30, 15.0});
    p.setRule(RuleId::maxHorizontalDeg, RuleLimit{30, std::nullopt});
    p.setRule(RuleId::maxAngleSumDeg, RuleLimit{45, std::nullopt});
    p.setRule(RuleId::maxBlurPx, RuleLimit{2, std::nullopt});
    p.setRule(RuleId::maxObservationDeg, RuleLimit{1, 0.5});
    p.setRule(RuleId::minFrames, RuleLimit{3, std::nullopt});
    return p;
}

// Check settings: the defaults, a camera's usual ones, and the extremes doubles allow; then the
// lens (the pass's own, fixed or varifocal) and the scan (by the image height, or either).
CheckSettings checkPreset(int index)
{
    CheckSettings s;
    s.profile = everyRuleProfile();
    s.plate = PlateStandard{"ru", "ru", 0.520, 0.112, 0.058, 0.009, 30.0};
    constexpr double big = 1e300;
    constexpr double tiny = 1e-300;
    switch (index % 4) {
    case 1:
        s.shutterS = 0.001;
        s.fps = 25;
        s.aperture = 2.8;
        s.focusM = 14;
        s.illuminatorRangeM = 20;
        s.illuminatorOffsetM = 0.3;
        break;
    case 2:
        s.shutterS = big;
        s.fps = big;
        s.aperture = big;
        s.cocPx = big;
        s.focusM = big;
        s.illuminatorRangeM = big;
        s.illuminatorOffsetM = big;
        break;
    case 3:
        s.shutterS = tiny;
        s.fps = tiny;
        s.aperture = tiny;
        s.cocPx = tiny;
        s.focusM = tiny;
        s.illuminatorRangeM = tiny;
        s.illuminatorOffsetM = tiny;
        break;
    default:
        break;
    }
    const double shortest = index % 4 == 2 ? big : index % 4 == 3 ? tiny : 0.0028;
    const double longest = index % 4 == 2 ? big : index % 4 == 3 ? 2 * tiny : 0.012;
    switch ((index >> 2) % 3) {
    case 1: s.lens = LensChoice::fixed(longest); break;
    case 2: s.lens = LensChoice::varifocal(shortest, longest); break;
    default: break;
    }
    switch ((index >> 4) % 3) {
    case 1: s.scan = ScanMode::progressive; break;
    case 2: s.scan = ScanMode::interlaced; break;
    default: break;
    }
    return s;
}

struct Decoded {
    RecalcInput input;
    CheckSettings checks;
    bool showCar = true;
    bool showPath = true;
    bool showInfo = true;
};

Decoded decode(const std::uint8_t* data, std::size_t size)
{
    Decoded d;
    DialogInputs& in = d.input.inputs;
    // First-run state of the controls.
    in.matrixIndex = 1;
    in.showCarCheck = in.showPathCheck = in.showInfoCheck = 1;
    std::string* texts[] = {&in.hStandText, &in.lText,       &in.hText,       &in.roadWidthText, &in.vText,
                            &in.nText,      &in.cameraWText, &in.cameraHText, &in.f0Text};
    std::size_t pos = 0;
    for (std::string* text : texts) {
        std::size_t end = pos;
        while (end < size && data[end] != '\n')
            ++end;
        text->assign(reinterpret_cast<const char*>(data) + pos, end - pos);
        pos = end < size ? end + 1 : end;
    }
    const std::uint8_t* t = data + pos;
    const std::size_t n = size - pos;
    auto byteAt = [&](std::size_t i, std::int32_t fallback) {
        return i < n ? static_cast<std::int32_t>(static_cast<std::int8_t>(t[i])) : fallback;
    };
    auto wordAt = [&](std::size_t i, int fallback, int limit) {
        return i + 1 < n ? (t[i] | (t[i + 1] << 8)) % (limit + 1) : fallback;
    };
    in.cameraTypeIndex = byteAt(0, in.cameraTypeIndex);
    in.matrixIndex = byteAt(1, in.matrixIndex);
    in.pictureIndex = byteAt(2, in.pictureIndex);
    in.enlargedZoneCheck = byteAt(3, in.enlargedZoneCheck);
    in.optimiseFoCheck = byteAt(4, in.optimiseFoCheck);
    in.showCarCheck = byteAt(5, in.showCarCheck);
    in.showPathCheck = byteAt(6, in.showPathCheck);
    in.showInfoCheck = byteAt(7, in.showInfoCheck);
    in.cameraLeftCheck = byteAt(8, in.cameraLeftCheck);
    d.input.scheme.width = wordAt(9, 621, maxSchemeWidth);
    d.input.scheme.height = wordAt(11, 368, maxSchemeHeight);
    const int bits = 13 < n ? t[13] : 0;
    d.input.showScaleDetails = (bits & 1) != 0;
    d.input.scheme.cameraLeftFromCar = (bits & 2) != 0 ? 1 : 0;
    d.checks = checkPreset(14 < n ? t[14] : 0);
    d.showCar = in.showCarCheck != 0;
    d.showPath = in.showPathCheck != 0;
    d.showInfo = in.showInfoCheck != 0;
    return d;
}

bool isValidationMessage(const std::string& text)
{
    for (std::string_view m : validationMessages) {
        if (text == m)
            return true;
    }
    return false;
}

// "a - b м" or "a - b - c м", each number with exactly two decimals, reading back as the bound
// it stands for (to the rounding of two decimals).
void checkRangeLabel(const std::string& label, std::initializer_list<double> bounds)
{
    static constexpr std::string_view unit = " м";
    FUZZ_CHECK(label.size() > unit.size() && label.ends_with(unit));
    std::string_view rest(label.data(), label.size() - unit.size());
    for (auto it = bounds.begin(); it != bounds.end(); ++it) {
        const std::size_t sep = rest.find(" - ");
        const bool last = it + 1 == bounds.end();
        FUZZ_CHECK(last == (sep == std::string_view::npos));
        const std::string_view part = last ? rest : rest.substr(0, sep);
        const std::size_t point = part.find('.');
        FUZZ_CHECK(point != std::string_view::npos && part.size() - point == 3);
        const double value = parseReal(part);
        FUZZ_CHECK(std::isfinite(*it));
        FUZZ_CHECK(std::fabs(value - *it) <= 0.0050001 + 1e-12 * std::fabs(*it));
        if (!last)
            rest.remove_prefix(sep + 3);
    }
}

void checkPass(const RecalcResult& r)
{
    if (!r.validated) {
        FUZZ_CHECK(!r.ok && r.invalidParams);
        FUZZ_CHECK(r.warnings.size() == 1);
        const WarningEntry& e = r.warnings.entries().front();
        FUZZ_CHECK(isValidationMessage(e.texts[0]));
        FUZZ_CHECK(e.texts[2].empty());
        return;
    }
    if (!r.ok) {
        // A failed computation has no message of its own.
        FUZZ_CHECK(r.warnings.empty() && r.invalidParams);
        return;
    }
    const CalcRecord& rec = r.record;
    FUZZ_CHECK(!r.invalidParams);
    FUZZ_CHECK(std::isfinite(rec.F) && rec.F > 0);
    FUZZ_CHECK(std::isfinite(rec.exposure) && rec.exposure > 0);
    FUZZ_CHECK(std::isfinite(rec.dL) && rec.dL >= 0);
    FUZZ_CHECK(r.warnings.size() <= 4);
    const auto& z = rec.zoneLabels;
    checkRangeLabel(r.rangeLabels.range12, {z[0][0], z[0][1]});
    checkRangeLabel(r.rangeLabels.range23, {z[1][0], z[1][1]});
    checkRangeLabel(r.rangeLabels.range123, {z[3][0], z[0][1], z[3][1]});
    checkRangeLabel(r.rangeLabels.range13, {z[3][0], z[3][1]});
}

bool finite(const std::optional<double>& value)
{
    return !value || std::isfinite(*value);
}

// Every number the checks give is finite or a defined "not applicable"; statuses are the three;
// only points in frame are rated.
void checkInstallerChecks(const CheckResult& c)
{
    const InstalledCamera& cam = c.camera;
    for (double x : {cam.fps, cam.imagesPerSecond, cam.focalLength, cam.focalPlan, cam.sensorWidth, cam.sensorHeight,
                     cam.pitchH, cam.pitchV, cam.readPitchV})
        FUZZ_CHECK(std::isfinite(x));
    FUZZ_CHECK(cam.width >= 0 && cam.rows >= 0);
    for (const std::optional<CheckPoint>& p : c.points) {
        if (!p)
            continue;
        FUZZ_CHECK(p->d > 0 && std::isfinite(p->d));
        for (double x : {p->along, p->slant, p->depth, p->ppm, p->verticalDeg, p->horizontalDeg, p->travelDeg,
                         p->platePx, p->charPx, p->strokePx, p->pixelX, p->pixelY})
            FUZZ_CHECK(std::isfinite(x));
        FUZZ_CHECK(finite(p->blurPx) && finite(p->blurSpotPx) && finite(p->observationDeg));
    }
    FUZZ_CHECK(std::isfinite(c.shutterS) && std::isfinite(c.fps) && finite(c.longestShutterS));
    const ReadableStretch& r = c.readable;
    FUZZ_CHECK(std::isfinite(r.length) && r.length >= 0 && std::isfinite(r.frames) && r.frames >= 0);
    FUZZ_CHECK(finite(r.from) && finite(r.to) && finite(r.fromAlong) && finite(r.toAlong));
    // Either a stretch with both ends, or none and a reason.
    FUZZ_CHECK(r.from.has_value() == r.to.has_value());
    FUZZ_CHECK(r.from.has_value() != r.why.has_value());
    if (const std::optional<DepthOfField>& d = c.depthOfField) {
        for (double x : {d->aperture, d->cocM, d->diffractionM, d->focus, d->bestFocus})
            FUZZ_CHECK(std::isfinite(x));
        FUZZ_CHECK(finite(d->hyperfocal) && finite(d->nearM) && finite(d->farM) && finite(d->leastAperture)
                   && finite(d->largestAperture) && finite(d->apertureMin) && finite(d->apertureMax));
    }
    const LightCheck& l = c.light;
    FUZZ_CHECK(std::isfinite(l.rangeM) && finite(l.offsetM) && finite(l.farSlant) && finite(l.brightnessStops)
               && finite(l.entranceDeg) && finite(l.observationDeg));
    bool frames = false;
    for (std::size_t i = 0; i < c.rules.size(); ++i) {
        const RuleResult& rule = c.rules[i];
        FUZZ_CHECK(std::isfinite(rule.value) && std::isfinite(rule.limit) && finite(rule.ideal));
        FUZZ_CHECK(rule.status == CheckStatus::pass || rule.status == CheckStatus::marginal
                   || rule.status == CheckStatus::fail);
        for (std::size_t k = 0; k < checkPointCount; ++k) {
            FUZZ_CHECK(finite(rule.values[k]));
            // A point out of frame is never rated.
            FUZZ_CHECK(!rule.values[k] || (c.points[k] && c.points[k]->inFrame));
        }
        FUZZ_CHECK(!rule.worst || c.point(*rule.worst).has_value());
        FUZZ_CHECK(i == 0 || c.rules[i - 1].id < rule.id);
        frames = frames || rule.id == RuleId::minFrames;
    }
    // The frames are always rated, with or without a profile's count.
    FUZZ_CHECK(frames);
}

#ifndef KADRION_FUZZ_CORE_ONLY
// The placeholders' sizes, taken from a main dialog built once.
struct Placeholders {
    QWidget host;
    MainDialogControls controls = buildMainDialog(&host);
};

struct Views {
    CViewStats stats;
    CViewTop scheme;
    CViewFront camera;
    Placeholders placeholders;
    QSize statsSize = placeholders.controls.statsFrame->size();
    QSize cameraSize = placeholders.controls.cameraFrame->size();
};
#endif

}  // namespace

#ifndef KADRION_FUZZ_CORE_ONLY
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kadrion::fuzz::startQt();
    return 0;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Decoded d = decode(data, size);
    const RecalcResult result = recalculate(d.input);
    checkPass(result);
    if (result.ok) {
        // The scheme measures dL from this very layout.
        const SceneLayout layout = layoutScene(result.record, true, d.input.scheme.width, d.input.scheme.height,
                                               d.input.scheme.cameraLeftFromCar);
        FUZZ_CHECK(!layout.hasScene || layout.dL == result.record.dL);
        checkInstallerChecks(runInstallerChecks(result.record, result.dialogRecord, d.checks));
    }
#ifndef KADRION_FUZZ_CORE_ONLY
    // Views live across inputs, as they do across a session's passes.
    static auto* views = new Views;
    const QSize schemeSize(d.input.scheme.width, d.input.scheme.height);

    // Hand the outcome over the way the main window does.
    views->scheme.resize(schemeSize);
    showPassResult({views->scheme, views->camera, views->stats}, result,
                   SchemeDisplay{d.showCar, d.showPath, d.showInfo, d.input.scheme.cameraLeftFromCar});
    if (result.ok) {
        // The picture and the number come from one layout.
        const SceneLayout layout = views->scheme.currentLayout();
        if (layout.hasScene)
            FUZZ_CHECK(layout.dL == result.record.dL);
    }
    const QImage scheme = renderView(views->scheme, schemeSize);
    const QImage camera = renderView(views->camera, views->cameraSize);
    const QImage stats = renderView(views->stats, views->statsSize);
    FUZZ_CHECK(scheme.size() == schemeSize || schemeSize.isEmpty());
    FUZZ_CHECK(!camera.isNull() && !stats.isNull());
#endif
    return 0;
}
