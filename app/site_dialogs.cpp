// SPDX-License-Identifier: GPL-3.0-or-later
#include "site_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "language.h"
#include "save_flow.h"

namespace kadrion {

namespace {

const QString siteSuffix = QStringLiteral("kadrion");

QString siteFilter() { return i18n::translate("SiteDialogs", "Площадка Kadrion (*.kadrion)"); }
QString messageTitle() { return i18n::translate("SiteDialogs", "Lumvero Кадрион"); }

std::optional<QString> chosen(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty())
        return std::nullopt;
    return files.front();
}

}  // namespace

std::optional<QString> QtSiteDialogs::openPath(QWidget* owner, const QString& folder)
{
    QFileDialog dialog(owner, i18n::translate("SiteDialogs", "Открыть площадку"), folder, siteFilter());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosen(dialog);
}

std::optional<QString> QtSiteDialogs::savePath(QWidget* owner, const QString& proposedPath)
{
    // The save dialog every file of the program gets, with the site's title, filter and suffix.
    DialogFileChooser chooser({i18n::translate("SiteDialogs", "Сохранить площадку"), siteFilter(), siteSuffix});
    return chooser.choose(owner, proposedPath);
}

UnsavedAnswer QtSiteDialogs::askUnsaved(QWidget* owner, const QString& siteName)
{
    QMessageBox box(QMessageBox::Question, messageTitle(), i18n::translate("SiteDialogs", "Площадка «%1» изменена. Сохранить изменения?").arg(siteName),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
    box.button(QMessageBox::Save)->setText(i18n::translate("SiteDialogs", "Сохранить"));
    box.button(QMessageBox::Discard)->setText(i18n::translate("SiteDialogs", "Не сохранять"));
    box.button(QMessageBox::Cancel)->setText(i18n::translate("SiteDialogs", "Отмена"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save: return UnsavedAnswer::save;
    case QMessageBox::Discard: return UnsavedAnswer::discard;
    default: return UnsavedAnswer::cancel;
    }
}

void QtSiteDialogs::showMessage(QWidget* owner, const QString& text, bool warning)
{
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Information, messageTitle(), text,
                    QMessageBox::Ok, owner);
    box.exec();
}

}  // namespace kadrion
