// The installer checks as a table of hand-worked cases. Each record holds the fields the checks
// read, as the pass computes them for the named installation (rounded); the expected values
// were worked out from the formulas apart from the code and written down here.
#include "checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <ostream>
#include <vector>

namespace kadrion {
namespace {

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
constexpr RecordFields centre{5, 20, 0, 60, 0.003024, 0.0199527663, 0, 0, 13.9756932, 24.2280829, 14.7246154,
                              30.4775683, 1920, 1080, 3};
// The same camera in Fo mode with Fo 12 mm: the pass rescaled it to 3192 px, the camera has 1920.
constexpr RecordFields fo{5, 20, 3, 60, 0.003024, 0.0120008606, 0.012, 1, 13.9756932, 24.2280829, 12.4670284,
                          45.8852157, 1920, 1080, 3};
constexpr RecordFields ip{3, 20, 2, 60, 0.00504, 0.0191689162, 0, 0, 14.2487052, 24.0823587, 12.551471, 47.4309394,
                          1920, 1080, 3};
// The first-run set: analog 768 x 576, 1/3".
constexpr RecordFields analog{2, 15, 2, 25, 0.0134864976, 0.0293166331, 0, 0, 10.7104435, 18.0488227, 10.1864501,
                              28.0305861, 768, 576, 2};
// A wide offset: the zone's ends lie off the frame's sides.
constexpr RecordFields wide{4, 15, 8, 25, 0.00287776939, 0.0352361192, 0, 0, 10.4371644, 18.1945047, 12.4170035,
                            18.8071174, 768, 576, 2};
// 3840 x 2160 on a 1/2" sensor: 1.8 um pixels.
constexpr RecordFields uhd{6, 25, 3, 40, 0.004725, 0.0147729796, 0, 0, 17.5117789, 30.2628485, 15.5839529, 57.7238914,
                           3840, 2160, 6};
}  // namespace Fields

CalcRecord computedRecord(const RecordFields& f)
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

CalcRecord typedRecord(const RecordFields& f)
{
    CalcRecord r = defaultRecord();
    r.cameraW = f.W;
    r.cameraH = f.rows;
    r.matrixType = f.matrix;
    return r;
}

CheckResult check(const RecordFields& f, const CheckSettings& s)
{
    return runInstallerChecks(computedRecord(f), typedRecord(f), s);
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
                    {RuleId::maxHorizontalDeg, lim(20)}, {RuleId::maxBlurPx, lim(2)}, {RuleId::minFrames, lim(5)}});
}
RecognizerProfile lenientProfile()
{
    return profile({{RuleId::minCharPx, lim(10)}, {RuleId::maxVerticalDeg, lim(35)}, {RuleId::maxHorizontalDeg, lim(35)},
                    {RuleId::maxBlurPx, lim(3)}, {RuleId::minFrames, lim(2)}});
}

PlateStandard russianPlate()
{
    return PlateStandard{"ru", "Российский", 0.520, 0.112, 0.058, 0.009, 30.0};
}

// The hand-worked table below holds the blur spot against a fixed 2 px circle, as --coc-px 2 does;
// the sharpness by the strokes has its own cases further on.
constexpr double tableCocPx = 2.0;

// Without a shutter, the pass's exposure: the hand-worked values below take the plan's dt.
CheckSettings with(RecognizerProfile p, std::optional<double> shutter = std::nullopt)
{
    CheckSettings s;
    s.profile = std::move(p);
    s.plate = russianPlate();
    s.shutterS = shutter;
    s.cocPx = tableCocPx;
    s.planShutter = !shutter;
    return s;
}

CheckSettings centre_straight_aheadSettings()
{
    return with(basicProfile(), 1.0 / 2000);
}
CheckSettings fo_rates_the_typed_resolutionSettings()
{
    return with(lenientProfile(), 1.0 / 2000);
}
CheckSettings varifocal_clamped_to_its_long_endSettings()
{
    CheckSettings s = with(basicProfile(), 1.0 / 1000);
    s.lens = LensChoice::varifocal(0.0028, 0.012);
    return s;
}
CheckSettings interlaced_fieldSettings()
{
    return with(lenientProfile());
}
CheckSettings progressive_analogSettings()
{
    CheckSettings s = with(lenientProfile());
    s.scan = ScanMode::progressive;
    return s;
}
CheckSettings near_and_far_out_of_frameSettings()
{
    return with(lenientProfile(), 1.0 / 2000);
}
CheckSettings long_fixed_lens_crops_the_zoneSettings()
{
    CheckSettings s = with(strictProfile(), 1.0 / 2000);
    s.lens = LensChoice::fixed(0.035);
    s.fps = 50;
    return s;
}
CheckSettings diffraction_limited_apertureSettings()
{
    CheckSettings s = with(basicProfile(), 1.0 / 2000);
    s.aperture = 8;
    return s;
}
CheckSettings no_readable_stretch_blurSettings()
{
    return with(basicProfile());
}
CheckSettings illuminator_range_and_offsetSettings()
{
    CheckSettings s = with(basicProfile(), 1.0 / 2000);
    s.profile.setRule(RuleId::maxObservationDeg, lim(1.5));
    s.illuminatorRangeM = 22;
    s.illuminatorOffsetM = 0.5;
    return s;
}

// ---- expectations ----

struct ExpectedCamera {
    int width, rows;
    ScanMode scan;
    double imagesPerSecond, focalLength, focalPlan, sensorWidth, sensorHeight;
};
struct ExpectedPoint {
    double d, along, slant, depth, ppm, verticalDeg, horizontalDeg, travelDeg, platePx, charPx, strokePx, blurPx,
        blurSpotPx, pixelX, pixelY;
    bool inFrame, sharp;
};
struct ExpectedReadable {
    std::optional<double> from, to;
    double length, frames;
    const char* why;    // the cause at the optimum point: a rule key or a cause name
};
struct ExpectedDof {
    std::optional<double> hyperfocal, nearM, farM;
    double bestFocus;
    std::optional<double> leastAperture, apertureMin, apertureMax;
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
    ExpectedCamera camera;
    std::array<std::optional<ExpectedPoint>, checkPointCount> points;
    ExpectedReadable readable;
    ExpectedDof dof;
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
    EXPECT_NEAR(got, want, 1e-9 * std::fabs(want) + 1e-9) << what;
}
void expectClose(const std::optional<double>& got, const std::optional<double>& want, const std::string& what)
{
    ASSERT_EQ(got.has_value(), want.has_value()) << what;
    if (want)
        expectClose(*got, *want, what);
}

std::array<CheckPointId, checkPointCount> allPointIds()
{
    return {CheckPointId::near, CheckPointId::optimum, CheckPointId::far};
}

std::string causeName(const Unreadable& why)
{
    switch (why.cause) {
    case UnreadableCause::noPoint: return "noPoint";
    case UnreadableCause::outOfFrame: return "outOfFrame";
    case UnreadableCause::notSharp: return "notSharp";
    case UnreadableCause::outOfRange: return "outOfRange";
    case UnreadableCause::rule: break;
    }
    return why.rule ? ruleInfo(*why.rule).key : "?";
}

