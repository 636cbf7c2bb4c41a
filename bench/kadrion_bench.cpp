// SPDX-License-Identifier: GPL-3.0-or-later
// kadrion-bench: each figure beside the floor that bounds it, measured in one run, ending with
// one line per figure:
//   figure <name> median_ms=<x> floor_ms=<y> ratio=<x/y>
//   figure startup-peak-memory median_mib=<x> floor_mib=<y> ratio=<x/y>
//   figure batch-peak-memory median_mib=<x> floor_mib=<input size> ratio=<x/y>
// sun-year: a year of the sun against a camera at 5-minute steps, against the topocentric place
// alone at the same steps.
// Runs off-screen (QT_QPA_PLATFORM=offscreen unless a platform is set).
#include <QAbstractButton>
#include <QButtonGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csv.h>

#include "batch.h"
#include "calc_record.h"
#include "cameras.h"
#include "changes.h"
#include "canvas.h"
#include "checks_companion.h"
#include "checks_window.h"
#include "feasibility_view.h"
#include "dialog_builder.h"
#include "dialog_builder.h"
#include "feasibility.h"
#include "kadrion_dlg.h"
#include "qt_runtime_dir.h"
#include "recalc.h"
#include "settings_store.h"
#include "camera_picture.h"
#include "plate_view.h"
#include "sun_glare.h"
#include "view_front.h"
#include "view_stats.h"
#include "view_top.h"

namespace {

using namespace kadrion;

constexpr int coreRepetitions = 9;
constexpr int paintRepetitions = 9;
constexpr int startupRuns = 11;

// ---- core pass ----

RecalcInput firstRunInput()
{
    RecalcInput input;
    input.inputs = inputsFromSettings(ViewFlags{}, defaultRecord());
    return input;
}

void BM_CorePass(benchmark::State& state)
{
    const RecalcInput input = firstRunInput();
    for (auto _ : state) {
        RecalcResult result = recalculate(input);
        benchmark::DoNotOptimize(result);
    }
}

// Floor: touching the data once, a whole record copied.
void BM_CorePassFloor(benchmark::State& state)
{
    const CalcRecord source = defaultRecord();
    CalcRecord copy;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&source);
        copy = source;
        benchmark::DoNotOptimize(&copy);
        benchmark::ClobberMemory();
    }
}

// ---- batch planning over a spreadsheet of 100 000 sites ----

constexpr int batchRows = 100000;

// A spreadsheet of varied, valid sites, the same every run.
const std::string& batchInput()
{
    static const std::string text = [] {
        const char* heights[] = {"2", "2.5", "3", "4", "5"};
        const char* distances[] = {"10", "12", "15", "20", "25"};
        const char* speeds[] = {"20", "40", "60", "90"};
        const char* sensors[] = {"1/3", "1/2.7", "1/2"};
        const char* widths[] = {"1280", "1920", "2560"};
        std::string csv = "name,H,L,h,B,V,N,sensor,width,height\n";
        unsigned state = 12345;
        auto pick = [&state](int n) {
            state = state * 1103515245u + 12345u;
            return int((state >> 16) % unsigned(n));
        };
        for (int i = 0; i < batchRows; ++i) {
            csv += "site " + std::to_string(i) + ',' + heights[pick(5)] + ',' + distances[pick(5)] + ','
                   + std::to_string(1 + pick(3)) + ",3.5," + speeds[pick(4)] + ',' + std::to_string(3 + pick(8)) + ','
                   + sensors[pick(3)] + ',' + widths[pick(3)] + ",1080\n";
        }
        return csv;
    }();
    return text;
}

