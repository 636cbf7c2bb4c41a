// SPDX-License-Identifier: GPL-3.0-or-later
// One off-screen QApplication for the whole run of a fuzz target that draws.
#pragma once

#include "fuzz_check.h"

#include <QApplication>

#include "qt_runtime_dir.h"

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
    static const QtRuntimeDir runtime(QtRuntimeDir::Use::Always);
    static int argc = 1;
    static char name[] = "kadrion-fuzz";
    static char* argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
}

}  // namespace kadrion::fuzz
