// The companion window "Проверка установки": the installer checks of the last good pass against
// a recognizer profile, a plate standard and the camera settings chosen here.
#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>

#include <array>
#include <optional>

#include "calc_record.h"
#include "check_data.h"
#include "checks.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

namespace kadrion {

class SettingsStore;

// The camera settings the window offers, in the order it shows them.
enum class CheckSettingId { shutter, fps, aperture, cocPx, focus, illuminatorRange };
inline constexpr std::size_t checkSettingCount = 6;

// The settings file's group for the window's choices (the 19 values stay outside it).
inline constexpr const char* checksSettingsGroup = "checks";

// The window's frame for a main window framed by `mainFrame` on `desktop`: right of the main
// window when the strip there is wide enough, else left of it, else against the desktop's right
// edge over the main window; level with the main window's top as far as the desktop allows.
QRect checksWindowGeometry(const QRect& mainFrame, const QRect& desktop, const QSize& size);

class ChecksWindow : public QDialog {
    Q_OBJECT
public:
    // Reads its choices from `store` (group checksSettingsGroup) and writes each change there.
    ChecksWindow(SettingsStore& store, data::CheckData data, QWidget* owner = nullptr);
    ~ChecksWindow() override;

    // After every pass of the main window: `lastGood` is the record of the last pass that ran to
    // the end (none yet: empty). The table follows a good pass and keeps the last good result
    // with a note after a failed one. A hidden window only remembers it.
    void setPassResult(bool ok, const std::optional<CalcRecord>& lastGood);

    // The record, settings and result the table shows (empty before the first good pass).
    const std::optional<CalcRecord>& record() const { return record_; }
    CheckSettings settings() const;
    const std::optional<CheckResult>& result() const { return result_; }

    // A place below the suggestions for a further panel (the feasibility map); empty and
    // taking no room until something is added to it.
    QVBoxLayout* panelArea() const { return panelArea_; }

    QComboBox* profileBox() const { return profileBox_; }
    QComboBox* plateBox() const { return plateBox_; }
    QLineEdit* settingEdit(CheckSettingId id) const { return rows_[index(id)].edit; }
    QToolButton* resetButton(CheckSettingId id) const { return rows_[index(id)].reset; }
    QLabel* defaultLabel(CheckSettingId id) const { return rows_[index(id)].defaultLabel; }
    QTableWidget* table() const { return table_; }
    QLabel* messageLabel() const { return message_; }
    QLabel* summaryLabel() const { return summary_; }
    QLabel* suggestionsLabel() const { return suggestions_; }

signals:
    // After the table was filled from a new result (a pass or a changed choice).
    void checked();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct SettingRow {
        QLineEdit* edit = nullptr;
        QToolButton* reset = nullptr;
        QLabel* defaultLabel = nullptr;
    };
    static std::size_t index(CheckSettingId id) { return static_cast<std::size_t>(id); }

    void buildControls();
    void loadChoices();
    void onChoiceChanged();
    void refresh();
    void fillDefaults();
    void fillTable();
    void fillTexts();
    void showMessages();

    SettingsStore& store_;
    data::CheckData data_;
    std::optional<CalcRecord> record_;
    std::optional<CheckResult> result_;
    bool lastPassOk_ = true;
    bool stale_ = true;        // a pass or choice came while hidden: refresh when shown
    bool loading_ = false;     // filling the controls from the store: no writes back
    QStringList settingProblems_;
    QString choiceProblem_;

    QComboBox* profileBox_ = nullptr;
    QComboBox* plateBox_ = nullptr;
    std::array<SettingRow, checkSettingCount> rows_;
    QLabel* message_ = nullptr;
    QLabel* summary_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* suggestions_ = nullptr;
    QVBoxLayout* panelArea_ = nullptr;
};

}  // namespace kadrion
