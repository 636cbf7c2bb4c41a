// SPDX-License-Identifier: GPL-3.0-or-later
// The notice popup: one line of text under the main window for 4.5 seconds.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QTimer;

namespace kadrion {

// How long a notice stays, milliseconds.
inline constexpr int kNoticeDisplayMs = 4500;
// Gap kept between the popup and the bottom of the desktop when it cannot sit under the window, pixels.
inline constexpr int kNoticeBottomGapPx = 60;

// Where the popup of `popupSize` goes for a main window whose frame is `mainFrame`, on `desktop`
// (all in screen pixels): right edge with the window's right edge (or the desktop's, whichever is
// further left), top on the window's bottom edge; when that leaves less than 60 px below it, 60 px
// above the desktop's bottom at the window's left edge, never left of the desktop.
QPoint placeNoticePopup(QSize popupSize, const QRect& mainFrame, const QRect& desktop);

// Frameless tool window built from the notice template: static text 1020, centred.
// Each notice shows it as the active window.
class CDlgPopup : public QDialog {
    Q_OBJECT
public:
    explicit CDlgPopup(QWidget* parent = nullptr);
    ~CDlgPopup() override;

    // Sets the text, shows and activates the popup and (re)starts the 4.5 s timer that hides it.
    void showNotice(const QString& text);
    QString noticeText() const;

    // Moves the popup beside `mainWindow` (its frame, on its screen's available geometry).
    void placeBeside(const QWidget* mainWindow);

    QLabel* textLabel() const { return text_; }
    QTimer* hideTimer() const { return hideTimer_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* text_ = nullptr;
    QTimer* hideTimer_ = nullptr;
};

// Makes `popup` the one the free showNotice() uses (nullptr for none). A popup unregisters itself
// when destroyed.
void registerNoticePopup(CDlgPopup* popup);
CDlgPopup* registeredNoticePopup();
// Shows `text` on the registered popup; does nothing without one.
void showNotice(const QString& text);

}  // namespace kadrion
