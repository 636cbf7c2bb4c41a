// SPDX-License-Identifier: GPL-3.0-or-later
#include "default_inputs.h"
#include "recalc.h"
#include "stats_text.h"
#include "text_rules.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>

namespace kadrion {
namespace {

using test::defaultInputs;

RecalcResult run(const DialogInputs& in, bool showScaleDetails = false)
{
    RecalcInput input;
    input.inputs = in;
    input.showScaleDetails = showScaleDetails;
    return recalculate(input);
}

using Labels = RangeLabels;

TEST(Recalculate, DefaultSet)
{
    const RecalcResult r = run(defaultInputs());
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.invalidParams);
    EXPECT_TRUE(r.validated);
    EXPECT_EQ(r.rangeLabels, (Labels{"1.00 - 2.00 м", "1.80 - 3.00 м", "1.00 - 2.00 - 3.00 м", "1.00 - 3.00 м"}));
    EXPECT_NEAR(r.record.F * 1000, 29.32, 0.005);
    EXPECT_NEAR(r.record.dL, 7.4045, 0.0001);
    EXPECT_EQ(r.record.digitRate, 23);
    EXPECT_EQ(r.record.scaleCoef, 0);
    EXPECT_TRUE(r.warnings.empty());
    // The dialog's copy holds the inputs and no results.
    EXPECT_EQ(r.dialogRecord.cameraW, 768);
    EXPECT_EQ(r.dialogRecord.F, 0);
    EXPECT_EQ(r.dialogRecord.dL, 0);
    EXPECT_EQ(r.viewFlags.showInfo, 1);
    EXPECT_EQ(statsRows(r.record)[0].value, "29.3 мм");
}

TEST(Recalculate, FullHdLabels)
{
    DialogInputs in = defaultInputs();
    in.cameraWText = "1920";
    in.cameraHText = "1080";
    const RecalcResult r = run(in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.rangeLabels, (Labels{"2.50 - 5.00 м", "4.50 - 7.50 м", "2.50 - 5.00 - 7.50 м", "2.50 - 7.50 м"}));
    EXPECT_NEAR(r.record.F * 1000, 12.78, 0.005);
}

struct FoCase {
    const char* fo;
    double m;
    int width, height;
    double fMm;
    const char* verdict;
};
void PrintTo(const FoCase& c, std::ostream* os) { *os << "Fo " << c.fo; }

class FoModeTest : public ::testing::TestWithParam<FoCase> {};

TEST_P(FoModeTest, RescalesTheResolution)
{
    const FoCase& c = GetParam();
    DialogInputs in = defaultInputs();
    in.optimiseFoCheck = 1;
    in.f0Text = c.fo;
    const RecalcResult r = run(in, true);
    ASSERT_TRUE(r.ok);
    EXPECT_NEAR(r.record.scaleCoef, c.m, 0.0005);
    EXPECT_EQ(r.record.cameraW, c.width);
    EXPECT_EQ(r.record.cameraH, c.height);
    // F meets Fo up to the rounding of the resolution.
    EXPECT_NEAR(r.record.F * 1000, c.fMm, c.fMm * 1e-3);
    // The dialog keeps the typed resolution; the views get the rescaled one.
    EXPECT_EQ(r.dialogRecord.cameraW, 768);
    EXPECT_EQ(r.dialogRecord.cameraH, 576);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings.entries()[0].texts[0], c.verdict);
    const std::string resolution = std::to_string(c.width) + " x " + std::to_string(c.height) + ".";
    EXPECT_TRUE(r.warnings.entries()[0].texts[1].ends_with(resolution)) << r.warnings.entries()[0].texts[1];
}

INSTANTIATE_TEST_SUITE_P(Cases, FoModeTest,
                         ::testing::Values(FoCase{"25", 1.173, 901, 675, 25.0, "Распознавание удовлетворительное."},
                                           FoCase{"30", 0.977, 751, 563, 30.0, "Распознавание хорошее."},
                                           FoCase{"12,5", 2.345, 1801, 1351, 12.5, "Параметр Fo введен некорректно."}));

TEST(Recalculate, ExtremeResolutionsRescaleWithinRange)
{
    // For these the rescaled size fits int32 (the field grows with the width, so m shrinks), even
    // for a typed width that saturated at the int32 limit and the smallest Fo that still
    // rescales. It is not bounded in general: a steep view asks for far more (next test).
    const struct {
        const char* width;
        const char* height;
        const char* fo;
    } cases[] = {{"1000000", "576", "0.01"}, {"99999999999", "576", "0.01"}, {"1", "99999999999", "0.01"},
                 {"768", "576", "0.01"}};
    for (const auto& c : cases) {
        DialogInputs in = defaultInputs();
        in.optimiseFoCheck = 1;
        in.cameraWText = c.width;
        in.cameraHText = c.height;
        in.f0Text = c.fo;
        const RecalcResult r = run(in);
        ASSERT_TRUE(r.validated) << c.width << " x " << c.height;
        if (!r.ok || r.record.scaleCoef == 0)
            continue;
        const double m = r.record.scaleCoef;
        EXPECT_EQ(r.record.cameraW, truncToInt32(r.dialogRecord.cameraW * m + 0.5)) << c.width;
        EXPECT_EQ(r.record.cameraH, truncToInt32(r.dialogRecord.cameraH * m + 0.5)) << c.height;
        EXPECT_GT(r.record.cameraW, 0);
        EXPECT_GT(r.record.cameraH, 0);
    }
}

