// SPDX-License-Identifier: GPL-3.0-or-later
// The leak check at exit of a program that opened a library with thread-local storage through
// dlopen, wherever glibc's block of that storage lands on the heap. The sanitizer runtime once
// took a block 16 bytes past a page boundary for glibc 2.19's layout, read a made-up range from
// the bytes before it and died scanning it ("Tracer caught signal 11"): which tests failed hung
// on the environment and the order of loading. The probe moves the block one allocation at a
// time until it lands there; each run must end normally.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace {

struct ProbeRun {
    int exitCode = -1;
    bool crashed = false;
    QString output;
};

ProbeRun runProbe(int allocations, bool leak = false)
{
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral(KADRION_TLS_PROBE), leak ? QStringList{QString::number(allocations), QStringLiteral("leak")}
                                                    : QStringList{QString::number(allocations)});
    ProbeRun run;
    if (!probe.waitForFinished(60000)) {
        probe.kill();
        probe.waitForFinished();
        run.output = QStringLiteral("no end within 60 s");
        return run;
    }
    run.crashed = probe.exitStatus() != QProcess::NormalExit;
    run.exitCode = probe.exitCode();
    run.output = QString::fromLocal8Bit(probe.readAll());
    return run;
}

TEST(LeakCheckAtExit, SurvivesDynamicThreadStorageAtEveryPlaceInAPage)
{
    // 8-byte blocks sit 32 bytes apart in AddressSanitizer's allocator: 128 steps cover a page.
    bool reachedPageStart = false;
    for (int allocations = 0; allocations < 300 && !reachedPageStart; ++allocations) {
        const ProbeRun run = runProbe(allocations);
        ASSERT_FALSE(run.crashed) << allocations << " allocations:\n" << run.output.toStdString();
        ASSERT_EQ(run.exitCode, 0) << allocations << " allocations:\n" << run.output.toStdString();
        // The first line is the offset; the leak check's own lines (suppressions) may follow.
        reachedPageStart = run.output.section(u'\n', 0, 0).trimmed() == QStringLiteral("16");
    }
    EXPECT_TRUE(reachedPageStart) << "no run put libjpeg's block 16 bytes past a page boundary";
}

// The settings that keep the check alive leave it on: a block lost is still found and fails.
TEST(LeakCheckAtExit, StillFindsALostBlock)
{
    const ProbeRun run = runProbe(0, true);
    // The report ends the run with an error status, or with an abort under abort_on_error=1.
    EXPECT_TRUE(run.crashed || run.exitCode != 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("detected memory leaks"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("tls_probe.cpp"))) << run.output.toStdString();
}

}  // namespace
