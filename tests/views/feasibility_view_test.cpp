// SPDX-License-Identifier: GPL-3.0-or-later
// The map panel: the newest pass's map only, cancelled maps never shown, no thread left behind,
// a click or Enter on a cell gives the texts of that cell's H and L, the tooltip names H, L, F,
// the readable stretch and the rule, the title the lens, shutter, frame rate and profile.
#include <QDir>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "default_inputs.h"
#include "feasibility_view.h"
#include "language.h"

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

// A 1920 x 1080 IP camera, progressive.
RecalcInput hdRun()
{
    RecalcInput input = firstRun();
    input.inputs.cameraWText = "1920";
    input.inputs.cameraHText = "1080";
    input.inputs.cameraTypeIndex = 1;
    return input;
}

// The lenient rules with a 12 mm lens, wide open and a short shutter: pass near, pixels fail far.
CheckSettings fixedLensSettings()
{
    CheckSettings s = lenientSettings();
    s.lens = LensChoice::fixed(0.012);
    s.aperture = 1.6;
    s.shutterS = 0.001;
    return s;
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
    view->setPass(hdRun(), fixedLensSettings(), QPointF(15, 2));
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
    EXPECT_EQ(m.lens, LensChoice::fixed(0.012));
    EXPECT_EQ(m.at(0, 6).status, CellStatus::pass);       // H 2, L 15
    // H 2, L 9: the spots (1.88 px at the near point) well within the strokes there (5.76 px);
    // a fixed 2 px circle made it marginal.
    EXPECT_EQ(m.at(0, 3).status, CellStatus::pass);
    EXPECT_EQ(m.at(0, 0).status, CellStatus::fail);       // H 2, L 3: too steep sideways
    EXPECT_EQ(m.at(0, 0).worstRule, RuleId::maxHorizontalDeg);
    // Far off, the fixed lens gives too few pixels: no lens is refitted per cell.
    EXPECT_EQ(m.at(0, 28).status, CellStatus::fail);      // H 2, L 59
    EXPECT_EQ(m.at(0, 28).worstRule, RuleId::minCharPx);
    EXPECT_DOUBLE_EQ(m.at(0, 28).focalM, 0.012);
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
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("8"));
    EXPECT_EQ(chosen.at(0).at(1).toString(), QStringLiteral("31"));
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
    EXPECT_EQ(chosen.at(1).at(0).toString(), QStringLiteral("10"));
    EXPECT_EQ(chosen.at(1).at(1).toString(), QStringLiteral("35"));
}

// The arrows start from the cell last clicked, and on a new map from the current H and L's cell:
// never back from the middle.
TEST_F(MapPanel, TheArrowsStartFromTheClickedOrCurrentCell)
{
    view->setGrid(roundGrid());
    view->setPass(firstRun(), lenientSettings(), QPointF(15, 2));
    view->waitForMap();
    QSignalSpy chosen(view.get(), &FeasibilityMapView::cellChosen);
    view->setFocus();
    // H 2, L 15 lies in row 0, column 6 (L 14 to 16): one step right is L 17.
    QTest::keyClick(view.get(), Qt::Key_Right);
    QTest::keyClick(view.get(), Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("2"));
    EXPECT_EQ(chosen.at(0).at(1).toString(), QStringLiteral("17"));
    // A click on row 5 (H 12), column 20 (L 43), then one step down: H 10 at L 43.
    const QRect plot = mapLayout(view->rect()).plot;
    const QPoint at(plot.left() + int(20.5 * plot.width() / 29), plot.bottom() + 1 - int(5.5 * plot.height() / 7));
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen.at(1).at(0).toString(), QStringLiteral("12"));
    QTest::keyClick(view.get(), Qt::Key_Down);
    QTest::keyClick(view.get(), Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 3);
    EXPECT_EQ(chosen.at(2).at(0).toString(), QStringLiteral("10"));
    EXPECT_EQ(chosen.at(2).at(1).toString(), QStringLiteral("43"));
}

