// SPDX-License-Identifier: GPL-3.0-or-later
// The checks window's "Полосы и помехи" part: folded until asked for (so nothing else changes),
// then following the window's result with the picture and the tables per lane and per class.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "checks_window.h"
#include "kadrion_dlg.h"
#include "site_document.h"
#include "report_action.h"
#include "checks_companion.h"
#include "lanes_panel.h"
#include "lanes_view.h"
#include "settings_store.h"

using namespace kadrion;

namespace {

class LanesPanelTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<CKadrionDlg> dlg;
    ChecksWindow* checks = nullptr;
    LanesPanel* panel = nullptr;

    void SetUp() override
    {
        dlg = std::make_unique<CKadrionDlg>(std::make_unique<SettingsStore>(
            std::make_unique<QSettings>(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat)));
        dlg->show();
        QSignalSpy spy(dlg.get(), &CKadrionDlg::recalculated);
        ASSERT_TRUE(spy.wait(2000));
        QTest::keyClick(dlg->controls().l, Qt::Key_F2);
        checks = dlg->checks().window();
        ASSERT_NE(checks, nullptr);
        panel = checks->findChild<LanesPanel*>();
        ASSERT_NE(panel, nullptr);
    }
};

TEST_F(LanesPanelTest, FoldedUntilOpenedThenFollowsTheChecks)
{
    EXPECT_FALSE(panel->foldButton()->isChecked());
    EXPECT_FALSE(panel->view()->isVisible());
    EXPECT_FALSE(panel->result());
    // Reached from the keyboard: the fold button takes the focus and Space opens it.
    EXPECT_NE(panel->foldButton()->focusPolicy() & Qt::TabFocus, 0);
    panel->foldButton()->setFocus();
    QTest::keyClick(panel->foldButton(), Qt::Key_Space);
    ASSERT_TRUE(panel->foldButton()->isChecked());
    EXPECT_TRUE(panel->view()->isVisible());
    ASSERT_TRUE(panel->result());
    // One lane and every class by default.
    EXPECT_EQ(panel->laneTable()->rowCount(), 1);
    EXPECT_EQ(panel->classTable()->rowCount(), 3);
    EXPECT_EQ(panel->laneTable()->item(0, 0)->text(), QStringLiteral("1 (расчётная)"));

    panel->lanesBox()->setValue(3);
    EXPECT_EQ(panel->laneTable()->rowCount(), 3);
    // The same numbers as the core gives for the window's pass.
    const LanesResult want = analyseLanes(*checks->record(), *checks->typedRecord(), checks->settings(),
                                          *checks->result(), LaneSettings{3, {}, {}},
                                          std::vector<VehicleClass>{{"car", "легковой", 1.5, 1.8, 4.5},
                                                                    {"van", "фургон", 2.2, 2.0, 5.5},
                                                                    {"truck", "грузовик/автобус", 3.5, 2.5, 12}});
    ASSERT_EQ(panel->result()->lanes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(panel->result()->lanes[i].readable.frames, want.lanes[i].readable.frames);
        EXPECT_EQ(panel->laneTable()->item(int(i), 4)->text(),
                  QString::fromStdString(laneStatusText(want.lanes[i])));
    }
    EXPECT_EQ(panel->result()->blocking.size(), 2u * 3u);
}

TEST_F(LanesPanelTest, WrongNumbersAreNamedAndTheTablesEmptied)
{
    panel->foldButton()->click();
    panel->edgeEdit()->setText(QStringLiteral("край"));
    EXPECT_TRUE(panel->messageLabel()->isVisible());
    EXPECT_FALSE(panel->result());
    EXPECT_EQ(panel->laneTable()->rowCount(), 0);
    panel->edgeEdit()->setText(QStringLiteral("-0,5"));
    EXPECT_FALSE(panel->messageLabel()->isVisible());
    ASSERT_TRUE(panel->result());
    EXPECT_DOUBLE_EQ(panel->result()->edge, -0.5);
    panel->plateHeightEdit()->setText(QStringLiteral("7"));
    EXPECT_FALSE(panel->result());
}

TEST_F(LanesPanelTest, TheChosenClassCastsTheShadow)
{
    panel->foldButton()->click();
    panel->lanesBox()->setValue(2);
    // The pole beside lane 1 and the plate in lane 2: the road's edge 3 m back from the track.
    panel->edgeEdit()->setText(QString::number(checks->record()->h - 1.5 * checks->record()->roadWidth));
    panel->classBox()->setCurrentIndex(panel->classBox()->count() - 1);     // truck
    ASSERT_TRUE(panel->result());
    EXPECT_EQ(panel->result()->plannedLane, 2);
    const LanesPicture& picture = panel->view()->picture();
    ASSERT_TRUE(picture.shadow);
    EXPECT_EQ(picture.lanes.blocking[*picture.shadow].classId, "truck");
    EXPECT_EQ(picture.lanes.blocking[*picture.shadow].lane, 1);
    EXPECT_EQ(picture.shadowName, QStringLiteral("грузовик/автобус"));
    panel->classBox()->setCurrentIndex(0);
    EXPECT_FALSE(panel->view()->picture().shadow);
}

}  // namespace
