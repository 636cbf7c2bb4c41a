// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the computed parameters table as texts: shared by the table view and the
// command-line calculator so both show the same values.
#pragma once

#include <array>
#include <string>

#include "calc_record.h"
#include "text.h"

namespace kadrion {

struct StatsRow {
    std::string label;
    std::string value;
    bool shiftedLeft = false;   // the two angle rows stand 20 px left of the value column
};

inline constexpr int statsRowCount = 8;
inline constexpr const char* statsHeading = KADRION_TR_NOOP("Stats", "Вычисленные параметры:");

std::array<StatsRow, statsRowCount> statsRows(const CalcRecord& record);

}  // namespace kadrion
