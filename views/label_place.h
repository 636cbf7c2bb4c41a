// SPDX-License-Identifier: GPL-3.0-or-later
// Where a label may stand: pure rules over text cells. The diagrams place their labels by their
// own formulas; these rules only step in where a formula would cut a label at the view's edge or
// pile it onto another text, the plate or the camera.
#pragma once

#include <QSize>

#include <optional>
#include <span>

#include "canvas.h"

namespace kadrion {

// A cell [left, right) x [top, bottom) in view pixels.
struct LabelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    LabelBox moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    LabelBox widened(int by) const { return {left - by, top, right + by, bottom}; }
    friend bool operator==(const LabelBox&, const LabelBox&) = default;
};

// The cell the canvas fills for a text of this extent anchored at (x, y) under this alignment.
LabelBox textCell(int x, int y, QSize extent, TextHAlign hAlign, TextVAlign vAlign);

// True when the two share a pixel (an empty box shares none).
bool overlaps(const LabelBox& a, const LabelBox& b);
// True when box lies wholly inside area.
bool contains(const LabelBox& area, const LabelBox& box);
// Inside area and apart from every obstacle.
bool isClear(const LabelBox& box, const LabelBox& area, std::span<const LabelBox> obstacles);

struct LabelShift {
    int dx = 0;
    int dy = 0;
    friend bool operator==(const LabelShift&, const LabelShift&) = default;
};

enum class LabelFreedom { Vertical, Horizontal, Both };

// The smallest shift (by straight distance; on a tie down before up, then right before left) that
// puts box inside area and apart from every obstacle; {0, 0} when it is clear already, nullopt
// when no such place exists. Vertical keeps the label's column, Horizontal its row.
std::optional<LabelShift> nearestClearShift(const LabelBox& box, const LabelBox& area,
                                            std::span<const LabelBox> obstacles, LabelFreedom freedom);

}  // namespace kadrion
