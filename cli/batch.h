// SPDX-License-Identifier: GPL-3.0-or-later
// Batch planning: one recalculation per row of a spreadsheet file, one result row per input row,
// in order. Kept apart from main() so the tests and the benchmark drive it directly.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cameras.h"
#include "checks.h"
#include "input_fields.h"
#include "lanes.h"
#include "recalc.h"

namespace kadrion::cli {

enum class BatchFormat { Csv, JsonLines };

// What a row became: handed to BatchOptions::onRow before the row's output is written.
struct BatchRow {
    int line = 0;               // where the row starts in the input, from 1 (CR, LF or CRLF end a line)
    std::string name;
    RecalcInput input;          // inputs as planned (typed texts, defaults where a cell was empty)
    RecalcResult result;        // valid when ok
    CheckSettings checkSettings;            // the row's profile, standard and camera settings
    std::optional<CheckResult> checks;      // the installer checks (when ok)
    std::optional<LanesResult> lanes;       // the lanes (when asked for and the checks ran)
    bool ok = false;
    std::string message;        // why the row is invalid, with its line number
};

struct BatchOptions {
    BatchFormat format = BatchFormat::Csv;
    // Receives the output in pieces, in order; false stops the batch as an output failure.
    std::function<bool(std::string_view)> write;
    // Called for every row after planning (e.g. to write a report per row); may be empty.
    std::function<void(const BatchRow&)> onRow;
    // Called every progressStep rows with the number of rows done; may be empty.
    std::function<void(std::size_t)> progress;
    std::size_t progressStep = 1024;
    // The profiles and plate standards a row may name (by id or name) in its profile and plate
    // columns, and the check settings of a row that leaves those columns out.
    std::vector<RecognizerProfile> profiles;
    std::vector<PlateStandard> plates;
    CheckSettings checkDefaults;
    // The camera models a row may name in its camera column (it fills the installed camera
    // before the row's other cells), the one the command line chose (shown for rows that leave
    // the column empty) and the optical formats of the sensor-format column.
    std::vector<CameraModel> cameras;
    std::optional<CameraModel> camera;
    std::vector<SensorFormatSize> sensorFormats;
    // When set, every row also gets its lanes: the columns laneFrames (each lane's frames, "22/14/0")
    // and gapOptimum (per class, the least following gap at the optimum point, "car 3.5 truck 10.0",
    // "никогда" for never). Without it the output is as before.
    std::optional<LaneSettings> lanes;
    std::vector<VehicleClass> vehicles;
};

struct BatchSummary {
    bool usageError = false;    // the header could not be used: nothing was planned
    bool outputFailed = false;  // write() refused a piece
    std::string error;          // Russian, one line, for either of the two above
    std::size_t rows = 0;       // rows planned (written)
    std::size_t invalid = 0;    // of those, invalid
    char delimiter = ',';       // as detected from the header
    std::string note;           // Russian, one line: how the input was read when not as plain UTF-8
                                // (Windows-1251, or the lines with bytes replaced); else empty
};

// The most input a batch takes: a larger (or endless) input is refused, not held in memory.
inline constexpr std::size_t batchInputLimitBytes = std::size_t(256) << 20;
// The message for an input past batchInputLimitBytes (Russian, one line).
std::string batchInputTooLarge();

// The file name of a row's report: "<line>-<name>.pdf", or "<line>.pdf" for a row without a name.
// The name loses DEL and the bidirectional controls, has other control characters and
// / \ : * ? " < > | as '_', is cut by code points to 80 and so that the whole file name takes at
// most 255 bytes (what file systems accept), and loses the spaces at its ends.
std::string batchReportName(int line, std::string_view name);

// Column names the input's header may use: "name" and the calculator's option names. The check
// columns (profile, plate, shutter, lens, scan, fps, aperture, coc-px, focus, ir-range, ir-offset,
// camera, resolution, pixel-um, sensor-mm, sensor-format) default to BatchOptions::checkDefaults.
std::vector<std::string> batchInputColumns();
// Column names of the CSV output, in order; with the lanes' two at the end when `withLanes`.
std::vector<std::string> batchOutputColumns(bool withLanes = false);

// Plans every row of a CSV text (RFC 4180 quoting; UTF-8 with or without a byte order mark, a
// stray byte in a few lines shown as U+FFFD with a note naming them, else Windows-1251 with a
// note; UTF-16 and UTF-32 by their mark or their NUL bytes (see readCsvText); CR, LF or CRLF,
// each one line; delimiter ',', ';' or a tab, taken from the header line). The output is UTF-8
// and uses the same delimiter; after ';' numbers are written with a decimal comma. A missing
// column or an empty cell takes the first run's value; a row whose cells are all empty is
// skipped; a row with fewer cells than the header is invalid, as is one whose check column holds
// a value past the limits kadrion-calc's options hold it to. An unknown or repeated column, a
// quote never closed (by the line it opened on) and an input past batchInputLimitBytes are usage
// errors with nothing planned. Texts from the input appear in messages with their control
// characters and bidirectional controls escaped.
BatchSummary runBatch(std::string_view input, const BatchOptions& options);

}  // namespace kadrion::cli