// Worked apart from the code: a separate script projects the plate's corners and edges
// through the pinhole (axis through the optimum point, right = axis x up, no roll), and finds the
// readable stretch by stepping along the track 2 cm at a time and then 1 mm at each edge.
const Case cases[] = {
    {"centre_straight_ahead", Fields::centre, centre_straight_aheadSettings(),
     ExpectedCamera{1920, 1080, ScanMode::progressive, 25, 0.0199527663, 0.0199527663, 0.00585698760948, 0.00329455553033},
     {{
         ExpectedPoint{14.8895311323, 14.8895311323, 15.706627179, 15.6576450838, 417.737626369, 18.5623812509, 0, 18.5623812509, 217.223565712, 23.0402004679, 3.75963863732, 1.11221873368, 1.66010373099, 960, 1057.77357368, true, true},
         ExpectedPoint{20, 20, 20.6155281281, 20.6155281281, 317.274796513, 14.0362434679, 0, 14.0362434679, 164.982894187, 17.8525044088, 2.85547316862, 0.641505246357, 1.08781654065, 960, 540, true, true},
         ExpectedPoint{24.2280829, 24.2280829, 24.7386337741, 24.7173710435, 264.623105764, 11.6605499987, 0, 11.6605499987, 137.604014997, 15.0443200853, 2.38160795187, 0.446227483341, 1.27094190972, 960, 268.639397091, true, true},
     }},
     ExpectedReadable{14.89, 24.307, 9.417, 14, nullptr},
     ExpectedDof{48.6210787848, 14.4795613159, 35.7764034984, 19.1710547921, 1.07827765414, 0.794033998119, 2.83248073119},
     {{RuleId::minCharPx, CheckStatus::marginal, 15.0443200853, 15, CheckPointId::far}, {RuleId::minStrokePx, CheckStatus::pass, 2.38160795187, 2, CheckPointId::far}, {RuleId::maxVerticalDeg, CheckStatus::pass, 18.5623812509, 30, CheckPointId::near}, {RuleId::maxHorizontalDeg, CheckStatus::pass, 0, 30, CheckPointId::near}, {RuleId::maxBlurPx, CheckStatus::pass, 1.11221873368, 2, CheckPointId::near}, {RuleId::minFrames, CheckStatus::pass, 14, 3, std::nullopt}, {RuleId::depthOfField, CheckStatus::pass, 1.66010373099, 2, CheckPointId::near}},
     0.000898733316222},
    {"fo_rates_the_typed_resolution", Fields::fo, fo_rates_the_typed_resolutionSettings(),
     ExpectedCamera{1920, 1080, ScanMode::progressive, 25, 0.012, 0.012, 0.00585698760948, 0.00329455553033},
     {{
         ExpectedPoint{13.9756932, 13.64990844, 14.8431802664, 14.7417744876, 266.844592353, 19.6853811771, 12.3954874087, 23.1311476497, 136.115147917, 14.6428430541, 2.35582358484, 0.880039965904, 1.2283616189, 714.884102764, 931.844848943, true, true},
         ExpectedPoint{20, 19.7737199333, 20.6155281281, 20.6155281281, 190.815524069, 14.0362434679, 8.62692655868, 16.4299401894, 98.1681736247, 10.7368597258, 1.69905882225, 0.449930950644, 1.08781654065, 960, 540, true, true},
         ExpectedPoint{24.2280829, 24.0416305813, 24.7386337741, 24.709164213, 159.202584507, 11.6605499987, 7.11280511973, 13.6330222139, 82.1994445982, 9.05099653769, 1.42267936023, 0.313177664656, 1.11338463109, 1061.91936084, 377.070638812, true, true},
     }},
     ExpectedReadable{12.6955463057, 21.6706585964, 9.126, 13, nullptr},
     ExpectedDof{17.591341049, 9.49136111769, std::nullopt, 18.4663249394, 0.462180213432, 0.325127949574, 2.92364992759},
     {{RuleId::minCharPx, CheckStatus::fail, 9.05099653769, 10, CheckPointId::far}, {RuleId::maxVerticalDeg, CheckStatus::pass, 19.6853811771, 35, CheckPointId::near}, {RuleId::maxHorizontalDeg, CheckStatus::pass, 12.3954874087, 35, CheckPointId::near}, {RuleId::maxBlurPx, CheckStatus::pass, 0.880039965904, 3, CheckPointId::near}, {RuleId::minFrames, CheckStatus::pass, 13, 2, std::nullopt}, {RuleId::depthOfField, CheckStatus::pass, 1.2283616189, 2, CheckPointId::near}},
     0.00170224468282},
    {"varifocal_clamped_to_its_long_end", Fields::ip, varifocal_clamped_to_its_long_endSettings(),
     ExpectedCamera{1920, 1080, ScanMode::progressive, 25, 0.012, 0.0191689162, 0.00585698760948, 0.00329455553033},
     {{
         ExpectedPoint{14.2487052, 14.1076433141, 14.5610988554, 14.5244368773, 270.837543441, 11.8897076316, 8.06888854972, 14.3364443562, 139.604908067, 15.3979103752, 2.41623122349, 1.12181341874, 1.22939943055, 803.128039451, 771.538130473, true, true},
         ExpectedPoint{20, 19.8997487421, 20.2237484162, 20.2237484162, 194.512052008, 8.53076560995, 5.73917047727, 10.2697674809, 100.65061172, 11.1568827843, 1.74202700318, 0.578439049962, 1.08781654065, 960, 540, true, true},
         ExpectedPoint{24.0823587, 23.9991666638, 24.2684981108, 24.2574905767, 162.166931129, 7.10089883434, 4.76380634002, 8.54401852988, 84.0516077208, 9.33645286352, 1.45473773042, 0.40200417495, 1.11456891263, 1026.47900238, 441.87906193, true, true},
     }},
     ExpectedReadable{10.5944898886, 14.6481780778, 4.107, 6, nullptr},
     ExpectedDof{17.591341049, 9.40751313944, std::nullopt, 18.1696173353, 0.464034622986, 0.328277813608, 2.92329792526},
     {{RuleId::minCharPx, CheckStatus::fail, 9.33645286352, 15, CheckPointId::far}, {RuleId::minStrokePx, CheckStatus::fail, 1.45473773042, 2, CheckPointId::far}, {RuleId::maxVerticalDeg, CheckStatus::pass, 11.8897076316, 30, CheckPointId::near}, {RuleId::maxHorizontalDeg, CheckStatus::pass, 8.06888854972, 30, CheckPointId::near}, {RuleId::maxBlurPx, CheckStatus::pass, 1.12181341874, 2, CheckPointId::near}, {RuleId::minFrames, CheckStatus::pass, 6, 3, std::nullopt}, {RuleId::depthOfField, CheckStatus::pass, 1.22939943055, 2, CheckPointId::near}},
     0.00178125322288},
    {"interlaced_field", Fields::analog, interlaced_fieldSettings(),
     ExpectedCamera{768, 576, ScanMode::interlaced, 50, 0.0293166331, 0.0293166331, 0.0048, 0.0036},
     {{
         ExpectedPoint{10.7104435, 10.52205303, 10.8955770828, 10.8652827614, 431.710927274, 10.5772309361, 10.7622236485, 15.0459766561, 220.923052308, 12.3244072752, 3.82362997996, 8.43666638872, 2.29721893833, 133.952126213, 533.641398727, true, false},
         ExpectedPoint{15, 14.8660687473, 15.1327459504, 15.1327459504, 309.967623283, 7.59464336859, 7.66225566077, 10.7723773117, 159.751136367, 8.91020871026, 2.76490926161, 4.33883150414, 0.530944, 384, 288, true, true},
         ExpectedPoint{18.0488227, 17.9376698837, 18.1592951641, 18.1502177171, 258.435538852, 6.32318040618, 6.36204241678, 8.96066977975, 133.591468251, 7.45097787666, 2.31215174237, 3.01302788031, 1.08485562716, 489.841452642, 184.023741068, true, true},
     }},
     ExpectedReadable{std::nullopt, std::nullopt, 0, 0, "minCharPx"},
     ExpectedDof{44.6018932317, 11.302791929, 22.8885305565, 13.5932342661, 1.88214509473, 1.30356323177, 5.88434053439},
     {{RuleId::minCharPx, CheckStatus::fail, 7.45097787666, 10, CheckPointId::far}, {RuleId::maxVerticalDeg, CheckStatus::pass, 10.5772309361, 35, CheckPointId::near}, {RuleId::maxHorizontalDeg, CheckStatus::pass, 10.7622236485, 35, CheckPointId::near}, {RuleId::maxBlurPx, CheckStatus::fail, 8.43666638872, 3, CheckPointId::near}, {RuleId::minFrames, CheckStatus::fail, 0, 2, std::nullopt}, {RuleId::depthOfField, CheckStatus::fail, 2.29721893833, 2, CheckPointId::near}},
     0.00482198542946},
    {"progressive_analog", Fields::analog, progressive_analogSettings(),
     ExpectedCamera{768, 576, ScanMode::progressive, 25, 0.0293166331, 0.0293166331, 0.0048, 0.0036},
     {{
         ExpectedPoint{10.7104435, 10.52205303, 10.8955770828, 10.8652827614, 431.710927274, 10.5772309361, 10.7622236485, 15.0459766561, 220.974574752, 24.6469206516, 3.82452170564, 10.6151685979, 2.29721893833, 133.952126213, 533.641398727, true, false},
         ExpectedPoint{15, 14.8660687473, 15.1327459504, 15.1327459504, 309.967623283, 7.59464336859, 7.66225566077, 10.7723773117, 159.770073201, 17.8204174205, 2.76523701283, 5.45919748536, 0.530944, 384, 288, true, true},
         ExpectedPoint{18.0488227, 17.9376698837, 18.1592951641, 18.1502177171, 258.435538852, 6.32318040618, 6.36204241678, 8.96066977975, 133.602410909, 14.9017546222, 2.31234113384, 3.79104701619, 1.08485562716, 489.841452642, 184.023741068, true, true},
     }},
     ExpectedReadable{20.3246420879, 22.8477044799, 2.534, 9, nullptr},
     ExpectedDof{44.6018932317, 11.302791929, 22.8885305565, 13.5932342661, 1.88214509473, 1.30356323177, 5.88434053439},
     {{RuleId::minCharPx, CheckStatus::pass, 14.9017546222, 10, CheckPointId::far}, {RuleId::maxVerticalDeg, CheckStatus::pass, 10.5772309361, 35, CheckPointId::near}, {RuleId::maxHorizontalDeg, CheckStatus::pass, 10.7622236485, 35, CheckPointId::near}, {RuleId::maxBlurPx, CheckStatus::fail, 10.6151685979, 3, CheckPointId::near}, {RuleId::minFrames, CheckStatus::pass, 9, 2, std::nullopt}, {RuleId::depthOfField, CheckStatus::fail, 2.29721893833, 2, CheckPointId::near}},
     0.00383477425923},
    {"near_and_far_out_of_frame", Fields::wide, near_and_far_out_of_frameSettings(),
     ExpectedCamera{768, 576, ScanMode::interlaced, 50, 0.0352361192, 0.0352361192, 0.0048, 0.0036},
     {{
         ExpectedPoint{13.8068437233, 11.2529522171, 14.3745933369, 14.3507762007, 392.855340587, 16.1569049427, 35.4099554492, 38.4790050097, 167.89157021, 10.9486048643, 2.90556241896, 0.803415726597, 0.843496685748, 83.2036931457, 410.926897503, true, true},
         ExpectedPoint{15, 12.6885775404, 15.5241746963, 15.5241746963, 363.161274741, 14.9314171781, 32.2309526355, 35.180291492, 160.282049633, 10.1760766161, 2.77390581832, 0.686542736183, 0.530944, 384, 288, true, true},
         ExpectedPoint{16.4910466694, 14.4206317563, 16.9692256821, 16.9398573108, 332.811485278, 13.6341171648, 29.0197922005, 31.8088998611, 151.658874593, 9.38499106075, 2.6247009773, 0.576578557477, 0.854791727797, 691.438685952, 162.358551035, true, true},
     }},
     ExpectedReadable{13.9482427567, 15.3060903238, 1.623, 11, nullptr},
     ExpectedDof{64.4248316927, 12.513941836, 20.4413476567, 15.5382025774, 0.538069383996, 0.532209337662, 6.0034568246},
     {{RuleId::minCharPx, CheckStatus::fail, 9.38499106075, 10, CheckPointId::far}, {RuleId::maxVerticalDeg, CheckStatus::pass, 16.1569049427, 35, CheckPointId::near}, {RuleId::maxHorizontalDeg, CheckStatus::fail, 35.4099554492, 35, CheckPointId::near}, {RuleId::maxBlurPx, CheckStatus::pass, 0.803415726597, 3, CheckPointId::near}, {RuleId::minFrames, CheckStatus::pass, 11, 2, std::nullopt}, {RuleId::depthOfField, CheckStatus::pass, 0.854791727797, 2, CheckPointId::far}},
     0.00186601949849},
    {"long_fixed_lens_crops_the_zone", Fields::centre, long_fixed_lens_crops_the_zoneSettings(),
     ExpectedCamera{1920, 1080, ScanMode::progressive, 50, 0.035, 0.0199527663, 0.00585698760948, 0.00329455553033},
     {{
         ExpectedPoint{16.8195795914, 16.8195795914, 17.5470298806, 17.5300671214, 654.502619115, 16.5557707411, 0, 16.5557707411, 340.34136194, 36.422605474, 5.89052357203, 1.55638451908, 2.40637477466, 960, 1044.86057752, true, false},
         ExpectedPoint{20, 20, 20.6155281281, 20.6155281281, 556.545278534, 14.0362434679, 0, 14.0362434679, 289.403544838, 31.315840867, 5.00890750681, 1.12529176581, 1.08781654065, 960, 540, true, true},
         ExpectedPoint{24.2280829, 24.2280829, 24.7386337741, 24.7173710435, 464.186697848, 11.6605499987, 0, 11.6605499987, 241.377082881, 26.3898847442, 4.17768028063, 0.782746696979, 2.29761389269, 960, 63.9947704989, true, false},
     }},
     ExpectedReadable{17.43, 23.391, 5.961, 17, nullptr},
     ExpectedDof{149.581477674, 18.121635671, 23.9053767898, 20.5123525723, std::nullopt, std::nullopt, std::nullopt},
     {{RuleId::minStrokePx, CheckStatus::pass, 4.17768028063, 2.7, CheckPointId::far}, {RuleId::minPlatePx, CheckStatus::pass, 241.377082881, 170, CheckPointId::far}, {RuleId::maxVerticalDeg, CheckStatus::pass, 16.5557707411, 20, CheckPointId::near}, {RuleId::maxHorizontalDeg, CheckStatus::pass, 0, 20, CheckPointId::near}, {RuleId::maxBlurPx, CheckStatus::pass, 1.55638451908, 2, CheckPointId::near}, {RuleId::minFrames, CheckStatus::pass, 17, 5, std::nullopt}, {RuleId::depthOfField, CheckStatus::fail, 2.40637477466, 2, CheckPointId::near}},
     0.000642430296013},
    {"diffraction_limited_aperture", Fields::uhd, diffraction_limited_apertureSettings(),
     ExpectedCamera{3840, 2160, ScanMode::progressive, 25, 0.0147729796, 0.0147729796, 0.006972604297, 0.00392208991706},
     {{
         ExpectedPoint{17.5117789, 17.2528954162, 18.5111425969, 18.4055647883, 442.033470022, 18.9128201644, 9.86418376897, 21.2468840092, 227.052028876, 24.3619274689, 3.9297359797, 0.895295338659, 9.1406046731, 1518.64500259, 1854.90470337, true, false},
         ExpectedPoint{25, 24.819347292, 25.7099202644, 25.7099202644, 316.448887722, 13.4957332808, 6.89210257935, 15.1245929768, 163.429551933, 17.8472322852, 2.82858446129, 0.458804003925, 9.1376589415, 1920, 1080, true, false},
         ExpectedPoint{30.2628485, 30.1137842081, 30.8519043064, 30.8209617295, 263.972154486, 11.2141999107, 5.68915761158, 12.5582707451, 136.641557372, 15.0300088786, 2.36494774063, 0.319242909511, 9.13817335443, 2087.71007035, 756.198569465, true, false},
     }},
     ExpectedReadable{std::nullopt, std::nullopt, 0, 0, "notSharp"},
     ExpectedDof{std::nullopt, std::nullopt, std::nullopt, 23.0476228196, std::nullopt, 0.722388164036, 1.59503626962},
     {{RuleId::minCharPx, CheckStatus::marginal, 15.0300088786, 15, CheckPointId::far}, {RuleId::minStrokePx, CheckStatus::pass, 2.36494774063, 2, CheckPointId::far}, {RuleId::maxVerticalDeg, CheckStatus::pass, 18.9128201644, 30, CheckPointId::near}, {RuleId::maxHorizontalDeg, CheckStatus::pass, 9.86418376897, 30, CheckPointId::near}, {RuleId::maxBlurPx, CheckStatus::pass, 0.895295338659, 2, CheckPointId::near}, {RuleId::minFrames, CheckStatus::fail, 0, 3, std::nullopt}, {RuleId::depthOfField, CheckStatus::fail, 9.1406046731, 2, CheckPointId::near}},
     0.00111654841206},
    {"no_readable_stretch_blur", Fields::ip, no_readable_stretch_blurSettings(),
     ExpectedCamera{1920, 1080, ScanMode::progressive, 25, 0.0191689162, 0.0191689162, 0.00585698760948, 0.00329455553033},
     {{
         ExpectedPoint{14.2487052, 14.1076433141, 14.5610988554, 14.5244368773, 432.638514503, 11.8897076316, 8.06888854972, 14.3364443562, 223.006231987, 24.5967711365, 3.85971115358, 9.07309247455, 1.82237869123, 709.411211175, 909.861251678, true, true},
         ExpectedPoint{20, 19.8997487421, 20.2237484162, 20.2237484162, 310.715435402, 8.53076560995, 5.73917047727, 10.2697674809, 160.780261794, 17.8221125955, 2.7827308035, 4.67230011174, 1.08781654065, 960, 540, true, true},
         ExpectedPoint{24.0823587, 23.9991666638, 24.2684981108, 24.2574905767, 259.047026103, 7.10089883434, 4.76380634002, 8.54401852988, 134.264852073, 14.9141402122, 2.32381213728, 3.24538355226, 1.25190033939, 1066.19420214, 383.260663389, true, true},
     }},
     ExpectedReadable{std::nullopt, std::nullopt, 0, 0, "maxBlurPx"},
     ExpectedDof{44.8766845622, 13.9434045117, 36.7983393793, 18.1696173353, 1.30517456529, 0.871954984888, 2.80947176299},
     {{RuleId::minCharPx, CheckStatus::fail, 14.9141402122, 15, CheckPointId::far}, {RuleId::minStrokePx, CheckStatus::pass, 2.32381213728, 2, CheckPointId::far}, {RuleId::maxVerticalDeg, CheckStatus::pass, 11.8897076316, 30, CheckPointId::near}, {RuleId::maxHorizontalDeg, CheckStatus::pass, 8.06888854972, 30, CheckPointId::near}, {RuleId::maxBlurPx, CheckStatus::fail, 9.07309247455, 2, CheckPointId::near}, {RuleId::minFrames, CheckStatus::fail, 0, 3, std::nullopt}, {RuleId::depthOfField, CheckStatus::marginal, 1.82237869123, 2, CheckPointId::near}},
     0.00111592790396},
    {"illuminator_range_and_offset", Fields::centre, illuminator_range_and_offsetSettings(),
     ExpectedCamera{1920, 1080, ScanMode::progressive, 25, 0.0199527663, 0.0199527663, 0.00585698760948, 0.00329455553033},
     {{
         ExpectedPoint{14.8895311323, 14.8895311323, 15.706627179, 15.6576450838, 417.737626369, 18.5623812509, 0, 18.5623812509, 217.223565712, 23.0402004679, 3.75963863732, 1.11221873368, 1.66010373099, 960, 1057.77357368, true, true},
         ExpectedPoint{20, 20, 20.6155281281, 20.6155281281, 317.274796513, 14.0362434679, 0, 14.0362434679, 164.982894187, 17.8525044088, 2.85547316862, 0.641505246357, 1.08781654065, 960, 540, true, true},
         ExpectedPoint{24.2280829, 24.2280829, 24.7386337741, 24.7173710435, 264.623105764, 11.6605499987, 0, 11.6605499987, 137.604014997, 15.0443200853, 2.38160795187, 0.446227483341, 1.27094190972, 960, 268.639397091, true, true},
     }},
     ExpectedReadable{18.428, 21.424, 2.996, 4, nullptr},
     ExpectedDof{48.6210787848, 14.4795613159, 35.7764034984, 19.1710547921, 1.07827765414, 0.794033998119, 2.83248073119},
     {{RuleId::minCharPx, CheckStatus::marginal, 15.0443200853, 15, CheckPointId::far}, {RuleId::minStrokePx, CheckStatus::pass, 2.38160795187, 2, CheckPointId::far}, {RuleId::maxVerticalDeg, CheckStatus::pass, 18.5623812509, 30, CheckPointId::near}, {RuleId::maxHorizontalDeg, CheckStatus::pass, 0, 30, CheckPointId::near}, {RuleId::maxBlurPx, CheckStatus::pass, 1.11221873368, 2, CheckPointId::near}, {RuleId::maxObservationDeg, CheckStatus::fail, 1.82332070428, 1.5, CheckPointId::near}, {RuleId::minFrames, CheckStatus::pass, 4, 3, std::nullopt}, {RuleId::depthOfField, CheckStatus::pass, 1.66010373099, 2, CheckPointId::near}, {RuleId::illuminatorRange, CheckStatus::fail, 24.7386337741, 22, CheckPointId::far}},
     0.000898733316222},

};

