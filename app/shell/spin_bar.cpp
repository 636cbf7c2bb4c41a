// SPDX-License-Identifier: GPL-3.0-or-later
#include "spin_bar.h"

#include <QResizeEvent>
#include <QToolButton>

namespace kadrion {
namespace {

// The usual system keyboard repeat: half a second before the first repeat, then 20 per second.
constexpr int kRepeatDelayMs = 500;
constexpr int kRepeatIntervalMs = 50;

QToolButton* makeArrow(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(kRepeatDelayMs);
    button->setAutoRepeatInterval(kRepeatIntervalMs);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

SpinBar::SpinBar(QWidget* parent)
    : QWidget(parent), up_(makeArrow(Qt::UpArrow, this)), down_(makeArrow(Qt::DownArrow, this))
{
    setFocusPolicy(Qt::NoFocus);
    // A step as the arrow goes down and on each repeat, none on release: a held arrow steps at
    // once, like a scroll bar's line arrow.
    connect(up_, &QToolButton::pressed, this, &SpinBar::lineUp);
    connect(down_, &QToolButton::pressed, this, &SpinBar::lineDown);
}

void SpinBar::resizeEvent(QResizeEvent* event)
{
    // The upper arrow takes the upper half (the odd pixel goes to the lower one).
    const QSize size = event->size();
    const int upperHeight = size.height() / 2;
    up_->setGeometry(0, 0, size.width(), upperHeight);
    down_->setGeometry(0, upperHeight, size.width(), size.height() - upperHeight);
}

}  // namespace kadrion
