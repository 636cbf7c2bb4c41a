// SPDX-License-Identifier: GPL-3.0-or-later
// Paths of the program's resources inside the Qt resource system (linked in by kadrion_res), and
// where its data files (a copy of the help page, the profiles) are found on disk.
#pragma once

#include <QString>
#include <QStringList>

namespace kadrion::res {

inline constexpr const char* kIconSvg = ":/kadrion/icon.svg";      // program icon, square
inline constexpr const char* kSketchSvg = ":/kadrion/sketch.svg";  // geometry sketch, 400 x 203
inline constexpr const char* kSketchSvgEnglish = ":/kadrion/sketch_en.svg";  // the same, its words in English
inline constexpr const char* kLogoSvg = ":/kadrion/logo.svg";      // maker's logo, 171 x 62
// The sketch and the logo drawn at build time at those sizes.
inline constexpr const char* kSketchPng = ":/kadrion/sketch.png";
inline constexpr const char* kLogoPng = ":/kadrion/logo.png";
inline constexpr const char* kHelpHtml = ":/kadrion/help.html";    // help page, UTF-8
inline constexpr const char* kHelpHtmlEnglish = ":/kadrion/help_en.html";  // the same in English
// The installer checks' data (JSON, UTF-8): recognizer profiles and plate standards.
inline constexpr const char* kProfilesJson = ":/kadrion/checks/profiles.json";
// The published standards' levels, one profile each; read after the site's own profiles.
inline constexpr const char* kStandardProfilesJson = ":/kadrion/checks/iec62676.json";
inline constexpr const char* kPlatesJson = ":/kadrion/checks/plates.json";
// An approaching car's dipped beam, for the headlights rule.
inline constexpr const char* kHeadlightsJson = ":/kadrion/checks/headlights.json";

// True when the resources are linked into this program (the icon can be opened).
bool resourcesAvailable();

// Folders that may hold the data files, most specific first: $KADRION_DATA_DIR when set; the
// data folder relative to `programDir` (the build folder mirrors the installed layout, so this
// serves both); the system's data folders with "kadrion" appended (.../share/kadrion).
QStringList dataDirectories(const QString& programDir);
// The first of those folders that holds `relative` (e.g. "help.html"), as a path to the file;
// empty when none does. `programDir` is normally QCoreApplication::applicationDirPath().
QString findDataFile(const QString& relative, const QString& programDir);
// The same for the running program (needs an application object).
QString findDataFile(const QString& relative);

}  // namespace kadrion::res