TEST(Recalculate, RescaleBeyondTheInt32RangeFailsThePass)
{
    // H just under L leaves a field of almost no width: F is huge and m = F / Fo about 4e9, so
    // 768 x 576 would become some 3e12 x 2e12 px. Clamped, both sides were 2147483647 (the
    // aspect ratio lost) and the pass reported range labels of millions of metres.
    DialogInputs in = defaultInputs();
    in.optimiseFoCheck = 1;
    in.f0Text = "0.01";
    in.hStandText = "99,999";
    in.lText = "100";
    in.hText = "0";
    const RecalcResult r = run(in);
    EXPECT_TRUE(r.validated);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.invalidParams);

    // The same view with a plain Fo rescales and passes.
    in.f0Text = "25";
    EXPECT_TRUE(run(in).ok);
}

TEST(Recalculate, FoBelowTheRescaleLimitLeavesScaleCoefZero)
{
    // 0.005 mm is 0.000005 m: below the smallest focal length taken for a rescale.
    DialogInputs in = defaultInputs();
    in.optimiseFoCheck = 1;
    in.f0Text = "0.005";
    const RecalcResult r = run(in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.record.scaleCoef, 0);
    EXPECT_EQ(r.record.cameraW, 768);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings.entries()[0].texts[0], "Параметр Fo введен некорректно.");
}

TEST(Recalculate, AnalogWithEmptyWidthFailsTheComputationSilently)
{
    DialogInputs in = defaultInputs();
    in.cameraWText = "";
    const RecalcResult r = run(in);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.invalidParams);
    EXPECT_TRUE(r.validated);
    EXPECT_EQ(r.dialogRecord.cameraW, 0);
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(r.rangeLabels, Labels{});
}

TEST(Recalculate, FailedValidationLeavesOneMessage)
{
    DialogInputs in = defaultInputs();
    in.nText = "0";
    const RecalcResult r = run(in);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.invalidParams);
    EXPECT_FALSE(r.validated);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings.entries()[0].texts[0], "Параметр N введен некорректно.");
}

TEST(Recalculate, MirroredSchemeGivesTheSameResult)
{
    RecalcInput plain;
    plain.inputs = defaultInputs();
    RecalcInput mirrored = plain;
    mirrored.scheme.cameraLeftFromCar = 1;
    const RecalcResult a = recalculate(plain);
    const RecalcResult b = recalculate(mirrored);
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_NEAR(a.record.dL, b.record.dL, 1e-9);
    EXPECT_EQ(a.record.digitRate, b.record.digitRate);
}

TEST(Recalculate, RateWarningFollowsTheScheme)
{
    DialogInputs in = defaultInputs();
    in.vText = "90";
    const RecalcResult r = run(in);
    ASSERT_TRUE(r.ok);
    EXPECT_GT(r.record.digitRate, 50);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings.entries()[0].texts[0],
              "Необходимая частота оцифровки (" + std::to_string(r.record.digitRate) + ") больше 50.");
}

// Everything a window shows from one pass, as text, to compare runs bit for bit.
std::string snapshot(const RecalcResult& r)
{
    std::string text = r.ok ? "ok\n" : "failed\n";
    for (const std::string& label : {r.rangeLabels.range12, r.rangeLabels.range23, r.rangeLabels.range123,
                                     r.rangeLabels.range13})
        text += label + "\n";
    for (const WarningEntry& e : r.warnings.entries())
        text += e.texts[0] + "|" + e.texts[1] + "|" + e.texts[2] + "\n";
    for (const StatsRow& row : statsRows(r.record))
        text += row.label + ": " + row.value + "\n";
    const double values[] = {r.record.F, r.record.dL, r.record.fieldOpt, r.record.F0, r.record.scaleCoef,
                             r.record.roadWidth, r.record.HStand, r.record.exposure};
    for (double v : values)
        text += formatFixed(v, 17) + "\n";
    return text + formatInt(r.record.digitRate) + " " + formatInt(r.record.cameraW) + "\n";
}

class RussianLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
        DialogInputs plain = defaultInputs();
        plain.roadWidthText = "2,5";
        DialogInputs fo = defaultInputs();
        fo.hStandText = "2.25";
        fo.optimiseFoCheck = 1;
        fo.f0Text = "12.5";
        inputs_ = {plain, fo};
        for (const DialogInputs& in : inputs_)
            underC_.push_back(snapshot(run(in, true)));
        if (std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr)
            GTEST_SKIP() << "the ru_RU.UTF-8 locale is not installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }

    std::vector<DialogInputs> inputs_;
    std::vector<std::string> underC_;
};

TEST_F(RussianLocale, NumbersKeepThePoint)
{
    // The locale really uses a comma, so a locale-following conversion would show here.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(formatFixed(2.5, 2), "2.50");
    EXPECT_EQ(formatReal(2.5), "2.5");
    EXPECT_EQ(parseReal("2.5"), 2.5);
    EXPECT_EQ(stepSpinValue("2,5", 0.1f), "2.6");
}

TEST_F(RussianLocale, RecalculationIsIdenticalToTheCLocale)
{
    for (std::size_t i = 0; i < inputs_.size(); ++i)
        EXPECT_EQ(snapshot(run(inputs_[i], true)), underC_[i]) << "input set " << i;
    EXPECT_NE(underC_[0].find("1.80 - 3.00 м"), std::string::npos);
}

}  // namespace
}  // namespace kadrion
