// SPDX-License-Identifier: GPL-3.0-or-later
// Rating of a computed record: dL from the road scheme's layout, the digitisation rate,
// angle and rate warnings and the Fo-mode verdict.
#pragma once

#include "calc_record.h"
#include "warnings.h"

namespace kadrion {

// Where the road scheme measures dL: its client size and mirroring.
struct SchemeGeometry {
    int width = 621;
    int height = 368;
    int cameraLeftFromCar = 0;

    bool operator==(const SchemeGeometry&) const = default;
};

// Completes dL (from layoutScene at the scheme's size; kept as it arrived when there is no
// scene) and digitRate, clears the list and fills it with the warnings and the verdict.
void assessRecord(CalcRecord& record, const SchemeGeometry& scheme, bool showScaleDetails,
                  WarningList& warnings);

}  // namespace kadrion
