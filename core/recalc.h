// One recalculation pass: typed texts -> validation -> record -> computation (with the Fo
// rescale) -> assessment, with everything a window needs to show the outcome.
#pragma once

#include <array>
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
};

// Control ids of the four range captions, in the order rangeLabels holds them.
inline constexpr std::array<int, 4> rangeLabelIds{1041, 1042, 1046, 1043};

struct RecalcResult {
    bool ok = false;                // the pass ran to the end
    bool validated = false;         // validation passed: dialogRecord and viewFlags are set
    CalcRecord dialogRecord;        // the dialog's copy: validated inputs, no results
    ViewFlags viewFlags;            // display options taken over by the fill step
    CalcRecord record;              // for the views (valid when ok)
    WarningList warnings;           // the message list after the pass
    std::array<std::string, 4> rangeLabels;  // captions of 1041, 1042, 1046, 1043 (when ok)
    bool invalidParams = true;      // the camera image marks invalid parameters (= !ok)
};

RecalcResult recalculate(const RecalcInput& input);

}  // namespace kadrion
