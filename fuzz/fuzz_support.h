// One off-screen QApplication for the whole run of a fuzz target that draws.
#pragma once

#include "fuzz_check.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>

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

}  // namespace kadrion::fuzz
