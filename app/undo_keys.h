// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y in a window undo and redo the document's steps wherever the
// focus is in it: a focused edit's own undo would otherwise take the key and undo its text alone,
// out of step with the document.
#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

namespace kadrion {

class SiteDocument;

class UndoKeys : public QObject {
    Q_OBJECT
public:
    enum class Step { none, undo, redo };
    // Watches the keys sent to `window` and its children (an application-wide filter, removed
    // with this object, a child of the window).
    UndoKeys(QWidget& window, SiteDocument& document);
    ~UndoKeys() override;

    // Which step a key asks for.
    static Step stepOf(const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    SiteDocument& document_;
};

}  // namespace kadrion
