// SPDX-License-Identifier: GPL-3.0-or-later
#include "feasibility.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

#include "text.h"
#include "text_rules.h"

namespace kadrion {

namespace {
// Cells a worker takes at a time: few enough to share a small grid, many enough that the
// shared counter is not where the time goes.
constexpr int cellsPerTake = 16;
constexpr int maxMapValueDecimals = 2;

// The cores this process may run on: a process held to two cores (taskset, a cpuset) gets
// two workers, not one per core of the machine.
unsigned usableCores()
{
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return unsigned(CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

// The pass's own message when it has one; the computation can fail silently.
std::string failureMessage(const RecalcResult& result)
{
    std::string message;
    for (const WarningEntry& entry : result.warnings.entries())
        for (const std::string& text : entry.texts)
            if (!text.empty())
                message += (message.empty() ? "" : " ") + text;
    return message.empty() ? text::translate("Feasibility", "Расчёт невозможен при этих значениях") : message;
}
}  // namespace

const char* cellStatusKey(CellStatus s)
{
    switch (s) {
    case CellStatus::pass: return "pass";
    case CellStatus::marginal: return "marginal";
    case CellStatus::fail: return "fail";
    case CellStatus::invalid: break;
    }
    return "invalid";
}

std::string cellStatusText(CellStatus s)
{
    switch (s) {
    case CellStatus::pass: return shownCheckText(statusText(CheckStatus::pass));
    case CellStatus::marginal: return shownCheckText(statusText(CheckStatus::marginal));
    case CellStatus::fail: return shownCheckText(statusText(CheckStatus::fail));
    case CellStatus::invalid: break;
    }
    return text::translate("Feasibility", "расчёт невозможен");
}

const char* cellAnswerKey(CellAnswer a)
{
    switch (a) {
    case CellAnswer::reads: return "reads";
    case CellAnswer::no: return "no";
    case CellAnswer::invalid: break;
    }
    return "invalid";
}

double MapGrid::defaultLFrom(double hFrom)
{
    return std::max(hFrom, smallestMapLFrom);
}

double MapGrid::hAt(int row) const
{
    return hFrom + (row + 0.5) * (hTo - hFrom) / rows;
}

double MapGrid::lAt(int column) const
{
    const double from = lStart();
    return from + (column + 0.5) * (lTo - from) / columns;
}

std::string MapGrid::problem() const
{
    const double lFromValue = lStart();
    for (double v : {hFrom, hTo, lFromValue, lTo})
        if (!std::isfinite(v) || v < 0)
            return text::translate("Feasibility", "Границы карты должны быть конечными неотрицательными числами");
    if (!(hFrom < hTo))
        return text::translate("Feasibility", "Диапазон высоты H пуст: начало должно быть меньше конца");
    if (!(lFromValue < lTo))
        return text::translate("Feasibility", "Диапазон расстояния L пуст: начало должно быть меньше конца");
    if (columns < 1 || rows < 1 || static_cast<long long>(columns) * rows > maxMapCells)
        return text::arg(
            text::translate("Feasibility", "Сетка карты должна быть от 1 до %1 клеток (столбцы x строки), задано %2x%3"),
            {formatInt(maxMapCells), formatInt(columns), formatInt(rows)});
    return {};
}

std::string MapGrid::hText(int row) const
{
    return mapValueText(hAt(row), (hTo - hFrom) / rows);
}

std::string MapGrid::lText(int column) const
{
    return mapValueText(lAt(column), (lTo - lStart()) / columns);
}

std::string mapValueText(double value, double step)
{
    // A half unit of the last decimal under the step keeps the rounded value in its cell.
    int decimals = maxMapValueDecimals;
    for (int d = 0; d < maxMapValueDecimals; ++d)
        if (std::pow(10.0, -d) < step) {
            decimals = d;
            break;
        }
    return formatTrimmed(value, decimals);
}

// Every rule has its bit.
static_assert(ruleCount <= 32);

bool sameMapCells(const RecalcInput& a, const RecalcInput& b)
{
    RecalcInput other = b;
    other.inputs.hStandText = a.inputs.hStandText;
    other.inputs.lText = a.inputs.lText;
    return other == a;
}

std::vector<RuleId> MapCell::failedRules() const
{
    std::vector<RuleId> rules;
    for (std::size_t i = 0; i < ruleCount; ++i)
        if (failedMask & (std::uint32_t{1} << i))
            rules.push_back(static_cast<RuleId>(i));
    return rules;
}

double mapNeededFrames(const CheckSettings& settings)
{
    // As the checks take it.
    return settings.profile.rule(RuleId::minFrames).value_or(RuleLimit{impliedMinFrames, std::nullopt}).limit;
}

namespace {
// One cell on inputs that already hold its H and L.
MapCell evaluateTyped(const RecalcInput& cellInput, const CheckSettings& settings)
{
    const RecalcResult result = recalculate(cellInput);

    MapCell cell;
    if (!result.ok) {
        cell.status = CellStatus::invalid;
        cell.message = failureMessage(result);
        return cell;
    }
    const CheckResult checks = runInstallerChecks(result.record, result.dialogRecord, settings);
    cell.focalM = checks.camera.focalLength;
    cell.readableM = checks.readable.length;
    cell.frames = checks.readable.frames;
    cell.reads = checks.answer.reads;
    cell.needed = checks.answer.needed;
    cell.causeKey = answerCauseKey(checks.answer);
    if (!cell.reads) {
        cell.cause = checks.answer.cause;
        cell.stretch = checks.answer.from.has_value();
    }
    const CheckStatus worst = checks.worstStatus();
    cell.status = static_cast<CellStatus>(worst);
    for (const RuleResult& r : checks.rules) {
        if (r.status == CheckStatus::fail)
            cell.failedMask |= std::uint32_t{1} << static_cast<unsigned>(r.id);
        if (!cell.worstRule && r.status == worst) {
            cell.worstRule = r.id;
            cell.worstValue = r.value;
            cell.worstLimit = r.limit;
        }
    }
    return cell;
}
}  // namespace

std::optional<FeasibilityMap> computeFeasibilityMap(const RecalcInput& input, const CheckSettings& settings,
                                                    const MapGrid& grid, std::stop_token stop, unsigned threads)
{
    if (!grid.problem().empty())
        return std::nullopt;
    FeasibilityMap map;
    map.grid = grid;
    map.grid.lFrom = grid.lStart();
    map.foMode = input.inputs.optimiseFoCheck != 0;
    map.lens = settings.lens;
    map.needed = mapNeededFrames(settings);
    const int cellCount = grid.rows * grid.columns;
    map.cells.resize(std::size_t(cellCount));

    // The texts are the same along a row and down a column: made once.
    std::vector<std::string> hTexts(std::size_t(grid.rows));
    std::vector<std::string> lTexts(std::size_t(grid.columns));
    for (int r = 0; r < grid.rows; ++r)
        hTexts[std::size_t(r)] = grid.hText(r);
    for (int c = 0; c < grid.columns; ++c)
        lTexts[std::size_t(c)] = grid.lText(c);

    std::atomic<int> next{0};
    // The first exception of any worker; the others stop at their next cell.
    std::mutex failureMutex;
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    const auto stopped = [&] { return stop.stop_requested() || failed.load(std::memory_order_relaxed); };
    auto cells = [&] {
        // The worker's own copy of the inputs: only H and L change from cell to cell.
        RecalcInput cellInput = input;
        for (;;) {
            if (stopped())
                return;
            const int first = next.fetch_add(cellsPerTake, std::memory_order_relaxed);
            if (first >= cellCount)
                return;
            const int last = std::min(first + cellsPerTake, cellCount);
            for (int i = first; i < last; ++i) {
                if (stopped())
                    return;
                cellInput.inputs.hStandText = hTexts[std::size_t(i / grid.columns)];
                cellInput.inputs.lText = lTexts[std::size_t(i % grid.columns)];
                map.cells[std::size_t(i)] = evaluateTyped(cellInput, settings);
            }
        }
    };
    // An exception leaving a thread's function would end the program: it is kept for the caller.
    auto work = [&] {
        try {
            cells();
        } catch (...) {
            const std::lock_guard lock(failureMutex);
            if (!failure)
                failure = std::current_exception();
            failed.store(true, std::memory_order_relaxed);
        }
    };

    if (threads == 0)
        threads = usableCores();
    threads = std::min<unsigned>(threads, unsigned((cellCount + cellsPerTake - 1) / cellsPerTake));
    {
        std::vector<std::jthread> workers;
        for (unsigned t = 1; t < threads; ++t)
            workers.emplace_back(work);
        work();
    }  // joined here
    if (failure)
        std::rethrow_exception(failure);
    if (stop.stop_requested())
        return std::nullopt;
    return map;
}

}  // namespace kadrion
