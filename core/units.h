// SPDX-License-Identifier: GPL-3.0-or-later
// Unit conversions between the record's units and what the formulas and the screen use.
// Kept out of calc_record.h: Qt's moc reads that header through the views and cannot parse <numbers>.
#pragma once

#include <numbers>

namespace kadrion {

// The record keeps angles in radians; the screen shows degrees.
inline constexpr double degreesPerRadian = 180.0 / std::numbers::pi;
inline constexpr double radiansPerDegree = std::numbers::pi / 180.0;

// The record keeps speeds in km/h; the formulas take m/s.
inline constexpr double metresPerKilometre = 1000.0;
inline constexpr double secondsPerHour = 3600.0;
constexpr double metresPerSecond(double kilometresPerHour)
{
    return kilometresPerHour * metresPerKilometre / secondsPerHour;
}

}  // namespace kadrion
