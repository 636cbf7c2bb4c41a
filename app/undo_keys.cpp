// SPDX-License-Identifier: GPL-3.0-or-later
#include "undo_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "site_document.h"

namespace kadrion {

UndoKeys::UndoKeys(QWidget& window, SiteDocument& document) : QObject(&window), window_(window), document_(document)
{
    qApp->installEventFilter(this);
}

UndoKeys::~UndoKeys()
{
    qApp->removeEventFilter(this);
}

UndoKeys::Step UndoKeys::stepOf(const QKeyEvent& key)
{
    // The keypad's modifier does not change the key.
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_Z && mods == Qt::ControlModifier)
        return Step::undo;
    if ((key.key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier))
        || (key.key() == Qt::Key_Y && mods == Qt::ControlModifier))
        return Step::redo;
    return Step::none;
}

bool UndoKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &window_)
        return false;
    const Step step = stepOf(*static_cast<QKeyEvent*>(event));
    if (step == Step::none)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Taken as a key press, which comes here next, rather than by the edit.
        event->accept();
        return true;
    }
    if (step == Step::undo)
        document_.undo();
    else
        document_.redo();
    return true;
}

}  // namespace kadrion