class InstallerChecks : public ::testing::TestWithParam<Case> {};

TEST_P(InstallerChecks, EveryQuantityAndStatus)
{
    const Case& c = GetParam();
    const CheckResult got = check(c.record, c.settings);

    EXPECT_EQ(got.camera.width, c.camera.width);
    EXPECT_EQ(got.camera.rows, c.camera.rows);
    EXPECT_EQ(got.camera.scan, c.camera.scan);
    expectClose(got.camera.imagesPerSecond, c.camera.imagesPerSecond, "camera.imagesPerSecond");
    expectClose(got.camera.focalLength, c.camera.focalLength, "camera.focalLength");
    expectClose(got.camera.focalPlan, c.camera.focalPlan, "camera.focalPlan");
    expectClose(got.camera.sensorWidth, c.camera.sensorWidth, "camera.sensorWidth");
    expectClose(got.camera.sensorHeight, c.camera.sensorHeight, "camera.sensorHeight");

    for (CheckPointId id : {CheckPointId::near, CheckPointId::optimum, CheckPointId::far}) {
        const std::string where = pointKey(id);
        const std::optional<ExpectedPoint>& want = c.points[static_cast<std::size_t>(id)];
        const std::optional<CheckPoint>& p = got.point(id);
        ASSERT_EQ(p.has_value(), want.has_value()) << where;
        if (!want)
            continue;
        expectClose(p->d, want->d, where + ".d");
        expectClose(p->along, want->along, where + ".along");
        expectClose(p->slant, want->slant, where + ".slant");
        expectClose(p->depth, want->depth, where + ".depth");
        expectClose(p->ppm, want->ppm, where + ".ppm");
        expectClose(p->verticalDeg, want->verticalDeg, where + ".verticalDeg");
        expectClose(p->horizontalDeg, want->horizontalDeg, where + ".horizontalDeg");
        expectClose(p->travelDeg, want->travelDeg, where + ".travelDeg");
        expectClose(p->platePx, want->platePx, where + ".platePx");
        expectClose(p->charPx, want->charPx, where + ".charPx");
        expectClose(p->strokePx, want->strokePx, where + ".strokePx");
        expectClose(p->blurPx, want->blurPx, where + ".blurPx");
        expectClose(p->blurSpotPx, want->blurSpotPx, where + ".blurSpotPx");
        expectClose(p->pixelX, want->pixelX, where + ".pixelX");
        expectClose(p->pixelY, want->pixelY, where + ".pixelY");
        EXPECT_EQ(p->inFrame, want->inFrame) << where;
        EXPECT_EQ(p->sharp, want->sharp) << where;
    }

    // The stretch's ends to the search's centimetre.
    const ReadableStretch& r = got.readable;
    ASSERT_EQ(r.from.has_value(), c.readable.from.has_value());
    if (c.readable.from) {
        EXPECT_NEAR(*r.from, *c.readable.from, 0.01);
        EXPECT_NEAR(*r.to, *c.readable.to, 0.01);
        EXPECT_NEAR(r.length, c.readable.length, 0.01);
        EXPECT_EQ(r.frames, c.readable.frames);
        EXPECT_FALSE(r.why.has_value());
    } else {
        EXPECT_EQ(r.length, 0.0);
        EXPECT_EQ(r.frames, 0.0);
        ASSERT_TRUE(r.why.has_value());
        EXPECT_EQ(causeName(*r.why), c.readable.why);
    }

    ASSERT_TRUE(got.depthOfField.has_value());
    const DepthOfField& d = *got.depthOfField;
    expectClose(d.hyperfocal, c.dof.hyperfocal, "dof.hyperfocal");
    expectClose(d.nearM, c.dof.nearM, "dof.near");
    expectClose(d.farM, c.dof.farM, "dof.far");
    expectClose(d.bestFocus, c.dof.bestFocus, "dof.bestFocus");
    expectClose(d.leastAperture, c.dof.leastAperture, "dof.leastAperture");
    expectClose(d.apertureMin, c.dof.apertureMin, "dof.apertureMin");
    expectClose(d.apertureMax, c.dof.apertureMax, "dof.apertureMax");
    expectClose(d.largestAperture, c.dof.apertureMin, "dof.largestAperture");

    ASSERT_EQ(got.rules.size(), c.rules.size());
    for (std::size_t i = 0; i < c.rules.size(); ++i) {
        const ExpectedRule& want = c.rules[i];
        const RuleResult& rule = got.rules[i];
        const std::string where = ruleInfo(want.id).key;
        EXPECT_EQ(rule.id, want.id) << i;
        EXPECT_EQ(statusKey(rule.status), std::string(statusKey(want.status))) << where;
        expectClose(rule.value, want.value, where + ".value");
        expectClose(rule.limit, want.limit, where + ".limit");
        EXPECT_EQ(rule.worst, want.worst) << where;
    }

    expectClose(got.longestShutterS, c.longestShutterS, "longestShutter");
}

