// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc_record.h"
#include "compute.h"
#include "units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace kadrion {
namespace {


// Relative closeness for values derived by hand in closed form.
::testing::AssertionResult Near(double actual, double expected, double relative = 1e-12)
{
    if (std::fabs(actual - expected) <= relative * std::fabs(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << relative << " of " << expected;
}

TEST(DefaultRecord, HoldsTheDefaultSetAndZeroResults)
{
    const CalcRecord r = defaultRecord();
    EXPECT_EQ(r.roadWidth, 2.5);
    EXPECT_EQ(r.HStand, 2.0);
    EXPECT_EQ(r.L, 15.0);
    EXPECT_EQ(r.h, 2.0);
    EXPECT_EQ(r.matrixType, 2);
    EXPECT_EQ(r.cameraW, 768);
    EXPECT_EQ(r.cameraH, 576);
    EXPECT_EQ(r.V, 25.0);
    EXPECT_EQ(r.N, 25);
    EXPECT_EQ(r.cameraRange, 1);
    EXPECT_EQ(r.sensorDiagonal, 0);
    EXPECT_EQ(r.F, 0);
    EXPECT_EQ(r.dL, 0);
    EXPECT_EQ(r.digitRate, 0);
    EXPECT_EQ(r.scaleCoef, 0);
}

TEST(SensorFormat, TableAndUnknownTypes)
{
    const struct {
        int type;
        double w, h, d;  // mm
    } cases[] = {{1, 3.6, 2.7, 4.5},    {2, 4.8, 3.6, 6.0},     {3, 5.37, 4.04, 6.72}, {4, 5.76, 4.29, 7.18},
                 {5, 6.17, 4.55, 7.66}, {6, 6.4, 4.8, 8.0},     {0, 0, 0, 0},          {7, 0, 0, 0},
                 {-1, 0, 0, 0}};
    for (const auto& c : cases) {
        const SensorFormat f = sensorFormat(c.type);
        EXPECT_DOUBLE_EQ(f.width * 1000, c.w) << c.type;
        EXPECT_DOUBLE_EQ(f.height * 1000, c.h) << c.type;
        EXPECT_DOUBLE_EQ(f.diagonal * 1000, c.d) << c.type;
    }
}

TEST(ComputeRecord, DefaultSetTakesTheAnalogBranch)
{
    CalcRecord r = defaultRecord();
    ASSERT_TRUE(computeRecord(r));
    // Worked by hand: with H = h both angle factors are sqrt(221) / 15; fieldOpt = 2.5 of them.
    EXPECT_TRUE(Near(r.sensorWidth, 0.0048));
    EXPECT_TRUE(Near(r.sensorHeight, 0.0036));
    EXPECT_TRUE(Near(r.alongRoad, 14.866068747318506));   // sqrt(221)
    EXPECT_TRUE(Near(r.slantRange, 15.132745950421556));  // sqrt(229)
    EXPECT_TRUE(Near(r.fieldOpt, 2.4776781245530843));
    EXPECT_TRUE(Near(r.fieldMin, 1.7839282496782207));    // 0.72 of fieldOpt
    EXPECT_TRUE(Near(r.fieldMax, 2.973213749463701));     // 1.2 of fieldOpt
    EXPECT_TRUE(Near(r.F, 0.029316633118002578));
    EXPECT_TRUE(Near(r.plateOptPx, 161.44147055911498));  // 160 px over the angle factor
    EXPECT_TRUE(Near(r.alpha, 0.13373158940994154));      // asin(2 / 15)
    EXPECT_TRUE(Near(r.beta, 0.13255153229667402));       // atan(2 / 15)
    // The "about" values of the default set.
    EXPECT_NEAR(r.F * 1000, 29.32, 0.005);
    EXPECT_NEAR(r.fieldOpt, 2.478, 0.0005);
    EXPECT_NEAR(r.alpha * degreesPerRadian, 7.66, 0.005);
    EXPECT_NEAR(r.beta * degreesPerRadian, 7.59, 0.005);
    EXPECT_NEAR(r.frameNear, 10.19, 0.005);
    EXPECT_NEAR(r.frameFar, 28.03, 0.005);
    EXPECT_NEAR(r.zoneNear, 10.71, 0.005);
    EXPECT_NEAR(r.zoneFar, 18.05, 0.005);
    EXPECT_NEAR(r.exposure, 0.01349, 0.000005);
    EXPECT_NEAR(r.plateOptPx, 161.4, 0.05);
    EXPECT_NEAR(r.totalAngle, 16.25, 0.005);
    // Both wedge angles clamp to half the horizontal view angle.
    EXPECT_EQ(r.wedgeAngleRoad, r.viewAngleH * 0.5);
    EXPECT_EQ(r.wedgeAngleOuter, r.viewAngleH * 0.5);
    EXPECT_NEAR(r.wedgeAngleRoad * degreesPerRadian, 4.68, 0.005);
    EXPECT_EQ(r.zoneLabels[0][0], 1.0);
    EXPECT_EQ(r.zoneLabels[0][1], 2.0);
    EXPECT_EQ(r.sensorDiagonal, 0.006);
    // Results the engine never writes.
    EXPECT_EQ(r.dL, 0);
    EXPECT_EQ(r.digitRate, 0);
    EXPECT_EQ(r.scaleCoef, 0);
}

TEST(ComputeRecord, FullHdTakesTheDigitalBranch)
{
    CalcRecord r = defaultRecord();
    r.cameraW = 1920;
    r.cameraH = 1080;
    ASSERT_TRUE(computeRecord(r));
    // A 6 mm diagonal in the 16:9 aspect; fields 2.5 times those of the 768-pixel image.
    EXPECT_TRUE(Near(r.sensorWidth, 0.0052294532227472965));
    EXPECT_TRUE(Near(r.fieldOpt, 6.19419531138271));
    EXPECT_NEAR(r.F * 1000, 12.78, 0.005);
    EXPECT_NEAR(r.fieldOpt, 6.19, 0.005);
    EXPECT_EQ(r.zoneLabels[0][0], 2.5);
    EXPECT_EQ(r.zoneLabels[0][1], 5.0);
    EXPECT_NEAR(r.plateOptPx, 161.4, 0.05);
}

TEST(ComputeRecord, FoModeAlwaysComputesDigitally)
{
    CalcRecord analog = defaultRecord();
    CalcRecord digital = defaultRecord();
    digital.enableScaleCalc = 1;
    ASSERT_TRUE(computeRecord(analog));
    ASSERT_TRUE(computeRecord(digital));
    EXPECT_TRUE(Near(digital.sensorWidth, 0.0048));  // 768 of 960 pixels along a 6 mm diagonal
    EXPECT_NE(digital.sensorWidth, analog.sensorWidth);

    // At 1536 x 576 the branches part clearly: the digital one widens the sensor and the fields.
    analog.cameraW = 1536;
    digital.cameraW = 1536;
    ASSERT_TRUE(computeRecord(analog));
    ASSERT_TRUE(computeRecord(digital));
    EXPECT_TRUE(Near(analog.sensorWidth, 0.0048));
    EXPECT_TRUE(Near(analog.fieldOpt, 2.4776781245530843));
    EXPECT_TRUE(Near(digital.sensorWidth, 0.005617975065414268));
    EXPECT_TRUE(Near(digital.fieldOpt, 4.955356249106169));
}

TEST(ComputeRecord, AnalogHeights512And256ShrinkTheSensorHeight)
{
    for (int rows : {256, 512}) {
        CalcRecord r = defaultRecord();
        r.cameraH = rows;
        ASSERT_TRUE(computeRecord(r));
        EXPECT_TRUE(Near(r.sensorHeight, 0.0032)) << rows;  // 256 of the format's 288 rows
    }
    CalcRecord r = defaultRecord();
    r.cameraH = 288;
    ASSERT_TRUE(computeRecord(r));
    EXPECT_EQ(r.sensorHeight, 0.0036);
}

TEST(ComputeRecord, RangeFactors)
{
    for (int range : {1, 2}) {
        CalcRecord r = defaultRecord();
        r.cameraRange = range;
        ASSERT_TRUE(computeRecord(r));
        EXPECT_TRUE(Near(r.fieldOpt, 2.4776781245530843)) << range;
        // 0.72 of fieldOpt for the second zone, 0.4 for the first combined zone; 1.2 for both.
        EXPECT_TRUE(Near(r.fieldMin, range == 2 ? 0.9910712498212337 : 1.7839282496782207)) << range;
        EXPECT_TRUE(Near(r.fieldMax, 2.973213749463701)) << range;
    }
}

TEST(ComputeRecord, ZeroHeightBecomesOneMicrometre)
{
    CalcRecord r = defaultRecord();
    r.HStand = 0;
    ASSERT_TRUE(computeRecord(r));
    EXPECT_EQ(r.HStand, 0.000001);
}

struct FailCase {
    const char* name;
    void (*edit)(CalcRecord&);
    bool writesDistances;  // alongRoad and slantRange are written before the failing test
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class ComputeFailureTest : public ::testing::TestWithParam<FailCase> {};

TEST_P(ComputeFailureTest, ReturnsFalse)
{
    CalcRecord r = defaultRecord();
    GetParam().edit(r);
    EXPECT_FALSE(computeRecord(r));
    EXPECT_EQ(r.F, 0);
    if (GetParam().writesDistances)
        EXPECT_GT(r.slantRange, 0);
    else
        EXPECT_EQ(r.slantRange, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComputeFailureTest,
    ::testing::Values(FailCase{"L0", [](CalcRecord& r) { r.L = 0; }, false},
                      FailCase{"V0", [](CalcRecord& r) { r.V = 0; }, false},
                      FailCase{"N0", [](CalcRecord& r) { r.N = 0; }, false},
                      FailCase{"matrixType0", [](CalcRecord& r) { r.matrixType = 0; }, false},
                      FailCase{"width0", [](CalcRecord& r) { r.cameraW = 0; }, false},
                      FailCase{"heightNegative", [](CalcRecord& r) { r.cameraH = -1; }, false},
                      FailCase{"hAboveL", [](CalcRecord& r) { r.h = std::nextafter(15.0, 16.0); }, true},
                      FailCase{"HAboveL", [](CalcRecord& r) { r.HStand = std::nextafter(15.0, 16.0); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Inputs that pass validation but underflow or overflow on the way: the computation must fail
// rather than show F = nan or an exposure of 1/0 s.
TEST(ComputeRecord, DegenerateMagnitudesFailInsteadOfShowingNonsense)
{
    struct Degenerate {
        const char* name;
        void (*edit)(CalcRecord&);
    };
    const Degenerate cases[] = {
        {"lengths whose squares underflow", [](CalcRecord& r) {
             r.L = 1e-200;
             r.HStand = 1e-201;
             r.h = 0;
         }},
        {"exposure overflow", [](CalcRecord& r) {
             r.HStand = 1e-323;
             r.L = 1e-24;
             r.h = 0;
             r.V = 5e-12;
             r.cameraW = 2;
             r.cameraH = 5;
             r.enableScaleCalc = 1;
             r.cameraRange = 2;
         }},
    };
    for (const Degenerate& c : cases) {
        CalcRecord r = defaultRecord();
        c.edit(r);
        EXPECT_FALSE(computeRecord(r)) << c.name << ": F " << r.F << ", exposure " << r.exposure;
    }
}

TEST(ComputeRecord, MatrixTypeZeroWritesZeroDiagonal)
{
    CalcRecord r = defaultRecord();
    r.sensorDiagonal = 1;
    r.matrixType = 0;
    EXPECT_FALSE(computeRecord(r));
    EXPECT_EQ(r.sensorDiagonal, 0);
}

TEST(ComputeRecord, HugeResolutionStaysFinite)
{
    CalcRecord r = defaultRecord();
    r.cameraW = 2147483647;
    r.cameraH = 2147483647;
    ASSERT_TRUE(computeRecord(r));
    EXPECT_TRUE(std::isfinite(r.F));
    EXPECT_GT(r.F, 0);
}

}  // namespace
}  // namespace kadrion
