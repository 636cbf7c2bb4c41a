// SPDX-License-Identifier: GPL-3.0-or-later
// The camera's view drawn for kadrion-calc: the frame and the plate's crop as PNG files.
#pragma once

#include <QString>

#include "checks.h"
#include "lanes.h"
#include "recalc.h"
#include "view_options.h"

namespace kadrion::cli {

enum class ViewWrite { written, noView, notWritten };

// Draws what `options` asks for, the plate `options.atM` from the pole (the optimum point without
// it) on the lanes given. Needs a QApplication. noView with a message when the view cannot be made
// (the place is not on the track, no camera); notWritten when a file cannot be written.
ViewWrite writeViewPictures(const ViewOptions& options, const RecalcResult& result, const CheckResult& checks,
                       const CheckSettings& settings, const LaneSettings& lanes, QString& error);

}  // namespace kadrion::cli
