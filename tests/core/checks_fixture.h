// SPDX-License-Identifier: GPL-3.0-or-later
// The installer checks' shared test inputs: the record fields of the hand-worked installations, the
// shipped profiles written out, and the settings each case runs with.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "checks.h"

namespace kadrion::checks_fixture {

// ---- inputs ----

// The record fields the checks read, as the pass computes them for the named installation
// (rounded), and the typed camera (width, rows, sensor format 1..6).
struct RecordFields {
    double H, L, h, V, exposure, F, F0;
    int foMode;
    double zoneNear, zoneFar, frameNear, frameFar;
    int W, rows, matrix;
};

namespace Fields {
// IP 1920 x 1080, 1/2.7", the track on the pole's line: the optimum point straight ahead.
inline constexpr RecordFields centre{5, 20, 0, 60, 0.003024, 0.0199527663, 0, 0, 13.9756932, 24.2280829, 14.7246154,
                              30.4775683, 1920, 1080, 3};
// The same camera in Fo mode with Fo 12 mm: the pass rescaled it to 3192 px, the camera has 1920.
inline constexpr RecordFields fo{5, 20, 3, 60, 0.003024, 0.0120008606, 0.012, 1, 13.9756932, 24.2280829, 12.4670284,
                          45.8852157, 1920, 1080, 3};
inline constexpr RecordFields ip{3, 20, 2, 60, 0.00504, 0.0191689162, 0, 0, 14.2487052, 24.0823587, 12.551471, 47.4309394,
                          1920, 1080, 3};
// The first-run set: analog 768 x 576, 1/3".
inline constexpr RecordFields analog{2, 15, 2, 25, 0.0134864976, 0.0293166331, 0, 0, 10.7104435, 18.0488227, 10.1864501,
                              28.0305861, 768, 576, 2};
// A wide offset: the zone's ends lie off the frame's sides.
inline constexpr RecordFields wide{4, 15, 8, 25, 0.00287776939, 0.0352361192, 0, 0, 10.4371644, 18.1945047, 12.4170035,
                            18.8071174, 768, 576, 2};
// 3840 x 2160 on a 1/2" sensor: 1.8 um pixels.
inline constexpr RecordFields uhd{6, 25, 3, 40, 0.004725, 0.0147729796, 0, 0, 17.5117789, 30.2628485, 15.5839529, 57.7238914,
                           3840, 2160, 6};
}  // namespace Fields

inline CalcRecord computedRecord(const RecordFields& f)
{
    CalcRecord r = defaultRecord();
    r.HStand = f.H;
    r.L = f.L;
    r.h = f.h;
    r.V = f.V;
    r.exposure = f.exposure;
    r.F = f.F;
    r.F0 = f.F0;
    r.enableScaleCalc = f.foMode;
    r.zoneNear = f.zoneNear;
    r.zoneFar = f.zoneFar;
    r.frameNear = f.frameNear;
    r.frameFar = f.frameFar;
    // What the Fo rescale leaves; the checks must not use it.
    r.cameraW = f.foMode ? 3192 : f.W;
    r.cameraH = f.foMode ? 1796 : f.rows;
    r.sensorWidth = 1;
    r.sensorHeight = 1;
    return r;
}

inline CalcRecord typedRecord(const RecordFields& f)
{
    CalcRecord r = defaultRecord();
    r.cameraW = f.W;
    r.cameraH = f.rows;
    r.matrixType = f.matrix;
    return r;
}

inline CheckResult check(const RecordFields& f, const CheckSettings& s)
{
    return runInstallerChecks(computedRecord(f), typedRecord(f), s);
}

inline RuleLimit lim(double limit, std::optional<double> ideal = std::nullopt)
{
    return RuleLimit{limit, ideal};
}

inline RecognizerProfile profile(std::vector<std::pair<RuleId, RuleLimit>> rules)
{
    RecognizerProfile p;
    for (const auto& [id, limit] : rules)
        EXPECT_TRUE(p.setRule(id, limit));
    return p;
}

// The shipped profiles' rules, written out here rather than read from the data file.
inline RecognizerProfile basicProfile()
{
    return profile({{RuleId::minCharPx, lim(15)}, {RuleId::minStrokePx, lim(2)}, {RuleId::maxVerticalDeg, lim(30)},
                    {RuleId::maxHorizontalDeg, lim(30)}, {RuleId::maxBlurPx, lim(2)}, {RuleId::minFrames, lim(3)}});
}
inline RecognizerProfile strictProfile()
{
    return profile({{RuleId::minStrokePx, lim(2.7)}, {RuleId::minPlatePx, lim(170)}, {RuleId::maxVerticalDeg, lim(20)},
                    {RuleId::maxHorizontalDeg, lim(20)}, {RuleId::maxBlurPx, lim(2)}, {RuleId::minFrames, lim(5)}});
}
inline RecognizerProfile lenientProfile()
{
    return profile({{RuleId::minCharPx, lim(10)}, {RuleId::maxVerticalDeg, lim(35)}, {RuleId::maxHorizontalDeg, lim(35)},
                    {RuleId::maxBlurPx, lim(3)}, {RuleId::minFrames, lim(2)}});
}

inline PlateStandard russianPlate()
{
    return PlateStandard{"ru", "Российский", 0.520, 0.112, 0.058, 0.009, 30.0};
}

// The hand-worked table below holds the blur spot against a fixed 2 px circle, as --coc-px 2 does;
// the sharpness by the strokes has its own cases further on.
inline constexpr double tableCocPx = 2.0;

// Without a shutter, the pass's exposure: the hand-worked values below take the plan's dt.
inline CheckSettings with(RecognizerProfile p, std::optional<double> shutter = std::nullopt)
{
    CheckSettings s;
    s.profile = std::move(p);
    s.plate = russianPlate();
    s.shutterS = shutter;
    s.cocPx = tableCocPx;
    s.planShutter = !shutter;
    return s;
}

inline CheckSettings centre_straight_aheadSettings()
{
    return with(basicProfile(), 1.0 / 2000);
}
inline CheckSettings fo_rates_the_typed_resolutionSettings()
{
    return with(lenientProfile(), 1.0 / 2000);
}
inline CheckSettings varifocal_clamped_to_its_long_endSettings()
{
    CheckSettings s = with(basicProfile(), 1.0 / 1000);
    s.lens = LensChoice::varifocal(0.0028, 0.012);
    return s;
}
inline CheckSettings interlaced_fieldSettings()
{
    return with(lenientProfile());
}
inline CheckSettings progressive_analogSettings()
{
    CheckSettings s = with(lenientProfile());
    s.scan = ScanMode::progressive;
    return s;
}
inline CheckSettings near_and_far_out_of_frameSettings()
{
    return with(lenientProfile(), 1.0 / 2000);
}
inline CheckSettings long_fixed_lens_crops_the_zoneSettings()
{
    CheckSettings s = with(strictProfile(), 1.0 / 2000);
    s.lens = LensChoice::fixed(0.035);
    s.fps = 50;
    return s;
}
inline CheckSettings diffraction_limited_apertureSettings()
{
    CheckSettings s = with(basicProfile(), 1.0 / 2000);
    s.aperture = 8;
    return s;
}
inline CheckSettings no_readable_stretch_blurSettings()
{
    return with(basicProfile());
}
inline CheckSettings illuminator_range_and_offsetSettings()
{
    CheckSettings s = with(basicProfile(), 1.0 / 2000);
    s.profile.setRule(RuleId::maxObservationDeg, lim(1.5));
    s.illuminatorRangeM = 22;
    s.illuminatorOffsetM = 0.5;
    return s;
}

// The literals carry 12 significant digits.
inline void expectClose(double got, double want, const std::string& what)
{
    EXPECT_NEAR(got, want, 1e-9 * std::fabs(want) + 1e-9) << what;
}
inline void expectClose(const std::optional<double>& got, const std::optional<double>& want, const std::string& what)
{
    ASSERT_EQ(got.has_value(), want.has_value()) << what;
    if (want)
        expectClose(*got, *want, what);
}

std::array<CheckPointId, checkPointCount> allPointIds()
{
    return {CheckPointId::near, CheckPointId::optimum, CheckPointId::far};
}

namespace Fields {
// 3840 x 2160 on a 1/2.5" sensor (1.63 um pixels): at f/1.6 the Airy disc alone, 2.44 x 0.85 um
// x 1.6 = 3.32 um, is 2.04 px, wider than a 2 px circle, while the strokes are 2.4-3.9 px.
inline constexpr RecordFields uhdSmall{6, 25, 3, 40, 0.004725, 0.013258749163985261, 0, 0, 17.51177889307651,
                                30.262848511004382, 15.583952924734627, 57.7238913829861, 3840, 2160, 4};
}  // namespace Fields

namespace Fields {
// H 6, L 15, h 4 at 90 km/h; the zone 13-17 m, all of it in frame. The camera's 3 um pixels and
// its 12 mm lens are set in the settings (rollingSettings), so the projection below is exact.
inline constexpr RecordFields rolling{6, 15, 4, 90, 0.001, 0.012, 0, 0, 13, 17, 10, 40, 1920, 1080, 3};
}  // namespace Fields

// 1920 x 1080 of 3 um pixels behind a 12 mm lens, 1/1000 s; a 50 px circle keeps every place
// sharp, so that only the rules set decide where the plate reads.
inline CheckSettings rollingSettings(RecognizerProfile p, std::optional<double> readoutS)
{
    CheckSettings s = with(std::move(p), 1.0 / 1000);
    s.pixelM = std::array<double, 2>{3e-6, 3e-6};
    s.lens = LensChoice::fixed(0.012);
    s.cocPx = 50;
    s.readoutS = readoutS;
    return s;
}

inline const RuleResult* findRule(const CheckResult& r, RuleId id)
{
    const auto it = std::find_if(r.rules.begin(), r.rules.end(), [id](const RuleResult& x) { return x.id == id; });
    return it == r.rules.end() ? nullptr : &*it;
}

}  // namespace kadrion::checks_fixture
