// What the fuzz targets share: one off-screen QApplication for the whole run, and a check that
// stops the run with a readable reason (libFuzzer then keeps the input as a crash file).
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace kadrion::fuzz {

// Creates the application once; Qt needs a platform even for off-screen painting. It is never
// destroyed: libFuzzer leaves through exit() with widgets still alive.
inline void startQt()
{
    static QApplication* app = nullptr;
    if (app)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // A private runtime folder keeps Qt quiet; it lives as long as the process.
    static QByteArray runtime = QDir::tempPath().toLocal8Bit() + "/kadrion-fuzz-runtime";
    QDir().mkpath(QString::fromLocal8Bit(runtime));
    QFile::setPermissions(QString::fromLocal8Bit(runtime),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime);
    static int argc = 1;
    static char name[] = "kadrion-fuzz";
    static char* argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
}

[[noreturn]] inline void fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "invariant broken at %s:%d: %s\n", file, line, what);
    std::abort();
}

}  // namespace kadrion::fuzz

// An invariant of every input: a failure aborts, so libFuzzer reports it and saves the input.
#define FUZZ_CHECK(cond) \
    do { \
        if (!(cond)) \
            ::kadrion::fuzz::fail(#cond, __FILE__, __LINE__); \
    } while (0)
