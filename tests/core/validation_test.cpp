// SPDX-License-Identifier: GPL-3.0-or-later
#include "default_inputs.h"
#include "validation.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace kadrion {
namespace {

using test::defaultInputs;

struct Case {
    const char* name;
    void (*edit)(DialogInputs&);
    const char* text1;  // nullptr: validation passes
    const char* text2;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ValidationTest : public ::testing::TestWithParam<Case> {};

TEST_P(ValidationTest, OneMessageOrAFilledRecord)
{
    const Case& c = GetParam();
    DialogInputs in = defaultInputs();
    c.edit(in);
    CalcRecord record;
    record.L = -123;  // marks an untouched record
    ViewFlags flags;
    bool wantScale = true;
    WarningList warnings;
    warnings.addWarning("old", "", "");

    const bool ok = validateInputs(in, record, flags, wantScale, warnings);
    if (c.text1 == nullptr) {
        EXPECT_TRUE(ok);
        EXPECT_TRUE(warnings.empty());
        EXPECT_NE(record.L, -123);
        return;
    }
    EXPECT_FALSE(ok);
    EXPECT_FALSE(wantScale);
    EXPECT_EQ(record.L, -123);
    ASSERT_EQ(warnings.size(), 1u);
    const WarningEntry& e = warnings.entries()[0];
    EXPECT_EQ(e.texts[0], c.text1);
    EXPECT_EQ(e.texts[1], c.text2);
    EXPECT_EQ(e.texts[2], "");
    EXPECT_EQ(e.colours[0], palette::error);
    EXPECT_EQ(e.colours[1], palette::text);
    EXPECT_EQ(e.bold[0], true);
    EXPECT_EQ(e.bold[1], false);
}

constexpr const char* kEmpty = "Пожалуйста, введите все параметры.";
constexpr const char* kH = "Параметр H введен некорректно.";
constexpr const char* kL = "Параметр L введен некорректно.";
constexpr const char* kh = "Параметр h введен некорректно.";
constexpr const char* kRes = "Разрешение введено некорректно.";
constexpr const char* kB = "Параметр B введен некорректно.";
constexpr const char* kV = "Параметр V введен некорректно.";
constexpr const char* kN = "Параметр N введен некорректно.";
constexpr const char* kFo = "Параметр Fo введен некорректно.";
constexpr const char* kLH = "Параметр L должен быть больше H.";
constexpr const char* kLh = "Параметр L должен быть больше h.";

INSTANTIATE_TEST_SUITE_P(
    Table, ValidationTest,
    ::testing::Values(
        Case{"defaults", [](DialogInputs&) {}, nullptr, ""},
        // Emptiness
        Case{"emptyL", [](DialogInputs& in) { in.lText = ""; }, kEmpty, ""},
        Case{"emptyN", [](DialogInputs& in) { in.nText = ""; }, kEmpty, ""},
        Case{"emptyB", [](DialogInputs& in) { in.roadWidthText = ""; }, kEmpty, ""},
        Case{"emptyWidthAnalogPasses", [](DialogInputs& in) { in.cameraWText = ""; }, nullptr, ""},
        // H
        Case{"H0Passes", [](DialogInputs& in) { in.hStandText = "0"; }, nullptr, ""},
        Case{"HEqualsL", [](DialogInputs& in) { in.hStandText = "15"; }, kH, kLH},
        Case{"HAbove100", [](DialogInputs& in) { in.hStandText = "100.5"; in.lText = "150"; }, kH, ""},
        Case{"H100Passes", [](DialogInputs& in) { in.hStandText = "100"; in.lText = "150"; }, nullptr, ""},
        Case{"HNotDecimal", [](DialogInputs& in) { in.hStandText = "2a"; }, kH, ""},
        Case{"LSinglePoint", [](DialogInputs& in) { in.lText = "."; }, kH, kLH},
        // L
        Case{"L150Passes", [](DialogInputs& in) { in.lText = "150"; }, nullptr, ""},
        Case{"L150_5", [](DialogInputs& in) { in.lText = "150.5"; }, kL, ""},
        Case{"LZeroWithH0", [](DialogInputs& in) { in.hStandText = "0"; in.lText = "0"; }, kH, kLH},
        // h
        Case{"hNegative", [](DialogInputs& in) { in.hText = "-1"; }, kh, ""},
        Case{"h100Passes", [](DialogInputs& in) { in.hText = "100"; in.lText = "150"; }, nullptr, ""},
        Case{"hAbove100", [](DialogInputs& in) { in.hText = "100.5"; in.lText = "150"; }, kh, ""},
        Case{"hEqualsL", [](DialogInputs& in) { in.hText = "15"; }, kh, kLh},
        Case{"hWithComma", [](DialogInputs& in) { in.hText = "2,5"; }, nullptr, ""},
        Case{"hLeadingSpace", [](DialogInputs& in) { in.hText = " 2"; }, kh, ""},
        // Resolution, IP only
        Case{"ipWidth0", [](DialogInputs& in) { in.cameraTypeIndex = 1; in.cameraWText = "0"; }, kRes, ""},
        Case{"ipHeightEmpty", [](DialogInputs& in) { in.cameraTypeIndex = 1; in.cameraHText = ""; }, kRes, ""},
        Case{"analogWidth0", [](DialogInputs& in) { in.cameraWText = "0"; }, nullptr, ""},
        Case{"ipHugeWidthSaturates", [](DialogInputs& in) { in.cameraTypeIndex = 1; in.cameraWText = "99999999999"; },
             nullptr, ""},
        Case{"ipOverflowNegativeWidth", [](DialogInputs& in) { in.cameraTypeIndex = 1; in.cameraWText = "-99999999999"; },
             kRes, ""},
        // B
        Case{"BComma", [](DialogInputs& in) { in.roadWidthText = "2,5"; }, nullptr, ""},
        Case{"BTwoSeparators", [](DialogInputs& in) { in.roadWidthText = "2,5,1"; }, kB, ""},
        Case{"B0", [](DialogInputs& in) { in.roadWidthText = "0"; }, kB, ""},
        Case{"B20Passes", [](DialogInputs& in) { in.roadWidthText = "20"; }, nullptr, ""},
        Case{"B20_01", [](DialogInputs& in) { in.roadWidthText = "20.01"; }, kB, ""},
        // V
        Case{"V0", [](DialogInputs& in) { in.vText = "0"; }, kV, ""},
        Case{"V300Passes", [](DialogInputs& in) { in.vText = "300"; }, nullptr, ""},
        Case{"V301", [](DialogInputs& in) { in.vText = "301"; }, kV, ""},
        Case{"VHuge", [](DialogInputs& in) { in.vText = "1e999"; }, kV, ""},
        // N
        Case{"N0", [](DialogInputs& in) { in.nText = "0"; }, kN, ""},
        Case{"N101", [](DialogInputs& in) { in.nText = "101"; }, kN, ""},
        Case{"N100Passes", [](DialogInputs& in) { in.nText = "100"; }, nullptr, ""},
        Case{"NBeyondInt32", [](DialogInputs& in) { in.nText = "4294967297"; }, kN, ""},
        // Fo, only with its check box
        Case{"FoEmpty", [](DialogInputs& in) { in.optimiseFoCheck = 1; in.f0Text = ""; }, kFo, ""},
        Case{"Fo0", [](DialogInputs& in) { in.optimiseFoCheck = 1; in.f0Text = "0"; }, kFo, ""},
        Case{"Fo250", [](DialogInputs& in) { in.optimiseFoCheck = 1; in.f0Text = "250"; }, kFo, ""},
        Case{"Fo249_9Passes", [](DialogInputs& in) { in.optimiseFoCheck = 1; in.f0Text = "249.9"; }, nullptr, ""},
        Case{"FoNotDecimal", [](DialogInputs& in) { in.optimiseFoCheck = 1; in.f0Text = "12.5.1"; }, kFo, ""},
        Case{"FoLettersUnchecked", [](DialogInputs& in) { in.f0Text = "abc"; }, nullptr, ""},
        // Order: the first failing check wins.
        Case{"HBeforeN", [](DialogInputs& in) { in.hStandText = "20"; in.nText = "0"; }, kH, kLH},
        Case{"BBeforeV", [](DialogInputs& in) { in.roadWidthText = "0"; in.vText = "0"; }, kB, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Validation, FoTextWithCommaSetsWantScaleAndMetres)
{
    DialogInputs in = defaultInputs();
    in.optimiseFoCheck = 1;
    in.f0Text = "12,5";
    CalcRecord record = defaultRecord();
    ViewFlags flags;
    bool wantScale = false;
    WarningList warnings;
    ASSERT_TRUE(validateInputs(in, record, flags, wantScale, warnings));
    EXPECT_TRUE(wantScale);
    EXPECT_DOUBLE_EQ(record.F0, 0.0125);
    EXPECT_EQ(record.enableScaleCalc, 1);
}

TEST(Validation, FoLettersWithoutFoModeGiveZero)
{
    DialogInputs in = defaultInputs();
    in.f0Text = "abc";
    CalcRecord record = defaultRecord();
    ViewFlags flags;
    bool wantScale = true;
    WarningList warnings;
    ASSERT_TRUE(validateInputs(in, record, flags, wantScale, warnings));
    EXPECT_FALSE(wantScale);
    EXPECT_EQ(record.F0, 0);
}

TEST(FillRecord, WritesInputsAndViewFlags)
{
    DialogInputs in = defaultInputs();
    in.roadWidthText = "3,25";
    in.hStandText = "4.5";
    in.cameraTypeIndex = 1;
    in.cameraWText = "99999999999";  // saturates instead of overflowing
    in.matrixIndex = 5;
    in.enlargedZoneCheck = 1;
    in.f0Text = "25";
    in.showCarCheck = 1;
    in.showPathCheck = 0;
    in.showInfoCheck = 1;
    in.cameraLeftCheck = 1;
    in.pictureIndex = 1;
    CalcRecord r;
    r.calcMode = 7;
    r.F = 0.5;  // results are not touched
    ViewFlags flags;
    fillRecord(in, r, flags);
    EXPECT_EQ(r.calcMode, 0);
    EXPECT_EQ(r.roadWidth, 3.25);
    EXPECT_EQ(r.HStand, 4.5);
    EXPECT_EQ(r.L, 15);
    EXPECT_EQ(r.isIP, 1);
    EXPECT_EQ(r.cameraW, 2147483647);
    EXPECT_EQ(r.cameraH, 576);
    EXPECT_EQ(r.matrixType, 6);
    EXPECT_EQ(r.N, 25);
    EXPECT_EQ(r.cameraRange, 2);
    EXPECT_EQ(r.enableScaleCalc, 0);
    EXPECT_DOUBLE_EQ(r.F0, 0.025);  // filled also outside Fo mode
    EXPECT_EQ(r.F, 0.5);
    EXPECT_EQ(flags.showCar, 1);
    EXPECT_EQ(flags.showPath, 0);
    EXPECT_EQ(flags.showInfo, 1);
    EXPECT_EQ(flags.cameraLeftFromCar, 1);
    EXPECT_EQ(flags.frontView, 1);

    in.matrixIndex = -1;  // no sensor button selected
    fillRecord(in, r, flags);
    EXPECT_EQ(r.matrixType, 0);
}

TEST(WarningList, RefusesASixthEntry)
{
    WarningList list;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(list.addWarning("a", "b", "c"));
    EXPECT_FALSE(list.addWarning("x", "", ""));
    EXPECT_FALSE(list.addWarningStyled("x", palette::good, "", palette::text, "", palette::black, true));
    EXPECT_EQ(list.size(), 5u);
    list.clear();
    EXPECT_TRUE(list.addWarningStyled("v", palette::good, "d", palette::text, "t", palette::caution, true));
    const WarningEntry& e = list.entries()[0];
    EXPECT_EQ(e.colours[0], palette::good);
    EXPECT_EQ(e.colours[2], palette::caution);
    EXPECT_EQ(e.bold, (std::array<bool, 3>{true, false, true}));
}


// Stored settings -> what the controls show; with the defaults, the first-run texts.
TEST(InputsFromSettings, DefaultsGiveTheFirstRunTextsAndOddValuesStaySafe)
{
    const DialogInputs first = inputsFromSettings(ViewFlags{}, defaultRecord());
    EXPECT_EQ(first.hStandText, "2");
    EXPECT_EQ(first.lText, "15");
    EXPECT_EQ(first.hText, "2");
    EXPECT_EQ(first.roadWidthText, "2.5");
    EXPECT_EQ(first.vText, "25");
    EXPECT_EQ(first.nText, "25");
    EXPECT_EQ(first.cameraWText, "768");
    EXPECT_EQ(first.cameraHText, "576");
    EXPECT_EQ(first.f0Text, "0");
    EXPECT_EQ(first.matrixIndex, 1);
    EXPECT_EQ(first.cameraTypeIndex, 0);
    EXPECT_EQ(first.enlargedZoneCheck, 0);
    EXPECT_EQ(first.optimiseFoCheck, 0);
    EXPECT_EQ(first.showCarCheck + first.showPathCheck + first.showInfoCheck, 3);
    EXPECT_EQ(first.cameraLeftCheck, 0);
    EXPECT_EQ(first.pictureIndex, 0);

    CalcRecord odd = defaultRecord();
    odd.HStand = 3.456;
    odd.F0 = 0.0125;
    odd.cameraRange = 2;
    odd.enableScaleCalc = 5;
    odd.matrixType = std::numeric_limits<std::int32_t>::min();
    const DialogInputs shown = inputsFromSettings(ViewFlags{0, 1, 2, 1, 2}, odd);
    EXPECT_EQ(shown.hStandText, "3.46");
    EXPECT_EQ(shown.f0Text, "12.5");
    EXPECT_EQ(shown.enlargedZoneCheck, 1);
    EXPECT_EQ(shown.optimiseFoCheck, 1);
    EXPECT_EQ(shown.matrixIndex, -1);
    EXPECT_EQ(shown.showInfoCheck, 2);
    EXPECT_EQ(shown.pictureIndex, 2);
}

}  // namespace
}  // namespace kadrion