void BM_Batch(benchmark::State& state)
{
    const std::string& input = batchInput();
    std::string out;
    cli::BatchOptions options;
    options.write = [&out](std::string_view piece) {
        out.append(piece);
        return true;
    };
    for (auto _ : state) {
        out.clear();
        const cli::BatchSummary summary = cli::runBatch(input, options);
        if (summary.rows != std::size_t(batchRows) || summary.invalid != 0) {
            state.SkipWithError("batch did not plan every row");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["rows_per_s"] = benchmark::Counter(double(batchRows), benchmark::Counter::kIsIterationInvariantRate);
}

// Floor: the same file read with the same library and written back cell by cell, unplanned.
struct EchoState {
    std::string out;
    bool firstCell = true;
};

void echoCell(void* data, std::size_t size, void* self)
{
    auto* s = static_cast<EchoState*>(self);
    if (!s->firstCell)
        s->out += ',';
    s->firstCell = false;
    s->out.append(static_cast<const char*>(data), size);
}

void echoRowEnd(int, void* self)
{
    auto* s = static_cast<EchoState*>(self);
    s->out += "\r\n";
    s->firstCell = true;
}

void BM_BatchFloor(benchmark::State& state)
{
    const std::string& input = batchInput();
    EchoState echo;
    for (auto _ : state) {
        echo.out.clear();
        csv_parser parser;
        csv_init(&parser, 0);
        csv_parse(&parser, input.data(), input.size(), echoCell, echoRowEnd, &echo);
        csv_fini(&parser, echoCell, echoRowEnd, &echo);
        csv_free(&parser);
        benchmark::DoNotOptimize(echo.out.data());
    }
}

// ---- the feasibility map ----

// The typical profile's rules (as shipped) on the first-run inputs, with a shutter short
// enough that most cells have a readable stretch to search out.
CheckSettings mapSettings()
{
    CheckSettings s;
    s.profile.setRule(RuleId::minCharPx, RuleLimit{15, {}});
    s.profile.setRule(RuleId::minStrokePx, RuleLimit{2, {}});
    s.profile.setRule(RuleId::maxVerticalDeg, RuleLimit{30, {}});
    s.profile.setRule(RuleId::maxHorizontalDeg, RuleLimit{30, {}});
    s.profile.setRule(RuleId::maxBlurPx, RuleLimit{2, {}});
    s.profile.setRule(RuleId::minFrames, RuleLimit{3, {}});
    s.plate = PlateStandard{"ru", "ru", 0.520, 0.112, 0.058, 0.009, 30.0};
    s.shutterS = 1.0 / 1000;
    return s;
}

// A catalogue of 50 cameras: zooms and fixed lenses, 2 to 8 MP, as an installer's shelf.
std::vector<CameraModel> fiftyCameras()
{
    std::vector<CameraModel> out;
    for (int i = 0; i < 50; ++i) {
        CameraModel m;
        m.id = "cam" + std::to_string(i);
        m.name = m.id;
        const int mp = i % 3;
        m.width = mp == 0 ? 1920 : mp == 1 ? 2560 : 3840;
        m.height = mp == 0 ? 1080 : mp == 1 ? 1440 : 2160;
        m.pixelM = std::array<double, 2>{(mp == 2 ? 1.45e-6 : 2.9e-6), (mp == 2 ? 1.45e-6 : 2.9e-6)};
        m.lens = i % 2 == 0 ? LensChoice::varifocal(2.7e-3 + 1e-4 * i, 13.5e-3 + 4e-4 * i) : LensChoice::fixed(4e-3 + 5e-4 * i);
        out.push_back(m);
    }
    return out;
}

// Which of 50 cameras reads at the first-run site: each at its best setting (a zoom tried across
// its range), the answer per camera.
void BM_CameraRanking(benchmark::State& state)
{
    const RecalcInput input = firstRunInput();
    CheckSettings settings = mapSettings();
    settings.shutterS.reset();
    const std::vector<CameraModel> cameras = fiftyCameras();
    for (auto _ : state) {
        auto ranked = rankCameras(input, settings, cameras);
        benchmark::DoNotOptimize(ranked);
    }
}

// The least the ranking can do: one pass and each camera's checks once, at the lens it sets.
void BM_CameraRankingFloor(benchmark::State& state)
{
    const RecalcInput input = firstRunInput();
    CheckSettings settings = mapSettings();
    settings.shutterS.reset();
    const std::vector<CameraModel> cameras = fiftyCameras();
    for (auto _ : state) {
        const RecalcResult pass = recalculate(input);
        for (const CameraModel& m : cameras) {
            CheckResult r = runInstallerChecks(pass.record, pass.dialogRecord, withCamera(settings, m));
            benchmark::DoNotOptimize(r);
        }
    }
}

// A 2 MP IP camera at H 4 m, L 20 m, 60 km/h: at the plan's 1/265 s exposure the plate smears.
RecalcInput blurredPlan()
{
    RecalcInput input = firstRunInput();
    input.inputs.cameraTypeIndex = 1;
    input.inputs.cameraWText = "1920";
    input.inputs.cameraHText = "1080";
    input.inputs.hStandText = "4";
    input.inputs.lText = "20";
    input.inputs.vText = "60";
    return input;
}

// What to change at that site with the plan's exposure: every lever searched and each value
// verified.
void BM_Changes(benchmark::State& state)
{
    const RecalcInput input = blurredPlan();
    CheckSettings settings = mapSettings();
    settings.shutterS = 1.0 / 265;
    for (auto _ : state) {
        auto changes = suggestChanges(input, settings);
        benchmark::DoNotOptimize(changes);
    }
}

// Its floor: one pass and the checks, what showing the answer costs without the changes.
void BM_ChangesFloor(benchmark::State& state)
{
    const RecalcInput input = blurredPlan();
    CheckSettings settings = mapSettings();
    settings.shutterS = 1.0 / 265;
    for (auto _ : state) {
        const RecalcResult pass = recalculate(input);
        CheckResult r = runInstallerChecks(pass.record, pass.dialogRecord, settings);
        benchmark::DoNotOptimize(r);
    }
}

// The window's map: 120 x 80 cells, each a pass and the checks, over every core.
void BM_FeasibilityMap(benchmark::State& state)
{
    const RecalcInput input = firstRunInput();
    const CheckSettings settings = mapSettings();
    const MapGrid grid;
    for (auto _ : state) {
        auto map = computeFeasibilityMap(input, settings, grid);
        benchmark::DoNotOptimize(map);
    }
    state.counters["cells"] = double(grid.columns * grid.rows);
}

// The same map on one worker: the floor of the map's figure, what the pool's spread gains.
void BM_FeasibilityMapOneThread(benchmark::State& state)
{
    const RecalcInput input = firstRunInput();
    const CheckSettings settings = mapSettings();
    const MapGrid grid;
    for (auto _ : state) {
        auto map = computeFeasibilityMap(input, settings, grid, {}, 1);
        benchmark::DoNotOptimize(map);
    }
}

// The same number of bare passes (no checks) on one thread, at the same H and L texts: what the
// checks and the stretch search add to a cell (no figure).
void BM_FeasibilityMapFloor(benchmark::State& state)
{
    const MapGrid grid;
    std::vector<RecalcInput> inputs;
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.columns; ++c) {
            RecalcInput input = firstRunInput();
            input.inputs.hStandText = grid.hText(r);
            input.inputs.lText = grid.lText(c);
            inputs.push_back(std::move(input));
        }
    for (auto _ : state)
        for (const RecalcInput& input : inputs) {
            RecalcResult result = recalculate(input);
            benchmark::DoNotOptimize(result);
        }
    state.counters["cells"] = double(inputs.size());
}

// ---- a pass through the window with its three repaints ----

class PaintCounter : public QObject {
public:
    std::map<QObject*, long> paints;
protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints[o];
        return false;
    }
};

