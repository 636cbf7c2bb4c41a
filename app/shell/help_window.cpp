// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_window.h"

#include "dialog_builder.h"
#include "dialog_templates.h"
#include "shell_resources.h"
#include "window_frame.h"

#include <QKeyEvent>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kadrion {
namespace {

// The least the help shrinks to by hand: a few lines of the page.
constexpr int kHelpMinWidthPx = 240;
constexpr int kHelpMinHeightPx = 180;

}  // namespace

QRect helpWindowGeometry(const QRect& mainFrame, const QRect& desktop)
{
    const int mainLeft = mainFrame.x();
    const int mainRight = mainFrame.x() + mainFrame.width();  // exclusive, as window rectangles
    const int deskRight = desktop.x() + desktop.width();

    int x = 0;
    int width = 0;
    if (mainLeft - desktop.x() > kHelpMinStripPx) {
        x = desktop.x();
        width = mainLeft - desktop.x();
    } else {
        x = mainRight;
        width = deskRight - mainRight;
        if (width <= kHelpMinStripPx) {
            width = kHelpMinStripPx;
            x = desktop.x() + kHelpFallbackXPx;
        }
    }
    return QRect(x, mainFrame.y(), width, mainFrame.height());
}

HelpWindow::HelpWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , browser_(new QTextBrowser(this))
{
    const DialogTemplate& tpl = helpDialogTemplate();
    setWindowTitle(templateText(tpl.caption));
    setFont(dialogFont(tpl));
    setWindowIcon(programIcon());

    // The page keeps its own white and dark text under a dark desktop palette.
    QPalette page = dialogPalette();
    page.setColor(QPalette::Base, Qt::white);
    page.setColor(QPalette::Text, Qt::black);
    browser_->setPalette(page);
    browser_->setFrameShape(QFrame::NoFrame);
    browser_->setOpenExternalLinks(false);
    // The page names its figures by bare file name, as the installed copy beside them does.
    browser_->setSearchPaths({QStringLiteral(":/kadrion")});
    browser_->setHtml(helpPageHtml());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(dialogPixelSize(tpl));
}

QSize HelpWindow::sizeHint() const { return dialogPixelSize(helpDialogTemplate()); }

QSize HelpWindow::minimumSizeHint() const { return {kHelpMinWidthPx, kHelpMinHeightPx}; }

void HelpWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Another language: its title and its page, kept where the reader was as far as it goes.
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(templateText(helpDialogTemplate().caption));
        browser_->setHtml(helpPageHtml());
    }
}

bool HelpWindow::event(QEvent* event)
{
    // F1 closes the help as it toggles it in the main window; the browser would take the key
    // otherwise, so it is claimed before any shortcut or child sees it.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                close();
            return true;
        }
    }
    return QDialog::event(event);
}

HelpController::HelpController(QWidget* mainWindow) : QObject(mainWindow), mainWindow_(mainWindow) {}

HelpController::~HelpController() { delete help_.data(); }

void HelpController::toggleHelp()
{
    const QScreen* screen = mainWindow_ ? mainWindow_->screen() : nullptr;
    toggleHelp(screen ? std::optional<QRect>(screen->availableGeometry()) : std::nullopt);
}

void HelpController::toggleHelp(std::optional<QRect> desktop)
{
    if (!mainWindow_ || !desktop)
        return;
    const QRect mainFrame = mainWindow_->frameGeometry();
    if (help_) {
        const bool wasVisible = help_->isVisible();
        delete help_.data();
        if (wasVisible)
            return;
    }
    help_ = new HelpWindow(mainWindow_);
    showAtFrameGeometry(*help_, helpWindowGeometry(mainFrame, *desktop));
}

}  // namespace kadrion
