// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog's typed values and their validation.
#pragma once

#include <cstdint>
#include <string>

#include "calc_record.h"
#include "warnings.h"

namespace kadrion {

// What the main dialog holds for its controls: texts (UTF-8), radio indices (-1 none), checks.
struct DialogInputs {
    std::string hStandText;     // H
    std::string lText;          // L
    std::string hText;          // h
    std::string roadWidthText;  // B
    std::string vText;          // V
    std::string nText;          // N
    std::string cameraWText;    // camera resolution across
    std::string cameraHText;    // camera resolution down
    std::string f0Text;         // Fo in mm
    std::int32_t cameraTypeIndex = 0;   // 0 analog, 1 IP
    std::int32_t matrixIndex = 0;       // 0..5, -1 none
    std::int32_t pictureIndex = 0;      // 0 sketch, 1 camera image
    std::int32_t enlargedZoneCheck = 0;
    std::int32_t optimiseFoCheck = 0;
    std::int32_t showCarCheck = 0;
    std::int32_t showPathCheck = 0;
    std::int32_t showInfoCheck = 0;
    std::int32_t cameraLeftCheck = 0;

    bool operator==(const DialogInputs&) const = default;
};

// Checks the inputs in the fixed order. On success fills the record's inputs (fillRecord) and
// the view flags, sets wantScale (Fo mode with a valid Fo) and returns true. On failure the list
// holds exactly one message, the record is untouched and false is returned. The list is cleared
// first.
bool validateInputs(const DialogInputs& inputs, CalcRecord& record, ViewFlags& viewFlags,
                    bool& wantScale, WarningList& warnings);

// What the window's controls show for stored settings: reals through formatReal, integers through
// formatInt, the sensor index matrixType - 1 (none selected for a type at the bottom of the int
// range), the checks and the picture index from the flags as they are. With ViewFlags{} and
// defaultRecord() these are the first-run texts.
DialogInputs inputsFromSettings(const ViewFlags& viewFlags, const CalcRecord& record);

// Writes the record's input fields and the view flags from the inputs; commas read as points.
void fillRecord(const DialogInputs& inputs, CalcRecord& record, ViewFlags& viewFlags);

}  // namespace kadrion
