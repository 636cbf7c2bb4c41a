// SPDX-License-Identifier: GPL-3.0-or-later
// Off-screen pictures of the three views after one recalculation pass.
#pragma once

#include <QImage>
#include <QString>

#include "cli_options.h"
#include "recalc.h"
#include "safe_write.h"

namespace kadrion::cli {

// How kadrion-calc writes every file it names: "-" is standard output.
data::WriteOptions dashIsStandardOutput();

// Draws each requested view as a freshly opened main window shows it after this pass and saves
// it as PNG; with a text-boxes file, also lists each drawn view's texts and their cells in JSON.
// Needs a QApplication. False with a message when a file cannot be written.
bool renderViews(const CalcOptions& options, const RecalcResult& result, QString& error);

// Writes a picture as PNG (safely, as every output; "-" is standard output). It is encoded in memory first, so that a
// full disk is reported once, in Russian, and never by the PNG library in English on stderr.
// False with a message naming the file.
bool writePng(const QImage& image, const QString& file, QString& error);

}  // namespace kadrion::cli