INSTANTIATE_TEST_SUITE_P(Cases, InstallerChecks, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- properties a hand can check ----

// Straight ahead on the pole's line, the plate's width is a segment at the optimum depth R
// square to the axis: F w / (pitch R) pixels, and its centre is the image's centre.
TEST(Projection, PlateStraightAheadIsAtTheCentreAtItsDepth)
{
    const CheckResult r = check(Fields::centre, centre_straight_aheadSettings());
    const CheckPoint& o = *r.point(CheckPointId::optimum);
    const double pitch = r.camera.sensorWidth / 1920;
    EXPECT_NEAR(o.platePx, 0.0199527663 * 0.520 / (pitch * std::hypot(20.0, 5.0)), 1e-9);
    EXPECT_DOUBLE_EQ(o.pixelX, 960);
    EXPECT_NEAR(o.pixelY, 540, 1e-9);
    EXPECT_NEAR(o.horizontalDeg, 0, 1e-12);
}

// The zone's near end is where the frame's lower edge meets the road, the plate's centre on the
// edge. The rated near point is the first place where the whole plate is in frame: straight
// ahead, where its lower edge (5.6 cm below the centre) reaches the frame's lower edge, a =
// 14.8895 m (a separate pinhole projection of the corner); a millimetre nearer it is not.
TEST(RatedPoints, NearPointIsTheFirstPlaceWithTheWholePlateInFrame)
{
    const CheckResult r = check(Fields::centre, centre_straight_aheadSettings());
    const CheckPoint& n = *r.point(CheckPointId::near);
    EXPECT_NEAR(n.along, 14.8895311323, 1e-9);
    EXPECT_TRUE(n.inFrame);
    EXPECT_NEAR(n.pixelY, 1057.77357368, 1e-6);
    const std::optional<CheckPoint> nearer =
        planPointAt(computedRecord(Fields::centre), typedRecord(Fields::centre), centre_straight_aheadSettings(), n.along - 0.001);
    ASSERT_TRUE(nearer.has_value());
    EXPECT_FALSE(nearer->inFrame);
    for (const RuleResult& rule : r.rules) {
        if (rule.id != RuleId::minFrames) {
            EXPECT_TRUE(rule.values[0].has_value()) << ruleInfo(rule.id).key;
        }
    }
}

// Where no place on the optimum point's side of the zone shows the whole plate, that side keeps
// the zone's end, out of frame: a 35 mm lens crops the near end, and a plate wider than the
// frame is in frame nowhere.
TEST(RatedPoints, OutOfFrameOnlyWhenNoPlaceOnThatSideIs)
{
    CheckSettings s = centre_straight_aheadSettings();
    s.plate.widthM = 20;    // wider than the frame at any depth of the zone
    const CheckResult r = check(Fields::centre, s);
    ASSERT_TRUE(r.point(CheckPointId::near) && r.point(CheckPointId::far));
    EXPECT_FALSE(r.point(CheckPointId::near)->inFrame);
    EXPECT_FALSE(r.point(CheckPointId::far)->inFrame);
    EXPECT_NEAR(r.point(CheckPointId::near)->d, 14.7246154, 1e-9);
    EXPECT_NEAR(r.point(CheckPointId::far)->d, 24.2280829, 1e-9);
}

// An interlaced camera reads a moving plate from one field: straight ahead, where the plate's
// rows stay rows in the image, the character's height halves, the stroke across keeps its
// width, and the camera gives twice the images.
TEST(Projection, InterlacedFieldHalvesRowsOnly)
{
    CheckSettings progressive = centre_straight_aheadSettings();
    progressive.scan = ScanMode::progressive;
    CheckSettings interlaced = progressive;
    interlaced.scan = ScanMode::interlaced;
    const CheckResult frame = check(Fields::centre, progressive);
    const CheckResult field = check(Fields::centre, interlaced);
    const CheckPoint& p = *frame.point(CheckPointId::optimum);
    const CheckPoint& f = *field.point(CheckPointId::optimum);
    EXPECT_NEAR(f.charPx * 2, p.charPx, 1e-9);
    EXPECT_NEAR(f.strokePx, p.strokePx, 1e-12);
    EXPECT_NEAR(f.ppm, p.ppm, 1e-12);
    EXPECT_EQ(field.camera.imagesPerSecond, 50);
    EXPECT_EQ(frame.camera.imagesPerSecond, 25);
}

TEST(Projection, ScanDefaultsFollowTheAnalogHeights)
{
    for (int rows : {576, 288, 512, 256})
        EXPECT_EQ(defaultScan(rows), ScanMode::interlaced) << rows;
    for (int rows : {1080, 480, 720, 577})
        EXPECT_EQ(defaultScan(rows), ScanMode::progressive) << rows;
}

// ---- short readable stretches ----

// Readable as the checks define it, judged from the point alone: the whole plate in frame,
// sharp, within the illuminator's reach and every profile rule met (an unknown blur fails).
bool readableAt(const RecordFields& f, const CheckSettings& s, double along)
{
    const std::optional<CheckPoint> p = planPointAt(computedRecord(f), typedRecord(f), s, along);
    if (!p || !p->inFrame || !p->sharp || p->withinRange == false)
        return false;
    const std::pair<RuleId, std::optional<double>> values[] = {
        {RuleId::minCharPx, p->charPx},
        {RuleId::minStrokePx, p->strokePx},
        {RuleId::minPlatePx, p->platePx},
        {RuleId::minPpm, p->ppm},
        {RuleId::maxVerticalDeg, p->verticalDeg},
        {RuleId::maxHorizontalDeg, p->horizontalDeg},
        {RuleId::maxAngleSumDeg, p->verticalDeg + p->horizontalDeg},
        {RuleId::maxBlurPx, p->blurPx},
        {RuleId::maxObservationDeg, p->observationDeg},
    };
    for (const auto& [id, value] : values) {
        const std::optional<RuleLimit>& limit = s.profile.rule(id);
        if (!limit || (!value && id == RuleId::maxObservationDeg))
            continue;
        if (!value || rateValue(*value, *limit, ruleInfo(id).sense) == CheckStatus::fail)
            return false;
    }
    return true;
}

// Straight ahead (h = 0, H = 5, L = 20) the depth of the road point a is (20 a + 25) / sqrt(425).
double alongForDepthStraightAhead(double depth)
{
    return (depth * std::sqrt(425.0) - 25) / 20;
}

struct ShortStretchCase {
    const char* name;
    CheckSettings settings;
    // The ends worked by hand where a closed form gives them; else only the property below.
    std::optional<double> from, to;
};
void PrintTo(const ShortStretchCase& c, std::ostream* os)
{
    *os << c.name;
}

CheckSettings verticalAngleAgainstCharacter()
{
    // The vertical angle allows only d >= 24.26 m; the character is tall enough up to 24.307 m
    // (the straight-ahead case above).
    CheckSettings s = centre_straight_aheadSettings();
    s.profile.setRule(RuleId::maxVerticalDeg, lim(std::atan2(5.0, 24.26) * 180 / std::numbers::pi));
    return s;
}
CheckSettings blurAgainstCharacter()
{
    // A shutter long enough that the blur (falling with distance) passes only from about 24.23 m.
    return with(basicProfile(), 0.5e-3 * 2 / 0.446227483341);
}
CheckSettings narrowDepthOfField()
{
    // A circle of confusion a hair over the diffraction disc: sharp only a few centimetres round
    // a focus 2.25 m beyond the optimum point, where no check point lies.
    CheckSettings s = centre_straight_aheadSettings();
    s.cocPx = 1.08783;
    s.focusM = (20 * 22.25 + 25) / std::sqrt(425.0);
    return s;
}

class ShortStretch : public ::testing::TestWithParam<ShortStretchCase> {};

// A readable stretch of a few centimetres, shorter than the search's coarse step, is found with
// its ends to the centimetre: they are readable and a centimetre beyond each is not.
TEST_P(ShortStretch, IsFoundWithItsEnds)
{
    const ShortStretchCase& c = GetParam();
    const CheckResult r = check(Fields::centre, c.settings);
    ASSERT_TRUE(r.readable.fromAlong.has_value());
    const double from = *r.readable.fromAlong;
    const double to = *r.readable.toAlong;
    EXPECT_GE(to - from, 0.03);
    EXPECT_LE(to - from, 0.09);
    if (c.from) {
        EXPECT_NEAR(*r.readable.from, *c.from, 0.01);
        EXPECT_NEAR(*r.readable.to, *c.to, 0.01);
    }
    EXPECT_TRUE(readableAt(Fields::centre, c.settings, from));
    EXPECT_TRUE(readableAt(Fields::centre, c.settings, to));
    EXPECT_FALSE(readableAt(Fields::centre, c.settings, from - 0.01));
    EXPECT_FALSE(readableAt(Fields::centre, c.settings, to + 0.01));
}

INSTANTIATE_TEST_SUITE_P(Cases, ShortStretch,
                         ::testing::Values(ShortStretchCase{"vertical_angle_against_character",
                                                            verticalAngleAgainstCharacter(), 24.26, 24.307},
                                           ShortStretchCase{"blur_against_character", blurAgainstCharacter(),
                                                            std::nullopt, std::nullopt},
                                           ShortStretchCase{"narrow_depth_of_field", narrowDepthOfField(),
                                                            std::nullopt, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sharp zone the depth of field gives is the stretch, where every other rule holds there.
TEST(ShortStretch, NarrowSharpZoneIsTheDepthOfField)
{
    const CheckSettings s = narrowDepthOfField();
    const CheckResult r = check(Fields::centre, s);
    ASSERT_TRUE(r.depthOfField && r.depthOfField->nearM && r.depthOfField->farM);
    ASSERT_TRUE(r.readable.fromAlong.has_value());
    EXPECT_NEAR(*r.readable.fromAlong, alongForDepthStraightAhead(*r.depthOfField->nearM), 0.01);
    EXPECT_NEAR(*r.readable.toAlong, alongForDepthStraightAhead(*r.depthOfField->farM), 0.01);
}

// ---- sharpness by the strokes ----

namespace Fields {
// 3840 x 2160 on a 1/2.5" sensor (1.63 um pixels): at f/1.6 the Airy disc alone, 2.44 x 0.85 um
// x 1.6 = 3.32 um, is 2.04 px, wider than a 2 px circle, while the strokes are 2.4-3.9 px.
constexpr RecordFields uhdSmall{6, 25, 3, 40, 0.004725, 0.013258749163985261, 0, 0, 17.51177889307651,
                                30.262848511004382, 15.583952924734627, 57.7238913829861, 3840, 2160, 4};
}  // namespace Fields

struct StrokeCase {
    const char* name;
    RecordFields record;
    std::optional<double> cocPx;            // empty: by the strokes
    std::optional<double> strokeFactor;     // the profile's; empty: one stroke
    // near, optimum, far: the blur spot, what it is held against, sharp
    std::array<double, checkPointCount> spotPx, limitPx;
    std::array<bool, checkPointCount> sharp;
    CheckStatus status;
    std::optional<CheckPointId> worst;
    bool zoneSharp;
    bool readable;
};
void PrintTo(const StrokeCase& c, std::ostream* os)
{
    *os << c.name;
}

class SharpByStrokes : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(SharpByStrokes, SpotAgainstTheStrokeOrTheFixedCircle)
{
    const StrokeCase& c = GetParam();
    CheckSettings s;
    s.profile = basicProfile();
    s.profile.sharpStrokeFactor = c.strokeFactor;
    s.plate = russianPlate();
    s.shutterS = 1.0 / 2000;
    s.cocPx = c.cocPx;
    const CheckResult r = check(c.record, s);
    EXPECT_EQ(r.sharpStrokeFactor.has_value(), !c.cocPx);
    for (CheckPointId id : allPointIds()) {
        const std::size_t i = static_cast<std::size_t>(id);
        const std::optional<CheckPoint>& p = r.point(id);
        ASSERT_TRUE(p && p->inFrame) << pointKey(id);
        expectClose(p->blurSpotPx, c.spotPx[i], std::string(pointKey(id)) + ".blurSpotPx");
        expectClose(p->sharpLimitPx, c.limitPx[i], std::string(pointKey(id)) + ".sharpLimitPx");
        EXPECT_EQ(p->sharp, c.sharp[i]) << pointKey(id);
    }
    const auto rule = std::find_if(r.rules.begin(), r.rules.end(),
                                   [](const RuleResult& x) { return x.id == RuleId::depthOfField; });
    ASSERT_NE(rule, r.rules.end());
    EXPECT_EQ(statusKey(rule->status), std::string(statusKey(c.status)));
    EXPECT_EQ(rule->worst, c.worst);
    ASSERT_TRUE(r.depthOfField.has_value());
    EXPECT_EQ(r.depthOfField->sharp, c.zoneSharp);
    EXPECT_EQ(r.readable.fromAlong.has_value(), c.readable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharpByStrokes,
    ::testing::Values(
        StrokeCase{"uhd_small_sensor_by_strokes", Fields::uhdSmall, std::nullopt, std::nullopt,
                   {2.287016291293931, 2.0362471178833146, 2.0822105208775397},
                   {3.929735973117424, 2.828584455529037, 2.3649477350052304},
                   {true, true, true}, CheckStatus::pass, CheckPointId::far, true, true},
        // A fixed 2 px circle, as before: the diffraction alone is wider, nothing is sharp.
        StrokeCase{"uhd_small_sensor_fixed_circle", Fields::uhdSmall, 2.0, std::nullopt,
                   {2.287016291293931, 2.0362471178833146, 2.0822105208775397}, {2, 2, 2},
                   {false, false, false}, CheckStatus::fail, CheckPointId::near, false, false},
        // The profile asks for the spot within 0.85 of a stroke: the far point's 2.08 px is past
        // 0.85 x 2.365 = 2.010 px.
        StrokeCase{"uhd_small_sensor_stricter_factor", Fields::uhdSmall, std::nullopt, 0.85,
                   {2.287016291293931, 2.0362471178833146, 2.0822105208775397},
                   {3.340275577149810, 2.404296787199681, 2.010205574754446},
                   {true, true, false}, CheckStatus::fail, CheckPointId::far, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The best focus balances the zone's places in frame: centre's planned zone begins with the
// plate's centre on the frame's lower edge (depth 15.4977 m), so the zone's near end is where the
// whole plate has come in, at depth 15.6576 m (a = 14.8895 m): the place the near point is rated at.
TEST(SharpZone, BestFocusIgnoresPlacesOutOfFrame)
{
    const CheckResult r = check(Fields::centre, centre_straight_aheadSettings());
    ASSERT_TRUE(r.point(CheckPointId::near)->inFrame);
    EXPECT_NEAR(r.point(CheckPointId::near)->depth, 15.6576450838, 1e-6);
    ASSERT_TRUE(r.depthOfField.has_value());
    const DepthOfField& d = *r.depthOfField;
    expectClose(d.zoneNear, 15.6576450838, "zoneNear");
    expectClose(d.zoneFar, 24.7173710435, "zoneFar");
    expectClose(d.bestFocus, 19.1710547921, "bestFocus");
    EXPECT_TRUE(d.sharp);
}

struct RetypeCase {
    const char* name;
    RecordFields record;
    std::optional<double> cocPx;
};
void PrintTo(const RetypeCase& c, std::ostream* os)
{
    *os << c.name;
}

class HintedFocus : public ::testing::TestWithParam<RetypeCase> {};

// Typing the hinted focus back never costs the readable stretch any length (to the search's
// centimetre), and the zone it was hinted for is then sharp.
TEST_P(HintedFocus, TypedBackKeepsTheStretch)
{
    const RetypeCase& c = GetParam();
    CheckSettings s = with(basicProfile(), 1.0 / 2000);
    s.cocPx = c.cocPx;
    const CheckResult before = check(c.record, s);
    ASSERT_TRUE(before.depthOfField.has_value());
    s.focusM = before.depthOfField->bestFocus;
    const CheckResult after = check(c.record, s);
    EXPECT_GE(after.readable.length, before.readable.length - readableResolutionM)
        << before.readable.length << " -> " << after.readable.length;
    ASSERT_TRUE(after.depthOfField.has_value());
    if (before.depthOfField->apertureMin && *before.depthOfField->apertureMin <= 1.6
        && 1.6 <= *before.depthOfField->apertureMax) {
        EXPECT_TRUE(after.depthOfField->sharp);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HintedFocus,
                         ::testing::Values(RetypeCase{"centre_fixed_circle", Fields::centre, 2.0},
                                           RetypeCase{"centre_by_strokes", Fields::centre, std::nullopt},
                                           RetypeCase{"wide_fixed_circle", Fields::wide, 2.0},
                                           RetypeCase{"wide_by_strokes", Fields::wide, std::nullopt},
                                           RetypeCase{"uhd_small_by_strokes", Fields::uhdSmall, std::nullopt},
                                           RetypeCase{"ip_by_strokes", Fields::ip, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the whole-result summaries ----

// ---- the answer and the automatic shutter ----

struct AnswerCase {
    const char* name;
    RecordFields record;
    CheckSettings settings;
    const char* shutter;    // as shown
    ShutterMode mode;
    bool reads;
    const char* cause;      // null when reading
    const char* text;
};
void PrintTo(const AnswerCase& c, std::ostream* os)
{
    *os << c.name;
}

CheckSettings automatic(CheckSettings s)
{
    s.shutterS.reset();
    s.planShutter = false;
    return s;
}

class Answer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(Answer, ReadsOnTheStretchOrNamesWhy)
{
    const AnswerCase& c = GetParam();
    const CheckResult r = check(c.record, c.settings);
    EXPECT_EQ(formatShutter(r.shutterS), c.shutter);
    EXPECT_EQ(r.shutterMode, c.mode);
    EXPECT_EQ(r.answer.reads, c.reads);
    const char* cause = answerCauseKey(r.answer);
    EXPECT_EQ(cause ? std::string(cause) : std::string("null"), c.cause ? c.cause : "null");
    EXPECT_EQ(answerText(r.answer), c.text);
    // The answer is the frames rule's verdict on the stretch.
    const auto frames = std::find_if(r.rules.begin(), r.rules.end(), [](const RuleResult& x) { return x.id == RuleId::minFrames; });
    ASSERT_NE(frames, r.rules.end());
    EXPECT_EQ(r.answer.reads, frames->status != CheckStatus::fail);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Answer,
    ::testing::Values(
        AnswerCase{"plan_shutter_blurs", Fields::ip, no_readable_stretch_blurSettings(), "1/198", ShutterMode::plan, false,
                   "maxBlurPx", "Номера не читаются: смаз 4.7 пикс при 1/198 с (нужно не более 2)"},
        AnswerCase{"automatic_shutter_reads", Fields::ip, automatic(no_readable_stretch_blurSettings()), "1/897",
                   ShutterMode::automatic, true, nullptr, "Номера читаются: 14.2–23.9 м, 14 кадров (нужно 3)"},
        AnswerCase{"strict_seventeen_of_five", Fields::centre, long_fixed_lens_crops_the_zoneSettings(), "1/2000",
                   ShutterMode::typed, true, nullptr, "Номера читаются: 17.4–23.4 м, 17 кадров (нужно 5)"},
        AnswerCase{"short_stretch_ends_at_the_character", Fields::ip, automatic(varifocal_clamped_to_its_long_endSettings()),
                   "1/562", ShutterMode::automatic, false, "minCharPx",
                   "Номера не читаются: 14.2–14.6 м, 0 кадров (нужно 3); на краю участка нарушено правило «Высота "
                   "символа»: 14.9 пикс (нужно не менее 15)"},
        AnswerCase{"not_sharp_anywhere", Fields::uhd, diffraction_limited_apertureSettings(), "1/2000", ShutterMode::typed,
                   false, "depthOfField", "Номера не читаются: номер нерезкий: пятно 9.14 пикс (нужно не более 2)"},
        AnswerCase{"automatic_analog_field", Fields::analog, automatic(interlaced_fieldSettings()), "1/208",
                   ShutterMode::automatic, true, nullptr, "Номера читаются: 11.1–13.3 м, 15 кадров (нужно 2)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The automatic shutter 1/n is the longest whole n keeping the blur within the limit at every
// rated point: typed back as "1/n" it gives the same result, and 1/(n - 1) blurs past the limit.
TEST(AutomaticShutter, TypedBackPassesAndTheNextLongerFails)
{
    for (const auto& [record, settings] : {std::pair{Fields::ip, automatic(no_readable_stretch_blurSettings())},
                                           std::pair{Fields::centre, automatic(centre_straight_aheadSettings())},
                                           std::pair{Fields::analog, automatic(interlaced_fieldSettings())},
                                           std::pair{Fields::wide, automatic(near_and_far_out_of_frameSettings())}}) {
        const CheckResult a = check(record, settings);
        ASSERT_EQ(a.shutterMode, ShutterMode::automatic);
        const std::string shown = formatShutter(a.shutterS);
        const std::optional<double> typed = parseShutter(shown);
        ASSERT_TRUE(typed.has_value()) << shown;
        EXPECT_EQ(*typed, a.shutterS) << shown;
        CheckSettings t = settings;
        t.shutterS = typed;
        const CheckResult b = check(record, t);
        EXPECT_EQ(b.shutterMode, ShutterMode::typed);
        EXPECT_EQ(answerText(b.answer), answerText(a.answer)) << shown;
        const double limit = settings.profile.rule(RuleId::maxBlurPx)->limit;
        const auto blur = std::find_if(b.rules.begin(), b.rules.end(), [](const RuleResult& x) { return x.id == RuleId::maxBlurPx; });
        ASSERT_NE(blur, b.rules.end());
        EXPECT_LE(blur->value, limit) << shown;
        EXPECT_NE(blur->status, CheckStatus::fail) << shown;

        const double n = std::round(1.0 / a.shutterS);
        t.shutterS = 1.0 / (n - 1);
        const CheckResult longer = check(record, t);
        const auto worse = std::find_if(longer.rules.begin(), longer.rules.end(), [](const RuleResult& x) { return x.id == RuleId::maxBlurPx; });
        ASSERT_NE(worse, longer.rules.end());
        EXPECT_GT(worse->value, limit) << "1/" << n - 1;
    }
}

// Without a blur rule the automatic shutter is the plan's; without a place in frame too.
TEST(AutomaticShutter, WithoutABlurRuleKeepsThePlansExposure)
{
    CheckSettings s = automatic(no_readable_stretch_blurSettings());
    s.profile.setRule(RuleId::maxBlurPx, std::nullopt);
    const CheckResult r = check(Fields::ip, s);
    EXPECT_EQ(r.shutterMode, ShutterMode::automatic);
    EXPECT_EQ(r.shutterS, Fields::ip.exposure);
}

struct ShutterWordCase {
    const char* text;
    bool plan, automatic;
};

TEST(ShutterWords, PlanAndAutoInBothLanguages)
{
    const ShutterWordCase words[] = {{"расчётная", true, false}, {"расчетная", true, false}, {" plan ", true, false},
                                     {"as calculated", true, false}, {"", false, true}, {"  ", false, true},
                                     {"авто", false, true}, {"auto", false, true}, {"1/1000", false, false},
                                     {"Plan", false, false}, {"автоматическая", false, false}};
    for (const ShutterWordCase& w : words) {
        EXPECT_EQ(isPlanShutterWord(w.text), w.plan) << w.text;
        EXPECT_EQ(isAutoShutterWord(w.text), w.automatic) << w.text;
    }
    EXPECT_EQ(std::string(shutterModeKey(ShutterMode::automatic)), "auto");
    EXPECT_EQ(std::string(shutterModeKey(ShutterMode::plan)), "plan");
    EXPECT_EQ(std::string(shutterModeKey(ShutterMode::typed)), "typed");
}

TEST(CheckSummary, FramesRuleIsImpliedAndFailsWithoutAStretch)
{
    CheckSettings s = with(profile({{RuleId::minCharPx, lim(15)}, {RuleId::maxBlurPx, lim(2)}}));
    const CheckResult r = check(Fields::ip, s);
    ASSERT_FALSE(r.readable.from.has_value());
    EXPECT_EQ(readableText(r.readable), "Читаемого участка нет: в оптимальной точке нарушено правило «Смаз при движении»");
    const auto frames = std::find_if(r.rules.begin(), r.rules.end(),
                                     [](const RuleResult& rule) { return rule.id == RuleId::minFrames; });
    ASSERT_NE(frames, r.rules.end());
    EXPECT_EQ(frames->limit, impliedMinFrames);
    EXPECT_EQ(frames->status, CheckStatus::fail);
    EXPECT_EQ(r.worstStatus(), CheckStatus::fail);
}

TEST(CheckSummary, NoProfileRulesStillRateSharpnessAndFrames)
{
    CheckSettings s;
    s.plate = russianPlate();
    s.shutterS = 1.0 / 2000;
    const CheckResult r = check(Fields::centre, s);
    std::vector<RuleId> ids;
    for (const RuleResult& rule : r.rules)
        ids.push_back(rule.id);
    EXPECT_EQ(ids, (std::vector<RuleId>{RuleId::minFrames, RuleId::depthOfField}));
    EXPECT_EQ(r.worstStatus(), CheckStatus::pass);
    EXPECT_FALSE(r.longestShutterS.has_value());  // no blur rule, no suggestion
    // The entrance angle is shown beside the standard's test angle, never rated.
    ASSERT_TRUE(r.light.entranceDeg && r.light.entranceLimitDeg);
    EXPECT_EQ(*r.light.entranceLimitDeg, 30.0);
}

// Settings beyond what doubles hold leave "not applicable", never an infinity or NaN.
TEST(CheckLimits, OverflowingSettingsGiveEmptyValues)
{
    CheckSettings s = with(basicProfile(), std::numeric_limits<double>::max());
    s.fps = std::numeric_limits<double>::max();
    s.aperture = std::numeric_limits<double>::denorm_min();
    const CheckResult r = check(Fields::analog, s);
    for (const std::optional<CheckPoint>& p : r.points) {
        ASSERT_TRUE(p.has_value());
        EXPECT_FALSE(p->blurPx.has_value());
    }
    // A pinhole-small opening: exactly in focus stays sharp, anything else blurs past any circle.
    EXPECT_FALSE(r.point(CheckPointId::near)->sharp);
    EXPECT_TRUE(r.point(CheckPointId::optimum)->sharp);
    EXPECT_FALSE(r.point(CheckPointId::far)->sharp);
    EXPECT_FALSE(r.readable.from.has_value());
    for (const RuleResult& rule : r.rules)
        EXPECT_TRUE(std::isfinite(rule.value) && std::isfinite(rule.limit)) << ruleInfo(rule.id).key;
}

TEST(CheckLimits, FocusCloserThanTheLensIsSharpNowhere)
{
    CheckSettings s = with(basicProfile(), 1.0 / 2000);
    s.focusM = 0.01;  // inside the 20 mm focal length
    const CheckResult r = check(Fields::centre, s);
    ASSERT_TRUE(r.depthOfField.has_value());
    EXPECT_FALSE(r.depthOfField->nearM.has_value());
    EXPECT_FALSE(r.depthOfField->leastAperture.has_value());
    EXPECT_TRUE(r.depthOfField->apertureMin.has_value());  // at the best focus it still exists
    EXPECT_FALSE(r.point(CheckPointId::optimum)->blurSpotPx.has_value());
    ASSERT_TRUE(r.readable.why.has_value());
    EXPECT_EQ(r.readable.why->cause, UnreadableCause::notSharp);
}

TEST(CheckLimits, CameraWithoutSensorHasNoPoints)
{
    RecordFields f = Fields::centre;
    f.matrix = 0;
    const CheckResult r = check(f, centre_straight_aheadSettings());
    for (const std::optional<CheckPoint>& p : r.points)
        EXPECT_FALSE(p.has_value());
    EXPECT_EQ(readableText(r.readable), "Читаемого участка нет: нет такой точки на траектории");
    EXPECT_EQ(r.worstStatus(), CheckStatus::fail);
}

// ---- texts ----

TEST(ReadableText, StretchAndFramesInWords)
{
    ReadableStretch s;
    s.from = 13.24;
    s.to = 15.51;
    s.length = 2.27;
    s.frames = 3;
    EXPECT_EQ(readableText(s), "Читаемый участок 13.2–15.5 м (путь 2.3 м): 3 кадра");
    const std::pair<double, const char*> counts[] = {{0, "0 кадров"},   {1, "1 кадр"},     {2, "2 кадра"},
                                                     {5, "5 кадров"},   {11, "11 кадров"}, {14, "14 кадров"},
                                                     {21, "21 кадр"},   {22, "22 кадра"},  {111, "111 кадров"}};
    for (const auto& [n, text] : counts)
        EXPECT_EQ(framesText(n), text) << n;
    EXPECT_EQ(readableText(ReadableStretch{std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0, 0,
                                           Unreadable{UnreadableCause::outOfFrame, std::nullopt}}),
              "Читаемого участка нет: в оптимальной точке номер вне кадра");
}

struct LensCase {
    const char* text;
    std::optional<LensChoice> lens;
    const char* shown;
};

TEST(LensText, ParsesFixedRangesAndThePlan)
{
    const LensCase cases[] = {
        {"", LensChoice{}, "по расчёту"},
        {"по расчёту", LensChoice{}, "по расчёту"},
        {"as calculated", LensChoice{}, "по расчёту"},  // the English program's word, read back in Russian
        {" 12 ", LensChoice::fixed(0.012), "12 мм"},
        {"2,8", LensChoice::fixed(0.0028), "2.8 мм"},
        {"2.8-12", LensChoice::varifocal(0.0028, 0.012), "2.8–12 мм"},
        {"2,8–12", LensChoice::varifocal(0.0028, 0.012), "2.8–12 мм"},
        {"5 − 50", LensChoice::varifocal(0.005, 0.05), "5–50 мм"},
        {"12-12", LensChoice::varifocal(0.012, 0.012), "12–12 мм"},
        {"12-2.8", std::nullopt, ""},
        {"0", std::nullopt, ""},
        {"-12", std::nullopt, ""},
        {"2.8-", std::nullopt, ""},
        {"12 мм", std::nullopt, ""},
        {"1e3", std::nullopt, ""},
    };
    for (const LensCase& c : cases) {
        const std::optional<LensChoice> got = parseLens(c.text);
        ASSERT_EQ(got.has_value(), c.lens.has_value()) << c.text;
        if (!c.lens)
            continue;
        EXPECT_EQ(got->kind, c.lens->kind) << c.text;
        EXPECT_NEAR(got->minM, c.lens->minM, 1e-15) << c.text;
        EXPECT_NEAR(got->maxM, c.lens->maxM, 1e-15) << c.text;
        EXPECT_EQ(formatLens(*got), c.shown) << c.text;
        // What files keep reads back as the same lens.
        EXPECT_EQ(formatLens(*parseLens(lensText(*got))), c.shown) << c.text;
    }
}

TEST(ScanText, KeysRoundTrip)
{
    EXPECT_EQ(parseScan("interlaced"), ScanMode::interlaced);
    EXPECT_EQ(parseScan("progressive"), ScanMode::progressive);
    EXPECT_EQ(parseScan("Interlaced"), std::nullopt);
    EXPECT_EQ(parseScan(""), std::nullopt);
    EXPECT_STREQ(scanKey(ScanMode::interlaced), "interlaced");
    EXPECT_STREQ(scanText(ScanMode::progressive), "прогрессивная");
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

// ---- showing a rated value ----

struct ShownValueCase {
    const char* name;
    double value;
    RuleSense sense;
    double limit;
    int decimals;
    const char* shown;
};
void PrintTo(const ShownValueCase& c, std::ostream* os)
{
    *os << c.name;
}

class RatedValueText : public ::testing::TestWithParam<ShownValueCase> {};

// The nearest rounding, never across the limit from the value: a failing value shows failing,
// a passing one passing.
TEST_P(RatedValueText, NeverCrossesTheLimit)
{
    const ShownValueCase& c = GetParam();
    EXPECT_EQ(ratedValueText(c.value, c.sense, c.limit, c.decimals), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RatedValueText,
    ::testing::Values(
        // At least 15.
        ShownValueCase{"least_failing_just_below", 14.97, RuleSense::atLeast, 15, 1, "14.9"},
        ShownValueCase{"least_failing_a_hair_below", std::nextafter(15.0, 0.0), RuleSense::atLeast, 15, 1, "14.9"},
        ShownValueCase{"least_failing_rounds_down_anyway", 14.94, RuleSense::atLeast, 15, 1, "14.9"},
        ShownValueCase{"least_at_the_limit", 15, RuleSense::atLeast, 15, 1, "15.0"},
        ShownValueCase{"least_passing_just_over", 15.04, RuleSense::atLeast, 15, 1, "15.0"},
        ShownValueCase{"least_far_from_the_limit", 24.46, RuleSense::atLeast, 15, 1, "24.5"},
        // A limit between two shown values: the passing value is not rounded below it.
        ShownValueCase{"least_passing_limit_between", 14.93, RuleSense::atLeast, 14.92, 1, "15.0"},
        ShownValueCase{"least_failing_limit_between", 14.91, RuleSense::atLeast, 14.92, 1, "14.9"},
        // Whole pixels.
        ShownValueCase{"least_whole_failing", 169.6, RuleSense::atLeast, 170, 0, "169"},
        ShownValueCase{"least_whole_passing", 170.4, RuleSense::atLeast, 170, 0, "170"},
        // At most 2.
        ShownValueCase{"most_failing_just_over", 2.03, RuleSense::atMost, 2, 1, "2.1"},
        ShownValueCase{"most_failing_a_hair_over", std::nextafter(2.0, 3.0), RuleSense::atMost, 2, 1, "2.1"},
        ShownValueCase{"most_passing_just_under", 1.96, RuleSense::atMost, 2, 1, "2.0"},
        ShownValueCase{"most_passing_limit_between", 14.951, RuleSense::atMost, 14.96, 1, "14.9"},
        ShownValueCase{"most_failing_two_decimals", 22.004, RuleSense::atMost, 22, 2, "22.01"},
        ShownValueCase{"most_far_from_the_limit", 0.64, RuleSense::atMost, 2, 1, "0.6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RuleKeys, ProfileKeysNameTheirRulesOnly)
{
    EXPECT_EQ(profileRuleFromKey("minCharPx"), RuleId::minCharPx);
    EXPECT_EQ(profileRuleFromKey("minFrames"), RuleId::minFrames);
    EXPECT_EQ(profileRuleFromKey("maxAngleSumDeg"), RuleId::maxAngleSumDeg);
    EXPECT_EQ(profileRuleFromKey("maxObservationDeg"), RuleId::maxObservationDeg);
    EXPECT_EQ(profileRuleFromKey("retroreflection"), std::nullopt);  // a test angle, not a rule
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

// A longest allowed shutter is shown as a time within it, so that typing the hint back passes:
// the nearest 1/691 would be longer than the 1/691.43 s allowed.
TEST(ShutterText, ALongestShutterIsShownWithinItself)
{
    struct Case {
        double seconds;
        const char* shown;
    };
    for (const Case& c : {Case{1.0 / 691.43, "1/692"}, Case{1.0 / 1176.6, "1/1177"}, Case{0.001, "1/1000"},
                          Case{1.0 / 338.4, "1/339"}, Case{0.0134865, "1/75"}, Case{0.25, "0.25"},
                          Case{0.2509, "0.25"}, Case{0.12399, "0.123"}, Case{2, "2"}}) {
        const std::string shown = formatShutterAtMost(c.seconds);
        EXPECT_EQ(shown, c.shown) << c.seconds;
        const std::optional<double> back = parseShutter(shown);
        ASSERT_TRUE(back.has_value()) << shown;
        EXPECT_LE(*back, c.seconds * (1 + 1e-12)) << shown;
    }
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

// ---- rolling shutter, plate rotation, the shortest shutter ----

namespace Fields {
// H 6, L 15, h 4 at 90 km/h; the zone 13-17 m, all of it in frame. The camera's 3 um pixels and
// its 12 mm lens are set in the settings (rollingSettings), so the projection below is exact.
constexpr RecordFields rolling{6, 15, 4, 90, 0.001, 0.012, 0, 0, 13, 17, 10, 40, 1920, 1080, 3};
}  // namespace Fields

// 1920 x 1080 of 3 um pixels behind a 12 mm lens, 1/1000 s; a 50 px circle keeps every place
// sharp, so that only the rules set decide where the plate reads.
CheckSettings rollingSettings(RecognizerProfile p, std::optional<double> readoutS)
{
    CheckSettings s = with(std::move(p), 1.0 / 1000);
    s.pixelM = std::array<double, 2>{3e-6, 3e-6};
    s.lens = LensChoice::fixed(0.012);
    s.cocPx = 50;
    s.readoutS = readoutS;
    return s;
}

const RuleResult* findRule(const CheckResult& r, RuleId id)
{
    const auto it = std::find_if(r.rules.begin(), r.rules.end(), [id](const RuleResult& x) { return x.id == id; });
    return it == r.rules.end() ? nullptr : &*it;
}

// Worked by hand at the optimum point O = (sqrt(209), 4, 0) = (14.4568, 4, 0), camera C = (0, 0, 6):
// O - C = (14.4568, 4, -6), z0 = |O - C| = sqrt(261) = 16.1555 (O is on the axis).
//   c = (0.894855, 0.247594, -0.371391), r = unit(c x up) = (0.266667, -0.963789, 0),
//   u = r x c = (0.357942, 0.099038, 0.928477).
// The plate moves by e = (-1, 0, 0) at v = 25 m/s; on the axis v.r = v.u = 0, so its image moves
// at v F (e.r, e.u) / (z0 p): x' = 25 0.012 (-0.266667) / (16.1555 3e-6) = -1650.63 px/s and
// y' = 25 0.012 (-0.357942) / (16.1555 3e-6) = -2215.61 px/s.
// Its height: the centre line's ends (a, 4, +-0.056) at depths 16.1555 -+ 0.056 0.371391 =
// 16.13470 and 16.17629 show at y = 0.012 (+-0.056 0.928477) / depth: 77.2415 um apart, 25.7472
// of the 1080 rows, a share of 0.0238400.
// Over the 25 ms readout: skew 1650.63 0.025 0.0238400 = 0.98377 px (the 1 px that 90 km/h,
// 2 MP and 25 ms are known for), stretch 2215.61 0.025 0.0238400 = 1.32050 px.
// The lower edge's ends (14.4568, 4 -+ 0.26, -0.056) are at (x, y, depth) = (0.250585,
// -0.077744, 16.11192) and (-0.250585, -0.026245, 16.24067) from the lens: on the sensor
// F x / depth, F y / depth = (0.186633, -0.057903) and (-0.185154, -0.019392) mm, an angle of
// atan(0.038511 / 0.371787) = 5.914 degrees (5.867 for an edge through O itself, as
// atan(0.099038 / 0.963789) gives). The near (13 m) and far (17 m) points alike give
// skew 1.39254 and 0.72246 px, stretch 1.86918 and 0.96974 px, rotation 6.7462 and 5.2698.
TEST(RollingShutter, SkewStretchAndRotationAtEachPoint)
{
    struct Case {
        const char* name;
        std::optional<double> readoutS;
        std::array<double, checkPointCount> skew, stretch;
    };
    const std::array<double, checkPointCount> rotation{6.74617, 5.91385, 5.26984};
    for (const Case& c : {Case{"rolling_25ms", 0.025, {1.39254, 0.98377, 0.72246}, {1.86918, 1.32050, 0.96974}},
                          Case{"rolling_50ms_doubles", 0.05, {2.78508, 1.96754, 1.44492}, {3.73837, 2.64100, 1.93949}},
                          Case{"global_zero", 0.0, {0, 0, 0}, {0, 0, 0}},
                          Case{"readout_not_known", std::nullopt, {0, 0, 0}, {0, 0, 0}}}) {
        const CheckResult r = check(Fields::rolling, rollingSettings(RecognizerProfile{}, c.readoutS));
        for (std::size_t i = 0; i < checkPointCount; ++i) {
            ASSERT_TRUE(r.points[i].has_value()) << c.name << i;
            const CheckPoint& p = *r.points[i];
            EXPECT_TRUE(p.inFrame) << c.name << i;
            ASSERT_TRUE(p.skewPx && p.stretchPx && p.rotationDeg) << c.name << i;
            EXPECT_NEAR(*p.skewPx, c.skew[i], 2e-5) << c.name << i;
            EXPECT_NEAR(*p.stretchPx, c.stretch[i], 2e-5) << c.name << i;
            EXPECT_NEAR(*p.rotationDeg, rotation[i], 2e-5) << c.name << i;
        }
        EXPECT_NEAR(r.point(CheckPointId::near)->d, 13, 1e-9);
        EXPECT_NEAR(r.point(CheckPointId::far)->d, 17, 1e-9);
    }
}

// The plate straight ahead on an upright camera's axis stands level: no rotation, and its image
// moves straight down, so no skew either, only the stretch.
TEST(RollingShutter, StraightAheadHasNoSkewNorRotation)
{
    CheckSettings s = with(RecognizerProfile{}, 1.0 / 1000);
    s.readoutS = 0.025;
    const CheckResult r = check(Fields::centre, s);
    const std::optional<CheckPoint>& o = r.point(CheckPointId::optimum);
    ASSERT_TRUE(o && o->skewPx && o->stretchPx && o->rotationDeg);
    EXPECT_NEAR(*o->skewPx, 0, 1e-9);
    EXPECT_NEAR(*o->rotationDeg, 0, 1e-9);
    EXPECT_GT(*o->stretchPx, 0.1);
}

// The two rules are rated only where the profile sets them, and the skew only with a known
// readout (0: a global shutter, which meets any bound); absent otherwise, as any rule a profile
// lacks. The worst point is the near one, where the plate is largest and fastest.
TEST(RollingShutter, RulesRatedOnlyWhereSetAndKnown)
{
    struct Case {
        const char* name;
        bool skewRule, rotationRule;
        std::optional<double> readoutS;
        std::optional<CheckStatus> skew, rotation;  // empty: no row
        double skewValue;
    };
    const auto pass = CheckStatus::pass;
    const auto fail = CheckStatus::fail;
    for (const Case& c : {Case{"both_rolling", true, true, 0.025, fail, pass, 1.39254},
                          Case{"both_global", true, true, 0.0, pass, pass, 0},
                          Case{"readout_not_known", true, true, std::nullopt, std::nullopt, pass, 0},
                          Case{"rotation_only", false, true, 0.025, std::nullopt, pass, 0},
                          Case{"skew_only", true, false, 0.025, fail, std::nullopt, 1.39254},
                          Case{"neither", false, false, 0.025, std::nullopt, std::nullopt, 0}}) {
        RecognizerProfile p;
        if (c.skewRule)
            p.setRule(RuleId::maxSkewPx, lim(1.2));
        if (c.rotationRule)
            p.setRule(RuleId::maxRotationDeg, lim(10));
        const CheckResult r = check(Fields::rolling, rollingSettings(p, c.readoutS));
        const RuleResult* skew = findRule(r, RuleId::maxSkewPx);
        const RuleResult* rotation = findRule(r, RuleId::maxRotationDeg);
        ASSERT_EQ(skew != nullptr, c.skew.has_value()) << c.name;
        ASSERT_EQ(rotation != nullptr, c.rotation.has_value()) << c.name;
        if (skew) {
            EXPECT_EQ(skew->status, *c.skew) << c.name;
            EXPECT_NEAR(skew->value, c.skewValue, 2e-5) << c.name;
            EXPECT_EQ(skew->worst, CheckPointId::near) << c.name;
        }
        if (rotation) {
            EXPECT_EQ(rotation->status, *c.rotation) << c.name;
            EXPECT_NEAR(rotation->value, 6.74617, 2e-5) << c.name;
            EXPECT_EQ(rotation->worst, CheckPointId::near) << c.name;
        }
        // The profile's rules first, then the frames and the sharpness, in table order.
        EXPECT_TRUE(std::is_sorted(r.rules.begin(), r.rules.end(),
                                   [](const RuleResult& a, const RuleResult& b) { return a.id < b.id; }))
            << c.name;
    }
}

// A place is unreadable where the skew or the rotation passes its bound: both fall along the
// track, so the stretch begins where each reaches its limit (a = 14.3531 for a 1 px skew, 14.2140
// for 6 degrees, bisected from the projection above); without a readout the skew bounds nothing.
TEST(RollingShutter, StretchBeginsWhereTheRuleIsMet)
{
    struct Case {
        const char* name;
        RuleId rule;
        double limit;
        std::optional<double> readoutS;
        std::optional<double> fromAlong;    // empty: where the frame begins, before the zone
    };
    for (const Case& c : {Case{"skew", RuleId::maxSkewPx, 1.0, 0.025, 14.3531},
                          Case{"rotation", RuleId::maxRotationDeg, 6.0, 0.025, 14.2140},
                          Case{"skew_without_readout", RuleId::maxSkewPx, 1.0, std::nullopt, std::nullopt}}) {
        const CheckResult r = check(Fields::rolling, rollingSettings(profile({{c.rule, lim(c.limit)}}), c.readoutS));
        ASSERT_TRUE(r.readable.fromAlong.has_value()) << c.name;
        if (c.fromAlong) {
            EXPECT_NEAR(*r.readable.fromAlong, *c.fromAlong, readableResolutionM) << c.name;
            // Just before it the rule is what fails.
            const std::optional<CheckPoint> before =
                planPointAt(computedRecord(Fields::rolling), typedRecord(Fields::rolling),
                            rollingSettings(profile({{c.rule, lim(c.limit)}}), c.readoutS), *c.fromAlong - 0.05);
            ASSERT_TRUE(before.has_value()) << c.name;
            EXPECT_GT(c.rule == RuleId::maxSkewPx ? *before->skewPx : *before->rotationDeg, c.limit) << c.name;
        } else {
            EXPECT_LT(*r.readable.fromAlong, 12.0) << c.name;
        }
        EXPECT_TRUE(r.answer.reads) << c.name;
    }
}

// With the skew failing everywhere in frame the answer names it with its value at the optimum.
TEST(RollingShutter, AnswerNamesTheSkew)
{
    const CheckResult r = check(Fields::rolling, rollingSettings(profile({{RuleId::maxSkewPx, lim(0.01)}}), 0.025));
    EXPECT_FALSE(r.answer.reads);
    EXPECT_STREQ(answerCauseKey(r.answer), "maxSkewPx");
    EXPECT_EQ(answerText(r.answer), "Номера не читаются: нарушено правило «Перекос строк»: 1.0 пикс (нужно не более 0.01)");
}

// The automatic shutter never goes below the camera's shortest: where the blur (0.1766 px at the
// near end, 13 m) needs 1/20005 s, a camera whose shortest is 1/10000 s exposes 1/10000 and the
// blur is what fails (the 5 images asked for need the zone); a shortest shorter than needed
// changes nothing, and one that is no whole fraction gives the longest whole 1/n within it.
// Hand-worked at the near end a = sqrt(153) = 12.3693: the plate's image moves at 3532.57 px/s
// there (the most in the zone), so a 0.1766 px blur takes 0.1766 / 3532.57 s = 1 / 20004.8 s, and
// 1/20005 is the longest whole 1/n within it.
TEST(AutomaticShutter, NeverShorterThanTheCamerasShortest)
{
    struct Case {
        const char* name;
        std::optional<double> shortestS;
        double n;           // the automatic shutter is 1/n
        bool reads;
    };
    for (const Case& c : {Case{"no_shortest", std::nullopt, 20005, true},
                          Case{"shortest_shorter_than_needed", 1.0 / 30000, 20005, true},
                          Case{"shortest_longer_than_needed", 1.0 / 10000, 10000, false},
                          Case{"shortest_not_a_whole_fraction", 1.0 / 10000.5, 10000, false},
                          Case{"shortest_longer_than_one_image", 0.1, 10, false}}) {
        CheckSettings s = rollingSettings(profile({{RuleId::maxBlurPx, lim(0.1766)}, {RuleId::minFrames, lim(5)}}), std::nullopt);
        s.shutterS.reset();
        s.planShutter = false;
        s.shortestShutterS = c.shortestS;
        const CheckResult r = check(Fields::rolling, s);
        EXPECT_EQ(r.shutterMode, ShutterMode::automatic) << c.name;
        ASSERT_TRUE(r.automaticShutterS.has_value()) << c.name;
        EXPECT_DOUBLE_EQ(1.0 / *r.automaticShutterS, c.n) << c.name;
        EXPECT_DOUBLE_EQ(r.shutterS, *r.automaticShutterS) << c.name;
        EXPECT_EQ(r.answer.reads, c.reads) << c.name;
        const RuleResult* blur = findRule(r, RuleId::maxBlurPx);
        ASSERT_NE(blur, nullptr) << c.name;
        EXPECT_EQ(blur->status == CheckStatus::fail, !c.reads) << c.name;
        if (!c.reads) {
            EXPECT_STREQ(answerCauseKey(r.answer), "maxBlurPx") << c.name;
        }
        // Short exposures blur in proportion to their time.
        if (c.n >= 10000) {
            EXPECT_NEAR(blur->value, 0.1766 * 20004.8 / c.n, 1e-4) << c.name;
        }
    }
    CheckSettings s = rollingSettings(profile({{RuleId::maxBlurPx, lim(0.1766)}, {RuleId::minFrames, lim(5)}}), std::nullopt);
    s.shutterS.reset();
    s.planShutter = false;
    s.shortestShutterS = 1.0 / 10000;
    // Only past the zone, from 19.4 m, is the image slow enough (1766 px/s) for 1/10000 s: too
    // short a stretch, ended by the blur.
    EXPECT_EQ(answerText(check(Fields::rolling, s).answer), "Номера не читаются: 19.4–23.7 м, 4 кадра (нужно 5); на краю участка смаз 0.2 пикс при 1/10000 с "
              "(нужно не более 0.177)");
}

TEST(RuleKeys, SkewAndRotationAreTheProfilesOwn)
{
    EXPECT_EQ(profileRuleFromKey("maxSkewPx"), RuleId::maxSkewPx);
    EXPECT_EQ(profileRuleFromKey("maxRotationDeg"), RuleId::maxRotationDeg);
    EXPECT_STREQ(ruleInfo(RuleId::maxSkewPx).label, "Перекос строк");
    EXPECT_STREQ(ruleInfo(RuleId::maxSkewPx).unit, "пикс");
    EXPECT_EQ(ruleInfo(RuleId::maxSkewPx).sense, RuleSense::atMost);
    EXPECT_EQ(ruleInfo(RuleId::maxSkewPx).decimals, 1);
    EXPECT_STREQ(ruleInfo(RuleId::maxRotationDeg).label, "Поворот номера");
    EXPECT_STREQ(ruleInfo(RuleId::maxRotationDeg).unit, "°");
    EXPECT_EQ(ruleInfo(RuleId::maxRotationDeg).sense, RuleSense::atMost);
    EXPECT_EQ(ruleInfo(RuleId::maxRotationDeg).decimals, 1);
    RecognizerProfile p;
    EXPECT_TRUE(p.setRule(RuleId::maxSkewPx, lim(1)));
    EXPECT_TRUE(p.setRule(RuleId::maxRotationDeg, lim(5)));
    EXPECT_FALSE(p.setRule(RuleId::depthOfField, lim(1)));
}

}  // namespace
}  // namespace kadrion
