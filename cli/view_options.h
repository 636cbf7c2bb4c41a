// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's camera-view options: the installed camera's synthetic frame and the plate's
// crop as PNG files, the plate at a chosen ground distance from the pole.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <optional>
#include <vector>

namespace kadrion::cli {

struct ViewOptions {
    QString frameFile;              // --render-view: the frame at the camera's resolution
    QString cropFile;               // --view-crop: the plate's crop magnified, blurred and not
    std::optional<double> atM;      // --view-at: ground distance d of the plate, m; empty: the optimum point

    bool any() const { return !frameFile.isEmpty() || !cropFile.isEmpty(); }
};

// The options, in the order --help lists them.
std::vector<QCommandLineOption> viewOptionList();

// Reads the options given from a parser that has viewOptionList() added and has parsed. False
// with a one-line message naming the option and its text when a value is wrong, --view-at
// comes without a picture to draw, or a picture is asked for with --batch.
bool readViewOptions(const QCommandLineParser& parser, bool batch, ViewOptions& options, QString& error);

}  // namespace kadrion::cli