std::unique_ptr<CKadrionDlg> openDialog(QTemporaryDir& dir)
{
    auto dlg = std::make_unique<CKadrionDlg>(std::make_unique<SettingsStore>(
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)));
    dlg->show();
    // The camera image instead of the sketch, so that all three diagrams are on screen.
    dlg->controls().picture->button(1)->click();
    QCoreApplication::processEvents();
    return dlg;
}

void BM_RecalcRepaint(benchmark::State& state)
{
    QTemporaryDir dir;
    auto dlg = openDialog(dir);
    PaintCounter counter;
    const std::pair<const char*, QWidget*> views[] = {
        {"stats_paints", dlg->statsView()}, {"scheme_paints", dlg->schemeView()}, {"camera_paints", dlg->cameraView()}};
    for (const auto& [name, w] : views)
        w->installEventFilter(&counter);
    long passes = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dlg->recalculate());
        ++passes;
    }
    // Paints per pass of each view: one each is what the pass asks for.
    for (const auto& [name, w] : views)
        state.counters[name] = passes ? static_cast<double>(counter.paints[w]) / passes : 0.0;
}

// ---- one typed character with the checks window and its map open ----

// The main window with the checks window shown and its map at 40 x 27 cells (the checks window's
// own coarse grid is a quarter of that).
struct TypingWindows {
    std::unique_ptr<CKadrionDlg> dlg;
    ChecksWindow* checks = nullptr;
    FeasibilityMapView* map = nullptr;
};

TypingWindows openTypingWindows(QTemporaryDir& dir)
{
    TypingWindows t;
    t.dlg = openDialog(dir);
    t.dlg->recalculate();
    t.dlg->checks().toggle(std::nullopt);
    t.checks = t.dlg->checks().window();
    t.map = t.dlg->checks().mapView();
    MapGrid grid = t.map->grid();
    grid.columns = 40;
    grid.rows = 27;
    t.map->setGrid(grid);
    t.dlg->recalculate();
    QCoreApplication::processEvents();
    return t;
}

// Every window drawn now, as the screen would show it: the main window, the checks window (the
// map inside it drawn at once after its job).
void repaintTypingWindows(TypingWindows& t)
{
    t.dlg->repaint();
    t.checks->repaint();
    while (t.map->computing()) {
        t.map->waitForMap();
        QCoreApplication::processEvents();
    }
    t.map->repaint();
}

