// SPDX-License-Identifier: GPL-3.0-or-later
// The message list: warnings, recommendations and the verdict shown under the road scheme.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "colour.h"

namespace kadrion {

// Up to three lines (UTF-8); an empty text is a line that is not shown.
struct WarningEntry {
    std::array<std::string, 3> texts;
    std::array<Rgb, 3> colours;
    std::array<bool, 3> bold{};
    friend bool operator==(const WarningEntry&, const WarningEntry&) = default;
};

class WarningList {
public:
    static constexpr std::size_t maxEntries = 5;

    // Error style: first line errorColour and bold, the others textColour. False when full.
    bool addWarning(std::string text1, std::string text2, std::string text3);
    // Explicit colours; the first line is bold, the third bold when bold3. False when full.
    bool addWarningStyled(std::string text1, Rgb colour1, std::string text2, Rgb colour2,
                          std::string text3, Rgb colour3, bool bold3);
    void clear() { entries_.clear(); }

    const std::vector<WarningEntry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<WarningEntry> entries_;
};

}  // namespace kadrion
