// SPDX-License-Identifier: GPL-3.0-or-later
// The companion window "Проверка установки": the installer checks of the last good pass against
// a recognizer profile, a plate standard and the camera settings chosen here.
#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "calc_record.h"
#include "changes.h"
#include "check_data.h"
#include "checks.h"
#include "language.h"
#include "site_document.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

namespace kadrion {

class ChangesPanel;
class SettingsStore;

// The camera settings typed into the window, in the order it shows them (the scan, a choice of
// three, sits between the lens and the shutter).
// The camera's own pixel size comes last, under the aperture.
enum class CheckSettingId { lens, shutter, fps, aperture, cocPx, focus, illuminatorRange, illuminatorOffset, pixel };
inline constexpr std::size_t checkSettingCount = 9;

// The window's frame for a main window framed by `mainFrame` on `desktop`: right of the main
// window when the strip there is wide enough, else left of it (level with its top as far as the
// desktop allows), else below or above it (level with its left edge), else narrower in the wider
// side strip, else against the desktop's right edge over the main window's picture and buttons.
// Never larger than the desktop.
// When no strip holds the whole width, the wider side strip if it is at least leastChecksWidthPx.
inline constexpr int leastChecksWidthPx = 480;
QRect checksWindowGeometry(const QRect& mainFrame, const QRect& desktop, const QSize& size);

class ChecksWindow : public QDialog {
    Q_OBJECT
public:
    // A view of `document`: shows its last good pass and check result, and edits its check
    // choices (a site's when one is open, else the user's own, kept in the settings).
    explicit ChecksWindow(SiteDocument& document, QWidget* owner = nullptr);
    // On its own: a document of its own over `store` and `data`, with no site open.
    ChecksWindow(SettingsStore& store, data::CheckData data, QWidget* owner = nullptr);
    ~ChecksWindow() override;

    // The document the window is a view of (its own when made on its own).
    SiteDocument& document() const { return document_; }

    // The document's last good pass and check result, which the table shows (empty before the
    // first good pass): the record, its validated inputs (the camera as typed, before any Fo
    // rescale), the settings and the result. The table follows each pass and keeps the last
    // good result with a note after a failed one; a hidden window shows it when shown.
    const std::optional<CalcRecord>& record() const { return document_.lastGoodRecord(); }
    const std::optional<CalcRecord>& typedRecord() const { return document_.lastGoodTyped(); }
    CheckSettings settings() const;
    const std::optional<CheckResult>& result() const { return document_.checkResult(); }

    // A place below the suggestions for a further panel (the feasibility map); empty and
    // taking no room until something is added to it.
    QVBoxLayout* panelArea() const { return panelArea_; }

    QComboBox* profileBox() const { return profileBox_; }
    QComboBox* plateBox() const { return plateBox_; }
    // The scan: the default (follows the image height), progressive or interlaced.
    QComboBox* scanBox() const { return scanBox_; }
    // The camera from the catalogue: «своя» (the fields alone) first, then the catalogue's.
    QComboBox* cameraBox() const { return cameraBox_; }
    // Makes the catalogue's camera of this id the installed one (the ranking's «Выбрать»).
    void chooseCamera(const QString& id);
    QLabel* scanDefaultLabel() const { return scanDefault_; }
    QLineEdit* settingEdit(CheckSettingId id) const { return rows_[index(id)].edit; }
    QToolButton* resetButton(CheckSettingId id) const { return rows_[index(id)].reset; }
    QLabel* defaultLabel(CheckSettingId id) const { return rows_[index(id)].defaultLabel; }
    QTableWidget* table() const { return table_; }
    // Everything below the title bar, scrolled when the window is shorter than it.
    QScrollArea* body() const { return body_; }
    QLabel* messageLabel() const { return message_; }
    QLabel* summaryLabel() const { return summary_; }
    QLabel* answerLabel() const { return answer_; }
    // The installed camera in one line, above the table.
    QLabel* cameraLabel() const { return camera_; }
    // The readable stretch in words, below the table.
    QLabel* readableLabel() const { return readable_; }
    QLabel* suggestionsLabel() const { return suggestions_; }
    // What to change, under the answer.
    ChangesPanel* changesPanel() const { return changes_; }

signals:
    // After the table was filled from a new result (a pass or a changed choice).
    void checked();
    // A change asks for another height and distance: type these into the main window (as a
    // click on the map does).
    void placeChosen(const QString& hText, const QString& lText);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Another language: the fixed texts are set again and the results shown again in it.
    void changeEvent(QEvent* event) override;

private:
    struct SettingRow {
        QLabel* label = nullptr;
        QLineEdit* edit = nullptr;
        QToolButton* reset = nullptr;
        QLabel* defaultLabel = nullptr;
    };
    static std::size_t index(CheckSettingId id) { return static_cast<std::size_t>(id); }

    ChecksWindow(std::unique_ptr<SiteDocument> own, SiteDocument* shared, QWidget* owner);

    void buildControls();
    void retranslate();
    void fillChoiceNames();
    void loadChoices();
    void onChoiceChanged();
    void onPassFinished();
    void refresh();
    void fillDefaults();
    void fillTable();
    void fillTexts();
    void fillCameraNote();
    void showMessages();
    void searchChanges();
    void makeSteps(const std::vector<ChangeStep>& steps);

    std::unique_ptr<SiteDocument> ownDocument_;
    SiteDocument& document_;
    bool stale_ = true;        // a pass or choice came while hidden: refresh when shown
    bool loading_ = false;     // filling the controls from the store: no writes back
    // The language the shown results were made in: a window told twice of one change (as a
    // window of its own and as the main window's) makes them once.
    i18n::Language shownIn_ = i18n::Language::russian;
    QStringList settingProblems_;
    // A stored choice that is not (or no longer) among the window's: which one and its text,
    // named under the controls in the language shown.
    struct MissingChoice {
        enum class Kind { profile, plate, scan } kind;
        QString stored;
    };
    std::vector<MissingChoice> missingChoices_;

    QLabel* profileLabel_ = nullptr;
    QLabel* plateLabel_ = nullptr;
    QLabel* scanLabel_ = nullptr;
    QGroupBox* settingsBox_ = nullptr;
    QPushButton* frameCheck_ = nullptr;
    QComboBox* profileBox_ = nullptr;
    QComboBox* plateBox_ = nullptr;
    QComboBox* scanBox_ = nullptr;
    QLabel* cameraLabel_ = nullptr;
    QComboBox* cameraBox_ = nullptr;
    QLabel* cameraNote_ = nullptr;
    QLabel* scanDefault_ = nullptr;
    std::array<SettingRow, checkSettingCount> rows_;
    QLabel* message_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* answer_ = nullptr;
    ChangesPanel* changes_ = nullptr;
    QLabel* camera_ = nullptr;
    QScrollArea* body_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* readable_ = nullptr;
    QLabel* suggestions_ = nullptr;
    QVBoxLayout* panelArea_ = nullptr;
};

}  // namespace kadrion
