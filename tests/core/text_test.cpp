// SPDX-License-Identifier: GPL-3.0-or-later
#include "text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace kadrion::text {
namespace {

// ---- arg ----

TEST(TextArg, ReplacesNumberedPlacesInAnyOrderAndOnlyThose)
{
    EXPECT_EQ(arg("%1 - %2 м", {"1.00", "2.50"}), "1.00 - 2.50 м");
    // A translation may put the places in another order, or one twice.
    EXPECT_EQ(arg("%2 of %1", {"7", "2 rules"}), "2 rules of 7");
    EXPECT_EQ(arg("(%1 из %1)", {"7"}), "(7 из 7)");
    // A "%" not followed by a given number stays: percent signs, %n, places beyond the arguments.
    EXPECT_EQ(arg("100% %n %3 %0 %", {"a", "b"}), "100% %n %3 %0 %");
    // Arguments are not searched again: a value holding "%2" stays as it is.
    EXPECT_EQ(arg("%1 %2", {"%2", "x"}), "%2 x");
    EXPECT_EQ(arg("", {"a"}), "");
    EXPECT_EQ(arg("«%1»", {""}), "«»");
}

// ---- the lookup ----

// Stands in for the program's translation: English for two texts and one count, nothing else.
std::string lastContext;
long long lastCount = -2;

std::string fakeLookup(const char* context, const char* source, long long count)
{
    lastContext = context;
    lastCount = count;
    if (std::strcmp(context, "Ctx") != 0)
        return {};
    if (std::strcmp(source, "норма") == 0)
        return "pass";
    if (std::strcmp(source, "%n кадров") == 0)
        return count == 1 ? "%n frame" : "%n frames";
    return {};
}

class TextLookup : public ::testing::Test {
protected:
    void SetUp() override { setLookup(fakeLookup); }
    void TearDown() override { setLookup(nullptr); }
};

TEST(TextNoLookup, SpeaksTheSourceAndRussianCounts)
{
    EXPECT_EQ(translate("Ctx", "норма"), "норма");
    EXPECT_EQ(countText("Ctx", 1, "%n кадр", "%n кадра", "%n кадров"), "1 кадр");
    EXPECT_EQ(countText("Ctx", 3, "%n кадр", "%n кадра", "%n кадров"), "3 кадра");
    EXPECT_EQ(countText("Ctx", 11, "%n кадр", "%n кадра", "%n кадров"), "11 кадров");
    EXPECT_EQ(countText("Ctx", 0, "%n кадр", "%n кадра", "%n кадров"), "0 кадров");
    EXPECT_EQ(countText("Ctx", 21, "%n кадр", "%n кадра", "%n кадров"), "21 кадр");
}

TEST_F(TextLookup, TranslatesWhatTheLookupKnowsAndKeepsTheRest)
{
    EXPECT_EQ(translate("Ctx", "норма"), "pass");
    EXPECT_EQ(lastCount, -1);  // a plain text asks with no count
    // Unknown text, or a known text in another context: the source.
    EXPECT_EQ(translate("Ctx", "на пределе"), "на пределе");
    EXPECT_EQ(translate("Other", "норма"), "норма");
    EXPECT_EQ(lastContext, "Other");
}

TEST_F(TextLookup, CountsAskByTheThirdFormWithTheNumber)
{
    EXPECT_EQ(countText("Ctx", 1, "%n кадр", "%n кадра", "%n кадров"), "1 frame");
    EXPECT_EQ(lastCount, 1);
    EXPECT_EQ(countText("Ctx", 3, "%n кадр", "%n кадра", "%n кадров"), "3 frames");
    EXPECT_EQ(lastCount, 3);
    EXPECT_EQ(countText("Ctx", 0, "%n кадр", "%n кадра", "%n кадров"), "0 frames");
    // No translation of that count: Russian, by its own forms.
    EXPECT_EQ(countText("Ctx", 2, "%n правило", "%n правила", "%n правил"), "2 правила");
    EXPECT_EQ(countText("Other", 1, "%n кадр", "%n кадра", "%n кадров"), "1 кадр");
}

// ---- russianPluralForm ----

struct PluralCase {
    long long n;
    int form;  // 0: кадр, 1: кадра, 2: кадров
};

void PrintTo(const PluralCase& c, std::ostream* os)
{
    *os << c.n << " -> form " << c.form;
}

class RussianPluralTest : public ::testing::TestWithParam<PluralCase> {};

TEST_P(RussianPluralTest, PicksTheFormByTheLastDigits)
{
    EXPECT_EQ(russianPluralForm(GetParam().n), GetParam().form);
}

INSTANTIATE_TEST_SUITE_P(Cases, RussianPluralTest,
                         ::testing::Values(PluralCase{0, 2}, PluralCase{1, 0}, PluralCase{2, 1}, PluralCase{4, 1},
                                           PluralCase{5, 2}, PluralCase{11, 2}, PluralCase{12, 2},
                                           PluralCase{14, 2}, PluralCase{21, 0}, PluralCase{22, 1},
                                           PluralCase{25, 2}, PluralCase{101, 0}, PluralCase{111, 2},
                                           PluralCase{112, 2}, PluralCase{-21, 0}));

}  // namespace
}  // namespace kadrion::text
