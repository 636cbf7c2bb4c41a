// SPDX-License-Identifier: GPL-3.0-or-later
// Test main for suites that need a QApplication: renders off-screen unless a platform is set,
// so the suites run (and gtest_discover_tests can list them) on a machine without a display.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "qt_runtime_dir.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A private runtime folder keeps Qt quiet and keeps tests off the user's session.
    const kadrion::QtRuntimeDir runtimeDir;
    // Never read or write the user's own settings from a test.
    QTemporaryDir configDir;
    if (configDir.isValid())
        qputenv("XDG_CONFIG_HOME", configDir.path().toLocal8Bit());
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
