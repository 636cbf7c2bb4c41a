// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's installer-check options: which profile and plate standard, and the camera
// settings the checks assume (each left out takes its default).
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "camera_data.h"
#include "checks.h"
#include "check_data.h"
#include "site_file.h"

namespace kadrion::cli {

// The choices a site keeps (data::SiteChecks), and where they came from.
struct CheckOptions : data::SiteChecks {
    bool profileFromSite = false;   // the profile was named by --site's file, not by --profile
    bool plateFromSite = false;     // the same for the plate standard
    bool listProfiles = false;
    QString cameraName;             // --camera: a catalogue model's id or name, found when resolved
    bool listCameras = false;
    bool rankCameras = false;       // --rank-cameras: every catalogue camera against the pass
    bool given = false;             // any of the options above: the plain output adds the checks

    // A site's choices, as the site file gave them: the plain output shows the checks when any
    // is set.
    void takeSite(const data::SiteChecks& site);
};

// The options, in the order --help lists them.
std::vector<QCommandLineOption> checkOptionList();

// Reads the options given (the others keep what `options` holds) from a parser that has checkOptionList() added and has parsed. False with
// a one-line Russian message naming the option and its text when a value is wrong.
bool readCheckOptions(const QCommandLineParser& parser, CheckOptions& options, QString& error);

// The settings for the checks: the profile and standard found in `data`. One a site file names
// that is not there is replaced by the first, with a line in notices naming both (as the window
// says it); one given as an option that is not there is an error: false with a message (the
// names that exist).
bool resolveCheckSettings(const CheckOptions& options, const data::CheckData& data, CheckSettings& settings,
                          QString& error, QStringList& notices);
// The same with the camera catalogue: --camera names one of it (else an error listing the ids);
// a site's model is the catalogue's of its id, or else the site's own values with a notice. The
// model taken, if any, goes to `chosen` when given.
bool resolveCheckSettings(const CheckOptions& options, const data::CheckData& data, const data::CameraData& cameras,
                          CheckSettings& settings, QString& error, QStringList& notices,
                          std::optional<CameraModel>* chosen = nullptr);

}  // namespace kadrion::cli
