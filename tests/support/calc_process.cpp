// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc_process.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace kadrion::test {

QProcessEnvironment calcEnvironment(const CalcEnvironment& wanted)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!wanted.configHome.isEmpty())
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), wanted.configHome);
    if (!wanted.runtimeDir.isEmpty())
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), wanted.runtimeDir);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    if (wanted.removeDisplay)
        env.remove(QStringLiteral("DISPLAY"));
    if (wanted.removeWayland)
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (wanted.removeLanguage) {
        env.remove(QStringLiteral("LANG"));
        env.remove(QStringLiteral("LANGUAGE"));
    }
    switch (wanted.platform) {
    case CalcEnvironment::Platform::Inherit:
        break;
    case CalcEnvironment::Platform::Unset:
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        break;
    case CalcEnvironment::Platform::Offscreen:
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        break;
    }
    return env;
}

QString calcPath()
{
    return QStringLiteral(KADRION_CALC_PATH);
}

CalcRun runProgram(const QString& program, const QStringList& args, const CalcCall& call)
{
    QProcess process;
    process.setProcessEnvironment(call.environment);
    if (!call.workingDirectory.isEmpty())
        process.setWorkingDirectory(call.workingDirectory);
    process.start(program, args);
    CalcRun run;
    if (!process.waitForStarted(30000)) {
        ADD_FAILURE() << "kadrion-calc did not start: " << program.toStdString();
        return run;
    }
    if (call.input) {
        process.write(*call.input);
        process.closeWriteChannel();
    }
    // A tool waiting on a FIFO or on input that never ends is stopped here.
    if (!process.waitForFinished(call.finishTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "kadrion-calc did not finish";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

CalcRun runCalc(const QStringList& args, const CalcCall& call)
{
    return runProgram(calcPath(), args, call);
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace kadrion::test
