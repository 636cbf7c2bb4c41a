// SPDX-License-Identifier: GPL-3.0-or-later
// The feasibility map against single passes: hand-picked cells of a grid whose centres fall on
// round values must say what one pass with those two values typed says, and the statuses
// written here were read off single runs of the calculator at those values.
#include "feasibility.h"

#include "default_inputs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <limits>
#include <optional>
#include <ostream>
#include <thread>
#include <string>
#include <vector>

namespace kadrion {
namespace {

// The lenient profile's rules with a stopped-down lens, the analog camera read as whole frames:
// over the round grid below this gives all four statuses (too steep to compute near the pole,
// angles failing close in, the near spot close to its stroke at H = 2 far out, margins in between).
CheckSettings basicSettings()
{
    CheckSettings s;
    s.profile.id = "lenient";
    s.profile.setRule(RuleId::minCharPx, RuleLimit{10, {}});
    s.profile.setRule(RuleId::maxVerticalDeg, RuleLimit{35, {}});
    s.profile.setRule(RuleId::maxHorizontalDeg, RuleLimit{35, {}});
    s.plate = PlateStandard{"ru", "ru", 0.520, 0.112, 0.058, 0.009, 30.0};
    s.aperture = 4.0;
    s.scan = ScanMode::progressive;
    return s;
}

RecalcInput defaultInput()
{
    RecalcInput input;
    input.inputs = test::defaultInputs();
    return input;
}

// H 1..15 in 7 rows: centres 2, 4, ..., 14. L 2..60 in 29 columns: centres 3, 5, ..., 59.
MapGrid roundGrid()
{
    MapGrid g;
    g.hFrom = 1;
    g.hTo = 15;
    g.rows = 7;
    g.lTo = 60;
    g.columns = 29;
    return g;
}

struct CellCase {
    const char* name;
    bool foMode;
    int row, column;
    const char* hText;
    const char* lText;
    CellStatus status;
};

void PrintTo(const CellCase& c, std::ostream* os)
{
    *os << c.name << " H=" << c.hText << " L=" << c.lText;
}

class MapCellTest : public testing::TestWithParam<CellCase> {
protected:
    static RecalcInput inputFor(bool foMode)
    {
        RecalcInput input = defaultInput();
        if (foMode) {
            input.inputs.optimiseFoCheck = 1;
            input.inputs.f0Text = "12";
        }
        return input;
    }
    // One map per lens mode, computed once for the whole table (two workers).
    static const FeasibilityMap& map(bool foMode)
    {
        static const FeasibilityMap maps[2] = {
            *computeFeasibilityMap(inputFor(false), basicSettings(), roundGrid(), {}, 2),
            *computeFeasibilityMap(inputFor(true), basicSettings(), roundGrid(), {}, 2)};
        return maps[foMode ? 1 : 0];
    }
};

TEST_P(MapCellTest, AgreesWithASinglePass)
{
    const CellCase& c = GetParam();
    const FeasibilityMap& m = map(c.foMode);
    EXPECT_EQ(m.foMode, c.foMode);
    EXPECT_EQ(m.grid.hText(c.row), c.hText);
    EXPECT_EQ(m.grid.lText(c.column), c.lText);
    const MapCell& cell = m.at(c.row, c.column);
    EXPECT_EQ(cell.status, c.status) << cellStatusKey(cell.status) << " " << cell.message;

    RecalcInput single = inputFor(c.foMode);
    single.inputs.hStandText = c.hText;
    single.inputs.lText = c.lText;
    const RecalcResult pass = recalculate(single);
    ASSERT_EQ(pass.ok, c.status != CellStatus::invalid);
    if (!pass.ok) {
        EXPECT_FALSE(cell.message.empty());
        return;
    }
    const CheckResult checks = runInstallerChecks(pass.record, pass.dialogRecord, basicSettings());
    EXPECT_EQ(static_cast<int>(cell.status), static_cast<int>(checks.worstStatus()));
    EXPECT_EQ(cell.failedRules(), checks.failedRules());
    EXPECT_DOUBLE_EQ(cell.focalM, checks.camera.focalLength);
    EXPECT_DOUBLE_EQ(cell.readableM, checks.readable.length);
    EXPECT_EQ(cell.frames, checks.readable.frames);
    ASSERT_TRUE(cell.worstRule.has_value());
    for (const RuleResult& r : checks.rules)
        if (r.id == *cell.worstRule) {
            EXPECT_EQ(r.status, checks.worstStatus());
            EXPECT_DOUBLE_EQ(cell.worstValue, r.value);
            EXPECT_DOUBLE_EQ(cell.worstLimit, r.limit);
        }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, MapCellTest,
    testing::Values(CellCase{"low and nearest", false, 0, 0, "2", "3", CellStatus::fail},
                    CellCase{"first-run values", false, 0, 6, "2", "15", CellStatus::pass},
                    // Each spot against the stroke where it is: the far point's 1.43 px is well
                    // within its 2.31 px stroke (a fixed 2 px circle made the near 1.81 px marginal).
                    CellCase{"low, the spots within the strokes", false, 0, 9, "2", "21", CellStatus::pass},
                    // The near spot of 3.65 px is 95% of its 3.84 px stroke (over a fixed 2 px
                    // circle it failed).
                    CellCase{"low and farthest", false, 0, 28, "2", "59", CellStatus::marginal},
                    CellCase{"high and nearest", false, 6, 0, "14", "3", CellStatus::invalid},
                    // The near point is where the whole plate first comes in frame, 19.89 m: seen from 14 m up
                    // at atan(14 / 19.89) = 35.1 degrees, steeper than the 35 allowed.
                    CellCase{"high, too steep at the near point", false, 6, 9, "14", "21", CellStatus::fail},
                    CellCase{"high and farthest", false, 6, 28, "14", "59", CellStatus::pass},
                    CellCase{"middle, steep", false, 3, 4, "8", "11", CellStatus::fail},
                    CellCase{"Fo low and nearest", true, 0, 0, "2", "3", CellStatus::fail},
                    // The near point in frame, 5.24 m, is seen at atan(4 / 5.24) = 37.3 degrees.
                    CellCase{"Fo low, too steep at the near point", true, 1, 2, "4", "7", CellStatus::fail},
                    CellCase{"Fo high and nearest", true, 6, 3, "14", "9", CellStatus::invalid},
                    CellCase{"Fo 12 mm too short far out", true, 6, 28, "14", "59", CellStatus::fail}),
    [](const testing::TestParamInfo<CellCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(FeasibilityMap, InvalidCellsCarryThePassMessage)
{
    // H = 14, L = 3: the pass refuses the values and says why.
    const auto m = computeFeasibilityMap(defaultInput(), basicSettings(), roundGrid(), {}, 2);
    ASSERT_TRUE(m);
    const MapCell& cell = m->at(6, 0);
    EXPECT_EQ(cell.status, CellStatus::invalid);
    EXPECT_FALSE(cell.worstRule);
    RecalcInput single = defaultInput();
    single.inputs.hStandText = "14";
    single.inputs.lText = "3";
    const RecalcResult pass = recalculate(single);
    ASSERT_FALSE(pass.ok);
    ASSERT_FALSE(pass.warnings.empty());
    EXPECT_NE(cell.message.find(pass.warnings.entries().front().texts[0]), std::string::npos) << cell.message;
}

TEST(FeasibilityMap, SameCellsOnOneThreadAndOnFour)
{
    MapGrid g = roundGrid();
    g.columns = 37;     // not a multiple of a worker's share
    const auto one = computeFeasibilityMap(defaultInput(), basicSettings(), g, {}, 1);
    const auto four = computeFeasibilityMap(defaultInput(), basicSettings(), g, {}, 4);
    ASSERT_TRUE(one && four);
    ASSERT_EQ(one->cells.size(), std::size_t(7 * 37));
    for (std::size_t i = 0; i < one->cells.size(); ++i) {
        EXPECT_EQ(one->cells[i].status, four->cells[i].status) << i;
        EXPECT_EQ(one->cells[i].failedMask, four->cells[i].failedMask) << i;
    }
}

TEST(FeasibilityMap, CancelledBeforeOrDuringGivesNoMap)
{
    std::stop_source before;
    before.request_stop();
    EXPECT_FALSE(computeFeasibilityMap(defaultInput(), basicSettings(), MapGrid{}, before.get_token(), 2));

    // The largest grid takes far longer than the wait: the cancel lands mid-map.
    std::stop_source during;
    MapGrid big;
    big.columns = 500;
    big.rows = maxMapCells / 500;
    ASSERT_TRUE(big.problem().empty());
    std::optional<FeasibilityMap> result = FeasibilityMap{};
    std::jthread runner([&] { result = computeFeasibilityMap(defaultInput(), basicSettings(), big, during.get_token(), 2); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    during.request_stop();
    runner.join();
    EXPECT_FALSE(result);
}

TEST(FeasibilityMap, GridDefaultsAndProblems)
{
    const MapGrid d;
    EXPECT_DOUBLE_EQ(d.lStart(), 2.0);       // max(H from 1, 2)
    EXPECT_DOUBLE_EQ(d.hAt(0), 1.0875);      // 1 + 14 / 80 / 2
    EXPECT_DOUBLE_EQ(d.lAt(119), 60 - 58.0 / 120 / 2);
    MapGrid high;
    high.hFrom = 5;
    EXPECT_DOUBLE_EQ(high.lStart(), 5.0);
    EXPECT_TRUE(d.problem().empty());

    const struct {
        double hFrom, hTo, lFrom, lTo;
        int columns, rows;
    } bad[] = {{5, 5, 2, 60, 10, 10}, {1, 15, 60, 2, 10, 10}, {-1, 15, 2, 60, 10, 10},
               {1, 15, 2, 60, 0, 10}, {1, 15, 2, 60, 2000, 2000}, {1, 15, 2, 60, 501, 500}, {1, std::numeric_limits<double>::infinity(), 2, 60, 10, 10}};
    for (const auto& b : bad) {
        MapGrid g;
        g.hFrom = b.hFrom;
        g.hTo = b.hTo;
        g.lFrom = b.lFrom;
        g.lTo = b.lTo;
        g.columns = b.columns;
        g.rows = b.rows;
        EXPECT_FALSE(g.problem().empty()) << b.hFrom << " " << b.hTo << " " << b.columns;
        EXPECT_FALSE(computeFeasibilityMap(defaultInput(), basicSettings(), g));
    }
}

// A clicked cell types its centre to as few decimals as keep it inside the cell, two at most.
TEST(FeasibilityMap, ValueTexts)
{
    const struct {
        double value, step;
        const char* text;
    } cases[] = {
        {8, 2, "8"},           {3.5, 2, "4"},        {59.75, 0.5, "59.8"},   {1.0875, 0.175, "1.1"},
        {11.9375, 0.125, "11.9"}, {2.241666666, 0.0833, "2.24"}, {2.241666666, 0.001, "2.24"}, {10, 0.1, "10"},
        {0.05, 0.1, "0.05"},   {7.26, 1, "7.3"},     {7.26, 1.01, "7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mapValueText(c.value, c.step), c.text) << c.value << " step " << c.step;
    const MapGrid d;    // the window's 120 x 80 over H 1..15, L 2..60
    EXPECT_EQ(d.hText(0), "1.1");       // 1.0875 on a 0.175 step
    EXPECT_EQ(d.lText(119), "59.8");    // 59.758 on a 0.483 step
}

// The installed lens: with a fixed 25 mm lens on the first-run camera, far cells fail on the
// character's pixels (the plan would refit F there), and near, steep cells on the angle alone.
TEST(FeasibilityMap, FixedLensFailsFarOnPixelsAndNearOnAngles)
{
    CheckSettings s = basicSettings();
    s.lens = LensChoice::fixed(0.025);
    const auto fixed = computeFeasibilityMap(defaultInput(), s, roundGrid(), {}, 2);
    const auto plan = computeFeasibilityMap(defaultInput(), basicSettings(), roundGrid(), {}, 2);
    ASSERT_TRUE(fixed && plan);
    EXPECT_EQ(fixed->lens, LensChoice::fixed(0.025));
    const auto fails = [](const MapCell& cell, RuleId id) { return (cell.failedMask >> static_cast<unsigned>(id)) & 1u; };
    // H 2, L 59: far out.
    const MapCell& far = fixed->at(0, 28);
    EXPECT_EQ(far.status, CellStatus::fail);
    EXPECT_TRUE(fails(far, RuleId::minCharPx));
    EXPECT_DOUBLE_EQ(far.focalM, 0.025);
    EXPECT_FALSE(fails(plan->at(0, 28), RuleId::minCharPx)) << "the plan's own lens is refitted there";
    // H 8, L 9: looking down steeply.
    const MapCell& steep = fixed->at(3, 3);
    EXPECT_EQ(steep.status, CellStatus::fail);
    EXPECT_TRUE(fails(steep, RuleId::maxVerticalDeg));
    EXPECT_FALSE(fails(steep, RuleId::minCharPx));
    // H 2, L 9 between them reads.
    EXPECT_EQ(fixed->at(0, 3).status, CellStatus::pass);
}

// ---- the answer per cell ----

// The shipped typical profile as kadrion-calc --profile basic reads it, on a 1920 x 1080 IP
// camera at 60 km/h, every other setting its default (the automatic shutter among them).
CheckSettings typicalSettings()
{
    CheckSettings s;
    s.profile.id = "basic";
    s.profile.setRule(RuleId::minCharPx, RuleLimit{15, {}});
    s.profile.setRule(RuleId::minStrokePx, RuleLimit{2, {}});
    s.profile.setRule(RuleId::maxVerticalDeg, RuleLimit{30, {}});
    s.profile.setRule(RuleId::maxHorizontalDeg, RuleLimit{30, {}});
    s.profile.setRule(RuleId::maxBlurPx, RuleLimit{2, {}});
    s.profile.setRule(RuleId::minFrames, RuleLimit{3, {}});
    s.plate = PlateStandard{"ru", "ru", 0.520, 0.112, 0.058, 0.009, 30.0};
    return s;
}

RecalcInput hdInput()
{
    RecalcInput input = defaultInput();
    input.inputs.cameraWText = "1920";
    input.inputs.cameraHText = "1080";
    input.inputs.cameraTypeIndex = 1;
    input.inputs.vText = "60";
    return input;
}

// One cell centred on (H, L): whole metres on a 2 m step are typed as they are.
MapGrid cellAround(int H, int L)
{
    MapGrid g;
    g.hFrom = H - 1;
    g.hTo = H + 1;
    g.lFrom = L - 1;
    g.lTo = L + 1;
    g.rows = 1;
    g.columns = 1;
    return g;
}

struct AnswerCase {
    const char* name;
    int H, L;
    CellAnswer answer;
    CellStatus status;
    double frames;
    const char* causeKey;     // nullptr: read
    bool stretch;             // not read: a stretch there is, too short
};

void PrintTo(const AnswerCase& c, std::ostream* os)
{
    *os << c.name << " H=" << c.H << " L=" << c.L;
}

class MapAnswerTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(MapAnswerTest, IsTheChecksAnswerForTheCell)
{
    const AnswerCase& c = GetParam();
    const auto m = computeFeasibilityMap(hdInput(), typicalSettings(), cellAround(c.H, c.L), {}, 1);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->needed, 3.0);
    const MapCell& cell = m->at(0, 0);
    EXPECT_EQ(cell.answer(), c.answer) << cellAnswerKey(cell.answer()) << " " << cell.message;
    EXPECT_EQ(cell.reads, c.answer == CellAnswer::reads);
    EXPECT_EQ(cell.status, c.status) << cellStatusKey(cell.status);
    EXPECT_EQ(cell.needed, 3.0);
    EXPECT_EQ(cell.frames, c.frames);
    EXPECT_EQ(cell.stretch, c.stretch);
    if (c.causeKey) {
        ASSERT_NE(cell.causeKey, nullptr);
        EXPECT_STREQ(cell.causeKey, c.causeKey);
        ASSERT_TRUE(cell.cause);
        EXPECT_EQ(cell.cause->cause, UnreadableCause::rule);
    } else {
        EXPECT_EQ(cell.causeKey, nullptr) << cell.causeKey;
        EXPECT_FALSE(cell.cause);
    }

    // The same as the checks of one pass with those two values typed.
    RecalcInput single = hdInput();
    single.inputs.hStandText = std::to_string(c.H);
    single.inputs.lText = std::to_string(c.L);
    const RecalcResult pass = recalculate(single);
    ASSERT_TRUE(pass.ok);
    const CheckResult checks = runInstallerChecks(pass.record, pass.dialogRecord, typicalSettings());
    EXPECT_EQ(cell.reads, checks.answer.reads);
    EXPECT_EQ(cell.frames, checks.answer.frames);
    EXPECT_EQ(cell.needed, checks.answer.needed);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, MapAnswerTest,
    testing::Values(
        // The first-run plan: read with 15 of 3 images, while the character height fails at the
        // planned zone's far point (14.97 px against 15): a failing rule, yet read.
        AnswerCase{"read while a rule fails far", 4, 20, CellAnswer::reads, CellStatus::fail, 15, nullptr, false},
        AnswerCase{"read with the least images", 2, 5, CellAnswer::reads, CellStatus::fail, 3, nullptr, false},
        // Looking down at 39.8 degrees where the plate is best: no stretch at all.
        AnswerCase{"too steep everywhere", 10, 12, CellAnswer::no, CellStatus::fail, 0, "maxVerticalDeg", false},
        // 10.4-11.7 m reads for 2 images; just beyond it the plate is seen at 30.1 degrees.
        AnswerCase{"a stretch too short", 6, 9, CellAnswer::no, CellStatus::fail, 2, "maxVerticalDeg", true}),
    [](const testing::TestParamInfo<AnswerCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(FeasibilityMap, AnInvalidCellHasNoAnswer)
{
    // H = 14, L = 3: the pass refuses the values.
    const auto m = computeFeasibilityMap(defaultInput(), basicSettings(), roundGrid(), {}, 2);
    ASSERT_TRUE(m);
    const MapCell& cell = m->at(6, 0);
    EXPECT_EQ(cell.answer(), CellAnswer::invalid);
    EXPECT_FALSE(cell.reads);
    EXPECT_EQ(cell.causeKey, nullptr);
    EXPECT_STREQ(cellAnswerKey(CellAnswer::reads), "reads");
    EXPECT_STREQ(cellAnswerKey(CellAnswer::no), "no");
    EXPECT_STREQ(cellAnswerKey(CellAnswer::invalid), "invalid");
    // Without a count in the profile, one image is enough.
    EXPECT_EQ(m->needed, 1.0);
}

// Every cell types its own H and L: passes that differ in those alone give the same cells.
TEST(FeasibilityMap, PassesDifferingInHAndLAloneHaveTheSameCells)
{
    const RecalcInput base = defaultInput();
    RecalcInput other = base;
    other.inputs.hStandText = "7,5";
    other.inputs.lText = "";
    EXPECT_TRUE(sameMapCells(base, other));
    EXPECT_TRUE(sameMapCells(other, base));
    EXPECT_TRUE(sameMapCells(base, base));
    // And the same cells indeed.
    const auto a = computeFeasibilityMap(base, basicSettings(), roundGrid(), {}, 2);
    const auto b = computeFeasibilityMap(other, basicSettings(), roundGrid(), {}, 2);
    ASSERT_TRUE(a && b);
    for (std::size_t i = 0; i < a->cells.size(); ++i) {
        EXPECT_EQ(a->cells[i].status, b->cells[i].status) << i;
        EXPECT_EQ(a->cells[i].frames, b->cells[i].frames) << i;
        EXPECT_EQ(a->cells[i].message, b->cells[i].message) << i;
    }

    other = base;
    other.inputs.vText = "61";
    EXPECT_FALSE(sameMapCells(base, other));
    other = base;
    other.inputs.f0Text = "13";
    EXPECT_FALSE(sameMapCells(base, other));
    other = base;
    other.inputs.cameraLeftCheck = 1;
    EXPECT_FALSE(sameMapCells(base, other));
    other = base;
    other.showScaleDetails = !base.showScaleDetails;
    EXPECT_FALSE(sameMapCells(base, other));
    other = base;
    other.scheme.height += 1;
    EXPECT_FALSE(sameMapCells(base, other));
}

}  // namespace
}  // namespace kadrion
