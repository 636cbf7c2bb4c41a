// SPDX-License-Identifier: GPL-3.0-or-later
// Small numeric steps several computations share: one definition each.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace kadrion {

// A value that is not finite is no value.
inline std::optional<double> finiteOrEmpty(double value)
{
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Narrows [lo, hi] to the t with alpha + beta t <= 0: a half-line for beta != 0; all of it or
// nothing (hi = -infinity) for beta = 0.
inline void narrowToHalfPlane(double alpha, double beta, double& lo, double& hi)
{
    if (beta > 0)
        hi = std::min(hi, -alpha / beta);
    else if (beta < 0)
        lo = std::max(lo, -alpha / beta);
    else if (alpha > 0)
        hi = -std::numeric_limits<double>::infinity();
}

}  // namespace kadrion
