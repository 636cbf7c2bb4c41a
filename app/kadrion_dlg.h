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
#include "notice_popup.h"
#include "print.h"
#include "recalc.h"
#include "report_pdf.h"
#include "save_jpeg.h"
#include "settings_store.h"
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

class ChecksWindow;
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

class CKadrionDlg : public QDialog {
    Q_OBJECT
public:
    // Builds the window, loads the settings from `settings` (the user's store when null) and
    // starts the one-shot start-up pass 100 ms later.
    explicit CKadrionDlg(std::unique_ptr<SettingsStore> settings = nullptr, QWidget* parent = nullptr);
    ~CKadrionDlg() override;

    // One pass over what the controls hold (validation, computation, rating, views). True when
    // it ran to the end.
    bool recalculate();
    // Types H and L into their edits as one change, as a cell chosen on the feasibility map
    // asks: both texts are set, then one pass runs.
    void typeHeightAndDistance(const QString& H, const QString& L);

    const MainDialogControls& controls() const { return controls_; }
    CViewStats* statsView() const { return statsView_; }
    CViewTop* schemeView() const { return schemeView_; }
    CViewFront* cameraView() const { return cameraView_; }
    CDlgPopup* noticePopup() const { return noticePopup_; }
    HelpController* helpController() const { return help_; }
    // The companion window "Проверка установки" and its button; the window is made when first opened.
    QPushButton* checksButton() const { return checksButton_; }
    ChecksWindow* checksWindow() const;
    // The record of the last pass that ran to the end; empty before the first.
    const std::optional<CalcRecord>& lastGoodRecord() const;
    // The open site, its check choices and the last pass, which the checks window, the map and
    // the report read.
    SiteDocument* document() const { return document_; }

    const CalcRecord& record() const { return record_; }
    const ViewFlags& viewFlags() const { return viewFlags_; }
    bool showScaleDetails() const { return showScaleDetails_; }

    // Seams for the save and print dialogs (tests choose a file or printer without a person).
    void setOutputChoosers(std::unique_ptr<SaveFileChooser> files, std::unique_ptr<PrinterChooser> printers);
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // Seam for the report's save dialog.
    void setReportChooser(std::unique_ptr<SaveFileChooser> chooser);
    // "Отчёт PDF…": the last pass, the open site's name and its check settings as an A4 report.
    void saveReport();

    // ---- site files ----
    // At most this many recently used site files are offered.
    static constexpr int maxRecentSites = 8;
    // Opens the site at path: the controls take its values and it becomes the open site. On any
    // fault nothing in the window changes and the message names the file and the place.
    bool openSite(const QString& path);
    // "Открыть площадку…": asks about unsaved changes, then for a file.
    void chooseAndOpenSite();
    // To the open site's file (asks where when none is open); false when not saved.
    bool saveSite();
    bool saveSiteAs();
    // Empty when no site is open.
    const QString& sitePath() const;
    // The window's values differ from the open site's file.
    bool siteModified() const;
    // What the window holds, as a site.
    data::Site currentSite() const;
    // The installer checks' settings a site keeps (the checks window reads and sets these).
    const data::SiteChecks& siteChecks() const;
    void setSiteChecks(const data::SiteChecks& checks);
    QStringList recentSites() const;
    void setSiteDialogs(std::unique_ptr<SiteDialogs> dialogs);
    QToolButton* siteButton() const { return siteButton_; }
    // The site commands as the button's menu and the background's context menu show them.
    void fillSiteMenu(QMenu& menu);
    QAction* openSiteAction() const { return openAction_; }
    QAction* saveSiteAction() const { return saveAction_; }
    QAction* saveSiteAsAction() const { return saveAsAction_; }
    QAction* reportAction() const { return reportAction_; }

    // Window snapshot for "Сохранить" (Save) and "Распечатать" (Print).
    void takeSnapshot(SnapshotMode mode);
    void toggleHelp();
    // Shows the checks window beside the main window, or hides it when it is shown (button, F2).
    void toggleChecks();
    // Starts the map of the last pass's inputs when the checks window is shown.
    void refreshMap();
    // The checks window's feasibility map panel (none before the window was first opened).
    FeasibilityMapView* mapView() const { return mapView_; }
    void showAbout();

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

public slots:
    void done(int result) override;

private:
    void createViews();
    void connectHandlers();
    void applySettings();
    void readControls();
    void writeControls();
    void onEditChanged(QLineEdit* edit);
    void onDisplayOptionClicked();
    void onPictureClicked();
    void onOptimiseFoClicked();
    void stepSpinValue(QLineEdit* edit, float delta);
    void showPicture();
    void layoutWindow();
    void saveOnClose();
    DialogInputs controlInputs() const;
    void createSiteControls();
    void applySite(const data::Site& site);
    bool writeSiteTo(const QString& path);
    bool confirmLeaveSite();
    void rememberRecent(const QString& path);
    void updateSiteState();
    void updateTitle();
    QString siteDisplayName() const;

    std::unique_ptr<SettingsStore> settings_;
    MainDialogControls controls_;
    QPixmap logo_;

    // Members exchanged with the controls.
    DialogInputs inputs_;
    ViewFlags viewFlags_;
    CalcRecord record_;
    bool showScaleDetails_ = false;

    CViewStats* statsView_ = nullptr;
    CViewTop* schemeView_ = nullptr;
    CViewFront* cameraView_ = nullptr;
    QPointer<CDlgPopup> noticePopup_;
    HelpController* help_ = nullptr;
    QPushButton* checksButton_ = nullptr;
    QPointer<ChecksWindow> checks_;
    SiteDocument* document_ = nullptr;
    FeasibilityMapView* mapView_ = nullptr;    // in the checks window
    LeftCtrlTracker* leftCtrl_ = nullptr;

    std::unique_ptr<SaveFileChooser> fileChooser_;
    std::unique_ptr<SaveFileChooser> reportChooser_;
    std::unique_ptr<PrinterChooser> printerChooser_;
    Clock clock_;

    // The open site: its file, what the file holds, and the checks' settings.
    std::unique_ptr<SiteDialogs> siteDialogs_;
    QString baseTitle_;
    QToolButton* siteButton_ = nullptr;
    QMenu* siteMenu_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    QAction* reportAction_ = nullptr;

    bool filling_ = false;        // writing the controls: their change signals are not acted on
    bool layoutActive_ = false;   // the first size change after start-up switches the layout on
    bool settingsSaved_ = false;
};

}  // namespace kadrion
