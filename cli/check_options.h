// The calculator's installer-check options: which profile and plate standard, and the camera
// settings the checks assume (each left out takes its default).
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <optional>
#include <vector>

#include "checks.h"
#include "check_data.h"

namespace kadrion::cli {

struct CheckOptions {
    QString profile;                // id or name; empty: the first profile
    QString plate;                  // id or name; empty: the first standard
    std::optional<double> shutterS;
    std::optional<double> fps;
    std::optional<double> aperture;
    std::optional<double> cocPx;
    std::optional<double> focusM;
    std::optional<double> illuminatorRangeM;
    LensChoice lens;                            // plan: the pass's own focal length
    std::optional<ScanMode> scan;               // empty: as the image height implies
    std::optional<double> illuminatorOffsetM;
    bool listProfiles = false;
    bool given = false;             // any of the options above: the plain output adds the checks
};

// The options, in the order --help lists them.
std::vector<QCommandLineOption> checkOptionList();

// Reads the options given (the others keep what `options` holds) from a parser that has checkOptionList() added and has parsed. False with
// a one-line Russian message naming the option and its text when a value is wrong.
bool readCheckOptions(const QCommandLineParser& parser, CheckOptions& options, QString& error);

// The settings for the checks: the profile and standard found in `data`. False with a message
// (the names that exist) when either is not there.
bool resolveCheckSettings(const CheckOptions& options, const data::CheckData& data, CheckSettings& settings,
                          QString& error);

}  // namespace kadrion::cli
