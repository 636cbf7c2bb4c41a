// SPDX-License-Identifier: GPL-3.0-or-later
// The road from above with its lanes: the pole and camera, the frame's footprint on the plate's
// level, each lane's readable stretch as a hatched band, and the stretch of road where the
// chosen vehicle in another lane hides the plate at the optimum point. Drawn on the views'
// canvas; hatching and labels keep it readable without colour.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

#include "canvas.h"
#include "lanes.h"

namespace kadrion {

struct LanesPicture {
    LanesResult lanes;
    double plateY = 0;                      // h: the planned track, where the plate stands
    std::optional<std::size_t> shadow;      // index into lanes.blocking to draw, when it hides
    QString shadowName;                     // the class's name for its label
};

// Metres to pixels: x along the road to the right, y across it downwards from the pole.
struct LanesLayout {
    QRect plot;
    double x0 = 0, x1 = 1;      // metres shown along the road
    double y0 = 0, y1 = 1;      // metres shown across it
    int px(double x) const;
    int py(double y) const;
};
LanesLayout lanesLayout(const LanesPicture& picture, QSize size);

// Draws the picture into a w x h canvas; every text it draws goes through the canvas, in the
// language shown at the time (a language change only repaints).
void paintLanes(Canvas& canvas, const LanesPicture& picture);
// The picture as an image; the text cells drawn are appended to `texts` when given.
QImage renderLanes(const LanesPicture& picture, QSize size, std::vector<TextBox>* texts = nullptr);

class LanesView : public QWidget {
public:
    explicit LanesView(QWidget* parent = nullptr);
    void setPicture(const LanesPicture& picture);
    const LanesPicture& picture() const { return picture_; }
    QSize sizeHint() const override { return {560, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LanesPicture picture_;
};

}  // namespace kadrion
