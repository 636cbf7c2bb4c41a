// SPDX-License-Identifier: GPL-3.0-or-later
#include "warnings.h"

#include <utility>

namespace kadrion {

bool WarningList::addWarning(std::string text1, std::string text2, std::string text3)
{
    if (entries_.size() >= maxEntries)
        return false;
    WarningEntry entry;
    entry.texts = {std::move(text1), std::move(text2), std::move(text3)};
    entry.colours = {palette::error, palette::text, palette::text};
    entry.bold = {true, false, false};
    entries_.push_back(std::move(entry));
    return true;
}

bool WarningList::addWarningStyled(std::string text1, Rgb colour1, std::string text2, Rgb colour2,
                                   std::string text3, Rgb colour3, bool bold3)
{
    if (entries_.size() >= maxEntries)
        return false;
    WarningEntry entry;
    entry.texts = {std::move(text1), std::move(text2), std::move(text3)};
    entry.colours = {colour1, colour2, colour3};
    entry.bold = {true, false, bold3};
    entries_.push_back(std::move(entry));
    return true;
}

}  // namespace kadrion
