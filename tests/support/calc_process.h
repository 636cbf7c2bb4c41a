// SPDX-License-Identifier: GPL-3.0-or-later
// kadrion-calc (or a command wrapping it) started as a process the way a user or a script starts
// it: the environment a suite chooses, standard input given or left open, its exit code and both
// outputs collected. A start or an end that does not come is a test failure, not a hang.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace kadrion::test {

struct CalcRun {
    int exitCode = -1;  // -1 when it did not start, did not finish or crashed
    std::string out;  // bytes as written: pictures and documents too
    std::string err;
};

// How a suite's tool environment departs from the test's own. LC_ALL is always C, so that
// numbers and messages do not follow this machine's locale.
struct CalcEnvironment {
    enum class Platform {
        Inherit,    // QT_QPA_PLATFORM as the test has it
        Unset,      // removed: the tool must choose off-screen itself
        Offscreen,  // set to offscreen
    };

    QString configHome{};  // XDG_CONFIG_HOME, a private folder; empty: not set
    QString runtimeDir{};  // XDG_RUNTIME_DIR; empty: not set
    bool removeDisplay = false;   // DISPLAY
    bool removeWayland = false;   // WAYLAND_DISPLAY
    bool removeLanguage = false;  // LANG and LANGUAGE
    Platform platform = Platform::Inherit;
};

QProcessEnvironment calcEnvironment(const CalcEnvironment& wanted);

struct CalcCall {
    QProcessEnvironment environment{};
    // Written to standard input, which is then closed; without it standard input stays open.
    std::optional<QByteArray> input{};
    QString workingDirectory{};  // empty: the test's own
    int finishTimeoutMs = 60000;
};

// The built kadrion-calc.
QString calcPath();

CalcRun runProgram(const QString& program, const QStringList& args, const CalcCall& call);
CalcRun runCalc(const QStringList& args, const CalcCall& call);

bool contains(const std::string& text, const std::string& part);

}  // namespace kadrion::test
