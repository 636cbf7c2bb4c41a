// SPDX-License-Identifier: GPL-3.0-or-later
// The site commands of the main window: open, save, save as, the question about unsaved
// changes, the recently used files, the site button with its menu, and the title's change mark.
// The window lends two things: its values as a site and a way to put a site into its controls.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "save_flow.h"
#include "site_dialogs.h"
#include "site_file.h"

class QAction;
class QMenu;
class QToolButton;
class QWidget;

namespace kadrion {

class SettingsStore;
class SiteDocument;

class SiteController : public QObject {
    Q_OBJECT
public:
    // What the window holds as a site, and how a read site goes into its controls (the pass that
    // follows included).
    struct WindowSite {
        std::function<data::Site()> current;
        std::function<void(const data::Site&)> apply;
    };

    // Adds the site actions (Ctrl+O, Ctrl+S, Ctrl+Shift+S) to window, so their keys work wherever
    // the focus is in it, and makes the site button as its child (placed by the window's layout).
    SiteController(QWidget& window, SiteDocument& document, SettingsStore& store, WindowSite site);
    ~SiteController() override;

    // At most this many recently used site files are offered.
    static constexpr int maxRecent = 8;

    // Opens the site at path: the window takes its values and it becomes the open site. On any
    // fault nothing changes and the message names the file and the place.
    bool openSite(const QString& path);
    // "Открыть площадку…": asks about unsaved changes, then for a file.
    void chooseAndOpen();
    // To the open site's file (asks where when none is open); false when not saved.
    bool save();
    bool saveAs();
    // Unsaved changes: the user may save them, leave them or stay (false).
    bool confirmLeave();
    QStringList recentSites() const;

    void setDialogs(std::unique_ptr<SiteDialogs> dialogs);
    QToolButton* button() const { return button_; }
    QAction* openAction() const { return openAction_; }
    QAction* saveAction() const { return saveAction_; }
    QAction* saveAsAction() const { return saveAsAction_; }
    // Listed in the site menu after the save commands (the report's action).
    void addMenuAction(QAction* action) { extraActions_ << action; }
    // The site commands as the button's menu and the background's context menu show them.
    void fillMenu(QMenu& menu);
    // The commands' texts and the button's tooltip in the language shown now.
    void retranslate();
    // The window's own title, which an open site's name goes before (set again in another language).
    void setBaseTitle(const QString& title);

private:
    bool writeTo(const QString& path);
    // The save flow's parts for a site: the writer of the file, the message on failure, and what
    // follows a save (the document's saved state, the recent list).
    static FileWriter writer(const data::Site& site);
    SaveTelling telling();
    void saved(const QString& path, const data::Site& site);
    void rememberRecent(const QString& path);
    void updateTitle();
    QString startFolder() const;

    QWidget& window_;
    SiteDocument& document_;
    SettingsStore& store_;
    WindowSite site_;
    std::unique_ptr<SiteDialogs> dialogs_;
    QString baseTitle_;
    QToolButton* button_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    QList<QPointer<QAction>> extraActions_;
};

}  // namespace kadrion
