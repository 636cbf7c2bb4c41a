// SPDX-License-Identifier: GPL-3.0-or-later
// The questions the site commands put to the user: which file to open or save, whether to save
// unsaved changes, and messages. A seam, so that tests answer without a person.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace kadrion {

enum class UnsavedAnswer { save, discard, cancel };

class SiteDialogs {
public:
    virtual ~SiteDialogs() = default;
    // A site file to open; nullopt when the user cancels.
    virtual std::optional<QString> openPath(QWidget* owner, const QString& folder) = 0;
    // Where to save; proposedPath names the folder and file offered. nullopt when cancelled.
    virtual std::optional<QString> savePath(QWidget* owner, const QString& proposedPath) = 0;
    // The open site `siteName` has changes: save them, leave them, or stay.
    virtual UnsavedAnswer askUnsaved(QWidget* owner, const QString& siteName) = 0;
    // A warning (the site could not be opened or saved) or a note (parts were left out).
    virtual void showMessage(QWidget* owner, const QString& text, bool warning) = 0;
};

// Qt's file dialogs with the filter "Площадка Kadrion (*.kadrion)" (a name typed without the
// suffix gets it; the save dialog is the save flow's DialogFileChooser) and message boxes.
class QtSiteDialogs final : public SiteDialogs {
public:
    std::optional<QString> openPath(QWidget* owner, const QString& folder) override;
    std::optional<QString> savePath(QWidget* owner, const QString& proposedPath) override;
    UnsavedAnswer askUnsaved(QWidget* owner, const QString& siteName) override;
    void showMessage(QWidget* owner, const QString& text, bool warning) override;
};

}  // namespace kadrion
