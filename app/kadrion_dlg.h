// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: input fields, the three diagrams, display options, comment and buttons.
// Every change of a parameter runs one recalculation pass and hands its outcome to the views.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>

#include <array>
#include <memory>
#include <optional>

#include "calc_record.h"
#include "dialog_builder.h"
#include "language.h"
#include "notice_popup.h"
#include "print.h"
#include "recalc.h"
#include "save_flow.h"
#include "settings_store.h"
#include "site_controller.h"
#include "site_dialogs.h"
#include "site_file.h"
#include "snapshot.h"
#include "validation.h"

class QAbstractButton;
class QAction;
class QLineEdit;
class QMenu;
class QToolButton;
class QFrame;
class QLabel;
class QPushButton;

namespace kadrion {

class ChecksCompanion;
class ChecksWindow;
class ReportAction;
class SiteDocument;
class FeasibilityMapView;
class CViewFront;
class CViewStats;
class CViewTop;
class HelpController;
class LeftCtrlTracker;
class SpinBar;

// The About item of the background's context menu.
inline const QString kAboutMenuText = QStringLiteral("&About Kadrion...");
// Where the language chosen in the background's menu is kept: its own group of the settings
// file, beside the 19 values ("ru", "en" or "system"; Russian when missing).
inline const QString kLanguageGroup = QStringLiteral("language");
inline const QString kLanguageKey = QStringLiteral("choice");

class CKadrionDlg : public QDialog {
    Q_OBJECT
public:
    // Builds the window, loads the settings from `settings` (the user's store when null) and
    // starts the one-shot start-up pass 100 ms later.
    explicit CKadrionDlg(std::unique_ptr<SettingsStore> settings = nullptr, QWidget* parent = nullptr);
    ~CKadrionDlg() override;

    // One pass over what the document holds (validation, computation, rating, checks, views).
    // True when it ran to the end.
    bool recalculate();
    // Types H and L into their edits as one change, as a cell chosen on the feasibility map
    // asks: both texts are set, then one pass runs.
    void typeHeightAndDistance(const QString& H, const QString& L);

    const MainDialogControls& controls() const { return controls_; }
    CViewStats* statsView() const { return statsView_; }
    CViewTop* schemeView() const { return schemeView_; }
    CViewFront* cameraView() const { return cameraView_; }
    CDlgPopup* noticePopup() const { return noticePopup_; }
    // Why the settings were not saved when the window closed (shown in the notice); empty when
    // they were.
    QString closeNotice() const { return closeNotice_; }
    HelpController* helpController() const { return help_; }
    // The companion window "Проверка установки" and its button; the window is made when first opened.
    QPushButton* checksButton() const { return checksButton_; }
    // The open site, its check choices and the last pass, which the checks window, the map and
    // the report read.
    SiteDocument* document() const { return document_; }
    // The site commands, the report and the checks window's life, each in its own class.
    SiteController& sites() const { return *sites_; }
    ReportAction& report() const { return *report_; }
    ChecksCompanion& checks() const { return *checks_; }

    bool showScaleDetails() const { return showScaleDetails_; }
    // What the window holds, as a site (the check choices are the document's).
    data::Site currentSite() const;

    // Seams for the save and print dialogs (tests choose a file or printer without a person).
    void setOutputChoosers(std::unique_ptr<SaveFileChooser> files, std::unique_ptr<PrinterChooser> printers);
    // The clock of the snapshot's and the report's proposed names.
    void setClock(Clock clock);

    // Window snapshot for "Сохранить" (Save) and "Распечатать" (Print).
    void takeSnapshot(SnapshotMode mode);
    void toggleHelp();
    void showAbout();
    // The language of the background menu's «Язык / Language»: kept in the settings and shown at
    // once (every window gets QEvent::LanguageChange). A translation that cannot be loaded is told
    // in the notice popup and the program stays Russian.
    void chooseLanguage(i18n::LanguageChoice choice);
    // The choice kept in the settings; Russian when none or an unknown one is kept.
    i18n::LanguageChoice languageChoice() const;

signals:
    // After every pass, with its outcome.
    void recalculated(bool ok);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void done(int result) override;

private:
    void createViews();
    void connectHandlers();
    void applySettings();
    void writeControls();
    // Undo or redo put texts and choices back: the controls and the scheme's options show them.
    void showRestoredInputs();
    void showPass(const RecalcResult& result);
    void syncSchemeLayout();
    void applyDisplayOptions();
    void onEditChanged(QLineEdit* edit);
    void onPictureClicked();
    void onOptimiseFoClicked();
    void stepSpinValue(QLineEdit* edit, float delta);
    void showPicture();
    void layoutWindow();
    void saveOnClose();
    DialogInputs controlInputs() const;
    void applySite(const data::Site& site);
    // The texts the window sets itself (beside the template's): the checks button, the site
    // commands, the report's action, the title with the open site's name.
    void retranslateOwnTexts();

    std::unique_ptr<SettingsStore> settings_;
    MainDialogControls controls_;
    QPixmap logo_;

    bool showScaleDetails_ = false;

    CViewStats* statsView_ = nullptr;
    CViewTop* schemeView_ = nullptr;
    CViewFront* cameraView_ = nullptr;
    QPointer<CDlgPopup> noticePopup_;
    HelpController* help_ = nullptr;
    QPushButton* checksButton_ = nullptr;
    SiteDocument* document_ = nullptr;
    SiteController* sites_ = nullptr;
    ReportAction* report_ = nullptr;
    ChecksCompanion* checks_ = nullptr;
    LeftCtrlTracker* leftCtrl_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;

    std::unique_ptr<SaveFileChooser> fileChooser_;
    std::unique_ptr<PrinterChooser> printerChooser_;
    Clock clock_;

    bool filling_ = false;        // writing the controls: their change signals are not acted on
    bool layoutActive_ = false;   // the first size change after start-up switches the layout on
    bool settingsSaved_ = false;
    QString closeNotice_;  // why the settings were not saved on closing
};

}  // namespace kadrion
