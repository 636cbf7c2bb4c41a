// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: kadrion-calc's option parsers. The input is a command line, one argument a line;
// it is parsed whole, and each text parser (sizes, grids, ranges, shutter, lens, numbers) takes
// the whole input too. Either the options come back within every limit, or one line of error
// says what is wrong; no parser accepts a value outside its range.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "checks.h"
#include "cli_options.h"
#include "fuzz_check.h"

namespace {

using namespace kadrion;

void checkNumbers(const cli::CheckOptions& c)
{
    struct Limit {
        const std::optional<double>& value;
        double least;
        double greatest;
    };
    for (const Limit& l : {Limit{c.fps, 0, 1000}, Limit{c.aperture, 0, 64}, Limit{c.cocPx, 0, 100},
                           Limit{c.focusM, 0, 10000}, Limit{c.illuminatorRangeM, 0, 10000},
                           Limit{c.illuminatorOffsetM, 0, 100}, Limit{c.shutterS, 0, 1}})
        FUZZ_CHECK(!l.value || (std::isfinite(*l.value) && *l.value >= l.least && *l.value <= l.greatest));
    if (c.lens.kind != LensKind::plan)
        FUZZ_CHECK(std::isfinite(c.lens.minM) && c.lens.minM > 0 && c.lens.minM <= c.lens.maxM && c.lens.maxM <= 2.0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));

    if (const std::optional<std::pair<int, int>> cells = cli::parseGrid(text))
        FUZZ_CHECK(cells->first >= 1 && cells->second >= 1
                   && static_cast<long long>(cells->first) * cells->second <= maxMapCells);
    if (const std::optional<QSize> s = cli::parseSize(text))
        FUZZ_CHECK(s->width() >= 1 && s->height() >= 1 && s->width() <= cli::maxViewEdge
                   && s->height() <= cli::maxViewEdge);
    if (const std::optional<std::pair<double, double>> r = cli::parseRange(text))
        FUZZ_CHECK(std::isfinite(r->first) && std::isfinite(r->second) && r->first >= 0 && r->first < r->second);
    const std::string utf8 = text.toStdString();
    if (const std::optional<double> s = parseShutter(utf8))
        FUZZ_CHECK(std::isfinite(*s) && *s > 0);
    if (const std::optional<double> n = parseCheckNumber(utf8))
        FUZZ_CHECK(std::isfinite(*n));
    // An empty text (or "по расчёту") is the plan's own focal length, with no lengths of its own.
    if (const std::optional<LensChoice> lens = parseLens(utf8))
        FUZZ_CHECK(lens->kind == LensKind::plan
                   || (std::isfinite(lens->minM) && std::isfinite(lens->maxM) && lens->minM > 0
                       && lens->minM <= lens->maxM));

    // The whole command line. --site would read a file: its value is left to the site's own target.
    QStringList arguments{QStringLiteral("kadrion-calc")};
    for (const QString& argument : text.split(QLatin1Char('\n')))
        if (!argument.contains(QLatin1String("site")))
            arguments << argument;
    const cli::ParseOutcome parsed = cli::parseCommandLine(arguments);
    if (!parsed.options) {
        FUZZ_CHECK(!parsed.error.isEmpty());
        return 0;
    }
    const cli::CalcOptions& o = *parsed.options;
    checkNumbers(o.checks);
    FUZZ_CHECK(o.map.grid.problem().empty());
    FUZZ_CHECK(o.map.grid.hTo <= cli::greatestMapH && o.map.grid.lTo <= cli::greatestMapL);
    // A map is computed only to be shown.
    FUZZ_CHECK(!o.map.given || !o.map.file.isEmpty() || o.json);
    FUZZ_CHECK(o.render.cameraSize.width() >= 1 && o.render.cameraSize.width() <= cli::maxViewEdge);
    return 0;
}
