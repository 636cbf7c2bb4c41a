// SPDX-License-Identifier: GPL-3.0-or-later
// Placing a top-level window by its frame, title bar and borders included, so that windows set
// side by side meet edge to edge on a desktop whose window manager draws decorations.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kadrion {

// How far a window's frame reaches past its inside on each side (title bar on top, borders).
QMargins frameMargins(const QRect& frame, const QRect& inside);

// What to pass to move() and resize() for the frame to cover `frame`: move() places a top-level
// window's frame, resize() sizes its inside, which is the frame less `decorations` (never
// negative).
struct FramePlacement {
    QPoint position;
    QSize size;
    bool operator==(const FramePlacement&) const = default;
};
FramePlacement placementForFrame(const QRect& frame, const QMargins& decorations);

// Puts the window's frame on `frame` with the decorations it has now (none before it is first
// shown).
void setFrameGeometry(QWidget& window, const QRect& frame);

// Shows the window with its frame on `frame`: placed before it shows, and again once shown,
// because the window manager may add its decorations only then.
void showAtFrameGeometry(QWidget& window, const QRect& frame);

}  // namespace kadrion
