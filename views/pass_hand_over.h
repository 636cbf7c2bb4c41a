// SPDX-License-Identifier: GPL-3.0-or-later
// Hands one recalculation pass's outcome to the three diagram views: the one way the window,
// kadrion-calc's pictures and the fuzz target show a pass.
#pragma once

#include <optional>

#include "recalc.h"

namespace kadrion {

class CViewFront;
class CViewStats;
class CViewTop;

struct DiagramViews {
    CViewTop& scheme;
    CViewFront& camera;
    CViewStats& table;
};

// The road scheme's display options.
struct SchemeDisplay {
    bool showCar = true;
    bool showPath = true;
    bool showInfo = true;
    int cameraLeftFromCar = 0;
};

// Sets the scheme's display options (when given: the window sets them as its check boxes are
// clicked), the message list and the camera image's invalid-parameters notice; a good pass
// hands its record to all three views, which repaint at once. A failed pass keeps the last good
// pictures: the scheme (its message) and the camera image (its notice) are repainted at once.
void showPassResult(const DiagramViews& views, const RecalcResult& result,
                    const std::optional<SchemeDisplay>& display = std::nullopt);

}  // namespace kadrion
