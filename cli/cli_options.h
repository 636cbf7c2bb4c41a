// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's command line: options -> one recalculation input, and what to print or draw.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

#include "check_options.h"
#include "lane_options.h"
#include "sun_options.h"
#include "verify_options.h"
#include "view_options.h"
#include "feasibility.h"
#include "language.h"
#include "recalc.h"
#include "site_file.h"

namespace kadrion::cli {

// Client sizes of the three views in a freshly opened main window, in pixels.
inline constexpr QSize defaultCameraSize{324, 234};
inline constexpr QSize defaultTableSize{351, 257};
inline constexpr QSize defaultSchemeSize{621, 368};
// Largest edge accepted for a view size: far beyond any screen, small enough to allocate.
inline constexpr int maxViewEdge = 8192;

// PNG files to write (an empty name: that view is not drawn). The road scheme is drawn at the
// size that measured dL (RecalcInput::scheme), so the picture and the number agree.
struct RenderRequest {
    QString cameraFile;
    QString tableFile;
    QString schemeFile;
    QSize cameraSize = defaultCameraSize;
    QSize tableSize = defaultTableSize;
    // JSON file listing, per drawn view, every text with the cell the canvas measured for it.
    QString textBoxesFile;

    bool any() const { return !cameraFile.isEmpty() || !tableFile.isEmpty() || !schemeFile.isEmpty(); }
};

// The feasibility map: a PNG file and/or a JSON member over a grid of H and L.
inline constexpr QSize defaultMapSize{640, 440};
struct MapRequest {
    QString file;               // PNG; empty: not drawn
    QSize size = defaultMapSize;
    MapGrid grid;
    bool given = false;         // any --map option: the map is computed (and in JSON)
};

struct CalcOptions {
    RecalcInput recalc;     // texts exactly as typed; the rest as a first run of the window
    bool json = false;
    bool help = false;      // --help, -h, -?: print usageText() and nothing else
    bool version = false;   // --version, -v, -V: print versionLine() and nothing else
    RenderRequest render;
    CheckOptions checks;    // the installer checks' profile, standard and camera settings
    LaneOptions lanes;      // the lanes and the vehicles that may hide a plate
    VerifyOptions verify;   // a plate's corners clicked in a frame the installed camera took
    ViewOptions view;       // the installed camera's synthetic frame and the plate's crop
    SunOptions sun;         // the site's place in the world and the sun against the camera
    QString reportFile;     // --report: the PDF report of this pass
    QString siteName;       // --name (else the --site file's): the site's name
    QString siteFile;       // --site: the file the values came from ("-": standard input)
    QString batchFile;      // --batch: a CSV file of rows to plan, "-" for standard input
    QString outFile;        // --out: where the batch's results go (standard output when empty or "-")
    QString reportDir;      // --report-dir: one PDF report per batch row
    MapRequest map;
    QString saveSitePath;   // --save-site: write the options as a site file there
    // The one file option given "-", which writes standard output instead ("report",
    // "render-camera", ...; empty for none): the pass's text is then not printed, so that
    // nothing mixes with the file. A PNG or PDF there is refused on a terminal.
    QString standardOutput;
    bool standardOutputBinary = false;
    std::optional<i18n::Language> language;  // --lang; unset: Russian
};

// Either options or a usage error (a one-line message, in the chosen language where ours).
struct ParseOutcome {
    std::optional<CalcOptions> options;
    QString error;
    bool fileError = false; // error is about a file the options name, not about the options' form
    QStringList warnings;   // what --site's file held that was left out, one line each
};

// The site file the options describe (their texts, choices and check settings).
data::Site siteFromOptions(const CalcOptions& options);

// What the main dialog holds on a first run with no stored settings.
DialogInputs firstRunInputs();

// Standard input read to its end, but no more than maxBytes + 1 bytes (more would be refused),
// for "--site -"; nullopt with the reason when it cannot be read.
using InputReader = std::function<std::optional<QByteArray>(qint64 maxBytes, QString& error)>;

// arguments[0] is the program name, as QCoreApplication::arguments() gives it. "--site -" reads
// `standardInput` (without one, a file named "-").
ParseOutcome parseCommandLine(const QStringList& arguments, const InputReader& standardInput = {});

// What standard input is called in messages, where a file would be named.
QString standardInputName();

// The language --lang asks for (ru or en; --lang en, --lang=en, -lang en; the last one given),
// found before the options are parsed, so that the parser's messages and the help speak it.
// The value of another option ("--name --lang") is not taken for it, nor anything after "--".
// Unset when there is none or it has no value (the parser names that); error names a bad value.
// The environment's language is not followed: a script's output must not change with it.
struct LanguageRequest {
    std::optional<i18n::Language> language;
    QString error;
};
LanguageRequest findLanguage(const QStringList& arguments);

// Greatest end of --map-h and --map-l, metres: far beyond any pole or road a camera reads.
inline constexpr double greatestMapH = 1000;
inline constexpr double greatestMapL = 10000;

// "AxB": two whole numbers (up to 6 digits) joined by x, X, Cyrillic х or ×, blanks allowed
// around each; nullopt otherwise.
std::optional<std::pair<int, int>> parseTimes(const QString& text);

// "WxH" (as parseTimes) with both edges 1..maxViewEdge; nullopt otherwise.
std::optional<QSize> parseSize(const QString& text);

// "CxR" (as parseTimes): columns and rows, each from 1, at most maxMapCells cells; nullopt otherwise.
std::optional<std::pair<int, int>> parseGrid(const QString& text);

// "FROM:TO" in metres (point or comma), both finite and 0 or more, FROM below TO; nullopt otherwise.
std::optional<std::pair<double, double>> parseRange(const QString& text);

// The --help text (UTF-8 ready, ends with a newline).
QString usageText();

// The --version line: "kadrion-calc 1.4 (Qt 6.4.2)" and a newline, the Qt the program runs with.
QString versionLine();

}  // namespace kadrion::cli
