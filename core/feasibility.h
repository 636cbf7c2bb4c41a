// SPDX-License-Identifier: GPL-3.0-or-later
// The feasibility map: the installer checks' answer (are the plates read) and their worst
// status over a grid of mounting heights H and distances L, everything else as typed. Each cell is one whole pass (validation,
// computation with the Fo rescale, assessment) and the checks with the installed camera, with
// H and L typed as the cell's centre rounded to the grid's step, so a cell says exactly what
// typing those two values would say.
#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "checks.h"
#include "recalc.h"

namespace kadrion {

// A cell's verdict: the worst rule status, or invalid when the pass itself fails.
enum class CellStatus : std::uint8_t { pass, marginal, fail, invalid };

const char* cellStatusKey(CellStatus s);   // "pass", "marginal", "fail", "invalid"
std::string cellStatusText(CellStatus s);  // shown: the check statuses and "расчёт невозможен"

// A cell's answer: the plates read there or not, or invalid when the pass itself fails.
enum class CellAnswer : std::uint8_t { reads, no, invalid };

const char* cellAnswerKey(CellAnswer a);   // "reads", "no", "invalid"

inline constexpr double defaultMapHFrom = 1.0;
inline constexpr double defaultMapHTo = 15.0;
inline constexpr double defaultMapLTo = 60.0;
inline constexpr double smallestMapLFrom = 2.0;
inline constexpr int defaultMapColumns = 120;   // along L
inline constexpr int defaultMapRows = 80;       // along H
// A million cells took 18 s and 700 MB and printed 186 MB of JSON; 250 000 is 500 x 500.
inline constexpr int maxMapCells = 250 * 1000;

// The grid: rows along H (row 0 the lowest), columns along L (column 0 the nearest). Each cell
// is evaluated at its centre. The grid is a rectangle, so the L range starts at one bound for
// every row: max(hFrom, 2) unless given.
struct MapGrid {
    double hFrom = defaultMapHFrom;
    double hTo = defaultMapHTo;
    std::optional<double> lFrom;    // empty: defaultLFrom(hFrom)
    double lTo = defaultMapLTo;
    int columns = defaultMapColumns;
    int rows = defaultMapRows;

    static double defaultLFrom(double hFrom);
    double lStart() const { return lFrom ? *lFrom : defaultLFrom(hFrom); }
    // The cell centres.
    double hAt(int row) const;
    double lAt(int column) const;
    // The texts typed for a cell: its centre rounded to the step (mapValueText).
    std::string hText(int row) const;
    std::string lText(int column) const;
    // Empty when the grid can be evaluated; otherwise a Russian message (ranges empty or not
    // finite, negative, sizes outside 1..maxMapCells).
    std::string problem() const;

    bool operator==(const MapGrid&) const = default;
};

// Whether two passes give the same cells on one grid: every cell types its own H and L, so they
// may differ; everything else must not.
bool sameMapCells(const RecalcInput& a, const RecalcInput& b);

// The text typed for a centre value on a grid of this step: the fewest decimals whose unit is
// below the step (so the rounded value stays inside its cell), two at most, trailing zeros
// dropped ("11.9" on a 0.175 step, "8"). The cell is evaluated at exactly this text's value.
std::string mapValueText(double value, double step);

struct MapCell {
    CellStatus status = CellStatus::invalid;
    // The checks' answer (valid passes): read when the stretch holds the images needed. The
    // small members side by side: a cell is one of up to maxMapCells.
    bool reads = false;
    bool stretch = false;               // not read: a readable stretch there is, just too short
    std::uint32_t failedMask = 0;       // bit RuleId: the failing rules
    double needed = impliedMinFrames;   // the images the profile asks for
    const char* causeKey = nullptr;     // not read: answerCauseKey's; nullptr when read or invalid
    std::optional<Unreadable> cause;    // not read: why (no stretch), or what ends one too short
    double focalM = 0;                  // F installed (the lens choice applied), valid passes
    double readableM = 0;               // the readable stretch's length, m
    double frames = 0;                  // images in it
    std::optional<RuleId> worstRule;    // the first rule in table order with the worst status
    double worstValue = 0;
    double worstLimit = 0;
    std::string message;                // invalid: the validation or computation message

    std::vector<RuleId> failedRules() const;
    CellAnswer answer() const
    {
        return status == CellStatus::invalid ? CellAnswer::invalid : reads ? CellAnswer::reads : CellAnswer::no;
    }
};

struct FeasibilityMap {
    MapGrid grid;
    bool foMode = false;            // the lens is Fo, fixed; otherwise F is chosen per cell
    LensChoice lens;                // the installed lens the cells use
    double needed = impliedMinFrames;  // the images every cell's answer asks for (the profile's)
    std::vector<MapCell> cells;     // rows * columns, row by row, row 0 the lowest H

    const MapCell& at(int row, int column) const { return cells[std::size_t(row) * std::size_t(grid.columns) + std::size_t(column)]; }
};

// The images every cell's answer asks for: the profile's least images, impliedMinFrames without.
double mapNeededFrames(const CheckSettings& settings);

// Every cell of the grid, spread over `threads` workers (0: one per core this process may use).
// Returns when all the workers have ended; nullopt when a stop is requested through `stop` (the workers stop at their
// next cell) or the grid has a problem. No thread outlives the call; an exception in any worker
// (out of memory) is thrown again here once all have ended.
std::optional<FeasibilityMap> computeFeasibilityMap(const RecalcInput& input, const CheckSettings& settings,
                                                    const MapGrid& grid, std::stop_token stop = {},
                                                    unsigned threads = 0);

}  // namespace kadrion