// A character typed into a field (its last digit replaced by 6 and 5 in turn) until the windows
// and the map of the new pass are drawn.
void typedChange(benchmark::State& state, QLineEdit* MainDialogControls::*field)
{
    QTemporaryDir dir;
    TypingWindows t = openTypingWindows(dir);
    QLineEdit* l = t.dlg->controls().*field;
    l->setFocus();
    bool six = true;
    // Where the time goes, per change: the key with its pass and the checks window's refresh,
    // each window's paint, and the map's job with its paint.
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    double keyMs = 0, mainPaintMs = 0, checksPaintMs = 0, mapMs = 0;
    long changes = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        l->setSelection(int(l->text().size()) - 1, 1);
        QKeyEvent press(QEvent::KeyPress, six ? Qt::Key_6 : Qt::Key_5, Qt::NoModifier,
                        six ? QStringLiteral("6") : QStringLiteral("5"));
        QApplication::sendEvent(l, &press);
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, press.text());
        QApplication::sendEvent(l, &release);
        six = !six;
        const auto typed = Clock::now();
        t.dlg->repaint();
        const auto mainPainted = Clock::now();
        t.checks->repaint();
        const auto painted = Clock::now();
        while (t.map->computing()) {
            t.map->waitForMap();
            QCoreApplication::processEvents();
        }
        t.map->repaint();
        const auto mapped = Clock::now();
        keyMs += ms(typed - start);
        mainPaintMs += ms(mainPainted - typed);
        checksPaintMs += ms(painted - mainPainted);
        mapMs += ms(mapped - painted);
        ++changes;
    }
    if (changes > 0) {
        state.counters["key_pass_ms"] = keyMs / changes;
        state.counters["main_paint_ms"] = mainPaintMs / changes;
        state.counters["checks_paint_ms"] = checksPaintMs / changes;
        state.counters["map_ms"] = mapMs / changes;
    }
    state.counters["map_cells"] = double(t.map->shownMap() ? t.map->shownMap()->cells.size() : 0);
}

// L, 15 and 16 in turn: the map's cells type their own L, so it keeps its map.
void BM_TypedChange(benchmark::State& state) { typedChange(state, &MainDialogControls::l); }
// The speed, 25 and 26 in turn: every cell of the map is computed again.
void BM_TypedChangeSpeed(benchmark::State& state) { typedChange(state, &MainDialogControls::v); }

// Floor: the same windows and map drawn again from the finished result, with no pass.
void BM_TypedChangeFloor(benchmark::State& state)
{
    QTemporaryDir dir;
    TypingWindows t = openTypingWindows(dir);
    repaintTypingWindows(t);
    for (auto _ : state)
        repaintTypingWindows(t);
}

// Where a pass's drawing goes: each view drawn alone at its size in the window (not figures).
void paintOneView(benchmark::State& state, int which)
{
    QTemporaryDir dir;
    auto dlg = openDialog(dir);
    dlg->recalculate();
    CViewBase* views[] = {dlg->statsView(), dlg->schemeView(), dlg->cameraView()};
    CViewBase* view = views[which];
    const QSize size = view->size();
    for (auto _ : state) {
        QImage image = renderView(*view, size);
        benchmark::DoNotOptimize(image.constBits());
    }
}
void BM_DrawStats(benchmark::State& state) { paintOneView(state, 0); }
void BM_DrawScheme(benchmark::State& state) { paintOneView(state, 1); }
void BM_DrawCamera(benchmark::State& state) { paintOneView(state, 2); }

// Floor: the primitives one real pass draws, recorded from the three views and replayed with
// bare QPainter straight onto an image of each view's size: what any drawing of those pictures
// costs, without validation, computation, layout, texts or widgets.

