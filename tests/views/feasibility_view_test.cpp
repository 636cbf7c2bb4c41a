// The map panel: the newest pass's map only, cancelled maps never shown, no thread left behind,
// a click or Enter on a cell gives that cell's H and L, the tooltip names H, L, F and the rule.
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "default_inputs.h"
#include "feasibility_view.h"

namespace kadrion {
namespace {

// Threads of this process, as the kernel lists them.
int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

CheckSettings lenientSettings()
{
    CheckSettings s;
    s.profile.setRule(RuleId::minCharPx, RuleLimit{10, {}});
    s.profile.setRule(RuleId::maxVerticalDeg, RuleLimit{35, {}});
    s.profile.setRule(RuleId::maxHorizontalDeg, RuleLimit{35, {}});
    s.plate = PlateStandard{"ru", "ru", 0.520, 0.112, 0.058, 0.009, 30.0};
    s.aperture = 4.0;
    return s;
}

RecalcInput firstRun()
{
    RecalcInput input;
    input.inputs = test::defaultInputs();
    return input;
}

// H 1..15 in 7 rows (centres 2, 4, ..., 14), L 2..60 in 29 columns (3, 5, ..., 59).
MapGrid roundGrid()
{
    MapGrid g;
    g.rows = 7;
    g.columns = 29;
    return g;
}

// Large enough that it is still computing when the test moves on.
MapGrid slowGrid()
{
    MapGrid g;
    g.rows = 400;
    g.columns = 600;
    return g;
}

class MapPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = std::make_unique<FeasibilityMapView>();
        view->resize(560, 400);
        view->show();
    }
    std::unique_ptr<FeasibilityMapView> view;
};

TEST_F(MapPanel, ShowsTheCoarseThenTheFullMapOfThePass)
{
    view->setGrid(roundGrid());
    QSignalSpy shown(view.get(), &FeasibilityMapView::mapShown);
    view->setPass(firstRun(), lenientSettings(), QPointF(15, 2));
    EXPECT_FALSE(view->shownMap());     // nothing of earlier inputs in between
    view->waitForMap();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_FALSE(shown.at(0).at(0).toBool());
    EXPECT_TRUE(shown.at(1).at(0).toBool());
    ASSERT_TRUE(view->shownMap());
    EXPECT_TRUE(view->refined());
    EXPECT_FALSE(view->computing());
    const FeasibilityMap& m = *view->shownMap();
    EXPECT_EQ(m.grid.columns, 29);
    EXPECT_EQ(m.at(0, 6).status, CellStatus::pass);       // H 2, L 15
    EXPECT_EQ(m.at(0, 15).status, CellStatus::marginal);  // H 2, L 33
    EXPECT_EQ(m.at(0, 0).status, CellStatus::fail);       // H 2, L 3
    EXPECT_EQ(m.at(6, 0).status, CellStatus::invalid);    // H 14, L 3
}

TEST_F(MapPanel, ANewPassCancelsTheOldMapWhichIsNeverShown)
{
    const int before = threadCount();
    view->setGrid(slowGrid());
    QSignalSpy shown(view.get(), &FeasibilityMapView::mapShown);
    view->setPass(firstRun(), lenientSettings(), std::nullopt);
    RecalcInput fo = firstRun();
    fo.inputs.optimiseFoCheck = 1;
    fo.inputs.f0Text = "12";
    view->setGrid(roundGrid());
    view->setPass(fo, lenientSettings(), std::nullopt);
    view->waitForMap();
    QCoreApplication::processEvents();
    ASSERT_TRUE(view->shownMap());
    EXPECT_TRUE(view->shownMap()->foMode);
    EXPECT_EQ(view->shownMap()->grid.columns, 29);
    EXPECT_EQ(shown.size(), 2);         // only the second pass's coarse and full maps
    EXPECT_EQ(threadCount(), before);
}

TEST_F(MapPanel, ClosingMidMapLeavesNoThread)
{
    const int before = threadCount();
    view->setGrid(slowGrid());
    view->setPass(firstRun(), lenientSettings(), std::nullopt);
    EXPECT_TRUE(view->computing());
    EXPECT_GT(threadCount(), before);
    view.reset();
    EXPECT_EQ(threadCount(), before);
    QCoreApplication::processEvents();  // a queued map of the closed panel must not land anywhere
}

TEST_F(MapPanel, ClickAndEnterChooseACellsHAndL)
{
    view->setGrid(roundGrid());
    view->setPass(firstRun(), lenientSettings(), QPointF(15, 2));
    view->waitForMap();
    QSignalSpy chosen(view.get(), &FeasibilityMapView::cellChosen);
    const QRect plot = mapLayout(view->rect()).plot;
    // The centre of row 3 (H 8), column 14 (L 31).
    const QPoint at(plot.left() + int((14.5) * plot.width() / 29), plot.bottom() + 1 - int(3.5 * plot.height() / 7));
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_DOUBLE_EQ(chosen.at(0).at(0).toDouble(), 8.0);
    EXPECT_DOUBLE_EQ(chosen.at(0).at(1).toDouble(), 31.0);
    // Outside the cells: nothing.
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(chosen.size(), 1);
    // The keyboard cursor starts in the middle (row 3, column 14): two steps right, one up, Enter.
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_Right);
    QTest::keyClick(view.get(), Qt::Key_Right);
    QTest::keyClick(view.get(), Qt::Key_Up);
    QTest::keyClick(view.get(), Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_DOUBLE_EQ(chosen.at(1).at(0).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(chosen.at(1).at(1).toDouble(), 35.0);
}

TEST(MapToolTip, NamesHLFocalAndTheWorstRuleOrTheMessage)
{
    const auto m = computeFeasibilityMap(firstRun(), lenientSettings(), roundGrid(), nullptr, 1);
    ASSERT_TRUE(m);
    // H 2, L 33: the stopped-down lens only just keeps the zone sharp (as kadrion-calc prints
    // for these values: F 63.6 mm, aperture 4.00 against at least 3.81).
    EXPECT_EQ(cellToolTip(*m, 0, 15).toStdString(),
              "H = 2 м, L = 33 м\nF = 63.6 мм\nна пределе: Диафрагма для резкости зоны 4.00 (не менее 3.81)");
    // H 2, L 15: a pass; the first rule in table order is the one named.
    EXPECT_TRUE(cellToolTip(*m, 0, 6).contains(QStringLiteral("\nнорма: Высота символа "))) << cellToolTip(*m, 0, 6).toStdString();
    const QString invalid = cellToolTip(*m, 6, 0);
    EXPECT_TRUE(invalid.startsWith(QStringLiteral("H = 14 м, L = 3 м\n"))) << invalid.toStdString();
    EXPECT_FALSE(invalid.contains(QStringLiteral("F = ")));
}

}  // namespace
}  // namespace kadrion
