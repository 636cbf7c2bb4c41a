// SPDX-License-Identifier: GPL-3.0-or-later
// The plate's pose from one frame. Synthetic frames come from the checks' own projection: a
// random plan, a plate placed on its track inside the frame, its corners projected exactly (and
// then moved by half a pixel); the pose must give back the plan's geometry at that place.
#include "plate_pose.h"

#include "compute.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <numbers>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace kadrion {
namespace {

PlateStandard russianPlate()
{
    return PlateStandard{"ru", "Российский", 0.520, 0.112, 0.058, 0.009, 30.0};
}

RecognizerProfile basicProfile()
{
    RecognizerProfile p;
    p.setRule(RuleId::minCharPx, RuleLimit{15, std::nullopt});
    p.setRule(RuleId::minStrokePx, RuleLimit{2, std::nullopt});
    p.setRule(RuleId::maxVerticalDeg, RuleLimit{30, std::nullopt});
    p.setRule(RuleId::maxHorizontalDeg, RuleLimit{30, std::nullopt});
    p.setRule(RuleId::maxBlurPx, RuleLimit{2, std::nullopt});
    p.setRule(RuleId::minFrames, RuleLimit{3, std::nullopt});
    return p;
}

// A plan as the checks read it: the pass's record and the typed camera.
struct Plan {
    CalcRecord computed;
    CalcRecord typed;
    CheckSettings settings;
};

Plan makePlan(double H, double L, double h, double F, int W, int rows, int matrix)
{
    Plan p;
    p.computed = defaultRecord();
    p.computed.HStand = H;
    p.computed.L = L;
    p.computed.h = h;
    p.computed.V = 60;
    p.computed.exposure = 0.001;
    p.computed.F = F;
    p.computed.cameraW = W;
    p.computed.cameraH = rows;
    p.typed = defaultRecord();
    p.typed.cameraW = W;
    p.typed.cameraH = rows;
    p.typed.matrixType = matrix;
    p.settings.plate = russianPlate();
    p.settings.profile = basicProfile();
    return p;
}

// The plate's corners on its track a metres along, as the plan's camera sees them: top-left,
// top-right, bottom-right, bottom-left. The frame's left is the side away from the pole's right.
std::optional<std::vector<FramePixel>> projectedCorners(const Plan& p, double a)
{
    const std::optional<InstalledCamera> cam = installedCamera(p.computed, p.typed, p.settings);
    if (!cam)
        return std::nullopt;
    const double w = p.settings.plate.widthM / 2;
    const double ht = p.settings.plate.heightM / 2;
    const double h = p.computed.h;
    std::vector<FramePixel> out;
    for (const auto& [y, z] : {std::pair{h + w, ht}, std::pair{h - w, ht}, std::pair{h - w, -ht}, std::pair{h + w, -ht}}) {
        const std::optional<FramePixel> px = planFramePixel(p.computed, *cam, a, y, z);
        if (!px)
            return std::nullopt;
        out.push_back(*px);
    }
    return out;
}

// ---- the table of random frames ----

struct Worst {
    double platePx = 0, slantRel = 0, heightRel = 0, verticalDeg = 0, horizontalDeg = 0, tiltDeg = 0, rollDeg = 0;
    double horizontalUnmarkedDeg = 0;
    int ambiguous = 0;