// A paint device whose engine keeps every QPainter call it receives, with the state it was
// drawn in, as a list of steps that replay the same calls onto another painter.
class RecordingEngine final : public QPaintEngine {
public:
    using Step = std::function<void(QPainter&)>;
    std::vector<Step> steps;

    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        const QPaintEngine::DirtyFlags dirty = state.state();
        if (dirty & DirtyPen)
            steps.push_back([pen = state.pen()](QPainter& p) { p.setPen(pen); });
        if (dirty & DirtyBrush)
            steps.push_back([brush = state.brush()](QPainter& p) { p.setBrush(brush); });
        if (dirty & DirtyFont)
            steps.push_back([font = state.font()](QPainter& p) { p.setFont(font); });
        if (dirty & DirtyHints)
            steps.push_back([hints = state.renderHints()](QPainter& p) { p.setRenderHints(hints, true); });
        if (dirty & DirtyBackgroundMode)
            steps.push_back([mode = state.backgroundMode()](QPainter& p) { p.setBackgroundMode(mode); });
        if (dirty & DirtyBackground)
            steps.push_back([bg = state.backgroundBrush()](QPainter& p) { p.setBackground(bg); });
        if (dirty & DirtyTransform)
            steps.push_back([t = state.transform()](QPainter& p) { p.setTransform(t); });
        if (dirty & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled)) {
            if (!state.isClipEnabled() || state.clipOperation() == Qt::NoClip)
                steps.push_back([](QPainter& p) { p.setClipping(false); });
            else if (dirty & DirtyClipPath)
                steps.push_back([path = state.clipPath(), op = state.clipOperation()](QPainter& p) { p.setClipPath(path, op); });
            else
                steps.push_back([r = state.clipRegion(), op = state.clipOperation()](QPainter& p) { p.setClipRegion(r, op); });
        }
    }
    void drawRects(const QRect* rects, int count) override
    {
        steps.push_back([v = std::vector<QRect>(rects, rects + count)](QPainter& p) { p.drawRects(v.data(), int(v.size())); });
    }
    void drawRects(const QRectF* rects, int count) override
    {
        steps.push_back([v = std::vector<QRectF>(rects, rects + count)](QPainter& p) { p.drawRects(v.data(), int(v.size())); });
    }
    void drawLines(const QLine* lines, int count) override
    {
        steps.push_back([v = std::vector<QLine>(lines, lines + count)](QPainter& p) { p.drawLines(v.data(), int(v.size())); });
    }
    void drawLines(const QLineF* lines, int count) override
    {
        steps.push_back([v = std::vector<QLineF>(lines, lines + count)](QPainter& p) { p.drawLines(v.data(), int(v.size())); });
    }
    void drawPoints(const QPoint* points, int count) override
    {
        steps.push_back([v = std::vector<QPoint>(points, points + count)](QPainter& p) { p.drawPoints(v.data(), int(v.size())); });
    }
    void drawPoints(const QPointF* points, int count) override
    {
        steps.push_back([v = std::vector<QPointF>(points, points + count)](QPainter& p) { p.drawPoints(v.data(), int(v.size())); });
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override
    {
        steps.push_back([v = std::vector<QPoint>(points, points + count), mode](QPainter& p) { replayPolygon(p, v.data(), int(v.size()), mode); });
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        steps.push_back([v = std::vector<QPointF>(points, points + count), mode](QPainter& p) { replayPolygon(p, v.data(), int(v.size()), mode); });
    }
    void drawEllipse(const QRectF& r) override { steps.push_back([r](QPainter& p) { p.drawEllipse(r); }); }
    void drawPath(const QPainterPath& path) override { steps.push_back([path](QPainter& p) { p.drawPath(path); }); }
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        steps.push_back([at, text = item.text()](QPainter& p) { p.drawText(at, text); });
    }
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override
    {
        steps.push_back([r, pm, sr](QPainter& p) { p.drawPixmap(r, pm, sr); });
    }
    void drawImage(const QRectF& r, const QImage& im, const QRectF& sr, Qt::ImageConversionFlags) override
    {
        steps.push_back([r, im, sr](QPainter& p) { p.drawImage(r, im, sr); });
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap& pm, const QPointF& s) override
    {
        steps.push_back([r, pm, s](QPainter& p) { p.drawTiledPixmap(r, pm, s); });
    }

private:
    template <typename Point>
    static void replayPolygon(QPainter& p, const Point* points, int count, PolygonDrawMode mode)
    {
        switch (mode) {
        case PolylineMode: p.drawPolyline(points, count); break;
        case ConvexMode: p.drawConvexPolygon(points, count); break;
        case WindingMode: p.drawPolygon(points, count, Qt::WindingFill); break;
        default: p.drawPolygon(points, count, Qt::OddEvenFill); break;
        }
    }
};

