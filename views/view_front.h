// The camera image: what the camera sees, scaled so that the view's width is the optimal
// field width, with the recognition zone, the plate, the field widths and a height scale.
#pragma once

#include "view_base.h"

namespace kadrion {

class CViewFront : public CViewBase {
    Q_OBJECT
public:
    explicit CViewFront(QWidget* parent = nullptr);

    // The last recalculation failed: the last good picture is drawn with a red notice.
    // Stores and schedules a paint (update()).
    void setInvalidParams(bool invalid);
    bool invalidParams() const { return invalidParams_; }

protected:
    void paintPicture(Canvas& canvas, int w, int h) override;

private:
    void drawZoneBand(Canvas& canvas, int w, double top, double bottom) const;
    void drawPlate(Canvas& canvas, int w, int h) const;
    void drawHeightScale(Canvas& canvas, int w, int h) const;

    bool invalidParams_ = false;
};

}  // namespace kadrion
