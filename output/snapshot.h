// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of the main dialog's client area, taken with the output and navigation controls
// hidden, handed to the save or print step.
#pragma once

#include "print.h"
#include "save_jpeg.h"

#include <QImage>
#include <QString>

#include <functional>
#include <span>

class QWidget;

namespace kadrion {

enum class SnapshotMode { Save, Print };

// What the save and print steps need from the main dialog.
struct SnapshotOutput {
    SaveFileChooser& fileChooser;
    PrinterChooser& printerChooser;
    Clock clock;         // local time for the proposed name; empty: the system clock
    NoticeSink notice;   // the notice popup; empty: nothing is shown
};

// The dialog's client area (its rect, in logical pixels) as it paints now, with its own
// background and every visible child; hidden children are left out, so their places show what
// the dialog paints there. A dialog of zero width or height gives a null image.
QImage renderClientArea(QWidget& dialog);

// The capture around a save or print: takes the keyboard focus off every control, hides
// controlsToHide in order (null entries and controls already hidden are skipped), renders the
// client area, runs step with the picture unless it is empty, then shows the hidden controls
// again in the same order. No control has the focus afterwards, also once the dialog is
// activated again: a shown dialog keeps it itself. The controls come back even if step throws.
void withSnapshot(QWidget& dialog, std::span<QWidget* const> controlsToHide,
                  const std::function<void(const QImage&)>& step);

// The handlers of "Сохранить" (Save) and "Распечатать" (Print): the capture above with
// saveSnapshotJpeg or printSnapshot as its step; comment names the proposed file (the main window
// passes its document's site name, which is the comment field's text while no site is open). The
// save and print dialogs are owned by the dialog.
void takeSnapshot(QWidget& dialog, std::span<QWidget* const> controlsToHide, SnapshotMode mode,
                  const QString& comment, const SnapshotOutput& output);

}  // namespace kadrion