TEST_F(MapPanel, AClickOnAFineGridGivesTheCentreRoundedToTheStep)
{
    // H 1..15 in 80 rows (step 0.175), L 2..60 in 8 columns (step 7.25).
    MapGrid g;
    g.rows = 80;
    g.columns = 8;
    view->setGrid(g);
    view->setPass(firstRun(), lenientSettings(), std::nullopt);
    view->waitForMap();
    ASSERT_TRUE(view->shownMap());
    QSignalSpy chosen(view.get(), &FeasibilityMapView::cellChosen);
    const QRect plot = mapLayout(view->rect()).plot;
    auto click = [&](int row, int column) {
        const QPoint at(plot.left() + int((column + 0.5) * plot.width() / g.columns),
                        plot.bottom() + 1 - int((row + 0.5) * plot.height() / g.rows));
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, at);
    };
    // One decimal for a 0.175 m step, none for 7.25 m: row 62's centre 11.9375 is typed 11.9, row
    // 61's 11.7625 is 11.8; column 1's 12.875 is 13, column 0's 5.625 is 6.
    click(62, 1);
    click(61, 0);
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("11.9"));
    EXPECT_EQ(chosen.at(0).at(1).toString(), QStringLiteral("13"));
    EXPECT_EQ(chosen.at(1).at(0).toString(), QStringLiteral("11.8"));
    EXPECT_EQ(chosen.at(1).at(1).toString(), QStringLiteral("6"));
}

// A worker that fails: the panel names why in Russian, shows no half map and stops computing.
struct FailureCase {
    const char* name;
    std::function<void(int call)> fail;   // called before each grid's map; may throw
    MapGrid grid;
    const char* failure;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class MapFailure : public MapPanel, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(MapFailure, IsNamedInThePanelAndEndsTheComputing)
{
    const FailureCase& c = GetParam();
    int calls = 0;
    view->setMapComputer([&](const RecalcInput& input, const CheckSettings& settings, const MapGrid& grid,
                             std::stop_token stop) {
        c.fail(calls++);
        return computeFeasibilityMap(input, settings, grid, std::move(stop), 1);
    });
    view->setGrid(c.grid);
    view->setPass(firstRun(), lenientSettings(), std::nullopt);
    EXPECT_TRUE(view->computing());
    view->waitForMap();
    EXPECT_FALSE(view->computing());
    EXPECT_FALSE(view->shownMap());
    EXPECT_EQ(view->failure().toStdString(), c.failure);
    // The next pass starts clean and, without the failure, shows its map.
    view->setMapComputer([](const RecalcInput& input, const CheckSettings& settings, const MapGrid& grid,
                            std::stop_token stop) {
        return computeFeasibilityMap(input, settings, grid, std::move(stop), 1);
    });
    view->setGrid(roundGrid());
    view->setPass(firstRun(), lenientSettings(), std::nullopt);
    EXPECT_TRUE(view->failure().isEmpty());
    view->waitForMap();
    EXPECT_FALSE(view->computing());
    EXPECT_TRUE(view->shownMap());
}

MapGrid noColumns()
{
    MapGrid g = roundGrid();
    g.columns = 0;
    return g;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapFailure,
    ::testing::Values(
        FailureCase{"OutOfMemory", [](int) { throw std::bad_alloc(); }, roundGrid(),
                    "Карта не построена: не хватило памяти."},
        FailureCase{"AnErrorWithItsWhat", [](int) { throw std::runtime_error("cell 12"); }, roundGrid(),
                    "Карта не построена: ошибка расчёта (cell 12)."},
        FailureCase{"SomethingNotAnException", [](int) { throw 7; }, roundGrid(), "Карта не построена: ошибка расчёта."},
        // The coarse map was shown; the full one failing takes it away.
        FailureCase{"TheFullGridAfterTheCoarse",
                    [](int call) {
                        if (call == 1)
                            throw std::runtime_error("full");
                    },
                    roundGrid(), "Карта не построена: ошибка расчёта (full)."},
        // Four columns or fewer: the coarse grid keeps one, the full grid has none.
        FailureCase{"AGridWithAProblem", [](int) {}, noColumns(),
                    "Карта не построена: Сетка карты должна быть от 1 до 250000 клеток (столбцы x строки), задано "
                    "0x7."}),
    [](const auto& info) { return std::string(info.param.name); });

// A language change starts the shown pass again (its title and its cells' messages are made in
// the language), a failure named in English; a pass started since the change is not started twice.
TEST_F(MapPanel, ALanguageChangeStartsThePassAgainOnce)
{
    struct Russian {
        ~Russian() { i18n::setLanguage(i18n::Language::russian); }
    } russianAfter;
    std::atomic<int> calls{0};
    view->setMapComputer([&](const RecalcInput&, const CheckSettings&, const MapGrid&, std::stop_token) {
        ++calls;
        throw std::bad_alloc();
        return std::optional<FeasibilityMap>();
    });
    view->setGrid(roundGrid());
    view->setPass(firstRun(), lenientSettings(), std::nullopt);
    view->waitForMap();
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(view->failure().toStdString(), "Карта не построена: не хватило памяти.");

    ASSERT_EQ(i18n::setLanguage(i18n::Language::english), QString());
    QCoreApplication::processEvents();
    view->waitForMap();
    EXPECT_EQ(calls.load(), 2);
    EXPECT_EQ(view->failure().toStdString(), "No map: out of memory.");
    EXPECT_EQ(view->accessibleName().toStdString(), "Feasibility map");

    // The checks window starts a pass of its own on the change, before the panel hears of it.
    i18n::setLanguage(i18n::Language::russian);
    view->setPass(firstRun(), lenientSettings(), std::nullopt);
    QCoreApplication::processEvents();
    view->waitForMap();
    EXPECT_EQ(calls.load(), 3);
    EXPECT_EQ(view->failure().toStdString(), "Карта не построена: не хватило памяти.");
}

TEST_F(MapPanel, ANewPassAndClosingStopTheWorkerThroughItsStopToken)
{
    const int before = threadCount();
    std::atomic<int> started{0};
    std::atomic<int> stopped{0};
    // Runs until asked to stop, as a map of a huge grid would.
    view->setMapComputer([&](const RecalcInput&, const CheckSettings&, const MapGrid&, std::stop_token stop) {
        ++started;
        while (!stop.stop_requested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++stopped;
        return std::optional<FeasibilityMap>();
    });
    view->setGrid(roundGrid());
    view->setPass(firstRun(), lenientSettings(), std::nullopt);
    while (started.load() == 0)
        std::this_thread::yield();
    RecalcInput faster = firstRun();
    faster.inputs.vText = "61";
    view->setPass(faster, lenientSettings(), std::nullopt);
    EXPECT_EQ(stopped.load(), 1);
    EXPECT_TRUE(view->computing());
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->failure().isEmpty());  // a stop is no failure
    while (started.load() == 1)
        std::this_thread::yield();
    view.reset();
    EXPECT_EQ(stopped.load(), 2);
    EXPECT_EQ(threadCount(), before);
}

// A pass that changes only H or L has the same cells: the map shown (or being computed) stays and
// only the mark moves; anything else the cells see computes a new map.
struct KeepCase {
    const char* name;
    std::function<void(RecalcInput&, CheckSettings&, MapGrid&)> change;
    bool keeps;
};
void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }

