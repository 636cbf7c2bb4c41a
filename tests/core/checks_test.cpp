// SPDX-License-Identifier: GPL-3.0-or-later
// The installer checks as a table of hand-worked cases. Each record holds the fields the checks
// read, as the pass computes them for the named installation (rounded); the expected values
// were worked out from the formulas apart from the code and written down here.
#include "checks_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kadrion {
namespace {

using namespace checks_fixture;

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

// ---- sharpness by the strokes ----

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

// ---- settings beyond what doubles hold ----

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

}  // namespace
}  // namespace kadrion
