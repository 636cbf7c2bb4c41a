// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the settings loader over arbitrary stored texts for the 19 values, then a save
// and load round trip that must keep what was loaded.
//
// Input layout: byte 0 chooses how the texts reach the store (bit 0 clear: written through
// QSettings, as another program or an older version would; set: pasted as raw lines of the
// INI file, escapes and @Variant(...) included, as a hand edit would). Then up to 19 texts
// separated by '\n', in the store's order; a text not present is a value not stored.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "calc_record.h"
#include "fuzz_support.h"
#include "settings_store.h"
#include "text_rules.h"

namespace {

using namespace kadrion;

constexpr std::array<const char*, 19> valueNames{
    "showCar", "showPath", "showInfo", "cameraLeftFromCar", "frontView", "calcMode", "roadWidth",
    "HStand",  "L",        "h",        "isIP",              "cameraW",   "cameraH",  "V",
    "N",       "matrixType", "cameraRange", "enableScaleCalc", "F0",
};

struct Loaded {
    ViewFlags flags;
    CalcRecord record;
};

Loaded loadFrom(const QString& path, const Loaded& start)
{
    Loaded out = start;
    SettingsStore store(std::make_unique<QSettings>(path, QSettings::IniFormat));
    store.load(out.flags, out.record);
    return out;
}

// A starting point unlike every default, so a value that a save forgot shows up after the load.
Loaded unlikeDefaults()
{
    Loaded l;
    l.flags = ViewFlags{7, 7, 7, 7, 7};
    l.record.calcMode = 7;
    l.record.roadWidth = l.record.HStand = l.record.L = l.record.h = l.record.V = l.record.F0 = -7.25;
    l.record.isIP = l.record.cameraW = l.record.cameraH = l.record.N = l.record.matrixType = 7;
    l.record.cameraRange = l.record.enableScaleCalc = 7;
    return l;
}

bool near(double a, double b, double absolute)
{
    if (a == b)
        return true;
    return std::isfinite(a) && std::isfinite(b)
           && std::fabs(a - b) <= absolute + 1e-15 * std::max(std::fabs(a), std::fabs(b));
}

// Every stored field of a and b agrees; reals within `tolerance` (F0 in metres: a thousandth of it).
void checkSame(const Loaded& a, const Loaded& b, double tolerance)
{
    FUZZ_CHECK(a.flags.showCar == b.flags.showCar && a.flags.showPath == b.flags.showPath
               && a.flags.showInfo == b.flags.showInfo && a.flags.cameraLeftFromCar == b.flags.cameraLeftFromCar
               && a.flags.frontView == b.flags.frontView);
    const CalcRecord& x = a.record;
    const CalcRecord& y = b.record;
    FUZZ_CHECK(x.calcMode == y.calcMode && x.isIP == y.isIP && x.cameraW == y.cameraW && x.cameraH == y.cameraH
               && x.N == y.N && x.matrixType == y.matrixType && x.cameraRange == y.cameraRange
               && x.enableScaleCalc == y.enableScaleCalc);
    // A real with no text that brings it back is left out: not finite, or so large (1e257 and
    // up) that its text is longer than a stored value may be, so it reads back as missing.
    auto real = [&](double u, double v, double tol, double storedScale = 1.0) {
        return !std::isfinite(u) || formatReal(u * storedScale).size() > SettingsStore::maxValueLength
               || near(u, v, tol);
    };
    FUZZ_CHECK(real(x.roadWidth, y.roadWidth, tolerance));
    FUZZ_CHECK(real(x.HStand, y.HStand, tolerance));
    FUZZ_CHECK(real(x.L, y.L, tolerance));
    FUZZ_CHECK(real(x.h, y.h, tolerance));
    FUZZ_CHECK(real(x.V, y.V, tolerance));
    FUZZ_CHECK(real(x.F0, y.F0, tolerance / 1000.0, 1000.0));  // stored in millimetres
}

void checkSane(const Loaded& l)
{
    FUZZ_CHECK(l.record.calcMode == 0);
    FUZZ_CHECK(l.record.cameraRange == 1 || l.record.cameraRange == 2);
    FUZZ_CHECK(l.record.enableScaleCalc == 0 || l.record.enableScaleCalc == 1);
    // Texts parse to numbers: never NaN.
    for (double v : {l.record.roadWidth, l.record.HStand, l.record.L, l.record.h, l.record.V, l.record.F0})
        FUZZ_CHECK(!std::isnan(v));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kadrion::fuzz::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // QSettings syncs each file to disk: in memory (tmpfs) that costs nothing, on a disk it
    // would hold the run to a few inputs a second.
    static QTemporaryDir scratch(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                     ? QStringLiteral("/dev/shm/kadrion-fuzz-XXXXXX")
                                     : QDir::tempPath() + QStringLiteral("/kadrion-fuzz-XXXXXX"));
    QTemporaryDir* dir = &scratch;
    static unsigned long long counter = 0;
    // Fresh names each time: QSettings caches files by name.
    const QString base = dir->path() + QStringLiteral("/%1").arg(++counter);
    const QString input = base + QStringLiteral("-in.ini");
    const QString first = base + QStringLiteral("-1.ini");
    const QString second = base + QStringLiteral("-2.ini");

    const bool raw = size > 0 && (data[0] & 1) != 0;
    std::size_t pos = size > 0 ? 1 : 0;
    {
        QByteArray lines = "[General]\n";
        QSettings writer(input, QSettings::IniFormat);
        for (const char* name : valueNames) {
            if (pos >= size)
                break;
            std::size_t end = pos;
            while (end < size && data[end] != '\n')
                ++end;
            const QByteArray text(reinterpret_cast<const char*>(data) + pos, static_cast<qsizetype>(end - pos));
            if (raw)
                lines += QByteArray(name) + '=' + text + '\n';
            else
                writer.setValue(QString::fromLatin1(name), QString::fromUtf8(text));
            pos = end + 1;
        }
        writer.sync();
        if (raw) {
            QFile file(input);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(lines);
        }
    }

    const Loaded loaded = loadFrom(input, Loaded{ViewFlags{}, defaultRecord()});
    checkSane(loaded);

    // Saved and loaded again: the same values, up to the two decimals the store keeps.
    {
        SettingsStore store(std::make_unique<QSettings>(first, QSettings::IniFormat));
        FUZZ_CHECK(store.save(loaded.flags, loaded.record));
    }
    const Loaded once = loadFrom(first, unlikeDefaults());
    checkSane(once);
    checkSame(loaded, once, 0.0050001);

    // A second round trip changes nothing more.
    {
        SettingsStore store(std::make_unique<QSettings>(second, QSettings::IniFormat));
        FUZZ_CHECK(store.save(once.flags, once.record));
    }
    const Loaded twice = loadFrom(second, unlikeDefaults());
    checkSame(once, twice, 0.0);

    QFile::remove(input);
    QFile::remove(first);
    QFile::remove(second);
    return 0;
}
