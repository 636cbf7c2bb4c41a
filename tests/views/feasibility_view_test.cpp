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
#include <stdexcept>
#include <thread>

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
    view->setPass(firstRun(), lenientSettings(), std::nullopt);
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

TEST(MapToolTip, NamesHLFocalTheReadableStretchAndTheWorstRuleOrTheMessage)
{
    const auto m = computeFeasibilityMap(hdRun(), fixedLensSettings(), roundGrid(), {}, 1);
    ASSERT_TRUE(m);
    // H 2, L 33: the 12 mm lens still reads a stretch nearer, but the far point has too few pixels.
    // The stretch is sharp as far as the spot stays within the stroke: 14.3 m, 51 frames at 25 km/h.
    EXPECT_EQ(cellToolTip(*m, 0, 15).toStdString(),
              "H = 2 м, L = 33 м\nF = 12.0 мм\nЧитаемый участок 14.3 м: 51 кадр\n"
              "не выполнено: Высота символа 6.4 пикс (не менее 10.0 пикс)");
    // H 2, L 15: a pass; the first rule in table order is the one named.
    EXPECT_EQ(cellToolTip(*m, 0, 6).toStdString(),
              "H = 2 м, L = 15 м\nF = 12.0 мм\nЧитаемый участок 17.7 м: 63 кадра\n"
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
    const QString tip = cellToolTip(*m, 0, 15);
    EXPECT_TRUE(tip.startsWith(QStringLiteral("H = 2 m, L = 33 m\nF = 12.0 mm\nReadable stretch 14.3 m: ")))
        << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral(" 6.4 "))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral(" (at least 10.0 "))) << tip.toStdString();
    EXPECT_FALSE(tip.contains(QStringLiteral(" м"))) << tip.toStdString();
}

// The map's words fit the panel at the size it asks for (560 x 260) in English: the axis names
// within the plot, the legend within the panel's width.
TEST_F(MapEnglish, TheAxisNamesAndTheLegendFitThePanel)
{
    const QSize smallest = FeasibilityMapView().sizeHint();
    const MapLayout layout = mapLayout(QRect(QPoint(0, 0), smallest));
    QImage image(smallest, QImage::Format_RGB32);
    QPainter painter(&image);
    const QFontMetrics fm = painter.fontMetrics();
    EXPECT_LE(fm.horizontalAdvance(QStringLiteral("L, m - distance from the pole to the plate")), layout.plot.width());
    EXPECT_LE(fm.horizontalAdvance(QStringLiteral("H, m - camera height")), layout.plot.height());
    // As the legend lays itself out: swatch, gap, word, gap per status; then the mark and its words.
    int x = layout.legend.left();
    for (CellStatus st : {CellStatus::pass, CellStatus::marginal, CellStatus::fail, CellStatus::invalid})
        x += 22 + fm.horizontalAdvance(QString::fromStdString(cellStatusText(st))) + 10;
    x += 20 + fm.horizontalAdvance(QStringLiteral("current H, L"));
    EXPECT_LE(x, smallest.width());
}

}  // namespace
}  // namespace kadrion