    void print(const char* title) const
    {
        std::cout << title << ": platePx " << platePx << " px, R " << slantRel * 100 << " %, H " << heightRel * 100
                  << " %, vertical " << verticalDeg << "°, horizontal " << horizontalDeg << "° (unmarked "
                  << horizontalUnmarkedDeg << "°), tilt " << tiltDeg << "°, roll " << rollDeg << "°, marked ambiguous "
                  << ambiguous << "\n";
    }
};

struct Camera {
    int W, rows, matrix;
};

TEST(PlatePose, RandomPlansGiveThePlanBack)
{
    std::mt19937 rng(20230523);
    const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const std::vector<Camera> cameras{{1920, 1080, 3}, {1280, 720, 2}, {2560, 1440, 4}, {3840, 2160, 6}, {768, 576, 2}};
    Worst exact, noisy;
    struct {
        int platePx = 0, slant = 0, vertical = 0, horizontal = 0;
        int slantMarked = 0, verticalMarked = 0, horizontalMarked = 0;
        double worstVerticalUncertainty = 0, leastVerticalUncertainty = 1e9;
        // The lengths and the tilt that rest on the same pose.
        int height = 0, tilt = 0, along = 0, offset = 0;
        int heightMarked = 0, tiltMarked = 0, alongMarked = 0, offsetMarked = 0;
        int roll = 0, rollMarked = 0;
        double worstHeightM = 0, worstAlongM = 0, worstOffsetM = 0;
        double worstUnmarkedHeightM = 0, worstUnmarkedTiltDeg = 0;
        double leastHeightUncertainty = 1e9, worstHeightUncertainty = 0;
        double leastTiltUncertainty = 1e9, worstTiltUncertainty = 0;
    } noisyWithin;
    int frames = 0;
    for (int attempt = 0; frames < 100 && attempt < 10000; ++attempt) {
        const Camera c = cameras[static_cast<std::size_t>(attempt) % cameras.size()];
        const double H = uniform(1.5, 8);
        const double L = uniform(8, 35);
        const double h = uniform(0, std::min(6.0, 0.5 * L));
        // A lens that shows the plate at the optimum point 90 to 400 pixels wide.
        const SensorSize sensor = sensorSizeFor(c.W, c.rows, c.matrix);
        const double pitch = sensor.width / c.W;
        const double F = uniform(90, 400) * pitch * std::hypot(L, H) / 0.52;
        Plan p = makePlan(H, L, h, F, c.W, c.rows, c.matrix);
        const double aOpt = std::sqrt(L * L - h * h);
        const double a = uniform(0.4 * aOpt, 2.0 * aOpt);
        const std::optional<CheckPoint> truth = planPointAt(p.computed, p.typed, p.settings, a);
        ASSERT_TRUE(truth);
        if (!truth->inFrame)
            continue;
        const std::optional<std::vector<FramePixel>> corners = projectedCorners(p, a);
        ASSERT_TRUE(corners);
        ++frames;
        const std::string where = "frame " + std::to_string(frames) + ": " + std::to_string(c.W) + "x"
                                  + std::to_string(c.rows) + " H " + std::to_string(H) + " L " + std::to_string(L)
                                  + " h " + std::to_string(h) + " F " + std::to_string(F * 1000) + " mm a "
                                  + std::to_string(a);
        const double tilt = std::atan2(H, L) * 180 / std::numbers::pi;

        FrameVerification v = verifyFrame(p.computed, p.typed, p.settings, *corners);
        ASSERT_TRUE(v.ok()) << where << ": " << v.pose.error;
        const PlateGeometry& m = v.pose.measured;
        const auto note = [&](Worst& w, const PlateGeometry& g, bool marked) {
            w.platePx = std::max(w.platePx, std::fabs(g.platePx - truth->platePx));
            w.slantRel = std::max(w.slantRel, std::fabs(g.slant / truth->slant - 1));
            w.heightRel = std::max(w.heightRel, std::fabs(g.heightAbovePlate / H - 1));
            w.verticalDeg = std::max(w.verticalDeg, std::fabs(g.verticalDeg - truth->verticalDeg));
            w.horizontalDeg = std::max(w.horizontalDeg, std::fabs(g.horizontalDeg - truth->horizontalDeg));
            if (!marked)
                w.horizontalUnmarkedDeg = std::max(w.horizontalUnmarkedDeg, std::fabs(g.horizontalDeg - truth->horizontalDeg));
            w.tiltDeg = std::max(w.tiltDeg, std::fabs(g.tiltDeg - tilt));
            w.rollDeg = std::max(w.rollDeg, std::fabs(g.rollDeg));
            w.ambiguous += marked ? 1 : 0;
        };
        note(exact, m, v.pose.ambiguous);
        EXPECT_NEAR(m.platePx, truth->platePx, 0.05) << where;
        EXPECT_NEAR(m.slant / truth->slant, 1, 0.001) << where;
        EXPECT_NEAR(m.heightAbovePlate / H, 1, 0.005) << where;
        EXPECT_NEAR(m.verticalDeg, truth->verticalDeg, 0.1) << where;
        EXPECT_NEAR(m.horizontalDeg, truth->horizontalDeg, 0.1) << where;
        EXPECT_NEAR(m.tiltDeg, tilt, 0.1) << where;
        EXPECT_NEAR(m.rollDeg, 0, 0.1) << where;
        EXPECT_NEAR(m.along, a, 0.01 * a) << where;
        EXPECT_NEAR(m.offset, h, 0.01 * truth->slant) << where;
        EXPECT_LT(v.pose.reprojectionPx, 1e-3) << where;
        // The plan at the same ground distance is this very place.
        ASSERT_TRUE(v.plan) << where;
        EXPECT_NEAR(v.plan->along, a, 0.01 * a) << where;

        // Each corner half a pixel off, in a random direction.
        std::vector<FramePixel> moved = *corners;
        for (FramePixel& q : moved) {
            const double angle = uniform(0, 2 * std::numbers::pi);
            q.x += 0.5 * std::cos(angle);
            q.y += 0.5 * std::sin(angle);
        }
        v = verifyFrame(p.computed, p.typed, p.settings, moved);
        ASSERT_TRUE(v.ok()) << where << " (noisy): " << v.pose.error;
        const PlateGeometry& n = v.pose.measured;
        note(noisy, n, v.pose.ambiguous);
        // Each mid-edge point moves at most half a pixel, so the width at most one.
        EXPECT_NEAR(n.platePx, truth->platePx, 1.0) << where;
        noisyWithin.platePx += std::fabs(n.platePx - truth->platePx) <= 0.5;
        // What the corners cannot settle is marked, and the uncertainty stated covers the error.
        const double slantErr = std::fabs(n.slant / truth->slant - 1);
        const double verticalErr = std::fabs(n.verticalDeg - truth->verticalDeg);
        const double horizontalErr = std::fabs(n.horizontalDeg - truth->horizontalDeg);
        noisyWithin.slant += slantErr <= 0.02;
        noisyWithin.vertical += verticalErr <= 1.0;
        noisyWithin.horizontal += horizontalErr <= 2.0;
        noisyWithin.slantMarked += v.pose.slantImprecise;
        noisyWithin.verticalMarked += v.pose.verticalImprecise;
        noisyWithin.horizontalMarked += v.pose.horizontalImprecise || v.pose.ambiguous;
        if (!v.pose.slantImprecise) {
            EXPECT_LE(slantErr, 0.02) << where << " (R not marked imprecise)";
        } else {
            EXPECT_LE(std::fabs(n.slant - truth->slant), 2 * v.pose.slantUncertainty) << where;
        }
        if (!v.pose.verticalImprecise) {
            EXPECT_LE(verticalErr, 1.0) << where << " (vertical not marked imprecise)";
        } else {
            EXPECT_LE(verticalErr, 2 * v.pose.verticalUncertaintyDeg) << where;
        }
        if (!v.pose.ambiguous && !v.pose.horizontalImprecise) {
            EXPECT_LE(horizontalErr, 2.0) << where << " (horizontal neither ambiguous nor imprecise)";
        }
        // The same for the height above the plate, the tilt, the along distance and the offset:
        // within tolerance, or marked and within twice the stated 2-sigma.
        const PlatePose& q = v.pose;
        // The mirrored pose (below the plate, so never shown) fits within the ambiguity rule: the
        // stated spread is the chosen pose's local one and need not reach the truth across the two.
        const bool mirrorFitsAlike = q.otherMeasured && q.otherReprojectionPx <= std::max(1.5 * q.reprojectionPx, 0.5);
        const double heightErr = std::fabs(n.heightAbovePlate - H);
        const double tiltErr = std::fabs(n.tiltDeg - tilt);
        const double alongErr = std::fabs(n.along - a);
        const double offsetErr = std::fabs(n.offset - h);
        const double heightTolerance = std::max(0.005 * H, 0.02);
        const double lengthTolerance = 0.02 * truth->slant;
        noisyWithin.height += heightErr <= heightTolerance;
        noisyWithin.tilt += tiltErr <= 1.0;
        noisyWithin.along += alongErr <= lengthTolerance;
        noisyWithin.offset += offsetErr <= lengthTolerance;
        noisyWithin.heightMarked += q.heightImprecise;
        noisyWithin.tiltMarked += q.tiltImprecise;
        noisyWithin.alongMarked += q.alongImprecise;
        noisyWithin.offsetMarked += q.offsetImprecise || q.ambiguous;
        if (!q.heightImprecise) {
            EXPECT_LE(heightErr, heightTolerance) << where << " (height not marked imprecise)";
            noisyWithin.worstUnmarkedHeightM = std::max(noisyWithin.worstUnmarkedHeightM, heightErr);
        } else {
            EXPECT_LE(heightErr, 2 * q.heightUncertainty) << where;
        }
        if (!q.tiltImprecise) {
            EXPECT_LE(tiltErr, 1.0) << where << " (tilt not marked imprecise)";
            noisyWithin.worstUnmarkedTiltDeg = std::max(noisyWithin.worstUnmarkedTiltDeg, tiltErr);
        } else {
            EXPECT_LE(tiltErr, 2 * q.tiltUncertaintyDeg) << where;
        }
        // The roll: the plate's edges are level on the road, so the truth is 0.
        const double rollErr = std::fabs(n.rollDeg);
        noisyWithin.roll += rollErr <= 1.0;
        noisyWithin.rollMarked += q.rollImprecise;
        if (!q.rollImprecise) {
            EXPECT_LE(rollErr, 1.0) << where << " (roll not marked imprecise)";
        } else {
            EXPECT_LE(rollErr, 2 * q.rollUncertaintyDeg) << where;
        }
        if (!q.alongImprecise) {
            EXPECT_LE(alongErr, lengthTolerance) << where << " (along not marked imprecise)";
        } else {
            EXPECT_LE(alongErr, 2 * q.alongUncertainty) << where;
        }
        if (!q.ambiguous && !q.offsetImprecise) {
            EXPECT_LE(offsetErr, lengthTolerance) << where << " (offset neither ambiguous nor imprecise)";
        } else if (!q.ambiguous && !mirrorFitsAlike) {
            EXPECT_LE(offsetErr, 2 * q.offsetUncertainty) << where;
        }
        noisyWithin.worstHeightM = std::max(noisyWithin.worstHeightM, heightErr);
        noisyWithin.worstAlongM = std::max(noisyWithin.worstAlongM, alongErr);
        noisyWithin.worstOffsetM = std::max(noisyWithin.worstOffsetM, offsetErr);
        noisyWithin.leastHeightUncertainty = std::min(noisyWithin.leastHeightUncertainty, q.heightUncertainty);
        noisyWithin.worstHeightUncertainty = std::max(noisyWithin.worstHeightUncertainty, q.heightUncertainty);
        noisyWithin.leastTiltUncertainty = std::min(noisyWithin.leastTiltUncertainty, q.tiltUncertaintyDeg);
        noisyWithin.worstTiltUncertainty = std::max(noisyWithin.worstTiltUncertainty, q.tiltUncertaintyDeg);
        noisyWithin.worstVerticalUncertainty = std::max(noisyWithin.worstVerticalUncertainty, v.pose.verticalUncertaintyDeg);
        noisyWithin.leastVerticalUncertainty = std::min(noisyWithin.leastVerticalUncertainty, v.pose.verticalUncertaintyDeg);
    }
    EXPECT_EQ(frames, 100);
    exact.print("worst with exact corners");
    noisy.print("worst with corners 0.5 px off");
    std::cout << "with corners 0.5 px off, of 100: platePx within 0.5 px " << noisyWithin.platePx << ", R within 2 % "
              << noisyWithin.slant << " (marked imprecise " << noisyWithin.slantMarked << "), vertical within 1° "
              << noisyWithin.vertical << " (marked " << noisyWithin.verticalMarked << "), horizontal within 2° "
              << noisyWithin.horizontal << " (marked " << noisyWithin.horizontalMarked << "); vertical uncertainty "
              << noisyWithin.leastVerticalUncertainty << "..." << noisyWithin.worstVerticalUncertainty << "°\n";
    std::cout << "with corners 0.5 px off, of 100: height within tolerance " << noisyWithin.height << " (marked "
              << noisyWithin.heightMarked << ", worst " << noisyWithin.worstHeightM << " m, worst unmarked "
              << noisyWithin.worstUnmarkedHeightM << " m, stated " << noisyWithin.leastHeightUncertainty << "..."
              << noisyWithin.worstHeightUncertainty << " m), tilt within 1° " << noisyWithin.tilt << " (marked "
              << noisyWithin.tiltMarked << ", worst unmarked " << noisyWithin.worstUnmarkedTiltDeg << "°, stated "
              << noisyWithin.leastTiltUncertainty << "..." << noisyWithin.worstTiltUncertainty
              << "°), along within 2 % of R " << noisyWithin.along << " (marked " << noisyWithin.alongMarked
              << ", worst " << noisyWithin.worstAlongM << " m), offset within 2 % of R " << noisyWithin.offset
              << " (marked ambiguous or imprecise " << noisyWithin.offsetMarked << ", worst " << noisyWithin.worstOffsetM
              << " m), roll within 1° " << noisyWithin.roll << " (marked " << noisyWithin.rollMarked << ")\n";
}

// ---- which of the two poses ----

// The two solutions as the choice sees them: the plate in front of the lens, the lens before its
// face, its height above the plate's centre and its reprojection error. The Russian plate is
// 0.112 m high, so its lower edge is 0.056 m below its centre.
struct ChoiceCase {
    const char* name;
    std::vector<PoseCandidate> candidates;
    std::optional<std::size_t> chosen;
    std::optional<std::size_t> other;
    bool ambiguous;
};
void PrintTo(const ChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class PoseChoiceRule : public testing::TestWithParam<ChoiceCase> {};

TEST_P(PoseChoiceRule, KeepsThePossiblePoseWithTheLeastError)
{
    const ChoiceCase& c = GetParam();
    const PoseChoice got = choosePlatePose(c.candidates, 0.112);
    EXPECT_EQ(got.chosen, c.chosen);
    EXPECT_EQ(got.other, c.other);
    EXPECT_EQ(got.ambiguous, c.ambiguous);
}

const double justOverOneAndAHalf = std::nextafter(1.5, 2.0);
const double justOverHalfAPixel = std::nextafter(0.5, 1.0);
const double atTheLowerEdge = -0.056;
const double justAboveTheLowerEdge = std::nextafter(-0.056, 0.0);
const double notANumber = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Table, PoseChoiceRule,
    testing::Values(
        // Both possible: the better fit, whichever comes first; 2.0 > 1.5 x 0.8 and > 0.5 px.
        ChoiceCase{"theBetterFitFirst", {{true, 20, 5, 0.8}, {true, 20, 5, 2.0}}, 0, 1, false},
        ChoiceCase{"theBetterFitSecond", {{true, 20, 5, 2.0}, {true, 19, 4, 0.8}}, 1, 0, false},
        // Within the factor: 1.5 x 1.0, and a hair beyond it.
        ChoiceCase{"atTheFactor", {{true, 20, 5, 1.0}, {true, 20, 5, 1.5}}, 0, 1, true},
        ChoiceCase{"justBeyondTheFactor", {{true, 20, 5, 1.0}, {true, 20, 5, justOverOneAndAHalf}}, 0, 1, false},
        // Both within half a pixel of clicking, however far apart their ratio.
        ChoiceCase{"bothWithinTheClicksError", {{true, 20, 5, 0.1}, {true, 20, 5, 0.5}}, 0, 1, true},
        ChoiceCase{"justBeyondTheClicksError", {{true, 20, 5, 0.1}, {true, 20, 5, justOverHalfAPixel}}, 0, 1, false},
        ChoiceCase{"equalFitsTakeTheFirst", {{true, 20, 5, 0.7}, {true, 20, 5, 0.7}}, 0, 1, true},
        // The better fit puts the lens 7.3 m below the plate: the other is taken, and it is not
        // ambiguous, though 0.6 px is within 1.5 x 1.4 px.
        ChoiceCase{"theBetterFitBelowThePlate", {{true, 20, -7.3, 0.6}, {true, 20, 5, 1.4}}, 1, 0, false},
        // The lens at the plate's centre is at its level; at its lower edge it is below it.
        ChoiceCase{"atThePlatesCentre", {{true, 20, 0, 0.6}, {true, 20, 5, 0.8}}, 0, 1, true},
        ChoiceCase{"justAboveTheLowerEdge", {{true, 20, justAboveTheLowerEdge, 0.6}, {true, 20, 5, 2.0}}, 0, 1, false},
        ChoiceCase{"atTheLowerEdge", {{true, 20, atTheLowerEdge, 0.6}, {true, 20, 5, 2.0}}, 1, 0, false},
        // The plate behind the lens: a corner at no positive depth, or the lens behind its face.
        ChoiceCase{"aCornerBehindTheLens", {{false, 20, 5, 0.6}, {true, 20, 5, 0.8}}, 1, 0, false},
        ChoiceCase{"theLensBehindTheFace", {{true, -20, 5, 0.6}, {true, 20, 5, 0.8}}, 1, 0, false},
        ChoiceCase{"theLensInThePlatesPlane", {{true, 0, 5, 0.6}, {true, 20, 5, 0.8}}, 1, 0, false},
        // Nothing possible: none chosen; the other is the best fit, to say what was refused.
        ChoiceCase{"bothBelowThePlate", {{true, 20, -3, 0.9}, {true, 20, -7.3, 0.6}}, std::nullopt, 1, false},
        ChoiceCase{"onlyOneAndPossible", {{true, 20, 5, 0.6}}, 0, std::nullopt, false},
        ChoiceCase{"onlyOneAndBelow", {{true, 20, -5, 0.6}}, std::nullopt, 0, false},
        ChoiceCase{"none", {}, std::nullopt, std::nullopt, false},
        // A value that is not a number proves nothing.
        ChoiceCase{"heightNotANumber", {{true, 20, notANumber, 0.6}, {true, 20, 5, 0.8}}, 1, 0, false},
        ChoiceCase{"alongNotANumber", {{true, notANumber, 5, 0.6}, {true, 20, 5, 0.8}}, 1, 0, false},
        ChoiceCase{"errorNotANumber", {{true, 20, 5, notANumber}, {true, 20, 5, 0.8}}, 1, 0, false}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// Random plans as in the table above, each plate's corners moved by a whole pixel: no chosen
// pose puts the lens below the plate (every plan has it 1.5 m above or more), and the mark
// "неоднозначно" stands exactly where the other pose is possible and fits within the factor.
TEST(PlatePose, NoisyCornersNeverPutTheCameraBelowThePlate)
{
    std::mt19937 rng(20240611);
    const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const std::vector<Camera> cameras{{1920, 1080, 3}, {1280, 720, 2}, {2560, 1440, 4}, {3840, 2160, 6}, {768, 576, 2}};
    int frames = 0, ambiguous = 0, otherBelow = 0, otherBelowButCloser = 0, refused = 0;
    double lowestChosenM = 1e9;
    for (int attempt = 0; frames < 200 && attempt < 10000; ++attempt) {
        const Camera c = cameras[static_cast<std::size_t>(attempt) % cameras.size()];
        const double H = uniform(1.5, 8);
        const double L = uniform(8, 35);
        const double h = uniform(0, std::min(6.0, 0.5 * L));
        const SensorSize sensor = sensorSizeFor(c.W, c.rows, c.matrix);
        const double F = uniform(90, 400) * (sensor.width / c.W) * std::hypot(L, H) / 0.52;
        const Plan p = makePlan(H, L, h, F, c.W, c.rows, c.matrix);
        const double aOpt = std::sqrt(L * L - h * h);
        const double a = uniform(0.4 * aOpt, 2.0 * aOpt);
        const std::optional<CheckPoint> truth = planPointAt(p.computed, p.typed, p.settings, a);
        ASSERT_TRUE(truth);
        if (!truth->inFrame)
            continue;
        std::optional<std::vector<FramePixel>> corners = projectedCorners(p, a);
        ASSERT_TRUE(corners);
        ++frames;
        for (FramePixel& q : *corners) {
            const double angle = uniform(0, 2 * std::numbers::pi);
            q.x += std::cos(angle);
            q.y += std::sin(angle);
        }
        const std::string where = "frame " + std::to_string(frames) + ": " + std::to_string(c.W) + "x"
                                  + std::to_string(c.rows) + " H " + std::to_string(H) + " L " + std::to_string(L)
                                  + " h " + std::to_string(h) + " F " + std::to_string(F * 1000) + " mm a "
                                  + std::to_string(a) + " corners " + cornersText(*corners);
        const FrameVerification v = verifyFrame(p.computed, p.typed, p.settings, *corners);
        if (!v.ok()) {
            // Only a frame whose every pose is below the plate may be refused, and it says so.
            EXPECT_EQ(v.pose.error, "По этим углам камера оказывается ниже номера: проверьте отмеченные углы или "
                                        "возьмите кадр, где номер крупнее") << where;
            ++refused;
            continue;
        }
        const PlatePose& pose = v.pose;
        EXPECT_GT(pose.measured.heightAbovePlate, -0.056) << where;
        EXPECT_GT(pose.measured.along, 0) << where;
        lowestChosenM = std::min(lowestChosenM, pose.measured.heightAbovePlate);
        if (!pose.otherMeasured) {
            EXPECT_FALSE(pose.ambiguous) << where;
            continue;
        }
        const PlateGeometry& other = *pose.otherMeasured;
        EXPECT_EQ(pose.otherPossible, other.heightAbovePlate > -0.056 && other.along > 0) << where;
        // Of two possible poses the better fit is shown.
        if (pose.otherPossible) {
            EXPECT_LE(pose.reprojectionPx, pose.otherReprojectionPx) << where;
        }
        const bool alike = pose.otherReprojectionPx <= std::max(1.5 * pose.reprojectionPx, 0.5);
        EXPECT_EQ(pose.ambiguous, pose.otherPossible && alike) << where;
        // The horizontal rules carry the same mark.
        for (const VerifyRule& r : v.rules) {
            if (r.id == RuleId::maxHorizontalDeg) {
                EXPECT_EQ(r.ambiguous, pose.ambiguous) << where;
            }
        }
        ambiguous += pose.ambiguous;
        otherBelow += !pose.otherPossible;
        otherBelowButCloser += !pose.otherPossible && pose.otherReprojectionPx < pose.reprojectionPx;
    }
    EXPECT_EQ(frames, 200);
    std::cout << "with corners 1 px off, of " << frames << ": refused " << refused << ", marked ambiguous "
              << ambiguous << ", the other pose below the plate " << otherBelow << " (the better fit "
              << otherBelowButCloser << "), the lowest chosen " << lowestChosenM << " m above the plate\n";
}

// Hand-picked frames from that loop, their corners as clicked: what is shown and why.
struct FrameChoiceCase {
    const char* name;
    double H, L, h, F;              // the plan: m, m, m, m of focal length
    int W, rows, matrix;
    std::vector<FramePixel> corners;    // empty: the plan's own, exact, at the optimum point
    double heightAbovePlate;        // the pose shown, m
    double otherHeightAbovePlate;   // the other pose, m
    double reprojectionPx, otherReprojectionPx;
    bool otherPossible, ambiguous;
};
void PrintTo(const FrameChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class FrameChoice : public testing::TestWithParam<FrameChoiceCase> {};

TEST_P(FrameChoice, ShowsThePossiblePose)
{
    const FrameChoiceCase& c = GetParam();
    const Plan p = makePlan(c.H, c.L, c.h, c.F, c.W, c.rows, c.matrix);
    std::vector<FramePixel> corners = c.corners;
    if (corners.empty()) {
        const std::optional<std::vector<FramePixel>> exact = projectedCorners(p, std::sqrt(c.L * c.L - c.h * c.h));
        ASSERT_TRUE(exact);
        corners = *exact;
    }
    const FrameVerification v = verifyFrame(p.computed, p.typed, p.settings, corners);
    ASSERT_TRUE(v.ok()) << v.pose.error;
    ASSERT_TRUE(v.pose.otherMeasured);
    EXPECT_NEAR(v.pose.measured.heightAbovePlate, c.heightAbovePlate, 0.005);
    EXPECT_NEAR(v.pose.otherMeasured->heightAbovePlate, c.otherHeightAbovePlate, 0.005);
    EXPECT_NEAR(v.pose.reprojectionPx, c.reprojectionPx, 0.0005);
    EXPECT_NEAR(v.pose.otherReprojectionPx, c.otherReprojectionPx, 0.0005);
    EXPECT_EQ(v.pose.otherPossible, c.otherPossible);
    EXPECT_EQ(v.pose.ambiguous, c.ambiguous);
    // The table says it on the offset, the horizontal angle and the rules that rest on it.
    const std::string mark = " (неоднозначно)";
    int marked = 0;
    for (const VerifyRow& row : verifyRows(v)) {
        const bool says = row.measured.size() > mark.size()
                          && row.measured.compare(row.measured.size() - mark.size(), mark.size(), mark) == 0;
        marked += says;
        if (row.label == "Смещение поперёк дороги" || row.label == "Угол по горизонтали"
            || row.label == "Правило «Угол по горизонтали» ≤ 30") {
            EXPECT_EQ(says, c.ambiguous) << row.label << ": " << row.measured;
        }
    }
    EXPECT_EQ(marked, c.ambiguous ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FrameChoice,
    testing::Values(
        // The plan's own corners: the mirrored pose puts the lens 4.98 m below the plate and fits
        // within half a pixel, yet it is no pose a camera can have.
        FrameChoiceCase{"exactCorners", 5, 20, 3, 0.012, 1920, 1080, 3, {}, 5.0, -4.983, 0, 0.0738, false, false},
        // The pose below fits better (0.385 px against 0.512): the one above is shown, unmarked.
        FrameChoiceCase{"theBetterFitBelow", 1.678710, 15.489280, 0.733699, 0.011171785, 1280, 720, 2,
                        {{584.36, 368.27}, {680.51, 367.1}, {680.52, 389.83}, {584.01, 389.24}},
                        0.440, -0.467, 0.5121, 0.3849, false, false},
        // The lens 1 mm below the plate's centre is at its level; the pose 1.04 m below fits a
        // hair better and is the one no longer shown.
        FrameChoiceCase{"atThePlatesLevel", 2.990566, 28.057567, 3.651441, 0.024387524, 1920, 1080, 3,
                        {{1442.49, 112.22}, {1515.68, 112.54}, {1517.34, 129.16}, {1440.48, 128.75}},
                        -0.001, -1.039, 0.9201, 0.9192, false, false},
        // Both above the lower edge and 0.625 px within 1.5 x 0.602 px: ambiguous, the better shown.
        FrameChoiceCase{"bothPossible", 2.076032, 9.279193, 1.432069, 0.012890155, 1920, 1080, 3,
                        {{1149.66, 158.84}, {1292.61, 160.44}, {1290.73, 192.04}, {1150.26, 189.83}},
                        0.073, 0.338, 0.6017, 0.6248, true, true}),
    [](const testing::TestParamInfo<FrameChoiceCase>& info) { return std::string(info.param.name); });

// Both poses of this frame put the lens below the plate (its corners 1 px off a plate 21 px
// high): it is refused, not shown 7 m below.
TEST(PlatePose, AFrameWithOnlyPosesBelowThePlateIsRefused)
{
    const Plan p = makePlan(7.291436, 19.485607, 2.641110, 0.009569713, 3840, 2160, 6);
    const std::vector<FramePixel> corners{{2015.45, 688.35}, {2119.68, 693.16}, {2119.57, 714.58}, {2014.17, 711.98}};
    const FrameVerification v = verifyFrame(p.computed, p.typed, p.settings, corners);
    EXPECT_FALSE(v.ok());
    EXPECT_EQ(v.pose.error, "По этим углам камера оказывается ниже номера: проверьте отмеченные углы или возьмите "
                            "кадр, где номер крупнее");
    EXPECT_TRUE(v.rules.empty());
    EXPECT_TRUE(verifyRows(v).empty());
}

// ---- a frame taken at another size ----

TEST(PlatePose, ImageOfAnotherSizeIsScaledToTheCamera)
{
    const Plan p = makePlan(5, 20, 3, 0.012, 1920, 1080, 3);
    const double a = std::sqrt(20.0 * 20.0 - 9.0);
    const std::optional<std::vector<FramePixel>> corners = projectedCorners(p, a);
    ASSERT_TRUE(corners);
    std::vector<FramePixel> half = *corners;
    for (FramePixel& q : half)
        q = {q.x / 2, q.y / 2};
    const FrameVerification full = verifyFrame(p.computed, p.typed, p.settings, *corners);
    const FrameVerification small = verifyFrame(p.computed, p.typed, p.settings, half, 960, 540);
    ASSERT_TRUE(full.ok() && small.ok());
    EXPECT_DOUBLE_EQ(small.pose.scaleX, 2);
    EXPECT_DOUBLE_EQ(small.pose.scaleY, 2);
    ASSERT_EQ(small.pose.notes.size(), 1u);
    EXPECT_EQ(small.pose.notes[0], "Кадр 960×540 пересчитан к разрешению камеры 1920×1080 (×2)");
    EXPECT_NEAR(small.pose.measured.slant, full.pose.measured.slant, 1e-9);
    EXPECT_NEAR(small.pose.measured.platePx, full.pose.measured.platePx, 1e-9);
    EXPECT_TRUE(full.pose.notes.empty());
}

// ---- the verdict and the table ----

// A frame taken from where the plan puts the camera matches it; one taken from a camera mounted
// at 2 m instead of the planned 5 m says so on the rows it changes, by more than a quarter of the
// plan's value (and 5° for an angle).
TEST(PlatePose, ValuesFarFromThePlanAreMarked)
{
    const Plan planned = makePlan(5, 20, 3, 0.012, 1920, 1080, 3);
    const double a = std::sqrt(20.0 * 20.0 - 9.0);
    const std::optional<std::vector<FramePixel>> same = projectedCorners(planned, a);
    ASSERT_TRUE(same);
    for (const VerifyRow& row : verifyRows(verifyFrame(planned.computed, planned.typed, planned.settings, *same)))
        EXPECT_FALSE(row.farFromPlan) << row.label;

    const Plan low = makePlan(2, 20, 3, 0.012, 1920, 1080, 3);
    const std::optional<std::vector<FramePixel>> seen = projectedCorners(low, std::sqrt(20.0 * 20.0 - 9.0));
    ASSERT_TRUE(seen);
    const FrameVerification v = verifyFrame(planned.computed, planned.typed, planned.settings, *seen);
    ASSERT_TRUE(v.ok()) << v.pose.error;
    std::vector<std::string> far;
    for (const VerifyRow& row : verifyRows(v))
        if (row.farFromPlan)
            far.push_back(row.label);
    // 2 m against 5, 5.7° against 14.0° (vertical angle and tilt); the distances change by under
    // a quarter.
    EXPECT_EQ(far, (std::vector<std::string>{"Высота камеры над номером", "Угол по вертикали", "Наклон камеры"}));
}

TEST(PlatePose, RulesRateTheMeasuredValuesBesideThePlan)
{
    // 1920 x 1080 on 1/2.7", 12 mm, at the optimum point: the checks give the plate 133.7 px
    // wide and its characters 14.6 px, under the basic profile's 15 px.
    const Plan p = makePlan(5, 20, 3, 0.012, 1920, 1080, 3);
    const double a = std::sqrt(20.0 * 20.0 - 9.0);
    const std::optional<std::vector<FramePixel>> corners = projectedCorners(p, a);
    ASSERT_TRUE(corners);
    const FrameVerification v = verifyFrame(p.computed, p.typed, p.settings, *corners);
    ASSERT_TRUE(v.ok()) << v.pose.error;
    ASSERT_TRUE(v.plan);
    // Blur needs the motion and the frames rule the track: a frame rates the other four.
    std::vector<RuleId> ids;
    for (const VerifyRule& r : v.rules)
        ids.push_back(r.id);
    EXPECT_EQ(ids, (std::vector<RuleId>{RuleId::minCharPx, RuleId::minStrokePx, RuleId::maxVerticalDeg,
                                        RuleId::maxHorizontalDeg}));
    EXPECT_NEAR(v.rules[0].value, 10.7, 0.05);
    EXPECT_EQ(v.rules[0].status, CheckStatus::fail);
    EXPECT_EQ(v.rules[0].planStatus, CheckStatus::fail);
    EXPECT_NEAR(v.rules[2].value, 14.0, 0.05);     // atan(5 / 20)
    EXPECT_EQ(v.rules[2].status, CheckStatus::pass);
    EXPECT_EQ(v.worstStatus(), CheckStatus::fail);

    const std::vector<VerifyRow> rows = verifyRows(v);
    ASSERT_GE(rows.size(), 11u);
    EXPECT_EQ(rows[2].label, "Расстояние до номера");
    // sqrt(20^2 + 5^2); a 134 px plate clicked to half a pixel leaves it uncertain by more than 2 %.
    EXPECT_EQ(rows[2].measured.rfind("20.62 (±", 0), 0u) << rows[2].measured;
    EXPECT_EQ(rows[2].plan, "20.62");
    EXPECT_EQ(rows[2].difference, "0.00");
    // The height and the tilt rest on the same foreshortening as the vertical angle, so they
    // carry its mark too: atan2(5, 20) = 14.0° and 5 m, both far beyond 1° and 2.5 cm at half a pixel.
    EXPECT_EQ(rows[3].label, "Высота камеры над номером");
    EXPECT_EQ(rows[3].measured.rfind("5.00 (±", 0), 0u) << rows[3].measured;
    EXPECT_EQ(rows[3].plan, "5.00");
    EXPECT_EQ(rows[8].label, "Наклон камеры");
    EXPECT_EQ(rows[8].measured.rfind("14.0 (±", 0), 0u) << rows[8].measured;
    EXPECT_TRUE(v.pose.heightImprecise);
    EXPECT_TRUE(v.pose.tiltImprecise);
    EXPECT_NEAR(v.pose.tiltUncertaintyDeg, v.pose.verticalUncertaintyDeg, 0.1 * v.pose.verticalUncertaintyDeg);
    // The roll is read against the plate's own vertical edges, which share that foreshortening.
    EXPECT_EQ(rows[9].label, "Завал горизонта");
    EXPECT_EQ(rows[9].measured.rfind("0.0 (±", 0), 0u) << rows[9].measured;
    EXPECT_TRUE(v.pose.rollImprecise);
    // The mirrored pose fits within half a pixel but puts the lens below the plate: the offset
    // is not "неоднозначно", only imprecise.
    EXPECT_EQ(rows[5].measured.rfind("3.00 (±", 0), 0u) << rows[5].measured;
    EXPECT_EQ(rows.back().label, "Правило «Угол по горизонтали» ≤ 30");
    // atan2(3, 19.77).
    EXPECT_FALSE(v.pose.ambiguous);
    EXPECT_FALSE(v.pose.otherPossible);
    EXPECT_EQ(rows.back().measured, "8.6");
    EXPECT_EQ(rows.back().status, CheckStatus::pass);

    // A roll a hair below zero reads as none, not "-0.0".
    FrameVerification level = v;
    level.pose.measured.rollDeg = -0.01;
    level.pose.rollImprecise = false;
    for (const VerifyRow& row : verifyRows(level))
        if (row.label == "Завал горизонта") {
            EXPECT_EQ(row.measured, "0.0");
            EXPECT_EQ(row.difference, "0.0");
        }
}

// ---- the rules rate magnitudes ----

// A plate a metres along and y across (the pole's side at 0) under a wide lens aimed straight
// down the road: a plate on either side of the aim is the same plate mirrored.
struct MirrorCase {
    const char* name;
    double along, across;           // m
    double horizontalDeg;           // the rated magnitude
    CheckStatus horizontal, vertical, angleSum;
};
void PrintTo(const MirrorCase& c, std::ostream* os)
{
    *os << c.name << " (" << c.along << " m along, ±" << c.across << " m across)";
}

class MirroredPlacement : public testing::TestWithParam<MirrorCase> {};

TEST_P(MirroredPlacement, RatesBothSidesAlike)
{
    const MirrorCase& c = GetParam();
    // 5 m up, aimed at 12 m straight along the road (h = 0); 2.8 mm on 1/2.7" sees ±43° across.
    Plan p = makePlan(5, 12, 0, 0.0028, 1920, 1080, 3);
    p.settings.profile.setRule(RuleId::maxAngleSumDeg, RuleLimit{50, std::nullopt});
    std::array<std::optional<CheckStatus>, 2> sums;
    for (const double side : {1.0, -1.0}) {
        // The camera keeps its aim down the road; only the plate moves across.
        const std::optional<InstalledCamera> cam = installedCamera(p.computed, p.typed, p.settings);
        ASSERT_TRUE(cam);
        std::vector<FramePixel> corners;
        const double w = p.settings.plate.widthM / 2, ht = p.settings.plate.heightM / 2;
        const double y = side * c.across;
        for (const auto& [cy, cz] : {std::pair{y + w, ht}, std::pair{y - w, ht}, std::pair{y - w, -ht}, std::pair{y + w, -ht}}) {
            const std::optional<FramePixel> px = planFramePixel(p.computed, *cam, c.along, cy, cz);
            ASSERT_TRUE(px);
            corners.push_back(*px);
        }
        const FrameVerification v = verifyFrame(p.computed, p.typed, p.settings, corners);
        ASSERT_TRUE(v.ok()) << v.pose.error;
        const std::string where = side > 0 ? "towards the track" : "towards the pole";
        // The shown angle keeps its side; the rules see its size.
        EXPECT_NEAR(std::fabs(v.pose.measured.horizontalDeg), c.horizontalDeg, 0.1) << where;
        for (const VerifyRule& r : v.rules) {
            if (r.id == RuleId::maxHorizontalDeg) {
                EXPECT_NEAR(r.value, c.horizontalDeg, 0.1) << where;
                EXPECT_EQ(r.status, c.horizontal) << where;
            } else if (r.id == RuleId::maxVerticalDeg) {
                EXPECT_EQ(r.status, c.vertical) << where;
            } else if (r.id == RuleId::maxAngleSumDeg) {
                EXPECT_NEAR(r.value, std::fabs(v.pose.measured.verticalDeg) + c.horizontalDeg, 0.1) << where;
                EXPECT_EQ(r.status, c.angleSum) << where;
                sums[side > 0 ? 0 : 1] = r.status;
            }
        }
    }
    ASSERT_TRUE(sums[0] && sums[1]);
    EXPECT_EQ(*sums[0], *sums[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MirroredPlacement,
    testing::Values(
        // atan(6.69 / 10) = 33.8°, atan(5 / 12.03) = 22.6°: both beyond their limits.
        MirrorCase{"beyondTheLimit", 10, 6.69, 33.8, CheckStatus::fail, CheckStatus::pass, CheckStatus::fail},
        // atan(3.01 / 5.5) = 28.7°, within 10 % of 30; atan(5 / 6.27) = 38.6°, the sum 67.3.
        MirrorCase{"nearTheLimit", 5.5, 3.01, 28.7, CheckStatus::marginal, CheckStatus::fail, CheckStatus::fail},
        // atan(4.37 / 12) = 20.0°, atan(5 / 12.77) = 21.4°: the sum 41.4, 10 % short of 50.
        MirrorCase{"wellWithin", 12, 4.37, 20.0, CheckStatus::pass, CheckStatus::pass, CheckStatus::pass}),
    [](const testing::TestParamInfo<MirrorCase>& info) { return std::string(info.param.name); });

// ---- bad input ----

struct BadCase {
    const char* name;
    std::vector<FramePixel> corners;
    const char* message;    // the start of the error
};
void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.name;
}

class BadCorners : public testing::TestWithParam<BadCase> {};

TEST_P(BadCorners, AreRefusedWithAClearMessage)
{
    const Plan p = makePlan(5, 20, 3, 0.012, 1920, 1080, 3);
    const FrameVerification v = verifyFrame(p.computed, p.typed, p.settings, GetParam().corners);
    EXPECT_FALSE(v.ok());
    EXPECT_EQ(v.pose.error.rfind(GetParam().message, 0), 0u) << v.pose.error;
    EXPECT_TRUE(verifyRows(v).empty());
}

const double nan = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Table, BadCorners,
    testing::Values(
        BadCase{"three", {{900, 500}, {1000, 500}, {1000, 530}}, "Нужно четыре угла номера"},
        BadCase{"none", {}, "Нужно четыре угла номера"},
        BadCase{"five", {{900, 500}, {1000, 500}, {1000, 530}, {900, 530}, {950, 520}}, "Нужно четыре угла номера"},
        BadCase{"threeInALine", {{900, 500}, {1000, 500}, {1100, 500.5}, {900, 530}}, "Три угла («левый верхний», «правый верхний», «правый нижний») лежат на одной прямой"},
        BadCase{"twoTheSame", {{900, 500}, {1000, 500}, {1000, 530}, {1000.5, 530}}, "Углы «правый нижний» и «левый нижний» совпадают"},
        BadCase{"selfCrossing", {{900, 500}, {1000, 500}, {900, 530}, {1000, 530}}, "Стороны номера пересекаются"},
        BadCase{"concave", {{900, 500}, {1000, 500}, {950, 505}, {900, 530}}, "Четырёхугольник невыпуклый"},
        BadCase{"anticlockwiseIsBehindTheCamera", {{900, 500}, {900, 530}, {1000, 530}, {1000, 500}}, "При таком порядке углов номер оказывается за камерой"},
        BadCase{"notANumber", {{nan, 500}, {1000, 500}, {1000, 530}, {900, 530}}, "Угол «левый верхний» задан не числом"},
        // No image size given: the corners are on the camera's own 1920 x 1080 frame.
        BadCase{"beyondTheCamerasFrame", {{1900, 500}, {1925, 500}, {1925, 530}, {1900, 530}}, "Угол «правый верхний» (1925, 500) лежит вне кадра 1920×1080"},
        BadCase{"aboveTheCamerasFrame", {{900, -2}, {1000, -2}, {1000, 30}, {900, 30}}, "Угол «левый верхний» (900, -2) лежит вне кадра 1920×1080"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// A plate 383 x 201 px cannot have been clicked on a frame of 1 x 1: a pose from it is not rated.
TEST(PlatePose, CornersOffTheImageAreNotRated)
{
    const Plan p = makePlan(5, 20, 3, 0.012, 1920, 1080, 3);
    const std::vector<FramePixel> corners{{0, 0}, {383, 0}, {383, 201}, {0, 201}};
    const FrameVerification tiny = verifyFrame(p.computed, p.typed, p.settings, corners, 1, 1);
    EXPECT_FALSE(tiny.ok());
    EXPECT_EQ(tiny.pose.error, "Угол «правый верхний» (383, 0) лежит вне кадра 1×1: углы отмечаются на самом кадре");
    EXPECT_TRUE(tiny.rules.empty());
    EXPECT_TRUE(verifyRows(tiny).empty());
    // The same corners on a frame they fit are read.
    EXPECT_TRUE(verifyFrame(p.computed, p.typed, p.settings, corners, 384, 202).ok());
}

struct OffImageCase {
    const char* name;
    std::vector<FramePixel> corners;
    int width, rows;
    const char* message;    // empty: none
};
void PrintTo(const OffImageCase& c, std::ostream* os)
{
    *os << c.name << " on " << c.width << "x" << c.rows;
}

class CornerOffImage : public testing::TestWithParam<OffImageCase> {};

TEST_P(CornerOffImage, NamesTheFirstCornerOffTheImage)
{
    const OffImageCase& c = GetParam();
    const std::optional<std::string> got = cornerOutsideImage(c.corners, c.width, c.rows);
    if (std::string(c.message).empty())
        EXPECT_FALSE(got) << *got;
    else
        EXPECT_EQ(got.value_or("(none)"), c.message);
}

const double belowMargin = std::nextafter(-plateCornerMarginPx, -2.0);

INSTANTIATE_TEST_SUITE_P(
    Table, CornerOffImage,
    testing::Values(
        OffImageCase{"inside", {{10, 10}, {90, 10}, {90, 40}, {10, 40}}, 100, 50, ""},
        // One pixel of margin each side: a click on the edge pixel's outer border, or just past it.
        OffImageCase{"onTheMargin", {{-1, -1}, {101, -1}, {101, 51}, {-1, 51}}, 100, 50, ""},
        OffImageCase{"justLeftOfTheMargin", {{belowMargin, 10}, {90, 10}, {90, 40}, {10, 40}}, 100, 50, "Угол «левый верхний» (-1, 10) лежит вне кадра 100×50: углы отмечаются на самом кадре"},
        OffImageCase{"rightOfTheMargin", {{10, 10}, {101.01, 10}, {90, 40}, {10, 40}}, 100, 50, "Угол «правый верхний» (101.01, 10) лежит вне кадра 100×50: углы отмечаются на самом кадре"},
        OffImageCase{"belowTheMargin", {{10, 10}, {90, 10}, {90, 51.5}, {10, 40}}, 100, 50, "Угол «правый нижний» (90, 51.5) лежит вне кадра 100×50: углы отмечаются на самом кадре"},
        OffImageCase{"theFirstOfTwoIsNamed", {{10, 10}, {90, 10}, {90, 40}, {-5, 60}}, 100, 50, "Угол «левый нижний» (-5, 60) лежит вне кадра 100×50: углы отмечаются на самом кадре"},
        OffImageCase{"aPlateOnAOnePixelFrame", {{0, 0}, {383, 0}, {383, 201}, {0, 201}}, 1, 1, "Угол «правый верхний» (383, 0) лежит вне кадра 1×1: углы отмечаются на самом кадре"},
        OffImageCase{"unknownSize", {{10, 10}, {9000, 10}, {90, 40}, {10, 40}}, 0, 0, ""},
        OffImageCase{"notANumberIsLeftToThePose", {{nan, 10}, {90, 10}, {90, 40}, {10, 40}}, 100, 50, ""}),
    [](const testing::TestParamInfo<OffImageCase>& info) { return std::string(info.param.name); });

TEST(PlatePose, CameraWithoutASizeIsNamed)
{
    PlatePoseInput in;
    in.plate = russianPlate();
    in.corners = {{900, 500}, {1000, 500}, {1000, 530}, {900, 530}};
    EXPECT_EQ(solvePlatePose(in).error, "Камера не задана: нет разрешения, матрицы или фокусного расстояния");
}

// ---- the corners typed as text ----

struct ParseCase {
    const char* text;
    std::vector<FramePixel> corners;    // empty: an error
    const char* error;
};
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class CornerText : public testing::TestWithParam<ParseCase> {};

TEST_P(CornerText, ReadsFourCornersOrSaysWhy)
{
    const CornerParse got = parseCorners(GetParam().text);
    if (GetParam().corners.empty()) {
        EXPECT_FALSE(got.corners);
        EXPECT_EQ(got.error, GetParam().error);
        return;
    }
    ASSERT_TRUE(got.corners) << got.error;
    ASSERT_EQ(got.corners->size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ((*got.corners)[i].x, GetParam().corners[i].x);
        EXPECT_DOUBLE_EQ((*got.corners)[i].y, GetParam().corners[i].y);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CornerText,
    testing::Values(
        ParseCase{"1,2;3,4;5,6;7,8", {{1, 2}, {3, 4}, {5, 6}, {7, 8}}, ""},
        ParseCase{" 901.5 , 500 ; 1000,500.25;1000,530;900,530; ", {{901.5, 500}, {1000, 500.25}, {1000, 530}, {900, 530}}, ""},
        ParseCase{"-3,2;3,4;5,6;7,8", {{-3, 2}, {3, 4}, {5, 6}, {7, 8}}, ""},
        ParseCase{"1,2;3,4;5,6", {}, "нужно четыре угла «x,y» через «;» (левый верхний, правый верхний, правый нижний, левый нижний), задано 3"},
        ParseCase{"", {}, "нужно четыре угла «x,y» через «;» (левый верхний, правый верхний, правый нижний, левый нижний), задано 1"},
        ParseCase{"1,2;3;5,6;7,8", {}, "угол 2 (правый верхний): нужно «x,y» с десятичной точкой, получено «3»"},
        ParseCase{"1,5,2;3,4;5,6;7,8", {}, "угол 1 (левый верхний): нужно «x,y» с десятичной точкой, получено «1,5,2»"},
        ParseCase{"1,2;3,4;5,abc;7,8", {}, "угол 3 (правый нижний): «abc» не число (нужна десятичная точка)"},
        ParseCase{"1,2;3,4;5,6;7,1e999", {}, "угол 4 (левый нижний): «1e999» не число (нужна десятичная точка)"},
        ParseCase{"1,2;3,4;5,6;,8", {}, "угол 4 (левый нижний): «» не число (нужна десятичная точка)"}));

TEST(PlatePose, CornersTextReadsBack)
{
    const std::vector<FramePixel> corners{{901.5, 500}, {1000, 500.25}, {1000, 530}, {900.123, 530}};
    EXPECT_EQ(cornersText(corners), "901.5,500;1000,500.25;1000,530;900.12,530");
    const CornerParse back = parseCorners(cornersText(corners));
    ASSERT_TRUE(back.corners);
    EXPECT_DOUBLE_EQ((*back.corners)[3].x, 900.12);
}

}  // namespace
}  // namespace kadrion

namespace kadrion {
namespace {

// A frame taken at the optimum point of a camera 6 m up, L 20 m, its pole 2 m aside: the corners
// give the lens 6 m above the plate 20 m away on the ground, 13.97598° above the headlights' dipped
// beam (atan(5.35 / 20) - 1°), as the plan has it; a rear plate's frame does not rate it.
TEST(PlatePose, HeadlightsRatedFromTheFrameForFrontPlates)
{
    const SensorSize sensor = sensorSizeFor(1920, 1080, 3);
    const double F = 200 * (sensor.width / 1920) * std::hypot(20.0, 6.0) / 0.52;
    Plan p = makePlan(6, 20, 2, F, 1920, 1080, 3);
    p.settings.profile.setRule(RuleId::minAboveHeadlightsDeg, RuleLimit{20, std::nullopt});
    const std::optional<std::vector<FramePixel>> corners = projectedCorners(p, std::sqrt(396.0));
    ASSERT_TRUE(corners);
    for (PlateSide side : {PlateSide::front, PlateSide::rear}) {
        p.settings.plateSide = side;
        const FrameVerification v = verifyFrame(p.computed, p.typed, p.settings, *corners);
        ASSERT_TRUE(v.ok()) << v.pose.error;
        const auto rule = std::find_if(v.rules.begin(), v.rules.end(),
                                       [](const VerifyRule& r) { return r.id == RuleId::minAboveHeadlightsDeg; });
        if (side == PlateSide::rear) {
            EXPECT_EQ(rule, v.rules.end());
            continue;
        }
        ASSERT_NE(rule, v.rules.end());
        EXPECT_NEAR(rule->value, 13.975985, 0.01);
        EXPECT_EQ(rule->status, CheckStatus::fail);
        ASSERT_TRUE(rule->planValue);
        EXPECT_NEAR(*rule->planValue, 13.975985, 1e-4);
    }
}

}  // namespace
}  // namespace kadrion
