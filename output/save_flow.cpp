// SPDX-License-Identifier: GPL-3.0-or-later
#include "save_flow.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "language.h"

namespace kadrion {

std::optional<QString> DialogFileChooser::choose(QWidget* owner, const QString& proposedName)
{
    // The title is kept as its source text and translated here, so that it follows a language chosen
    // after the chooser was made.
    QFileDialog dialog(owner, kind_.title.isEmpty() ? QString()
                                                    : i18n::translate("SaveFlow", kind_.title.toUtf8().constData()));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(kind_.filter);
    dialog.setDefaultSuffix(kind_.suffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty())
        return std::nullopt;
    return files.front();
}

SaveTelling noticeTelling(const QString& savedText, const QString& failedText, const NoticeSink& notice)
{
    if (!notice)
        return {};
    return {[savedText, notice](const QString& path) { notice(savedText + QDir::toNativeSeparators(path)); },
            [failedText, notice](const QString& error) {
                notice(error.isEmpty() ? failedText : failedText + u' ' + error);
            }};
}

SaveResult saveThroughChooser(SaveFileChooser& chooser, QWidget* owner, const QString& proposedName,
                              const FileWriter& write, const SaveTelling& tell, QString* savedPath)
{
    const std::optional<QString> chosen = chooser.choose(owner, proposedName);
    if (!chosen || chosen->isEmpty())
        return SaveResult::Cancelled;
    const QString path = QFileInfo(*chosen).absoluteFilePath();
    const SaveResult result = saveToPath(path, write, tell);
    if (result == SaveResult::Saved && savedPath)
        *savedPath = path;
    return result;
}

SaveResult saveToPath(const QString& path, const FileWriter& write, const SaveTelling& tell)
{
    const WriteOutcome outcome = write(path);
    if (outcome.ok) {
        if (tell.saved)
            tell.saved(path);
        return SaveResult::Saved;
    }
    if (tell.failed)
        tell.failed(outcome.error);
    return SaveResult::Failed;
}

}  // namespace kadrion
