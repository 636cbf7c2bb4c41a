// The open site as one model that the main window, the checks window, the map, the report and
// the snapshot share: what the window's inputs hold, the installer checks' choices, the site's
// file and what it holds on disk, and the last good pass with its check result. The windows
// are views of it: each change comes in through a setter and goes out as a signal.
#pragma once

#include <QObject>
#include <QString>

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
    // The window's name and inputs as they stand (the check choices are the document's own).
    void setNameAndInputs(const QString& name, const DialogInputs& inputs);
    const data::SiteChecks& checkChoices() const { return site_.checks; }
    void setCheckChoices(const data::SiteChecks& checks);
    // The lanes part of the choices as the checks window's lanes part holds them (a text that is
    // no value left at its default); marks the site changed. The check result does not use it.
    void setLaneChoices(const data::SiteLanes& lanes);
    // The frame check kept with the site (none: no longer kept); marks the site changed.
    void setFrame(const std::optional<data::SiteFrame>& frame);

    // One check choice as the checks window shows it, by its key in the settings group (the
    // field table's storedKey): the text as typed and kept in the settings while no site is open,
    // the site's value written out while one is.
    QString choiceText(const char* storedKey) const;
    // Takes a typed choice: read into the choices (a text that is no value leaves the default),
    // and kept as typed in the settings group while no site is open.
    void setChoiceText(const char* storedKey, const QString& text);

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

    // ---- the last pass ----
    // After every pass of the main window: the pass's input and outcome. The last one that ran to
    // the end is kept, with its check result, while later ones fail.
    void setPass(const RecalcInput& input, const RecalcResult& result);
    // The same from the records alone (the checks window on its own).
    void setPassRecords(bool ok, const std::optional<CalcRecord>& lastGood,
                        const std::optional<CalcRecord>& lastGoodTyped);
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
    // A pass came in, or the choices changed: the check result is new.
    void passFinished(bool ok);

private:
    void loadStoredChoices();
    void rerunChecks();

    SettingsStore& store_;
    data::CheckData checkData_;
    mutable std::optional<data::CameraData> cameraData_;
    data::Site site_;
    QString path_;
    data::Site saved_;
    std::map<std::string, QString> storedTexts_;   // the checks group's texts, as typed

    bool lastPassOk_ = false;
    std::optional<RecalcInput> lastInput_;
    RecalcResult lastResult_;
    std::optional<CalcRecord> lastGood_;
    std::optional<CalcRecord> lastGoodTyped_;
    std::optional<CheckResult> checkResult_;
};

}  // namespace kadrion
