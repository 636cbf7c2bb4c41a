// SPDX-License-Identifier: GPL-3.0-or-later
// The optics and geometry engine.
#pragma once

#include "calc_record.h"

namespace kadrion {

// Fills every engine result of `record` in place. False when the inputs cannot give a
// picture; the record then holds only the fields written before the failure.
bool computeRecord(CalcRecord& record);

// The sensor's width and height, metres, as the pass sizes them for an image of this many
// pixels outside Fo mode: an analog image keeps its format's own size (256 of every 288 rows
// for 512 and 256 rows), any other image the format's diagonal in the image's aspect ratio.
// Zero for an unknown format or an image without pixels.
struct SensorSize {
    double width = 0;
    double height = 0;
};
SensorSize sensorSizeFor(std::int32_t widthPx, std::int32_t rowsPx, std::int32_t matrixType);

}  // namespace kadrion
