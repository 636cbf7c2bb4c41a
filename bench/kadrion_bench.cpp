// kadrion-bench: each figure beside the floor that bounds it, measured in one run, ending with
// one line per figure:
//   figure <name> median_ms=<x> floor_ms=<y> ratio=<x/y>
//   figure startup-peak-memory median_mib=<x> floor_mib=<y> ratio=<x/y>
// Runs off-screen (QT_QPA_PLATFORM=offscreen unless a platform is set).
#include <QAbstractButton>
#include <QButtonGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "calc_record.h"
#include "dialog_builder.h"
#include "dialog_builder.h"
#include "kadrion_dlg.h"
#include "qt_runtime_dir.h"
#include "recalc.h"
#include "settings_store.h"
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

// Floor: the same three areas, each filled once through a widget's repaint.
class FillWidget : public QWidget {
public:
    using QWidget::QWidget;
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(250, 250, 250));
    }
};

void BM_RecalcRepaintFloor(benchmark::State& state)
{
    QSize window;
    std::vector<QRect> areas;
    {
        QTemporaryDir dir;
        auto dlg = openDialog(dir);
        window = dlg->size();
        for (QWidget* w : {static_cast<QWidget*>(dlg->statsView()), static_cast<QWidget*>(dlg->schemeView()),
                           static_cast<QWidget*>(dlg->cameraView())})
            areas.push_back(QRect(w->mapTo(dlg.get(), QPoint(0, 0)), w->size()));
    }
    QWidget top;
    top.resize(window);
    std::vector<FillWidget*> fills;
    for (const QRect& r : areas) {
        auto* f = new FillWidget(&top);
        f->setGeometry(r);
        fills.push_back(f);
    }
    top.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        for (FillWidget* f : fills)
            f->repaint();
    }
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

BENCHMARK(BM_CorePass)->Repetitions(coreRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CorePassFloor)->Repetitions(coreRepetitions)->DisplayAggregatesOnly(true);
BENCHMARK(BM_RecalcRepaint)->Repetitions(paintRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawStats)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawScheme)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawCamera)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecalcRepaintFloor)->Repetitions(paintRepetitions)->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Startup)->Iterations(1)->Repetitions(startupRuns)->UseManualTime()->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupFloor)->Iterations(1)->Repetitions(startupRuns)->UseManualTime()->DisplayAggregatesOnly(true)->Unit(benchmark::kMillisecond);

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
    figure("startup", "BM_Startup", "BM_StartupFloor");
    if (m.count("BM_Startup") && m.count("BM_StartupFloor"))
        printFigure("startup-peak-memory", "mib", m["BM_Startup"].counters["peak_mib"],
                    m["BM_StartupFloor"].counters["peak_mib"]);
    return 0;
}
