// SPDX-License-Identifier: GPL-3.0-or-later
#include "snapshot.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <vector>

namespace kadrion {

namespace {

// Shows the controls that were hidden for the picture, in the order they were hidden, however
// the step ends.
class HiddenControls {
public:
    explicit HiddenControls(std::span<QWidget* const> controls)
    {
        for (QWidget* control : controls) {
            if (control == nullptr || control->isHidden())
                continue;
            control->hide();
            hidden_.push_back(control);
        }
    }
    ~HiddenControls()
    {
        for (QWidget* control : hidden_)
            control->show();
    }
    HiddenControls(const HiddenControls&) = delete;
    HiddenControls& operator=(const HiddenControls&) = delete;

private:
    std::vector<QWidget*> hidden_;
};

// Takes the focus off every control: hiding a focused control would hand the focus to the next
// one, and a caret or focus frame would end up in the picture. The dialog itself keeps the
// focus (it draws no focus frame), so when it is activated again after the save or print
// dialog closes, Qt gives the focus back to it instead of to its first control.
void takeFocusOffControls(QWidget& dialog)
{
    if (QWidget* focused = dialog.window()->focusWidget(); focused && focused != &dialog)
        focused->clearFocus();
    if (QWidget* focused = QApplication::focusWidget(); focused && dialog.isAncestorOf(focused))
        focused->clearFocus();
    if (dialog.isVisible() && dialog.isEnabled())
        dialog.setFocus(Qt::OtherFocusReason);
}

}  // namespace

QImage renderClientArea(QWidget& dialog)
{
    const QSize size = dialog.size();
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())  // out of memory: no picture, as for an empty window
        return {};
    image.fill(dialog.palette().color(dialog.backgroundRole()));
    // Hidden children are not rendered, so their places keep the dialog's own background.
    dialog.render(&image, QPoint(), QRegion(),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

void withSnapshot(QWidget& dialog, std::span<QWidget* const> controlsToHide,
                  const std::function<void(const QImage&)>& step)
{
    takeFocusOffControls(dialog);
    {
        HiddenControls hidden(controlsToHide);
        const QImage picture = renderClientArea(dialog);
        if (!picture.isNull() && step)
            step(picture);
    }
    // Closing the save or print dialog may have handed the focus to a control already.
    takeFocusOffControls(dialog);
}

void takeSnapshot(QWidget& dialog, std::span<QWidget* const> controlsToHide, SnapshotMode mode,
                  const QString& comment, const SnapshotOutput& output)
{
    withSnapshot(dialog, controlsToHide, [&](const QImage& picture) {
        switch (mode) {
        case SnapshotMode::Save:
            saveSnapshotJpeg(picture, &dialog, comment, output.fileChooser, output.clock,
                             output.notice);
            break;
        case SnapshotMode::Print:
            printSnapshot(picture, output.printerChooser, &dialog, output.notice);
            break;
        }
    });
}

}  // namespace kadrion
