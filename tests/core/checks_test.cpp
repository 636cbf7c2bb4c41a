// The installer checks as a table of hand-worked cases. Each record holds the fields the checks
// read, as the pass computes them for the named installation (rounded); the expected values
// were worked out from the formulas apart from the code (the least aperture by bisection on the
// sharpness condition itself) and written down here.
#include "checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

namespace kadrion {
namespace {

// ---- inputs ----

struct RecordFields {
    double H, L, h;
    int W;
    double sw, F, V, exposure, dL;
    int digitRate;
    double zoneNear, zoneFar, frameNear, frameFar;
};

CalcRecord toRecord(const RecordFields& f)
{
    CalcRecord r = defaultRecord();
    r.HStand = f.H;
    r.L = f.L;
    r.h = f.h;
    r.cameraW = f.W;
    r.sensorWidth = f.sw;
    r.F = f.F;
    r.V = f.V;
    r.exposure = f.exposure;
    r.dL = f.dL;
    r.digitRate = f.digitRate;
    r.zoneNear = f.zoneNear;
    r.zoneFar = f.zoneFar;
    r.frameNear = f.frameNear;
    r.frameFar = f.frameFar;
    return r;
}

RuleLimit lim(double limit, std::optional<double> ideal = std::nullopt)
{
    return RuleLimit{limit, ideal};
}

RecognizerProfile profile(std::vector<std::pair<RuleId, RuleLimit>> rules)
{
    RecognizerProfile p;
    for (const auto& [id, limit] : rules)
        EXPECT_TRUE(p.setRule(id, limit));
    return p;
}

// The shipped profiles' rules, written out here rather than read from the data file.
RecognizerProfile basicProfile()
{
    return profile({{RuleId::minCharPx, lim(15)}, {RuleId::minStrokePx, lim(2)}, {RuleId::maxVerticalDeg, lim(30)},
                    {RuleId::maxHorizontalDeg, lim(30)}, {RuleId::maxBlurPx, lim(2)}, {RuleId::minFrames, lim(3)}});
}
RecognizerProfile strictProfile()
{
    return profile({{RuleId::minStrokePx, lim(2.7)}, {RuleId::minPlatePx, lim(170)}, {RuleId::maxVerticalDeg, lim(20)},
                    {RuleId::maxHorizontalDeg, lim(20)}, {RuleId::maxBlurPx, lim(1)}, {RuleId::minFrames, lim(5)}});
}
RecognizerProfile lenientProfile()
{
    return profile({{RuleId::minCharPx, lim(10)}, {RuleId::maxVerticalDeg, lim(35)}, {RuleId::maxHorizontalDeg, lim(35)}});
}
RecognizerProfile densityProfile()
{
    return profile({{RuleId::minPpm, lim(250)}, {RuleId::maxVerticalDeg, lim(30, 15)}, {RuleId::maxHorizontalDeg, lim(30, 15)}});
}
// Bands that land between pass and fail: ideal bounds, a sum of angles, frames at the limit.
RecognizerProfile customProfile()
{
    return profile({{RuleId::minCharPx, lim(14)}, {RuleId::minPpm, lim(200, 250)}, {RuleId::maxAngleSumDeg, lim(25, 20)},
                    {RuleId::maxBlurPx, lim(4)}, {RuleId::minFrames, lim(24)}});
}

PlateStandard russianPlate()
{
    return PlateStandard{"ru", "Российский", 0.520, 0.112, 0.058, 0.009, 30.0};
}
PlateStandard europeanPlate()
{
    return PlateStandard{"eu", "Европейский", 0.520, 0.110, 0.075, 0.010, 30.0};
}

CheckSettings settings(RecognizerProfile p, PlateStandard plate, std::optional<double> shutter,
                       std::optional<double> fps, std::optional<double> aperture, std::optional<double> cocPx,
                       std::optional<double> focus, std::optional<double> irRange)
{
    return CheckSettings{std::move(p), std::move(plate), shutter, fps, aperture, cocPx, focus, irRange};
}

// ---- expectations ----

struct ExpectedPoint {
    double d, slant, ppm, verticalDeg, horizontalDeg, travelDeg, platePx, charPx, strokePx, blurPx;
};
struct ExpectedDof {
    double focus, hyperfocal, nearM;
    std::optional<double> farM;
    bool sharp;
    double bestFocus, leastAperture, largestAperture;
};
struct ExpectedLight {
    std::optional<double> brightnessStops;
    std::optional<bool> withinRange;
    double farSlant, entranceDeg;
};
struct ExpectedRule {
    RuleId id;
    CheckStatus status;
    double value, limit;
    std::optional<CheckPointId> worst;
};

struct Case {
    const char* name;
    RecordFields record;
    CheckSettings settings;
    std::array<std::optional<ExpectedPoint>, checkPointCount> points;
    double shutterS, fps, framesInZone;
    std::optional<ExpectedDof> dof;
    ExpectedLight light;
    std::vector<ExpectedRule> rules;
    std::optional<double> longestShutterS;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// The literals carry 12 significant digits.
void expectClose(double got, double want, const std::string& what)
{
    EXPECT_NEAR(got, want, 1e-9 * std::fabs(want) + 1e-12) << what;
}

const Case cases[] = {
    {"default_set",
     RecordFields{2, 15, 2, 768, 0.0048, 0.0293166, 25, 0.0134865, 7.40449, 23, 10.7104, 18.0488, 10.1865, 28.0306},
     settings(basicProfile(), russianPlate(), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt),
     {{
         ExpectedPoint{10.7104, 10.8955343219, 430.511791475, 10.5772729258, 10.7622678804, 15.0460371017, 219.928424283, 24.5454049889, 3.8064534972, 10.4669048463},
         ExpectedPoint{15, 15.1327459504, 309.967273314, 7.59464336859, 7.66225566077, 10.7723773117, 159.743819543, 17.8203961572, 2.7647968767, 5.4260008807},
         ExpectedPoint{18.0488, 18.1592726022, 258.306381691, 6.32318829443, 6.36205045137, 8.96068100455, 133.492117256, 14.8906279889, 2.31044049098, 3.76806552058},
     }},
     0.0134865, 23, 24,
     ExpectedDof{15.1327459504, 43.002468378, 11.1973152674, 23.3336299002, false, 13.6194316083, 1.77040751299, 1.26484192319},
     ExpectedLight{1.47393893159, std::nullopt, 18.1592726022, 15.0460371017},
     {
         {RuleId::minCharPx, CheckStatus::fail, 14.8906279889, 15, CheckPointId::far},
         {RuleId::minStrokePx, CheckStatus::pass, 2.31044049098, 2, CheckPointId::far},
         {RuleId::maxVerticalDeg, CheckStatus::pass, 10.5772729258, 30, CheckPointId::near},
         {RuleId::maxHorizontalDeg, CheckStatus::pass, 10.7622678804, 30, CheckPointId::near},
         {RuleId::maxBlurPx, CheckStatus::fail, 10.4669048463, 2, CheckPointId::near},
         {RuleId::minFrames, CheckStatus::pass, 24, 3, std::nullopt},
         {RuleId::depthOfField, CheckStatus::fail, 1.6, 1.77040751299, CheckPointId::near},
         {RuleId::retroreflection, CheckStatus::pass, 15.0460371017, 30, CheckPointId::near},
     },
     0.00257697957477},
    {"full_hd_strict",
     RecordFields{2, 15, 2, 1920, 0.00522945, 0.0127758, 25, 0.0134865, 7.40449, 23, 10.7104, 18.0488, 7.92616, 111.51},
     settings(strictProfile(), russianPlate(), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt),
     {{
         ExpectedPoint{10.7104, 10.8955343219, 430.511527877, 10.5772729258, 10.7622678804, 15.0460371017, 219.928289623, 24.54538996, 3.80645116655, 10.4668984375},
         ExpectedPoint{15, 15.1327459504, 309.967083524, 7.59464336859, 7.66225566077, 10.7723773117, 159.743721733, 17.820385246, 2.76479518384, 5.42599755841},
         ExpectedPoint{18.0488, 18.1592726022, 258.306223532, 6.32318829443, 6.36205045137, 8.96068100455, 133.492035521, 14.8906188715, 2.31043907632, 3.76806321344},
     }},
     0.0134865, 23, 24,
     ExpectedDof{15.1327459504, 18.7399152476, 8.37273985885, 78.5638322724, true, 13.6194316083, 0.770676498657, 0.550531561668},
     ExpectedLight{1.47393893159, std::nullopt, 18.1592726022, 15.0460371017},
     {
         {RuleId::minStrokePx, CheckStatus::fail, 2.31043907632, 2.7, CheckPointId::far},
         {RuleId::minPlatePx, CheckStatus::fail, 133.492035521, 170, CheckPointId::far},
         {RuleId::maxVerticalDeg, CheckStatus::pass, 10.5772729258, 20, CheckPointId::near},
         {RuleId::maxHorizontalDeg, CheckStatus::pass, 10.7622678804, 20, CheckPointId::near},
         {RuleId::maxBlurPx, CheckStatus::fail, 10.4668984375, 1, CheckPointId::near},
         {RuleId::minFrames, CheckStatus::pass, 24, 5, std::nullopt},
         {RuleId::depthOfField, CheckStatus::pass, 1.6, 0.770676498657, CheckPointId::near},
         {RuleId::retroreflection, CheckStatus::pass, 15.0460371017, 30, CheckPointId::near},
     },
     0.00128849057632},
    {"steep_camera",
     RecordFields{6, 8, 2, 768, 0.0048, 0.0290277, 25, 0.0024192, 2.14948, 81, 3.97995, 10.3923, 7.04543, 9.12665},
     settings(lenientProfile(), russianPlate(), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt),
     {{
         ExpectedPoint{7.04543, 9.25408471351, 501.879131625, 40.4182426676, 16.4914318152, 43.1125673539, 250.241121837, 22.1616027071, 4.33109633948, 5.76242046943},
         ExpectedPoint{8, 10, 464.4432, 36.8698976458, 14.4775121859, 39.2315204836, 233.841501252, 21.55016448, 4.04725675243, 4.93482647541},
         ExpectedPoint{9.12665, 10.9222589341, 425.226322507, 33.3215342799, 12.6584354888, 35.3838893563, 215.743150758, 20.6085322373, 3.7340160708, 4.13663259577},
     }},
     0.0024192, 81, 25,
     ExpectedDof{10, 42.1593960645, 8.08623498497, 13.1004849345, true, 10.0192097443, 0.570844908873, 0.557879979215},
     ExpectedLight{0.4782181071, std::nullopt, 10.9222589341, 43.1125673539},
     {
         {RuleId::minCharPx, CheckStatus::pass, 20.6085322373, 10, CheckPointId::far},
         {RuleId::maxVerticalDeg, CheckStatus::fail, 40.4182426676, 35, CheckPointId::near},
         {RuleId::maxHorizontalDeg, CheckStatus::pass, 16.4914318152, 35, CheckPointId::near},
         {RuleId::depthOfField, CheckStatus::pass, 1.6, 0.570844908873, CheckPointId::far},
         {RuleId::retroreflection, CheckStatus::fail, 43.1125673539, 30, CheckPointId::near},
     },
     std::nullopt},
    {"wide_offset",
     RecordFields{2, 15, 8, 768, 0.0048, 0.0343477, 25, 0.00287777, 3.97927, 44, 10.7104, 18.0488, 10.6926, 24.886},
     settings(densityProfile(), europeanPlate(), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt),
     {{
         ExpectedPoint{10.7104, 10.8955343219, 504.393069457, 10.5772729258, 48.325791346, 49.1866877144, 174.391371799, 37.1866906993, 3.3536802269, 7.6290177019},
         ExpectedPoint{15, 15.1327459504, 363.161584686, 7.59464336859, 32.2309526355, 33.0195370273, 159.744136136, 26.9981921397, 3.072002618, 3.95485173289},
         ExpectedPoint{18.0488, 18.1592726022, 302.635029519, 6.32318829443, 26.3109660192, 27.0073445948, 141.066914906, 22.5595453647, 2.71282528665, 2.74643163195},
     }},
     0.00287777, 44, 25,
     ExpectedDof{15.1327459504, 59.0225724645, 12.0487853691, 20.3385132803, false, 13.6194316083, 2.43100613499, 1.73686145709},
     ExpectedLight{1.47393893159, std::nullopt, 18.1592726022, 49.1866877144},
     {
         {RuleId::minPpm, CheckStatus::pass, 302.635029519, 250, CheckPointId::far},
         {RuleId::maxVerticalDeg, CheckStatus::pass, 10.5772729258, 30, CheckPointId::near},
         {RuleId::maxHorizontalDeg, CheckStatus::fail, 48.325791346, 30, CheckPointId::near},
         {RuleId::depthOfField, CheckStatus::fail, 1.6, 2.43100613499, CheckPointId::near},
         {RuleId::retroreflection, CheckStatus::fail, 49.1866877144, 30, CheckPointId::near},
     },
     std::nullopt},
    {"fast_road",
     RecordFields{2, 15, 2, 768, 0.0048, 0.0293166, 90, 0.00374625, 7.40449, 84, 10.7104, 18.0488, 10.1865, 28.0306},
     settings(basicProfile(), russianPlate(), std::optional<double>(0.001), std::optional<double>(25), std::optional<double>(2.8), std::nullopt, std::optional<double>(14), std::optional<double>(20)),
     {{
         ExpectedPoint{10.7104, 10.8955343219, 430.511791475, 10.5772729258, 10.7622678804, 15.0460371017, 219.928424283, 24.5454049889, 3.8064534972, 2.79396859427},
         ExpectedPoint{15, 15.1327459504, 309.967273314, 7.59464336859, 7.66225566077, 10.7723773117, 159.743819543, 17.8203961572, 2.7647968767, 1.44838195014},
         ExpectedPoint{18.0488, 18.1592726022, 258.306381691, 6.32318829443, 6.36205045137, 8.96068100455, 133.492117256, 14.8906279889, 2.31044049098, 1.00582329545},
     }},
     0.001, 25, 7,
     ExpectedDof{14, 24.5854033303, 8.92328147575, 32.4772900472, true, 13.6194316083, 1.40229010249, 1.26484192319},
     ExpectedLight{1.47393893159, true, 18.1592726022, 15.0460371017},
     {
         {RuleId::minCharPx, CheckStatus::fail, 14.8906279889, 15, CheckPointId::far},
         {RuleId::minStrokePx, CheckStatus::pass, 2.31044049098, 2, CheckPointId::far},
         {RuleId::maxVerticalDeg, CheckStatus::pass, 10.5772729258, 30, CheckPointId::near},
         {RuleId::maxHorizontalDeg, CheckStatus::pass, 10.7622678804, 30, CheckPointId::near},
         {RuleId::maxBlurPx, CheckStatus::fail, 2.79396859427, 2, CheckPointId::near},
         {RuleId::minFrames, CheckStatus::pass, 7, 3, std::nullopt},
         {RuleId::depthOfField, CheckStatus::pass, 2.8, 1.40229010249, CheckPointId::near},
         {RuleId::illuminatorRange, CheckStatus::marginal, 18.1592726022, 20, CheckPointId::far},
         {RuleId::retroreflection, CheckStatus::pass, 15.0460371017, 30, CheckPointId::near},
     },
     0.000715827659659},
    {"frame_cuts_zone",
     RecordFields{2, 15, 2, 768, 0.0048, 0.0293166, 25, 0.0134865, 7.93321, 22, 5.71314, 18.0488, 10.1865, 28.0306},
     settings(basicProfile(), russianPlate(), std::nullopt, std::nullopt, std::nullopt, std::optional<double>(1), std::nullopt, std::optional<double>(17.5)),
     {{
         ExpectedPoint{10.1865, 10.3809817575, 451.850904815, 11.1080599257, 11.32291343, 15.8108462302, 230.389212287, 25.7163727156, 3.98750559727, 11.5302437006},
         ExpectedPoint{15, 15.1327459504, 309.967273314, 7.59464336859, 7.66225566077, 10.7723773117, 159.743819543, 17.8203961572, 2.7647968767, 5.4260008807},
         ExpectedPoint{18.0488, 18.1592726022, 258.306381691, 6.32318829443, 6.36205045137, 8.96068100455, 133.492117256, 14.8906279889, 2.31044049098, 3.76806552058},
     }},
     0.0134865, 22, 25,
     ExpectedDof{15.1327459504, 85.975620156, 12.8709254313, 18.3589894068, false, 13.210189036, 4.16761958175, 2.84334374981},
     ExpectedLight{1.61352704936, false, 18.1592726022, 15.8108462302},
     {
         {RuleId::minCharPx, CheckStatus::fail, 14.8906279889, 15, CheckPointId::far},
         {RuleId::minStrokePx, CheckStatus::pass, 2.31044049098, 2, CheckPointId::far},
         {RuleId::maxVerticalDeg, CheckStatus::pass, 11.1080599257, 30, CheckPointId::near},
         {RuleId::maxHorizontalDeg, CheckStatus::pass, 11.32291343, 30, CheckPointId::near},
         {RuleId::maxBlurPx, CheckStatus::fail, 11.5302437006, 2, CheckPointId::near},
         {RuleId::minFrames, CheckStatus::pass, 25, 3, std::nullopt},
         {RuleId::depthOfField, CheckStatus::fail, 1.6, 4.16761958175, CheckPointId::near},
         {RuleId::illuminatorRange, CheckStatus::fail, 18.1592726022, 17.5, CheckPointId::far},
         {RuleId::retroreflection, CheckStatus::pass, 15.8108462302, 30, CheckPointId::near},
     },
     0.00233932609756},
    {"no_near_point",
     RecordFields{2, 15, 2, 768, 0.0048, 0.0293166, 25, 0.0134865, 9.5, 17, 0, 18.0488, -0.5, 28.0306},
     settings(basicProfile(), russianPlate(), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt),
     {{
         std::nullopt,
         ExpectedPoint{15, 15.1327459504, 309.967273314, 7.59464336859, 7.66225566077, 10.7723773117, 159.743819543, 17.8203961572, 2.7647968767, 5.4260008807},
         ExpectedPoint{18.0488, 18.1592726022, 258.306381691, 6.32318829443, 6.36205045137, 8.96068100455, 133.492117256, 14.8906279889, 2.31044049098, 3.76806552058},
     }},
     0.0134865, 17, 23,
     std::nullopt,
     ExpectedLight{std::nullopt, std::nullopt, 18.1592726022, 10.7723773117},
     {
         {RuleId::minCharPx, CheckStatus::fail, 14.8906279889, 15, CheckPointId::far},
         {RuleId::minStrokePx, CheckStatus::pass, 2.31044049098, 2, CheckPointId::far},
         {RuleId::maxVerticalDeg, CheckStatus::pass, 7.59464336859, 30, CheckPointId::optimum},
         {RuleId::maxHorizontalDeg, CheckStatus::pass, 7.66225566077, 30, CheckPointId::optimum},
         {RuleId::maxBlurPx, CheckStatus::fail, 5.4260008807, 2, CheckPointId::optimum},
         {RuleId::minFrames, CheckStatus::pass, 23, 3, std::nullopt},
         {RuleId::retroreflection, CheckStatus::pass, 10.7723773117, 30, CheckPointId::optimum},
     },
     0.00497106443457},
    {"custom_rule_bands",
     RecordFields{2, 15, 2, 768, 0.0048, 0.0293166, 25, 0.0134865, 7.40449, 23, 10.7104, 18.0488, 10.1865, 28.0306},
     settings(customProfile(), russianPlate(), std::optional<double>(0.002), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt),
     {{
         ExpectedPoint{10.7104, 10.8955343219, 430.511791475, 10.5772729258, 10.7622678804, 15.0460371017, 219.928424283, 24.5454049889, 3.8064534972, 1.5522047746},
         ExpectedPoint{15, 15.1327459504, 309.967273314, 7.59464336859, 7.66225566077, 10.7723773117, 159.743819543, 17.8203961572, 2.7647968767, 0.804656638965},
         ExpectedPoint{18.0488, 18.1592726022, 258.306381691, 6.32318829443, 6.36205045137, 8.96068100455, 133.492117256, 14.8906279889, 2.31044049098, 0.558790719695},
     }},
     0.002, 23, 24,
     ExpectedDof{15.1327459504, 43.002468378, 11.1973152674, 23.3336299002, false, 13.6194316083, 1.77040751299, 1.26484192319},
     ExpectedLight{1.47393893159, std::nullopt, 18.1592726022, 15.0460371017},
     {
         {RuleId::minCharPx, CheckStatus::marginal, 14.8906279889, 14, CheckPointId::far},
         {RuleId::minPpm, CheckStatus::pass, 258.306381691, 200, CheckPointId::far},
         {RuleId::maxAngleSumDeg, CheckStatus::marginal, 21.3395408062, 25, CheckPointId::near},
         {RuleId::maxBlurPx, CheckStatus::pass, 1.5522047746, 4, CheckPointId::near},
         {RuleId::minFrames, CheckStatus::marginal, 24, 24, std::nullopt},
         {RuleId::depthOfField, CheckStatus::fail, 1.6, 1.77040751299, CheckPointId::near},
         {RuleId::retroreflection, CheckStatus::pass, 15.0460371017, 30, CheckPointId::near},
     },
     0.00515395914955},
};

class InstallerChecks : public ::testing::TestWithParam<Case> {};

TEST_P(InstallerChecks, EveryQuantityAndStatus)
{
    const Case& c = GetParam();
    const CheckResult got = runInstallerChecks(toRecord(c.record), c.settings);

    for (CheckPointId id : {CheckPointId::near, CheckPointId::optimum, CheckPointId::far}) {
        const std::string where = pointKey(id);
        const std::optional<ExpectedPoint>& want = c.points[static_cast<std::size_t>(id)];
        const std::optional<CheckPoint>& p = got.point(id);
        ASSERT_EQ(p.has_value(), want.has_value()) << where;
        if (!want)
            continue;
        expectClose(p->d, want->d, where + ".d");
        expectClose(p->slant, want->slant, where + ".slant");
        expectClose(p->ppm, want->ppm, where + ".ppm");
        expectClose(p->verticalDeg, want->verticalDeg, where + ".verticalDeg");
        expectClose(p->horizontalDeg, want->horizontalDeg, where + ".horizontalDeg");
        expectClose(p->travelDeg, want->travelDeg, where + ".travelDeg");
        expectClose(p->platePx, want->platePx, where + ".platePx");
        expectClose(p->charPx, want->charPx, where + ".charPx");
        expectClose(p->strokePx, want->strokePx, where + ".strokePx");
        ASSERT_TRUE(p->blurPx.has_value()) << where;
        expectClose(*p->blurPx, want->blurPx, where + ".blurPx");
    }

    expectClose(got.shutterS, c.shutterS, "shutter");
    expectClose(got.fps, c.fps, "fps");
    ASSERT_TRUE(got.framesInZone.has_value());
    EXPECT_EQ(*got.framesInZone, c.framesInZone);

    ASSERT_EQ(got.depthOfField.has_value(), c.dof.has_value());
    if (c.dof) {
        const DepthOfField& d = *got.depthOfField;
        expectClose(d.focus, c.dof->focus, "dof.focus");
        expectClose(d.hyperfocal, c.dof->hyperfocal, "dof.hyperfocal");
        expectClose(d.nearM, c.dof->nearM, "dof.near");
        ASSERT_EQ(d.farM.has_value(), c.dof->farM.has_value());
        if (c.dof->farM)
            expectClose(*d.farM, *c.dof->farM, "dof.far");
        EXPECT_EQ(d.sharp, c.dof->sharp);
        expectClose(d.bestFocus, c.dof->bestFocus, "dof.bestFocus");
        ASSERT_TRUE(d.leastAperture && d.largestAperture);
        expectClose(*d.leastAperture, c.dof->leastAperture, "dof.leastAperture");
        expectClose(*d.largestAperture, c.dof->largestAperture, "dof.largestAperture");
    }

    ASSERT_EQ(got.light.brightnessStops.has_value(), c.light.brightnessStops.has_value());
    if (c.light.brightnessStops)
        expectClose(*got.light.brightnessStops, *c.light.brightnessStops, "light.brightnessStops");
    EXPECT_EQ(got.light.withinRange, c.light.withinRange);
    ASSERT_TRUE(got.light.farSlant && got.light.entranceDeg);
    expectClose(*got.light.farSlant, c.light.farSlant, "light.farSlant");
    expectClose(*got.light.entranceDeg, c.light.entranceDeg, "light.entranceDeg");

    ASSERT_EQ(got.rules.size(), c.rules.size());
    for (std::size_t i = 0; i < c.rules.size(); ++i) {
        const ExpectedRule& want = c.rules[i];
        const RuleResult& r = got.rules[i];
        const std::string where = ruleInfo(want.id).key;
        EXPECT_EQ(r.id, want.id) << i;
        EXPECT_EQ(statusKey(r.status), std::string(statusKey(want.status))) << where;
        expectClose(r.value, want.value, where + ".value");
        expectClose(r.limit, want.limit, where + ".limit");
        EXPECT_EQ(r.worst, want.worst) << where;
    }

    ASSERT_EQ(got.longestShutterS.has_value(), c.longestShutterS.has_value());
    if (c.longestShutterS)
        expectClose(*got.longestShutterS, *c.longestShutterS, "longestShutter");
}

INSTANTIATE_TEST_SUITE_P(Cases, InstallerChecks, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the whole-result summaries ----

TEST(CheckSummary, DefaultSetFailsCharactersBlurAndDepthOfField)
{
    const CheckResult r = runInstallerChecks(toRecord(cases[0].record), cases[0].settings);
    EXPECT_EQ(r.worstStatus(), CheckStatus::fail);
    EXPECT_EQ(r.failedRules(), (std::vector<RuleId>{RuleId::minCharPx, RuleId::maxBlurPx, RuleId::depthOfField}));
    // A rule keeps its value at each point, in point order.
    const RuleResult& chars = r.rules[0];
    ASSERT_TRUE(chars.values[0] && chars.values[1] && chars.values[2]);
    expectClose(*chars.values[0], 24.5454049889, "near");
    expectClose(*chars.values[1], 17.8203961572, "optimum");
    expectClose(*chars.values[2], 14.8906279889, "far");
}

TEST(CheckSummary, NoRulesAndNoRetroreflectionLimitPass)
{
    CheckSettings s;
    s.plate = russianPlate();
    s.plate.retroreflectionDeg.reset();
    const CheckResult r = runInstallerChecks(toRecord(cases[0].record), s);
    // The aperture is still rated: it needs no profile rule.
    ASSERT_EQ(r.rules.size(), 1u);
    EXPECT_EQ(r.rules[0].id, RuleId::depthOfField);
    s.aperture = 2.0;
    const CheckResult open = runInstallerChecks(toRecord(cases[0].record), s);
    EXPECT_EQ(open.worstStatus(), CheckStatus::pass);
    EXPECT_TRUE(open.failedRules().empty());
    EXPECT_FALSE(open.longestShutterS.has_value());  // no blur rule, no suggestion
}

// Settings beyond what doubles hold leave "not applicable", never an infinity or NaN.
TEST(CheckLimits, OverflowingSettingsGiveEmptyValues)
{
    CheckSettings s = cases[0].settings;
    s.shutterS = std::numeric_limits<double>::max();
    s.fps = std::numeric_limits<double>::max();
    s.aperture = std::numeric_limits<double>::denorm_min();
    const CheckResult r = runInstallerChecks(toRecord(cases[0].record), s);
    for (const std::optional<CheckPoint>& p : r.points) {
        ASSERT_TRUE(p.has_value());
        EXPECT_FALSE(p->blurPx.has_value());
    }
    EXPECT_FALSE(r.framesInZone.has_value());
    EXPECT_FALSE(r.depthOfField.has_value());
    for (const RuleResult& rule : r.rules) {
        EXPECT_NE(rule.id, RuleId::maxBlurPx);
        EXPECT_NE(rule.id, RuleId::minFrames);
        EXPECT_TRUE(std::isfinite(rule.value) && std::isfinite(rule.limit)) << ruleInfo(rule.id).key;
    }
}

TEST(CheckLimits, FocusCloserThanTheLensHasNoApertureToSuggest)
{
    CheckSettings s = cases[0].settings;
    s.focusM = 0.02;  // inside the 29 mm focal length
    const CheckResult r = runInstallerChecks(toRecord(cases[0].record), s);
    ASSERT_TRUE(r.depthOfField.has_value());
    EXPECT_FALSE(r.depthOfField->leastAperture.has_value());
    EXPECT_TRUE(r.depthOfField->largestAperture.has_value());  // at the best focus it still exists
    for (const RuleResult& rule : r.rules)
        EXPECT_NE(rule.id, RuleId::depthOfField);
}

// ---- rating one value ----

struct RateCase {
    const char* name;
    double value;
    RuleLimit limit;
    RuleSense sense;
    CheckStatus status;
};
void PrintTo(const RateCase& c, std::ostream* os)
{
    *os << c.name;
}

class RateValue : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateValue, StatusOnEachSideOfTheBounds)
{
    const RateCase& c = GetParam();
    EXPECT_EQ(statusKey(rateValue(c.value, c.limit, c.sense)), std::string(statusKey(c.status)));
}

constexpr double inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Bounds, RateValue,
    ::testing::Values(
        // At least 15: 10 % to spare is 16.5.
        RateCase{"least_spare_reached", 16.5, lim(15), RuleSense::atLeast, CheckStatus::pass},
        RateCase{"least_just_short_of_spare", std::nextafter(16.5, 0.0), lim(15), RuleSense::atLeast,
                 CheckStatus::marginal},
        RateCase{"least_at_limit", 15, lim(15), RuleSense::atLeast, CheckStatus::marginal},
        RateCase{"least_just_below", std::nextafter(15.0, 0.0), lim(15), RuleSense::atLeast, CheckStatus::fail},
        // At most 30: 10 % to spare is 27.
        RateCase{"most_spare_reached", 27, lim(30), RuleSense::atMost, CheckStatus::pass},
        RateCase{"most_just_over_spare", std::nextafter(27.0, inf), lim(30), RuleSense::atMost, CheckStatus::marginal},
        RateCase{"most_at_limit", 30, lim(30), RuleSense::atMost, CheckStatus::marginal},
        RateCase{"most_just_above", std::nextafter(30.0, inf), lim(30), RuleSense::atMost, CheckStatus::fail},
        // An ideal bound replaces the spare: 15 ideal, 30 allowed.
        RateCase{"ideal_met", 15, lim(30, 15), RuleSense::atMost, CheckStatus::pass},
        RateCase{"ideal_missed", std::nextafter(15.0, inf), lim(30, 15), RuleSense::atMost, CheckStatus::marginal},
        RateCase{"ideal_beyond_limit", std::nextafter(30.0, inf), lim(30, 15), RuleSense::atMost, CheckStatus::fail},
        RateCase{"least_ideal_met", 250, lim(200, 250), RuleSense::atLeast, CheckStatus::pass},
        RateCase{"least_ideal_missed", 249, lim(200, 250), RuleSense::atLeast, CheckStatus::marginal},
        // A zero limit has nothing to spare.
        RateCase{"zero_least_limit", 0, lim(0), RuleSense::atLeast, CheckStatus::pass}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RuleKeys, ProfileKeysNameTheirRulesOnly)
{
    EXPECT_EQ(profileRuleFromKey("minCharPx"), RuleId::minCharPx);
    EXPECT_EQ(profileRuleFromKey("minFrames"), RuleId::minFrames);
    EXPECT_EQ(profileRuleFromKey("maxAngleSumDeg"), RuleId::maxAngleSumDeg);
    EXPECT_EQ(profileRuleFromKey("depthOfField"), std::nullopt);  // rated from the settings
    EXPECT_EQ(profileRuleFromKey("mincharpx"), std::nullopt);
    EXPECT_EQ(profileRuleFromKey(""), std::nullopt);
    for (std::size_t i = 0; i < ruleCount; ++i)
        EXPECT_EQ(static_cast<std::size_t>(ruleTable()[i].id), i) << ruleTable()[i].key;
}

// ---- typed settings ----

struct ShutterCase {
    const char* name;
    const char* text;
    std::optional<double> seconds;
};
void PrintTo(const ShutterCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShutterText : public ::testing::TestWithParam<ShutterCase> {};

TEST_P(ShutterText, Parses)
{
    const ShutterCase& c = GetParam();
    const std::optional<double> got = parseShutter(c.text);
    ASSERT_EQ(got.has_value(), c.seconds.has_value()) << c.text;
    if (c.seconds) {
        EXPECT_DOUBLE_EQ(*got, *c.seconds);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ShutterText,
    ::testing::Values(ShutterCase{"fraction", "1/1000", 0.001}, ShutterCase{"fraction_blanks", " 1/250 ", 0.004},
                      ShutterCase{"fraction_decimal", "1/62.5", 0.016}, ShutterCase{"seconds", "0.002", 0.002},
                      ShutterCase{"seconds_comma", "0,002", 0.002}, ShutterCase{"whole_second", "2", 2.0},
                      ShutterCase{"zero", "0", std::nullopt}, ShutterCase{"over_zero", "1/0", std::nullopt},
                      ShutterCase{"negative", "-0.002", std::nullopt}, ShutterCase{"empty", "", std::nullopt},
                      ShutterCase{"blank", "  ", std::nullopt}, ShutterCase{"unit", "1/1000 с", std::nullopt},
                      ShutterCase{"two_slashes", "1/2/3", std::nullopt}, ShutterCase{"lone_point", ".", std::nullopt},
                      ShutterCase{"half_fraction", "1/", std::nullopt},
                      ShutterCase{"overflow", "1/0.0000000000000000000000000000000000000000000000000000000000000000"
                                              "0000000000000000000000000000000000000000000000000000000000000000000"
                                              "0000000000000000000000000000000000000000000000000000000000000000000"
                                              "0000000000000000000000000000000000000000000000000000000000000000000"
                                              "00000000000000000000000000000000000000000000000000000000000000001",
                                  std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShutterText, FormatsAsCamerasLabelIt)
{
    EXPECT_EQ(formatShutter(0.001), "1/1000");
    EXPECT_EQ(formatShutter(0.0134865), "1/74");
    EXPECT_EQ(formatShutter(0.0025769795747738805), "1/388");
    EXPECT_EQ(formatShutter(0.1), "0.1");
    EXPECT_EQ(formatShutter(0.25), "0.25");
    EXPECT_EQ(formatShutter(2), "2");
}

TEST(CheckNumber, DecimalWithPointOrCommaFromZero)
{
    EXPECT_EQ(parseCheckNumber("2.8"), 2.8);
    EXPECT_EQ(parseCheckNumber("2,8"), 2.8);
    EXPECT_EQ(parseCheckNumber(" 0 "), 0.0);
    EXPECT_EQ(parseCheckNumber("-1"), std::nullopt);
    EXPECT_EQ(parseCheckNumber("1e3"), std::nullopt);
    EXPECT_EQ(parseCheckNumber("2.8.1"), std::nullopt);
    EXPECT_EQ(parseCheckNumber(""), std::nullopt);
}

}  // namespace
}  // namespace kadrion