class RecordingDevice final : public QPaintDevice {
public:
    explicit RecordingDevice(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    std::vector<RecordingEngine::Step>& steps() { return engine_.steps; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        // Measured like the RGB32 image the view's paint draws into.
        static const QImage probe(1, 1, QImage::Format_RGB32);
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return qRound(size_.width() * 25.4 / probe.logicalDpiX());
        case PdmHeightMM: return qRound(size_.height() * 25.4 / probe.logicalDpiY());
        case PdmDpiX: return probe.logicalDpiX();
        case PdmDpiY: return probe.logicalDpiY();
        case PdmPhysicalDpiX: return probe.physicalDpiX();
        case PdmPhysicalDpiY: return probe.physicalDpiY();
        case PdmDepth: return probe.depth();
        case PdmNumColors: return probe.colorCount();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }

private:
    QSize size_;
    mutable RecordingEngine engine_;
};

void BM_RecalcRepaintFloor(benchmark::State& state)
{
    struct Recorded {
        QSize size;
        std::vector<RecordingEngine::Step> steps;
    };
    std::vector<Recorded> recorded;
    {
        QTemporaryDir dir;
        auto dlg = openDialog(dir);
        dlg->recalculate();
        for (CViewBase* view : {static_cast<CViewBase*>(dlg->statsView()), static_cast<CViewBase*>(dlg->schemeView()),
                                static_cast<CViewBase*>(dlg->cameraView())}) {
            RecordingDevice device(view->size());
            {
                QPainter painter(&device);
                Canvas canvas(painter);
                view->drawPicture(canvas, view->width(), view->height());
            }
            recorded.push_back({view->size(), std::move(device.steps())});
        }
    }
    // The replay must draw what the views draw, or the floor measures something else.
    long differing = 0;
    {
        QTemporaryDir dir;
        auto dlg = openDialog(dir);
        dlg->recalculate();
        const CViewBase* views[] = {dlg->statsView(), dlg->schemeView(), dlg->cameraView()};
        for (std::size_t i = 0; i < recorded.size(); ++i) {
            const QImage real = renderView(*const_cast<CViewBase*>(views[i]), recorded[i].size);
            QImage replay(recorded[i].size, QImage::Format_RGB32);
            QPainter painter(&replay);
            for (const auto& step : recorded[i].steps)
                step(painter);
            painter.end();
            for (int y = 0; y < real.height(); ++y)
                for (int x = 0; x < real.width(); ++x)
                    differing += real.pixel(x, y) != replay.pixel(x, y) ? 1 : 0;
        }
    }
    state.counters["replay_differing_px"] = static_cast<double>(differing);
    std::size_t steps = 0;
    for (auto _ : state) {
        for (const Recorded& r : recorded) {
            QImage image(r.size, QImage::Format_RGB32);
            QPainter painter(&image);
            for (const auto& step : r.steps)
                step(painter);
            painter.end();
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    for (const Recorded& r : recorded)
        steps += r.steps.size();
    state.counters["recorded_calls"] = static_cast<double>(steps);
}

// ---- start-up, as whole processes ----

struct ChildRun {
    double ms = 0;
    double peakMiB = 0;
    int status = -1;
};

ChildRun runChild(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

std::string helperPath(const char* name)
{
    return (QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name)).toStdString();
}

void startupBenchmark(benchmark::State& state, const std::vector<std::string>& args)
{
    double peak = 0;
    for (auto _ : state) {
        const ChildRun run = runChild(args);
        if (run.status != 0) {
            state.SkipWithError(("start-up helper failed: " + args[0]).c_str());
            break;
        }
        state.SetIterationTime(run.ms / 1000.0);
        peak = run.peakMiB;
    }
    state.counters["peak_mib"] = peak;
}

void BM_Startup(benchmark::State& state)
{
    startupBenchmark(state, {helperPath("kadrion-bench-startup-app")});
}

void BM_StartupFloor(benchmark::State& state)
{
    const QSize size = dialogPixelSize(mainDialogTemplate());
    startupBenchmark(state, {helperPath("kadrion-bench-startup-empty"), std::to_string(size.width()),
                             std::to_string(size.height())});
}

// ---- kadrion-calc --batch at its input limit, as a whole process ----

// A spreadsheet just under kadrion-calc's input limit, of long Cyrillic names so that the file
// rather than the count of rows weighs, written once; its size in bytes, 0 when it cannot be written.
std::size_t writeLargeBatchFile(const QString& path)
{
    std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!file)
        return 0;
    std::string name;
    for (int i = 0; i < 30; ++i)
        name += "Площадка Северная ";
    std::size_t size = 0;
    const std::string header = "name,H,L\n";
    bool written = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    size += header.size();
    for (int i = 0; written; ++i) {
        const std::string row = name + std::to_string(i) + ',' + std::to_string(3 + i % 5) + ','
                                + std::to_string(20 + i % 7) + '\n';
        if (size + row.size() > cli::batchInputLimitBytes - (std::size_t(1) << 20))
            break;
        written = std::fwrite(row.data(), 1, row.size(), file) == row.size();
        size += row.size();
    }
    return std::fclose(file) == 0 && written ? size : 0;
}

// The floor is the input itself: a reader that holds the whole file cannot peak below it.
void BM_BatchPeakMemory(benchmark::State& state)
{
    const QString calc = QCoreApplication::applicationDirPath() + QStringLiteral("/../cli/kadrion-calc");
    if (!QFileInfo(calc).isExecutable()) {
        state.SkipWithError("kadrion-calc is not built beside the benchmark");
        return;
    }
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("sites.csv"));
    const std::size_t bytes = dir.isValid() ? writeLargeBatchFile(input) : 0;
    if (bytes == 0) {
        state.SkipWithError("the large spreadsheet could not be written");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        const ChildRun run = runChild({calc.toStdString(), "--batch", input.toStdString(), "--out",
                                       dir.filePath(QStringLiteral("results.csv")).toStdString()});
        if (run.status != 0) {
            state.SkipWithError("kadrion-calc --batch failed");
            break;
        }
        state.SetIterationTime(run.ms / 1000.0);
        peak = run.peakMiB;
    }
    state.counters["peak_mib"] = peak;
    state.counters["input_mib"] = static_cast<double>(bytes) / double(1 << 20);
}

// ---- the camera's view ----

// A road camera of the given resolution at 6 m over a 20 m aim, the plate at 60 km/h blurred over
// 1/400 s, out of focus by a little and sheared by a 1/30 s readout: every blur the view draws.
struct ViewBenchPlan {
    CalcRecord computed, typed;
    CheckSettings settings;
    CheckResult checks;
};

ViewBenchPlan viewBenchPlan(int width, int rows)
{
    RecalcInput input = firstRunInput();
    input.inputs.cameraTypeIndex = 1;
    input.inputs.cameraWText = std::to_string(width);
    input.inputs.cameraHText = std::to_string(rows);
    input.inputs.hStandText = "6";
    input.inputs.lText = "20";
    input.inputs.hText = "2";
    input.inputs.vText = "60";
    const RecalcResult pass = recalculate(input);
    ViewBenchPlan plan{pass.record, pass.dialogRecord, mapSettings(), {}};
    plan.settings.shutterS = 1.0 / 400;
    plan.settings.readoutS = 1.0 / 30;
    plan.settings.focusM = 18.0;
    plan.checks = runInstallerChecks(plan.computed, plan.typed, plan.settings);
    return plan;
}

// What the view costs when the slider moves: the geometry at a place and the frame drawn.
void cameraViewBenchmark(benchmark::State& state, int width, int rows)
{
    const ViewBenchPlan plan = viewBenchPlan(width, rows);
    for (auto _ : state) {
        const CameraViewGeometry view = cameraView(plan.computed, plan.typed, plan.settings, plan.checks, ViewScene{});
        CameraPicture picture = renderCameraPicture(view);
        benchmark::DoNotOptimize(picture);
    }
}

// Floor: the same frame's road, lines and vehicle painted, no plate (what any frame of that size
// costs to draw and hand over as grey).
void cameraViewFloor(benchmark::State& state, int width, int rows)
{
    const ViewBenchPlan plan = viewBenchPlan(width, rows);
    CameraViewGeometry view = cameraView(plan.computed, plan.typed, plan.settings, plan.checks, ViewScene{});
    view.plateInFront = false;
    for (auto _ : state) {
        CameraPicture picture = renderCameraPicture(view);
        benchmark::DoNotOptimize(picture);
    }
}

void BM_CameraView2mp(benchmark::State& state) { cameraViewBenchmark(state, 1920, 1080); }
void BM_CameraView2mpFloor(benchmark::State& state) { cameraViewFloor(state, 1920, 1080); }
void BM_CameraView8mp(benchmark::State& state) { cameraViewBenchmark(state, 3840, 2160); }
void BM_CameraView8mpFloor(benchmark::State& state) { cameraViewFloor(state, 3840, 2160); }

BENCHMARK(BM_CameraView2mp)->Repetitions(paintRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraView2mpFloor)->Repetitions(paintRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraView8mp)->Repetitions(paintRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraView8mpFloor)->Repetitions(paintRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// ---- the sun over a year ----

// A camera facing east at Moscow, scanned over a year at 5-minute steps (105 120 positions):
// the slow part every three hours and interpolated, the topocentric place and the glare rules
// at every step.
GlareYearInput sunYearInput()
{
    GlareYearInput in;
    in.geometry.aim.position = {0, 0, 6};
    in.geometry.aim.axis = {1, 0, 0};
    in.geometry.aim.right = {0, 1, 0};
    in.geometry.aim.up = {0, 0, 1};
    in.geometry.aim.tanHalfWidth = 0.36;
    in.geometry.aim.tanHalfHeight = 0.21;
    in.geometry.plates = {{20, 2, 0}, {25, 2, 0}, {30, 2, 0}};
    in.geometry.compass = RoadCompass{90, true};
    in.observer.latitudeDeg = 55.75;
    in.observer.longitudeDeg = 37.62;
    in.year = 2026;
    in.offsets = {{0, 3 * 3600}};
    return in;
}

void BM_SunYear(benchmark::State& state)
{
    const GlareYearInput in = sunYearInput();
    for (auto _ : state)
        benchmark::DoNotOptimize(scanGlareYear(in).hours);
}

// The floor: the topocentric place alone at the same 105 120 instants, from one slow part
// computed ahead (what no scan of every step goes below).
void BM_SunYearFloor(benchmark::State& state)
{
    const GlareYearInput in = sunYearInput();
    const double jd0 = julianDayFromUnix(double(daysFromCivil(in.year, 1, 1) * 86400));
    const SunGeocentric geo = sunGeocentric(jd0, in.observer.deltaTS);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < 365 * 288; ++i)
            sum += sunPositionFrom(geo, jd0 + i / 288.0, in.observer).zenithDeg;
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_CorePass)->Repetitions(coreRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CorePassFloor)->Repetitions(coreRepetitions)->DisplayAggregatesOnly(true);
BENCHMARK(BM_Batch)->Repetitions(coreRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchFloor)->Repetitions(coreRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraRanking)->Repetitions(coreRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraRankingFloor)->Repetitions(coreRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Changes)->Repetitions(coreRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangesFloor)->Repetitions(coreRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeasibilityMap)->Repetitions(coreRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FeasibilityMapOneThread)->Repetitions(coreRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FeasibilityMapFloor)->Repetitions(coreRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecalcRepaint)->Repetitions(paintRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawStats)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawScheme)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawCamera)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecalcRepaintFloor)->Repetitions(paintRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedChange)->Repetitions(paintRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedChangeSpeed)->Repetitions(paintRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedChangeFloor)->Repetitions(paintRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Startup)->Iterations(1)->Repetitions(startupRuns)->UseManualTime()->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupFloor)->Iterations(1)->Repetitions(startupRuns)->UseManualTime()->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SunYear)->Repetitions(coreRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SunYearFloor)->Repetitions(coreRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchPeakMemory)->Iterations(1)->Repetitions(3)->UseManualTime()->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// Keeps the median of each benchmark (time in ms and its counters) while the console shows all.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    struct Median {
        double ms = 0;
        std::map<std::string, double> counters;
    };
    std::map<std::string, Median> medians;

    FigureReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median" || run.error_occurred)
                continue;
            Median m;
            m.ms = run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters)
                m.counters[name] = counter.value;
            medians[run.run_name.function_name] = m;
        }
    }
};

