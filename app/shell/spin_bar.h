// SPDX-License-Identifier: GPL-3.0-or-later
// The spin bar beside a number edit: two stacked arrow buttons that repeat while held.
// It keeps no value; the owner steps the edit's text on each signal.
#pragma once

#include <QWidget>

class QToolButton;

namespace kadrion {

class SpinBar : public QWidget {
    Q_OBJECT
public:
    explicit SpinBar(QWidget* parent = nullptr);

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    void lineUp();    // the upper arrow was pressed (again on each repeat while held)
    void lineDown();  // the lower arrow likewise

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace kadrion
