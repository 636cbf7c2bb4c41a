// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the LEFT Ctrl key is held: Qt's modifiers do not tell the two Ctrl keys apart.
#pragma once

#include <QObject>

namespace kadrion {

// Watches the application's key events. Installed once on the application object.
class LeftCtrlTracker : public QObject {
    Q_OBJECT
public:
    explicit LeftCtrlTracker(QObject* parent = nullptr);
    bool isDown() const { return down_; }

    // X11's keysym and key code of the left Ctrl key.
    static constexpr quint32 leftCtrlKeysym = 0xFFE3;
    static constexpr quint32 leftCtrlX11KeyCode = 37;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool down_ = false;
};

}  // namespace kadrion
