// SPDX-License-Identifier: GPL-3.0-or-later
#include "pass_hand_over.h"

#include "view_front.h"
#include "view_stats.h"
#include "view_top.h"

namespace kadrion {

void showPassResult(const DiagramViews& views, const RecalcResult& result,
                    const std::optional<SchemeDisplay>& display)
{
    if (display) {
        views.scheme.setShowCar(display->showCar);
        views.scheme.setShowPath(display->showPath);
        views.scheme.setShowInfo(display->showInfo);
        views.scheme.setCameraLeftFromCar(display->cameraLeftFromCar);
    }
    views.scheme.setWarnings(result.warnings);
    views.camera.setInvalidParams(result.invalidParams);
    if (result.ok) {
        views.scheme.setRecord(result.record);
        views.camera.setRecord(result.record);
        views.table.setRecord(result.record);
    } else {
        views.scheme.repaint();
        views.camera.repaint();
    }
}

}  // namespace kadrion
