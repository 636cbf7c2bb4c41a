// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the site file reader over arbitrary bytes. Every input is either refused with a
// placed message or read into a site whose values are within their ranges; a site read is
// written and read back unchanged, with nothing left out.
#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "site_file.h"

namespace {

using namespace kadrion;

void checkRanges(const data::Site& site)
{
    const DialogInputs& in = site.inputs;
    FUZZ_CHECK(in.cameraTypeIndex == 0 || in.cameraTypeIndex == 1);
    FUZZ_CHECK(in.matrixIndex >= -1 && in.matrixIndex <= 5);
    FUZZ_CHECK(in.pictureIndex == 0 || in.pictureIndex == 1);
    for (std::int32_t check : {in.enlargedZoneCheck, in.optimiseFoCheck, in.showCarCheck, in.showPathCheck,
                               in.showInfoCheck, in.cameraLeftCheck})
        FUZZ_CHECK(check == 0 || check == 1);
    const data::SiteChecks& c = site.checks;
    for (const std::optional<double>& v : {c.shutterS, c.fps, c.aperture, c.cocPx, c.focusM})
        FUZZ_CHECK(!v || (std::isfinite(*v) && *v > 0));
    for (const std::optional<double>& v : {c.illuminatorRangeM, c.illuminatorOffsetM})
        FUZZ_CHECK(!v || (std::isfinite(*v) && *v >= 0));
    const LensChoice& lens = c.lens;
    if (lens.kind == LensKind::plan)
        FUZZ_CHECK(lens.minM == 0 && lens.maxM == 0);
    else
        FUZZ_CHECK(std::isfinite(lens.minM) && std::isfinite(lens.maxM) && lens.minM > 0 && lens.minM <= lens.maxM);
    FUZZ_CHECK(lens.kind != LensKind::fixed || lens.minM == lens.maxM);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString file = QStringLiteral("fuzz.kadrion");
    const data::SiteReadResult read = data::readSite(bytes, file);
    if (!read.site) {
        FUZZ_CHECK(read.error.has_value());
        FUZZ_CHECK(!read.error->what.isEmpty());
        FUZZ_CHECK(read.error->line >= 0 && read.error->column >= 0);
        FUZZ_CHECK(read.ignored.isEmpty());
        return 0;
    }
    FUZZ_CHECK(!read.error.has_value());
    checkRanges(*read.site);

    const QByteArray written = data::writeSite(*read.site);
    const data::SiteReadResult again = data::readSite(written, file);
    FUZZ_CHECK(again.site.has_value());
    FUZZ_CHECK(again.ignored.isEmpty());
    FUZZ_CHECK(data::sameSite(*again.site, *read.site));
    FUZZ_CHECK(data::writeSite(*again.site) == written);
    return 0;
}
