// SPDX-License-Identifier: GPL-3.0-or-later
// One recalculation pass: typed texts -> validation -> record -> computation (with the Fo
// rescale) -> assessment, with everything a window needs to show the outcome.
#pragma once

#include <string>

#include "assessment.h"
#include "calc_record.h"
#include "validation.h"
#include "warnings.h"

namespace kadrion {

struct RecalcInput {
    DialogInputs inputs;
    SchemeGeometry scheme;          // the road scheme's current client size and mirroring
    bool showScaleDetails = false;

    bool operator==(const RecalcInput&) const = default;
};

// The captions of the four range buttons, one per choice of frame lines ("1 - 2", "2 - 3",
// "1 - 2 - 3", "1 - 3").
struct RangeLabels {
    std::string range12;
    std::string range23;
    std::string range123;
    std::string range13;

    bool operator==(const RangeLabels&) const = default;
};

struct RecalcResult {
    bool ok = false;                // the pass ran to the end
    bool validated = false;         // validation passed: dialogRecord and viewFlags are set
    CalcRecord dialogRecord;        // the dialog's copy: validated inputs, no results
    ViewFlags viewFlags;            // display options taken over by the fill step
    CalcRecord record;              // for the views (valid when ok)
    WarningList warnings;           // the message list after the pass
    RangeLabels rangeLabels;        // the range buttons' captions (when ok)
    bool invalidParams = true;      // the camera image marks invalid parameters (= !ok)
};

RecalcResult recalculate(const RecalcInput& input);

}  // namespace kadrion
