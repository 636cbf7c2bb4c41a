// SPDX-License-Identifier: GPL-3.0-or-later
// Colours shared by the rating and the views.
#pragma once

#include <cstdint>

namespace kadrion {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

namespace palette {
inline constexpr Rgb background{245, 247, 250};
inline constexpr Rgb text{0, 40, 80};
inline constexpr Rgb good{20, 180, 10};
inline constexpr Rgb caution{255, 140, 0};
inline constexpr Rgb error{255, 60, 60};
inline constexpr Rgb warning{255, 69, 0};
inline constexpr Rgb black{0, 0, 0};
}  // namespace palette

}  // namespace kadrion