class MapKeep : public MapPanel, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(MapKeep, OnlyAChangeTheCellsSeeComputesANewMap)
{
    const KeepCase& c = GetParam();
    std::atomic<int> calls{0};
    view->setMapComputer([&](const RecalcInput& input, const CheckSettings& settings, const MapGrid& grid,
                             std::stop_token stop) {
        ++calls;
        return computeFeasibilityMap(input, settings, grid, std::move(stop), 1);
    });
    view->setGrid(roundGrid());
    view->setPass(firstRun(), lenientSettings(), QPointF(15, 2));
    view->waitForMap();
    ASSERT_EQ(calls.load(), 2);
    const std::shared_ptr<const FeasibilityMap> first = view->shownMap();
    ASSERT_TRUE(first);

    RecalcInput input = firstRun();
    CheckSettings settings = lenientSettings();
    MapGrid grid = roundGrid();
    c.change(input, settings, grid);
    QSignalSpy shown(view.get(), &FeasibilityMapView::mapShown);
    view->setGrid(grid);
    view->setPass(input, settings, QPointF(16, 3));
    if (c.keeps) {
        EXPECT_FALSE(view->computing());
        EXPECT_EQ(view->shownMap(), first);
        EXPECT_TRUE(view->refined());
        view->waitForMap();
        EXPECT_EQ(calls.load(), 2);
        EXPECT_TRUE(shown.isEmpty());
    } else {
        EXPECT_TRUE(view->computing());
        EXPECT_FALSE(view->shownMap());
        view->waitForMap();
        EXPECT_EQ(calls.load(), 4);
        ASSERT_TRUE(view->shownMap());
        EXPECT_NE(view->shownMap(), first);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapKeep,
    ::testing::Values(
        KeepCase{"DistanceTyped", [](RecalcInput& i, CheckSettings&, MapGrid&) { i.inputs.lText = "16"; }, true},
        KeepCase{"HeightTypedWithAComma", [](RecalcInput& i, CheckSettings&, MapGrid&) { i.inputs.hStandText = "3,5"; }, true},
        KeepCase{"HeightTypedWrong", [](RecalcInput& i, CheckSettings&, MapGrid&) { i.inputs.hStandText = "3x"; }, true},
        KeepCase{"NothingChanged", [](RecalcInput&, CheckSettings&, MapGrid&) {}, true},
        KeepCase{"SpeedTyped", [](RecalcInput& i, CheckSettings&, MapGrid&) { i.inputs.vText = "61"; }, false},
        KeepCase{"PlateOffsetTyped", [](RecalcInput& i, CheckSettings&, MapGrid&) { i.inputs.hText = i.inputs.hText + "1"; }, false},
        KeepCase{"FoModeChosen", [](RecalcInput& i, CheckSettings&, MapGrid&) { i.inputs.optimiseFoCheck = 1; }, false},
        KeepCase{"SchemeResized", [](RecalcInput& i, CheckSettings&, MapGrid&) { i.scheme.width += 1; }, false},
        KeepCase{"ApertureTyped", [](RecalcInput&, CheckSettings& s, MapGrid&) { s.aperture = 2.8; }, false},
        KeepCase{"ARuleLoosened", [](RecalcInput&, CheckSettings& s, MapGrid&) {
                     s.profile.setRule(RuleId::minCharPx, RuleLimit{9, {}});
                 }, false},
        KeepCase{"APlateStandardRenamed", [](RecalcInput&, CheckSettings& s, MapGrid&) { s.plate.nameEn = "Russia"; }, false},
        KeepCase{"AnotherGrid", [](RecalcInput&, CheckSettings&, MapGrid& g) { g.columns = 30; }, false}));

// The same while the map is still being computed: an H or L typed meanwhile lets it go on.
TEST_F(MapPanel, TypingHOrLWhileTheMapIsComputedLetsItGoOn)
{
    std::atomic<int> started{0};
    std::atomic<int> stopped{0};
    view->setMapComputer([&](const RecalcInput&, const CheckSettings&, const MapGrid&, std::stop_token stop) {
        ++started;
        while (!stop.stop_requested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++stopped;
        return std::optional<FeasibilityMap>();
    });
    view->setGrid(roundGrid());
    view->setPass(firstRun(), lenientSettings(), std::nullopt);
    RecalcInput typed = firstRun();
    typed.inputs.lText = "21";
    view->setPass(typed, lenientSettings(), QPointF(21, 4));
    EXPECT_TRUE(view->computing());
    EXPECT_EQ(stopped.load(), 0);
    typed.inputs.vText = "61";
    view->setPass(typed, lenientSettings(), QPointF(21, 4));
    EXPECT_EQ(stopped.load(), 1);
    EXPECT_TRUE(view->computing());
    view.reset();
    EXPECT_EQ(stopped.load(), 2);
}

TEST(MapTitle, NamesTheLensTheShutterTheFrameRateAndTheProfile)
{
    CheckSettings s = lenientSettings();
    s.profile.name = "Мягкий";
    EXPECT_EQ(mapTitleText(firstRun(), s).toStdString(),
              "Объектив по расчёту в каждой клетке; выдержка авто; 25 кадр/с; профиль «Мягкий»");
    s.planShutter = true;
    EXPECT_EQ(mapTitleText(firstRun(), s).toStdString(),
              "Объектив по расчёту в каждой клетке; выдержка расчётная; 25 кадр/с; профиль «Мягкий»");
    RecalcInput fo = firstRun();
    fo.inputs.optimiseFoCheck = 1;
    fo.inputs.f0Text = "12";
    s.shutterS = 0.002;
    s.fps = 12.5;
    EXPECT_EQ(mapTitleText(fo, s).toStdString(), "Объектив Fo = 12 мм; выдержка 1/500 с; 12.5 кадр/с; профиль «Мягкий»");
    s.lens = LensChoice::varifocal(0.0028, 0.012);
    EXPECT_EQ(mapTitleText(fo, s).toStdString(), "Объектив 2.8–12 мм; выдержка 1/500 с; 12.5 кадр/с; профиль «Мягкий»");
}

TEST(MapToolTip, NamesTheAnswerHLFocalTheReadableStretchAndTheWorstRuleOrTheMessage)
{
    const auto m = computeFeasibilityMap(hdRun(), fixedLensSettings(), roundGrid(), {}, 1);
    ASSERT_TRUE(m);
    // H 2, L 33: the 12 mm lens still reads a stretch nearer, but the far point has too few pixels.
    // The stretch is sharp as far as the spot stays within the stroke: 14.3 m, 51 frames at 25 km/h;
    // the lenient rules ask for no count, so one image is enough and the plates are read.
    EXPECT_EQ(cellToolTip(*m, 0, 15).toStdString(),
              "Номера читаются: 51 кадр (нужно 1)\nH = 2 м, L = 33 м\nF = 12.0 мм\nЧитаемый участок 14.3 м: 51 кадр\n"
              "не выполнено: Высота символа 6.4 пикс (не менее 10.0 пикс)");
    // H 2, L 15: a pass; the first rule in table order is the one named.
    EXPECT_EQ(cellToolTip(*m, 0, 6).toStdString(),
              "Номера читаются: 63 кадра (нужно 1)\nH = 2 м, L = 15 м\nF = 12.0 мм\nЧитаемый участок 17.7 м: 63 кадра\n"
              "норма: Высота символа 14.0 пикс (не менее 10.0 пикс)");
    const QString invalid = cellToolTip(*m, 6, 0);
    EXPECT_TRUE(invalid.startsWith(QStringLiteral("H = 14 м, L = 3 м\n"))) << invalid.toStdString();
    EXPECT_FALSE(invalid.contains(QStringLiteral("F = ")));
    EXPECT_FALSE(invalid.contains(QStringLiteral("Читаем")));
}

// The worst rule's value reads on the side of its limit it is rated on, as in the checks' table.
TEST(MapToolTip, WorstValueNeverCrossesItsLimit)
{
    FeasibilityMap m;
    m.grid = roundGrid();
    m.cells.resize(std::size_t(m.grid.rows) * std::size_t(m.grid.columns));
    MapCell& failing = m.cells[0];
    failing.status = CellStatus::fail;
    failing.focalM = 0.012;
    failing.worstRule = RuleId::minCharPx;
    failing.worstValue = 14.97;
    failing.worstLimit = 15;
    EXPECT_TRUE(cellToolTip(m, 0, 0).endsWith(QStringLiteral("не выполнено: Высота символа 14.9 пикс (не менее 15.0 пикс)")))
        << cellToolTip(m, 0, 0).toStdString();
    MapCell& blurred = m.cells[1];
    blurred.status = CellStatus::fail;
    blurred.focalM = 0.012;
    blurred.worstRule = RuleId::maxBlurPx;
    blurred.worstValue = 2.03;
    blurred.worstLimit = 2;
    EXPECT_TRUE(cellToolTip(m, 0, 1).endsWith(QStringLiteral("не выполнено: Смаз при движении 2.1 пикс (не более 2.0 пикс)")))
        << cellToolTip(m, 0, 1).toStdString();
}

// ---- the answer painted ----

// A map of one row built by hand: each cell as given, the grid H 1..15, L 2..60.
FeasibilityMap handMap(double needed, std::vector<MapCell> cells)
{
    FeasibilityMap m;
    m.grid.rows = 1;
    m.grid.columns = int(cells.size());
    m.needed = needed;
    m.cells = std::move(cells);
    return m;
}

MapCell readCell(double frames, double needed)
{
    MapCell c;
    c.status = CellStatus::fail;    // a rule may fail while the plates are read
    c.reads = true;
    c.frames = frames;
    c.needed = needed;
    c.focalM = 0.012;
    return c;
}

MapCell unreadCell(double frames, bool stretch)
{
    MapCell c;
    c.status = CellStatus::fail;
    c.needed = 3;
    c.frames = frames;
    c.focalM = 0.012;
    c.causeKey = "maxVerticalDeg";
    c.cause = Unreadable{UnreadableCause::rule, RuleId::maxVerticalDeg};
    c.stretch = stretch;
    return c;
}

QImage paintedMap(const FeasibilityMap& m, QSize size = {560, 260})
{
    MapPicture picture;
    picture.map = std::make_shared<const FeasibilityMap>(m);
    picture.grid = m.grid;
    return renderFeasibilityMap(picture, size);
}

QPoint cellCentre(QSize size, const MapGrid& g, int row, int column)
{
    const QRect plot = mapLayout(QRect(QPoint(0, 0), size)).plot;
    return {plot.left() + int((column + 0.5) * plot.width() / g.columns),
            plot.bottom() + 1 - int((row + 0.5) * plot.height() / g.rows)};
}

struct ShadeCase {
    const char* name;
    double needed;
    double frames;
    QRgb colour;
};
void PrintTo(const ShadeCase& c, std::ostream* os) { *os << c.name; }

constexpr QRgb lightGreen = qRgb(175, 225, 160);
constexpr QRgb mediumGreen = qRgb(110, 185, 110);
constexpr QRgb darkGreen = qRgb(40, 130, 60);

class MapShade : public ::testing::TestWithParam<ShadeCase> {};

// A read cell is plain green, whatever its rules say, in the shade of its images against those
// needed: [needed, 2 needed) light, [2 needed, 4 needed) medium, from 4 needed dark.
TEST_P(MapShade, ReadCellsArePaintedByTheirImages)
{
    const ShadeCase& c = GetParam();
    const FeasibilityMap m = handMap(c.needed, {readCell(c.frames, c.needed)});
    const QImage image = paintedMap(m);
    const QPoint at = cellCentre(image.size(), m.grid, 0, 0);
    // Plain: the colour over the whole cell, no pattern anywhere near its centre.
    for (int dx = -6; dx <= 6; ++dx)
        for (int dy = -6; dy <= 6; ++dy)
            ASSERT_EQ(image.pixel(at + QPoint(dx, dy)), c.colour)
                << qRed(image.pixel(at + QPoint(dx, dy))) << "," << qGreen(image.pixel(at + QPoint(dx, dy))) << ","
                << qBlue(image.pixel(at + QPoint(dx, dy)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapShade,
    ::testing::Values(ShadeCase{"ThreeNeededThree", 3, 3, lightGreen}, ShadeCase{"ThreeNeededFive", 3, 5, lightGreen},
                      ShadeCase{"ThreeNeededSix", 3, 6, mediumGreen}, ShadeCase{"ThreeNeededEleven", 3, 11, mediumGreen},
                      ShadeCase{"ThreeNeededTwelve", 3, 12, darkGreen}, ShadeCase{"ThreeNeededFifteen", 3, 15, darkGreen},
                      ShadeCase{"OneNeededOne", 1, 1, lightGreen}, ShadeCase{"OneNeededTwo", 1, 2, mediumGreen},
                      ShadeCase{"OneNeededThree", 1, 3, mediumGreen}, ShadeCase{"OneNeededFour", 1, 4, darkGreen},
                      // Half images: the shades start at whole counts, 3, 5 and 10.
                      ShadeCase{"TwoAndAHalfNeededFour", 2.5, 4, lightGreen},
                      ShadeCase{"TwoAndAHalfNeededFive", 2.5, 5, mediumGreen},
                      ShadeCase{"TwoAndAHalfNeededTen", 2.5, 10, darkGreen}),
    [](const auto& info) { return std::string(info.param.name); });

// Not read: red crossed by black; invalid: grey dotted; each whatever its rules' status says.
TEST(MapCells, NotReadIsCrossedRedAndInvalidDottedGrey)
{
    MapCell passing = unreadCell(0, false);
    passing.status = CellStatus::pass;      // every rule within its limit, yet no stretch read
    MapCell invalid;
    invalid.message = "нет";
    const FeasibilityMap m = handMap(3, {passing, invalid});
    const QImage image = paintedMap(m);
    const auto colours = [&](int column) {
        std::set<QRgb> seen;
        const QPoint at = cellCentre(image.size(), m.grid, 0, column);
        for (int dx = -8; dx <= 8; ++dx)
            for (int dy = -8; dy <= 8; ++dy)
                seen.insert(image.pixel(at + QPoint(dx, dy)));
        return seen;
    };
    const std::set<QRgb> red = colours(0);
    EXPECT_TRUE(red.count(qRgb(225, 95, 85))) << red.size();
    EXPECT_GE(red.size(), 2u);      // the pattern over it
    for (QRgb c : red)
        EXPECT_NE(qGreen(c), 225) << "no green in a cell not read";
    const std::set<QRgb> grey = colours(1);
    EXPECT_TRUE(grey.count(qRgb(200, 200, 200)));
    EXPECT_GE(grey.size(), 2u);
}

struct LegendCase {
    const char* name;
    double needed;
    std::vector<const char*> texts;
};
void PrintTo(const LegendCase& c, std::ostream* os) { *os << c.name; }

class MapLegendTexts : public ::testing::TestWithParam<LegendCase> {};

TEST_P(MapLegendTexts, NameTheShadesWithTheirCounts)
{
    const LegendCase& c = GetParam();
    const MapLayout layout = mapLayout(QRect(0, 0, 1600, 400));
    QImage image(16, 16, QImage::Format_RGB32);
    QPainter painter(&image);
    const std::vector<MapLegendEntry> entries = mapLegend(layout, painter.fontMetrics(), c.needed, true);
    std::vector<std::string> texts;
    for (const MapLegendEntry& e : entries)
        texts.push_back(e.text.toStdString());
    EXPECT_EQ(texts, std::vector<std::string>(c.texts.begin(), c.texts.end()));
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].look, CellLook::no);
    EXPECT_EQ(entries[1].look, CellLook::few);
    EXPECT_EQ(entries[2].look, CellLook::more);
    EXPECT_EQ(entries[3].look, CellLook::many);
    EXPECT_EQ(entries[4].look, CellLook::invalid);
    EXPECT_FALSE(entries[5].look);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapLegendTexts,
    ::testing::Values(
        LegendCase{"Three", 3,
                   {"не читаются", "читаются: 3–5 кадров", "6–11", "12 и больше", "расчёт невозможен", "текущие H, L"}},
        LegendCase{"One", 1, {"не читаются", "читаются: 1 кадр", "2–3", "4 и больше", "расчёт невозможен", "текущие H, L"}},
        LegendCase{"Two", 2, {"не читаются", "читаются: 2–3 кадра", "4–7", "8 и больше", "расчёт невозможен", "текущие H, L"}},
        LegendCase{"TwoAndAHalf", 2.5,
                   {"не читаются", "читаются: 3–4 кадра", "5–9", "10 и больше", "расчёт невозможен", "текущие H, L"}},
        LegendCase{"TwentyOne", 21,
                   {"не читаются", "читаются: 21–41 кадр", "42–83", "84 и больше", "расчёт невозможен", "текущие H, L"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MapLegendTexts, WithoutTheCurrentPositionTheMarkIsLeftOut)
{
    const MapLayout layout = mapLayout(QRect(0, 0, 1600, 400));
    QImage image(16, 16, QImage::Format_RGB32);
    QPainter painter(&image);
    const std::vector<MapLegendEntry> entries = mapLegend(layout, painter.fontMetrics(), 3, false);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries.back().text.toStdString(), "расчёт невозможен");
}

// Every entry whole, inside the legend, the legend below the axis name and inside the area, and
// entries on one line apart.
void expectLegendFits(const MapLayout& layout, const QFontMetrics& fm, double needed)
{
    const std::vector<MapLegendEntry> entries = mapLegend(layout, fm, needed, true);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_GT(layout.legend.top(), layout.plot.bottom() + 2 * fm.height());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MapLegendEntry& e = entries[i];
        SCOPED_TRACE(e.text.toStdString());
        EXPECT_FALSE(e.text.contains(QChar(0x2026)));
        EXPECT_GE(e.label.width(), fm.horizontalAdvance(e.text));
        EXPECT_TRUE(layout.legend.contains(e.mark));
        EXPECT_TRUE(layout.legend.contains(e.label));
        EXPECT_GE(e.label.height(), fm.height());
        if (i > 0 && entries[i - 1].label.top() == e.label.top())
            EXPECT_LT(entries[i - 1].label.right(), e.mark.left());
    }
}

// The panel's width and kadrion-calc's picture take two lines; a wide panel one.
TEST(MapLegendFit, TheLegendTakesTwoLinesWhereOneIsTooNarrow)
{
    const struct {
        QSize size;
        int lines;
    } cases[] = {{{560, 260}, 2}, {{560, 400}, 2}, {{640, 440}, 2}, {{1400, 500}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width());
        const MapLayout layout = mapLayout(QRect(QPoint(0, 0), c.size));
        EXPECT_EQ(layout.legendLines, c.lines);
        EXPECT_LE(layout.legend.bottom(), c.size.height() - 1);
        QImage image(c.size, QImage::Format_RGB32);
        QPainter painter(&image);
        for (double needed : {1.0, 3.0, 10.0})
            expectLegendFits(layout, painter.fontMetrics(), needed);
    }
    // The swatches are painted where the legend says: the dark green's middle.
    const FeasibilityMap m = handMap(3, {readCell(3, 3)});
    const QImage image = paintedMap(m, {640, 440});
    QPainter painter;
    QImage probe(16, 16, QImage::Format_RGB32);
    painter.begin(&probe);
    const auto entries = mapLegend(mapLayout(QRect(0, 0, 640, 440)), painter.fontMetrics(), 3, false);
    painter.end();
    EXPECT_EQ(image.pixel(entries[3].mark.center()), darkGreen);
    EXPECT_EQ(image.pixel(entries[1].mark.center()), lightGreen);
}

TEST(MapToolTip, ANotReadCellNamesWhy)
{
    const FeasibilityMap m = handMap(3, {unreadCell(0, false), unreadCell(2, true), readCell(6, 3)});
    EXPECT_EQ(cellToolTip(m, 0, 0).section(QLatin1Char('\n'), 0, 0).toStdString(),
              "Номера не читаются: нарушено правило «Угол по вертикали»");
    EXPECT_EQ(cellToolTip(m, 0, 1).section(QLatin1Char('\n'), 0, 0).toStdString(),
              "Номера не читаются: 2 кадра (нужно 3); на краю участка нарушено правило «Угол по вертикали»");
    EXPECT_EQ(cellToolTip(m, 0, 2).section(QLatin1Char('\n'), 0, 0).toStdString(), "Номера читаются: 6 кадров (нужно 3)");
    // Then H and L as before.
    EXPECT_TRUE(cellToolTip(m, 0, 1).section(QLatin1Char('\n'), 1, 1).startsWith(QStringLiteral("H = 8 м, L = ")));
}

class MapEnglish : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(i18n::setLanguage(i18n::Language::english), QString()); }
    void TearDown() override { i18n::setLanguage(i18n::Language::russian); }
};

TEST_F(MapEnglish, TitleAndToolTipInEnglishWithTheProfilesEnglishName)
{
    CheckSettings s = lenientSettings();
    s.profile.name = "Мягкий";
    s.profile.nameEn = "Lenient";
    EXPECT_EQ(mapTitleText(firstRun(), s).toStdString(),
              "Lens as calculated in each cell; shutter auto; 25 fps; profile \"Lenient\"");
    RecalcInput fo = firstRun();
    fo.inputs.optimiseFoCheck = 1;
    fo.inputs.f0Text = "12";
    s.shutterS = 0.002;
    s.fps = 12.5;
    EXPECT_EQ(mapTitleText(fo, s).toStdString(), "Lens Fo = 12 mm; shutter 1/500 s; 12.5 fps; profile \"Lenient\"");
    // A profile without an English name keeps its own.
    s.profile.nameEn.clear();
    EXPECT_EQ(mapTitleText(fo, s).toStdString(), "Lens Fo = 12 mm; shutter 1/500 s; 12.5 fps; profile \"Мягкий\"");

    const auto m = computeFeasibilityMap(hdRun(), fixedLensSettings(), roundGrid(), {}, 1);
    ASSERT_TRUE(m);
    // The cell of the Russian tooltip test: H 2, L 33, the character height 6.4 against 10.
    // After the answer's line.
    const QString tip = cellToolTip(*m, 0, 15).section(QLatin1Char('\n'), 1);
    EXPECT_TRUE(tip.startsWith(QStringLiteral("H = 2 m, L = 33 m\nF = 12.0 mm\nReadable stretch 14.3 m: ")))
        << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral(" 6.4 "))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral(" (at least 10.0 "))) << tip.toStdString();
    EXPECT_FALSE(tip.contains(QStringLiteral(" м"))) << tip.toStdString();
}

// The map's words fit the panel at the size it asks for (560 x 260) in English: the axis names
// within the plot; the legend's entries whole, in the panel, on its lines and apart.
TEST_F(MapEnglish, TheAxisNamesAndTheLegendFitThePanel)
{
    const QSize smallest = FeasibilityMapView().sizeHint();
    const MapLayout layout = mapLayout(QRect(QPoint(0, 0), smallest));
    QImage image(smallest, QImage::Format_RGB32);
    QPainter painter(&image);
    const QFontMetrics fm = painter.fontMetrics();
    EXPECT_LE(fm.horizontalAdvance(QStringLiteral("L, m - distance from the pole to the plate")), layout.plot.width());
    EXPECT_LE(fm.horizontalAdvance(QStringLiteral("H, m - camera height")), layout.plot.height());
    expectLegendFits(layout, fm, 3);
}

}  // namespace
}  // namespace kadrion
