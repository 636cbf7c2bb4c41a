// SPDX-License-Identifier: GPL-3.0-or-later
// Soak: a long session of typing and spin-arrow steps through the main window, every pass with
// its repaints. Memory and the number of Qt objects must stay flat once the window is warm.
// KADRION_SOAK_PASSES overrides the number of passes (e.g. for a quick run under sanitizers).
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

#include "dialog_builder.h"
#include "kadrion_dlg.h"
#include "settings_store.h"
#include "spin_bar.h"

using namespace kadrion;

namespace {

constexpr long defaultPasses = 100000;
constexpr long warmPasses = 1000;               // RSS and object counts are taken from here on
constexpr double allowedGrowthMiB = 2.0;
constexpr int eventsEveryPasses = 50;           // let posted events (paints, deletions) run

double residentMiB()
{
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

long soakPasses()
{
    const QByteArray env = qgetenv("KADRION_SOAK_PASSES");
    bool ok = false;
    const long n = env.toLong(&ok);
    return ok && n > warmPasses ? n : defaultPasses;
}

struct Counts {
    qsizetype children = 0;
    qsizetype widgets = 0;
};

Counts countObjects(const CKadrionDlg& dlg)
{
    return {dlg.findChildren<QObject*>().size(), QApplication::allWidgets().size()};
}

}  // namespace

TEST(DialogSoak, PassesKeepMemoryAndObjectsFlat)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CKadrionDlg dlg(std::make_unique<SettingsStore>(
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)));
    dlg.show();
    // The camera image instead of the sketch, so that every pass repaints all three diagrams.
    const MainDialogControls& c = dlg.controls();
    c.picture->button(1)->click();
    {
        QSignalSpy first(&dlg, &CKadrionDlg::recalculated);
        ASSERT_TRUE(first.wait(5000));
    }
    long passes = 0;
    long good = 0;
    QObject::connect(&dlg, &CKadrionDlg::recalculated, [&](bool ok) {
        ++passes;
        good += ok ? 1 : 0;
    });

    auto click = [](QAbstractButton* b) { return [b] { b->click(); }; };
    auto type = [](QLineEdit* e, const char* text) { return [e, text] { e->setText(QString::fromUtf8(text)); }; };
    auto up = [](SpinBar* b) { return [b] { emit b->lineUp(); }; };
    auto down = [](SpinBar* b) { return [b] { emit b->lineDown(); }; };

    // One round of an installer's session; every action runs exactly one pass and the round
    // ends where it started, so the values stay in range however long it runs.
    const std::vector<std::function<void()>> round{
        up(c.hStandSpin),    down(c.hStandSpin),
        up(c.lSpin),         down(c.lSpin),
        up(c.hSpin),         down(c.hSpin),
        up(c.roadWidthSpin), down(c.roadWidthSpin),
        up(c.vSpin),         down(c.vSpin),
        up(c.nSpin),         down(c.nSpin),
        // Typing H anew: empty (validation fails), a half-typed number, a wrong text, back.
        type(c.hStand, ""), type(c.hStand, "3"), type(c.hStand, "3,"),
        type(c.hStand, "3,5"), type(c.hStand, "3,5м"), type(c.hStand, "2"),
        // No width for the analog camera: the computation fails.
        type(c.cameraW, ""), type(c.cameraW, "1920"), type(c.cameraW, "768"),
        // Fo mode with a good, a rejected and the first Fo.
        click(c.optimiseFo), type(c.fo, "25"), type(c.fo, "12.5"), type(c.fo, "0"),
        click(c.optimiseFo),
        click(c.enlargedZone), click(c.enlargedZone),
        click(c.matrix->button(5)), click(c.matrix->button(1)),
    };
    ASSERT_FALSE(::testing::Test::HasFailure());

    const long total = soakPasses();
    double warmRss = 0;
    Counts warm;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; passes < total; ++i) {
        round[i % round.size()]();
        if (passes % eventsEveryPasses == 0)
            QCoreApplication::processEvents();
        if (passes == warmPasses && warmRss == 0) {
            QCoreApplication::processEvents();
            warmRss = residentMiB();
            warm = countObjects(dlg);
        }
        ASSERT_EQ(passes, static_cast<long>(i) + 1) << "each action runs exactly one pass";
    }
    QCoreApplication::processEvents();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double endRss = residentMiB();
    const Counts end = countObjects(dlg);

    std::printf("soak: %ld passes (%ld good) in %.1f s, %.3f ms per pass; RSS %.2f MiB at pass %ld, "
                "%.2f MiB at pass %ld (growth %.2f MiB); dialog objects %lld -> %lld, widgets %lld -> %lld\n",
                passes, good, seconds, 1000.0 * seconds / static_cast<double>(passes), warmRss, warmPasses,
                endRss, passes, endRss - warmRss, static_cast<long long>(warm.children),
                static_cast<long long>(end.children), static_cast<long long>(warm.widgets),
                static_cast<long long>(end.widgets));
    EXPECT_EQ(passes, total);
    EXPECT_GT(good, 0);
    EXPECT_LT(good, passes);  // both outcomes were exercised
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory in quarantine, so RSS grows by design; its leak
    // checker covers this run instead.
    (void)allowedGrowthMiB;
#else
    EXPECT_LT(endRss - warmRss, allowedGrowthMiB);
#endif
    EXPECT_EQ(end.children, warm.children);
    EXPECT_EQ(end.widgets, warm.widgets);
}
