// SPDX-License-Identifier: GPL-3.0-or-later
// «Вид с камеры» on its own: it starts at the optimum point with the frame at the camera's
// resolution, its stops move the plate to the rated points, the slider moves it along the
// track, a new pass or scene redraws it, and a pass with no camera says why instead of a frame.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "camera_view_panel.h"
#include "view_plans.h"

namespace kadrion {
namespace {

const test::ViewCase ipSite{"ip", "1920", "1080", 1, "6", "20", "2", "60", {}, 1.0 / 400, {}, 1};

TEST(CameraViewPanel, StartsAtTheOptimumAndStopsAtTheRatedPoints)
{
    const test::ViewPlan plan = test::viewPlan(ipSite);
    ASSERT_TRUE(plan.ok);
    CameraViewPanel panel;
    panel.resize(800, 700);
    panel.setPass(plan.computed, plan.typed, plan.settings);
    ASSERT_TRUE(panel.view().ok) << panel.view().error;
    ASSERT_TRUE(plan.checks.point(CheckPointId::optimum));
    EXPECT_DOUBLE_EQ(panel.view().along, plan.checks.point(CheckPointId::optimum)->along);
    EXPECT_EQ(panel.frameView()->picture().frame.size(), QSize(1920, 1080));
    EXPECT_FALSE(panel.frameView()->picture().crop.isNull());
    EXPECT_TRUE(panel.placeLabel()->text().contains(QStringLiteral("20.0 м"))) << panel.placeLabel()->text().toStdString();

    for (CheckPointId p : {CheckPointId::near, CheckPointId::far, CheckPointId::optimum}) {
        SCOPED_TRACE(pointKey(p));
        ASSERT_TRUE(plan.checks.point(p));
        ASSERT_TRUE(panel.stopButton(p)->isEnabled());
        panel.stopButton(p)->click();
        EXPECT_DOUBLE_EQ(panel.view().along, plan.checks.point(p)->along);
        EXPECT_DOUBLE_EQ(panel.view().point.charPx, plan.checks.point(p)->charPx);
    }
}

TEST(CameraViewPanel, TheSliderMovesThePlateAndANewPassRedraws)
{
    const test::ViewPlan plan = test::viewPlan(ipSite);
    CameraViewPanel panel;
    panel.setPass(plan.computed, plan.typed, plan.settings);
    const double before = panel.view().along;
    const QImage framed = panel.frameView()->picture().frame;
    panel.slider()->setValue(panel.slider()->value() + 300);   // 3 m further
    EXPECT_NEAR(panel.view().along, before + 3.0, CameraViewPanel::sliderStepM);
    EXPECT_NE(panel.frameView()->picture().frame, framed);
    // The slider's far end lies beyond the far point: the plate can be taken out of the stretch.
    panel.slider()->setValue(panel.slider()->maximum());
    EXPECT_GT(panel.view().along, plan.checks.point(CheckPointId::far)->along);

    // A taller vehicle: another frame, the plate where it was.
    const double along = panel.view().along;
    panel.setScene(VehicleClass{"truck", "", 3.5, 2.5, 12}, LaneSettings{2, {}, {}});
    EXPECT_DOUBLE_EQ(panel.view().along, along);
    // A new pass starts again at its optimum point.
    panel.setPass(plan.computed, plan.typed, plan.settings);
    EXPECT_DOUBLE_EQ(panel.view().along, plan.checks.point(CheckPointId::optimum)->along);
}

TEST(CameraViewPanel, APassWithoutACameraSaysWhy)
{
    test::ViewPlan plan = test::viewPlan(ipSite);
    plan.typed.cameraW = 0;
    CameraViewPanel panel;
    panel.setPass(plan.computed, plan.typed, plan.settings);
    EXPECT_FALSE(panel.view().ok);
    EXPECT_TRUE(panel.frameView()->picture().frame.isNull());
    EXPECT_FALSE(panel.figuresLabel()->text().isEmpty());
    EXPECT_FALSE(panel.stopButton(CheckPointId::optimum)->isEnabled());
}

}  // namespace
}  // namespace kadrion
