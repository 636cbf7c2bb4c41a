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

// Clears the focus of the dialog's window; hiding a focused control would otherwise hand the
// focus to the next one, and a caret or focus frame would end up in the picture.
void clearWindowFocus(QWidget& dialog)
{
    if (QWidget* focused = dialog.window()->focusWidget())
        focused->clearFocus();
    if (QWidget* focused = QApplication::focusWidget(); focused && dialog.isAncestorOf(focused))
        focused->clearFocus();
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
    clearWindowFocus(dialog);
    {
        HiddenControls hidden(controlsToHide);
        const QImage picture = renderClientArea(dialog);
        if (!picture.isNull() && step)
            step(picture);
    }
    // Showing the controls or closing a modal dialog must not hand the focus back to a control.
    clearWindowFocus(dialog);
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
            printSnapshot(picture, output.printerChooser, &dialog);
            break;
        }
    });
}

}  // namespace kadrion
