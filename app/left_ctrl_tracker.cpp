// SPDX-License-Identifier: GPL-3.0-or-later
#include "left_ctrl_tracker.h"

#include <QEvent>
#include <QKeyEvent>

namespace kadrion {

LeftCtrlTracker::LeftCtrlTracker(QObject* parent) : QObject(parent) {}

bool LeftCtrlTracker::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Control && !key->isAutoRepeat()) {
            const bool left = key->nativeVirtualKey() == leftCtrlKeysym
                              || key->nativeScanCode() == leftCtrlX11KeyCode;
            if (left)
                down_ = event->type() == QEvent::KeyPress;
        }
        break;
    }
    case QEvent::ApplicationDeactivate:
        // A release while another program has the keyboard never reaches us.
        down_ = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kadrion
