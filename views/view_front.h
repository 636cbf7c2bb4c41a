// SPDX-License-Identifier: GPL-3.0-or-later
// The camera image: what the camera sees, scaled so that the view's width is the optimal
// field width, with the recognition zone, the plate, the field widths and a height scale.
#pragma once

#include <QString>

#include <vector>

#include "label_place.h"
#include "view_base.h"

namespace kadrion {

// Where the camera image puts the recognition zone and its edge labels in a view h px high
// (the width scales only the plate).
struct CameraImageLayout {
    double top = 0;             // band's upper row (the zone's far end, or row 1 beyond the frame)
    double bottom = 0;          // band's lower row (the zone's near end, or h - 1 below the frame)
    double upperWidth = 0;      // field width at the upper band edge, m
    double upperPlatePx = 0;    // plate width there, px
    double lowerWidth = 0;      // field width at the lower band edge, m
    double lowerPlatePx = 0;    // plate width there, px
    int upperLabelY = 0;        // row of the upper edge labels
    int lowerLabelY = 0;        // row of the lower edge labels (their bottom)
};

// labelHeight: cell height of the label font, px. The record needs L and HStand non-zero and
// viewAngleV > 0 (the view draws its empty picture otherwise).
CameraImageLayout layoutCameraImage(const CalcRecord& record, int h, int labelHeight);

// One tick of the height scale at the right edge and its label (none on an empty text).
struct HeightMark {
    int tickY = 0;
    int labelY = 0;   // top of the label
    QString text;
};

// The scale's ticks, bottom up, for a view h px high and labels labelHeight px high.
std::vector<HeightMark> heightScaleMarks(int h, int labelHeight);

class CViewFront : public CViewBase {
    Q_OBJECT
public:
    explicit CViewFront(QWidget* parent = nullptr);

    // The last recalculation failed: the last good picture is drawn with a red notice.
    // Stores and schedules a paint (update()).
    void setInvalidParams(bool invalid);
    bool invalidParams() const { return invalidParams_; }

protected:
    void paintPicture(Canvas& canvas, int w, int h) const override;

private:
    void drawZoneBand(Canvas& canvas, int w, double top, double bottom) const;
    // Returns the plate's rectangle.
    LabelBox drawPlate(Canvas& canvas, int w, int h) const;
    void drawHeightScale(Canvas& canvas, int w, const std::vector<HeightMark>& marks) const;

    bool invalidParams_ = false;
};

}  // namespace kadrion
