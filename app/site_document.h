// SPDX-License-Identifier: GPL-3.0-or-later
// The open site as one model that the main window, the checks window, the map, the report and
// the snapshot share: what the user typed and chose in the main window (with the stored values
// they came from), the installer checks' choices, the site's file and what it holds on disk, and
// the last good pass with its check result. The windows are views of it: each edit comes in
// through a setter, is one step on the document's undo stack, and runs one pass, which goes out
// as one signal.
#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "camera_data.h"
#include "check_data.h"
#include "checks.h"
#include "lanes.h"
#include "recalc.h"
#include "site_file.h"

namespace kadrion {

class SettingsStore;

// The settings file's group for the check choices while no site is open (the 19 values stay
// outside it).
inline constexpr const char* checksSettingsGroup = "checks";

class SiteDocument : public QObject {
    Q_OBJECT
public:
    // With no site open, the check choices are read from and written to `store`'s checks group.
    SiteDocument(SettingsStore& store, data::CheckData checkData, QObject* parent = nullptr);
    ~SiteDocument() override;

    // ---- what the site holds ----
    const data::Site& site() const { return site_; }
    // The main window's texts and choices as they stand (the comment is the site's name).
    const DialogInputs& inputs() const { return site_.inputs; }
    // The texts and choices of the main window, each an edit of its own.
    enum class Text { hStand, l, h, roadWidth, v, n, cameraW, cameraH, fo };
    enum class Choice { cameraType, matrix, picture, enlargedZone, optimiseFo, showCar, showPath, showInfo, cameraLeft };
    // One typed change of a field: an undo step (typing on in the same field merges into it) and
    // a pass.
    void setText(Text field, const QString& text);
    // Several texts typed as one change (a cell chosen on the map): one undo step, one pass.
    void setTexts(const std::vector<std::pair<Text, QString>>& texts);
    // A radio or check box choice (the button's index, or 1 and 0): an undo step; a pass when
    // `pass` (a display option or the picture shown changes no figure).
    void setChoice(Choice choice, std::int32_t value, bool pass);
    // The comment, which is the site's name: an undo step, no pass.
    void setName(const QString& name);
    // The name and inputs as a site read from a file put them into the window: no undo step and
    // no pass (the caller runs it).
    void setNameAndInputs(const QString& name, const DialogInputs& inputs);
    const data::SiteChecks& checkChoices() const { return site_.checks; }
    // The check choices replaced as a whole: an undo step.
    void setCheckChoices(const data::SiteChecks& checks);
    // The lanes part of the choices as the checks window's lanes part holds them (a text that is
    // no value left at its default): an undo step that marks the site changed. The check result
    // does not use it.
    void setLaneChoices(const data::SiteLanes& lanes);
    // The frame check kept with the site (none: no longer kept); marks the site changed.
    void setFrame(const std::optional<data::SiteFrame>& frame);
    // The site's place in the world and the camera's heading (the sun part): an undo step (typing
    // on merges into it) that marks the site changed; no pass, the checks do not use it.
    void setPlace(const data::SitePlace& place);

    // One check choice as the checks window shows it, by its key in the settings group (the
    // field table's storedKey): the text as typed and kept in the settings while no site is open,
    // the site's value written out while one is.
    QString choiceText(const char* storedKey) const;
    // Takes a typed choice: read into the choices (a text that is no value leaves the default),
    // and kept as typed in the settings group while no site is open. An undo step (typing on in
    // the same field merges into it).
    void setChoiceText(const char* storedKey, const QString& text);

    // ---- the stored values ----
    // The 19 values the settings keep, as loaded at start-up: the inputs are made from them (no
    // undo step, no pass).
    void setStoredValues(const ViewFlags& viewFlags, const CalcRecord& record);
    // The values to store: the last validated pass's record and flags with the inputs as they
    // stand written over them.
    std::pair<ViewFlags, CalcRecord> storedValues() const;
    // The last validated pass's record and view flags (the stored values before any pass).
    const CalcRecord& record() const { return record_; }
    const ViewFlags& viewFlags() const { return viewFlags_; }

    // ---- undo ----
    // Every edit above is a command here. Opening a site clears it; opening and saving mark it clean.
    QUndoStack& undoStack() { return undo_; }
    // One step back or forth: the texts and choices go back into the windows (inputsRestored,
    // choicesRestored), then one pass runs.
    void undo();
    void redo();
    // The edits until endStep() are one undo step (the changes panel's «Применить»).
    void beginStep();
    void endStep();
    // The next typed change starts a step of its own (another field took the focus, a reset).
    void endTyping() { ++typingRun_; }

