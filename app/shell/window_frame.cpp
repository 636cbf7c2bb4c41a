// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_frame.h"

#include <QWidget>

#include <algorithm>

namespace kadrion {

QMargins frameMargins(const QRect& frame, const QRect& inside)
{
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

FramePlacement placementForFrame(const QRect& frame, const QMargins& decorations)
{
    const int width = frame.width() - decorations.left() - decorations.right();
    const int height = frame.height() - decorations.top() - decorations.bottom();
    return {frame.topLeft(), QSize(std::max(width, 0), std::max(height, 0))};
}

void setFrameGeometry(QWidget& window, const QRect& frame)
{
    const FramePlacement place = placementForFrame(frame, frameMargins(window.frameGeometry(), window.geometry()));
    window.move(place.position);
    window.resize(place.size);
}

void showAtFrameGeometry(QWidget& window, const QRect& frame)
{
    setFrameGeometry(window, frame);
    window.show();
    setFrameGeometry(window, frame);
}

}  // namespace kadrion
