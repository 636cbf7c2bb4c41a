// SPDX-License-Identifier: GPL-3.0-or-later
#include "notice_popup.h"

#include "dialog_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace kadrion {
namespace {

QPointer<CDlgPopup>& registered()
{
    static QPointer<CDlgPopup> popup;
    return popup;
}

}  // namespace

QPoint placeNoticePopup(QSize popupSize, const QRect& mainFrame, const QRect& desktop)
{
    // Exclusive right and bottom edges, as window rectangles are measured.
    const int mainRight = mainFrame.x() + mainFrame.width();
    const int mainBottom = mainFrame.y() + mainFrame.height();
    const int deskRight = desktop.x() + desktop.width();
    const int deskBottom = desktop.y() + desktop.height();

    int x = std::min(mainRight, deskRight) - popupSize.width();
    int y = mainBottom;
    if (mainBottom + popupSize.height() + kNoticeBottomGapPx > deskBottom) {
        y = deskBottom - popupSize.height() - kNoticeBottomGapPx;
        x = std::max(mainFrame.x(), desktop.x());
    }
    return {x, y};
}

CDlgPopup::CDlgPopup(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setPalette(dialogPalette());
    setAutoFillBackground(true);

    text_ = buildNoticeDialog(this);
    setFixedSize(size());
    text_->clear();

    hideTimer_ = new QTimer(this);
    hideTimer_->setSingleShot(true);
    hideTimer_->setInterval(kNoticeDisplayMs);
    connect(hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

CDlgPopup::~CDlgPopup()
{
    if (registered() == this)
        registered() = nullptr;
}

void CDlgPopup::showNotice(const QString& text)
{
    text_->setText(text);
    // Shown as the active window: the notice has the keyboard until the user goes back, and F1
    // meanwhile reaches no help (the popup has none).
    showNormal();
    raise();
    activateWindow();
    hideTimer_->start(kNoticeDisplayMs);  // a running timer starts over
}

QString CDlgPopup::noticeText() const { return text_->text(); }

void CDlgPopup::placeBeside(const QWidget* mainWindow)
{
    if (!mainWindow)
        return;
    const QScreen* screen = mainWindow->screen();
    if (!screen)
        return;
    move(placeNoticePopup(frameGeometry().size(), mainWindow->frameGeometry(), screen->availableGeometry()));
}

void CDlgPopup::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // The thin border of a captionless popup.
    QPainter painter(this);
    painter.setPen(QColor(100, 100, 100));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void registerNoticePopup(CDlgPopup* popup) { registered() = popup; }

CDlgPopup* registeredNoticePopup() { return registered(); }

void showNotice(const QString& text)
{
    if (CDlgPopup* popup = registered())
        popup->showNotice(text);
}

}  // namespace kadrion