    // ---- the file ----
    const QString& path() const { return path_; }      // empty: no site open
    bool isOpen() const { return !path_.isEmpty(); }
    // A site read from path is now the open one: its values and check choices, as on disk.
    void setOpened(const QString& path, const data::Site& site);
    // The site was written to path, which is now the open one.
    void setSaved(const QString& path, const data::Site& onDisk);
    // The site differs from its file (never while no site is open).
    bool isModified() const;
    // The site's name, or the file's name without its suffix when it has none; empty with no site.
    QString displayName() const;

    // ---- the pass ----
    // What the pass takes from the road scheme besides the inputs: its client size and mirroring
    // (set by the main window as the scheme changes; no edit, no undo step).
    void setSchemeLayout(const SchemeGeometry& scheme) { scheme_ = scheme; }
    const SchemeGeometry& schemeLayout() const { return scheme_; }
    // The scale details latched on by a Ctrl+click (for the rest of the run).
    void setShowScaleDetails(bool show) { showScaleDetails_ = show; }
    // One pass over what the document holds: validation, computation, assessment, then the
    // checks; ends with recalculated. The last pass that ran to the end is kept, with its check
    // result, while later ones fail.
    const RecalcResult& recalculate();
    bool lastPassOk() const { return lastPassOk_; }
    const std::optional<RecalcInput>& lastInput() const { return lastInput_; }
    const RecalcResult& lastResult() const { return lastResult_; }
    const std::optional<CalcRecord>& lastGoodRecord() const { return lastGood_; }
    const std::optional<CalcRecord>& lastGoodTyped() const { return lastGoodTyped_; }
    // The checks of the last good pass against the current choices; empty before one.
    const std::optional<CheckResult>& checkResult() const { return checkResult_; }

    // The profiles and standards the choices name, and what the checks run against: the profile
    // and standard named (the first where that one is missing) and the camera settings.
    const data::CheckData& checkData() const { return checkData_; }
    // The camera catalogue: the built-in cameras and the user's own.
    const data::CameraData& cameraData() const;
    CheckSettings checkSettings() const;
    // The lanes of the last good pass for the site's lanes part, the classes named as the shown
    // language names them; empty before a good pass.
    std::optional<LanesResult> lanesResult(const std::vector<VehicleClass>& classes) const;

signals:
    // What the site holds, its file or its saved state changed: the title's mark may change.
    void changed();
    // The check choices were replaced as a whole (a site opened): the checks window shows them.
    void choicesReplaced();
    // A pass ran (checkResult() is its checks'): the views show it.
    void recalculated(const RecalcResult& result);
    // Undo or redo put other texts or choices of the main window back: its controls show them.
    void inputsRestored();
    // Undo or redo put other check or lane choices back: the checks window shows them.
    void choicesRestored();

private:
    // What an undo step puts back.
    struct EditState {
        QString name;
        DialogInputs inputs;
        data::SiteChecks checks;
        std::map<std::string, QString> storedTexts;
        data::SitePlace place;
    };
    class EditCommand;
    EditState editState() const;
    // Pushes the step from `before` to what the document holds now (none when nothing changed);
    // `typingKey` >= 0 merges it with the step before of the same key while typing goes on.
    void pushEdit(const EditState& before, int typingKey = -1);
    void restore(const EditState& state);
    void afterRestore();
    void loadStoredChoices();
    void rerunChecks();
    void readChoiceText(const char* storedKey, const QString& text);

    SettingsStore& store_;
    data::CheckData checkData_;
    mutable std::optional<data::CameraData> cameraData_;
    data::Site site_;
    QString path_;
    data::Site saved_;
    std::map<std::string, QString> storedTexts_;   // the checks group's texts, as typed
    CalcRecord record_;
    ViewFlags viewFlags_;
    SchemeGeometry scheme_;
    bool showScaleDetails_ = false;

    QUndoStack undo_;
    unsigned typingRun_ = 0;       // steps merge only within one run of typing
    int lastTypingKey_ = -1;
    bool inputsRestored_ = false;
    bool choicesRestored_ = false;
    bool changedOffStack_ = false; // a change the stack does not hold (the frame check kept)

    bool lastPassOk_ = false;
    std::optional<RecalcInput> lastInput_;
    RecalcResult lastResult_;
    std::optional<CalcRecord> lastGood_;
    std::optional<CalcRecord> lastGoodTyped_;
    std::optional<CheckResult> checkResult_;
};

}  // namespace kadrion
