// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: the help page in a window of its own beside the main window, toggled by the
// "Помощь" button and F1.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <optional>

class QTextBrowser;

namespace kadrion {

// Width below which the strip beside the main window is too narrow for the help, pixels.
inline constexpr int kHelpMinStripPx = 400;
// Left edge of the help window when no strip is wide enough, pixels from the desktop's left.
inline constexpr int kHelpFallbackXPx = 500;

// The help window's frame for a main window whose frame is `mainFrame`, on `desktop` (screen pixels):
// the strip left of the main window when its left edge is more than 400 px from the desktop's left;
// otherwise the strip right of it, or 400 px wide at x = 500 when that strip is 400 px or narrower.
// Always level with the main window and as high.
QRect helpWindowGeometry(const QRect& mainFrame, const QRect& desktop);

// A modeless window titled "Помощь" ("Help" in English) showing the help page (in the language shown) in a borderless text browser on the
// page's own white, whatever the desktop palette. Its close box and F1 only hide it.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner = nullptr);
    QTextBrowser* browser() const { return browser_; }

    // The help template's size: what a window manager that sizes the window itself opens it at
    // (the browser alone would ask for a strip of about one line).
    QSize sizeHint() const override;
    // A few lines of the page at least.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    // Another language: the title and the page in it.
    void changeEvent(QEvent* event) override;

private:
    QTextBrowser* browser_;
};

// Opens and closes the help window of one main window.
class HelpController : public QObject {
    Q_OBJECT
public:
    // The controller is a child of `mainWindow`; the help windows it opens are owned by it.
    explicit HelpController(QWidget* mainWindow);
    ~HelpController() override;

    // Visible help: closes it. No help or hidden help (closed by its close box): opens a fresh one,
    // placed for the main window's current frame on its screen's available geometry.
    void toggleHelp();
    // The same with the given desktop rectangle; std::nullopt (no desktop) does nothing.
    void toggleHelp(std::optional<QRect> desktop);

    // The current help window, visible or hidden; nullptr when there is none.
    HelpWindow* helpWindow() const { return help_; }

private:
    QWidget* mainWindow_;
    QPointer<HelpWindow> help_;
};

}  // namespace kadrion
