// SPDX-License-Identifier: GPL-3.0-or-later
#include "label_place.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace kadrion {

LabelBox textCell(int x, int y, QSize extent, TextHAlign hAlign, TextVAlign vAlign)
{
    // As the canvas places a text: a centred text starts half its width (rounded down) left.
    int left = x;
    if (hAlign == TextHAlign::Center)
        left -= extent.width() / 2;
    else if (hAlign == TextHAlign::Right)
        left -= extent.width();
    const int top = vAlign == TextVAlign::Bottom ? y - extent.height() : y;
    return {left, top, left + extent.width(), top + extent.height()};
}

bool overlaps(const LabelBox& a, const LabelBox& b)
{
    if (a.width() <= 0 || a.height() <= 0 || b.width() <= 0 || b.height() <= 0)
        return false;
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool contains(const LabelBox& area, const LabelBox& box)
{
    return box.left >= area.left && box.right <= area.right && box.top >= area.top && box.bottom <= area.bottom;
}

bool isClear(const LabelBox& box, const LabelBox& area, std::span<const LabelBox> obstacles)
{
    return contains(area, box)
           && std::none_of(obstacles.begin(), obstacles.end(),
                           [&](const LabelBox& o) { return overlaps(box, o); });
}

std::optional<LabelShift> nearestClearShift(const LabelBox& box, const LabelBox& area,
                                            std::span<const LabelBox> obstacles, LabelFreedom freedom)
{
    if (isClear(box, area, obstacles))
        return LabelShift{};
    // A nearest place, if any, has each side either where it was or against an edge of the area
    // or of an obstacle: those positions are all the candidates needed.
    auto positions = [](int start, int size, int areaFrom, int areaTo, auto from, auto to,
                        std::span<const LabelBox> obstacles) {
        std::vector<int> out{start, areaFrom, areaTo - size};
        for (const LabelBox& o : obstacles) {
            out.push_back(from(o) - size);
            out.push_back(to(o));
        }
        std::erase_if(out, [&](int p) { return p < areaFrom || p + size > areaTo; });
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    };
    const std::vector<int> tops = freedom == LabelFreedom::Horizontal
                                      ? std::vector<int>{box.top}
                                      : positions(box.top, box.height(), area.top, area.bottom,
                                            [](const LabelBox& o) { return o.top; },
                                            [](const LabelBox& o) { return o.bottom; }, obstacles);
    const std::vector<int> lefts = freedom == LabelFreedom::Vertical
                                       ? std::vector<int>{box.left}
                                       : positions(box.left, box.width(), area.left, area.right,
                                                   [](const LabelBox& o) { return o.left; },
                                                   [](const LabelBox& o) { return o.right; }, obstacles);
    std::vector<LabelShift> shifts;
    for (int top : tops)
        for (int left : lefts)
            shifts.push_back({left - box.left, top - box.top});
    auto rank = [](const LabelShift& s) {
        const long long d2 = (long long)s.dx * s.dx + (long long)s.dy * s.dy;
        return std::tuple(d2, s.dy < 0, std::abs(s.dy), s.dx < 0);
    };
    std::sort(shifts.begin(), shifts.end(),
              [&](const LabelShift& a, const LabelShift& b) { return rank(a) < rank(b); });
    for (const LabelShift& s : shifts)
        if (isClear(box.moved(s.dx, s.dy), area, obstacles))
            return s;
    return std::nullopt;
}

}  // namespace kadrion
