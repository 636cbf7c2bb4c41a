// SPDX-License-Identifier: GPL-3.0-or-later
// The checks window's two background searches, what to change and the camera ranking: they
// wait until the passes pause, so a run of typed characters starts one search, not one each.

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "camera_ranking_panel.h"
#include "changes_panel.h"
#include "calc_record.h"
#include "validation.h"

namespace kadrion {
namespace {

// A 2 MP camera at H 4 m, L 20 m, 60 km/h with a 1/265 s exposure: the plates smear.
RecalcInput blurredSite(const std::string& l = "20")
{
    RecalcInput input;
    input.inputs = inputsFromSettings(ViewFlags{}, defaultRecord());
    input.inputs.cameraTypeIndex = 1;
    input.inputs.cameraWText = "1920";
    input.inputs.cameraHText = "1080";
    input.inputs.hStandText = "4";
    input.inputs.lText = l;
    input.inputs.vText = "60";
    return input;
}

CheckSettings blurringSettings()
{
    CheckSettings s;
    s.profile.setRule(RuleId::maxBlurPx, RuleLimit{2, {}});
    s.profile.setRule(RuleId::minFrames, RuleLimit{3, {}});
    s.shutterS = 1.0 / 265;
    return s;
}

CameraModel fixedCamera(const std::string& id, double focalM)
{
    CameraModel m;
    m.id = id;
    m.name = id;
    m.width = 1920;
    m.height = 1080;
    m.pixelM = std::array<double, 2>{2.9e-6, 2.9e-6};
    m.lens = LensChoice::fixed(focalM);
    return m;
}

// Five characters typed one after another, each its own pass.
constexpr const char* typedDistances[] = {"2", "21", "2", "20", "19"};

TEST(ChangesPanelTest, ARunOfPassesStartsOneSearchOnceTheyPause)
{
    ChangesPanel panel;
    const CheckSettings settings = blurringSettings();
    for (const char* l : typedDistances) {
        panel.setPass(blurredSite(l), settings, false);
        // Searching from the first pass on, but nothing runs beside the typing.
        EXPECT_TRUE(panel.searching());
        EXPECT_EQ(panel.searchesStarted(), 0) << l;
    }
    QSignalSpy shown(&panel, &ChangesPanel::changesShown);
    ASSERT_TRUE(shown.wait(10 * 1000));
    EXPECT_EQ(panel.searchesStarted(), 1);
    EXPECT_FALSE(panel.searching());
    // The last pass's changes: L 19 m, as the same search run at once finds them.
    panel.setPass(blurredSite("19"), settings, false);
    panel.waitForChanges();
    EXPECT_EQ(panel.searchesStarted(), 2);
    ASSERT_EQ(shown.size(), 2);
    ASSERT_FALSE(panel.changes().empty());
}

TEST(ChangesPanelTest, APassWhoseTextsReadOrAClearCancelsTheWaitingSearch)
{
    ChangesPanel panel;
    QSignalSpy shown(&panel, &ChangesPanel::changesShown);
    panel.setPass(blurredSite(), blurringSettings(), false);
    panel.setPass(blurredSite(), blurringSettings(), true);
    EXPECT_FALSE(panel.searching());
    EXPECT_TRUE(panel.isHidden());
    panel.setPass(blurredSite(), blurringSettings(), false);
    panel.clear();
    EXPECT_FALSE(panel.searching());
    QTest::qWait(ChangesPanel::settleMs * 2);
    EXPECT_EQ(panel.searchesStarted(), 0);
    EXPECT_TRUE(shown.isEmpty());
}

// The panel is destroyed while its search waits or runs: nothing outlives it.
TEST(ChangesPanelTest, ClosingWhileTheSearchWaitsOrRunsIsSafe)
{
    {
        ChangesPanel waiting;
        waiting.setPass(blurredSite(), blurringSettings(), false);
    }
    {
        ChangesPanel running;
        running.setPass(blurredSite(), blurringSettings(), false);
        QTest::qWait(ChangesPanel::settleMs + 50);
        EXPECT_EQ(running.searchesStarted(), 1);
    }
    QTest::qWait(50);
    SUCCEED();
}

TEST(CameraRankingPanelTest, ARunOfPassesRanksOnceTheyPause)
{
    CameraRankingPanel panel({fixedCamera("near", 4e-3), fixedCamera("far", 12e-3)});
    const CheckSettings settings = blurringSettings();
    panel.setPass(blurredSite(), settings);
    // Folded: nothing is ranked.
    EXPECT_EQ(panel.rankingsStarted(), 0);
    // Opened by the user: ranked at once.
    panel.foldButton()->click();
    EXPECT_EQ(panel.rankingsStarted(), 1);
    panel.waitForRanking();
    ASSERT_EQ(panel.ranking().size(), 2u);
    for (const char* l : typedDistances) {
        panel.setPass(blurredSite(l), settings);
        // The old inputs' ranking goes at once; the new one waits for the pause.
        EXPECT_TRUE(panel.ranking().empty());
        EXPECT_EQ(panel.table()->rowCount(), 0);
        EXPECT_EQ(panel.rankingsStarted(), 1) << l;
    }
    QTest::qWait(CameraRankingPanel::settleMs * 2);
    panel.waitForRanking();
    EXPECT_EQ(panel.rankingsStarted(), 2);
    EXPECT_EQ(panel.ranking().size(), 2u);
    EXPECT_EQ(panel.table()->rowCount(), 2);
}

TEST(CameraRankingPanelTest, FoldingCancelsTheWaitingRanking)
{
    CameraRankingPanel panel({fixedCamera("near", 4e-3)});
    panel.foldButton()->click();
    panel.setPass(blurredSite(), blurringSettings());
    EXPECT_EQ(panel.rankingsStarted(), 0);
    panel.foldButton()->click();
    QTest::qWait(CameraRankingPanel::settleMs * 2);
    EXPECT_EQ(panel.rankingsStarted(), 0);
    EXPECT_TRUE(panel.ranking().empty());
}

}  // namespace
}  // namespace kadrion