void printFigure(const char* name, const char* unit, double value, double floor)
{
    std::printf("figure %s median_%s=%.6g floor_%s=%.6g ratio=%.4g\n", name, unit, value, unit, floor,
                floor > 0 ? value / floor : 0.0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // Private runtime and configuration folders, inherited by the start-up helpers: the user's
    // settings are never touched and every helper run is a first run.
    const kadrion::QtRuntimeDir runtimeDir(kadrion::QtRuntimeDir::Use::Always);
    QTemporaryDir configDir;
    if (configDir.isValid())
        qputenv("XDG_CONFIG_HOME", configDir.path().toLocal8Bit());

    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto& m = reporter.medians;
    auto figure = [&](const char* name, const char* measured, const char* floor) {
        if (m.count(measured) && m.count(floor))
            printFigure(name, "ms", m[measured].ms, m[floor].ms);
    };
    std::fflush(stdout);
    figure("core-pass", "BM_CorePass", "BM_CorePassFloor");
    figure("recalc-repaint", "BM_RecalcRepaint", "BM_RecalcRepaintFloor");
    figure("typed-change", "BM_TypedChange", "BM_TypedChangeFloor");
    figure("typed-change-speed", "BM_TypedChangeSpeed", "BM_TypedChangeFloor");
    figure("batch", "BM_Batch", "BM_BatchFloor");
    figure("camera-ranking", "BM_CameraRanking", "BM_CameraRankingFloor");
    figure("changes", "BM_Changes", "BM_ChangesFloor");
    figure("sun-year", "BM_SunYear", "BM_SunYearFloor");
    // A rate, so here a ratio above 1 is the good side: the pool against the same map on one
    // thread. The checks' readable-stretch search costs several passes a cell, so one thread's
    // bare passes no longer bound the same work.
    if (m.count("BM_FeasibilityMap") && m.count("BM_FeasibilityMapOneThread") && m["BM_FeasibilityMap"].ms > 0
        && m["BM_FeasibilityMapOneThread"].ms > 0) {
        const double cells = m["BM_FeasibilityMap"].counters["cells"];
        printFigure("feasibility-map", "cells_per_s", cells * 1e3 / m["BM_FeasibilityMap"].ms,
                    cells * 1e3 / m["BM_FeasibilityMapOneThread"].ms);
    }
    figure("camera-view-2mp", "BM_CameraView2mp", "BM_CameraView2mpFloor");
    figure("camera-view-8mp", "BM_CameraView8mp", "BM_CameraView8mpFloor");
    figure("startup", "BM_Startup", "BM_StartupFloor");
    if (m.count("BM_Startup") && m.count("BM_StartupFloor"))
        printFigure("startup-peak-memory", "mib", m["BM_Startup"].counters["peak_mib"],
                    m["BM_StartupFloor"].counters["peak_mib"]);
    if (m.count("BM_BatchPeakMemory"))
        printFigure("batch-peak-memory", "mib", m["BM_BatchPeakMemory"].counters["peak_mib"],
                    m["BM_BatchPeakMemory"].counters["input_mib"]);
    return 0;
}
