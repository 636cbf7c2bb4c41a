// SPDX-License-Identifier: GPL-3.0-or-later
// The installer checks' data files: recognizer profiles and plate standards, built in (Qt
// resources) and the user's own profiles (JSON files in a folder beside the settings).
// Reading never fails as a whole: a file or entry that cannot be used is skipped and named in
// a problem with where and why.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "checks.h"
#include "language.h"

namespace kadrion::data {

// The organisation and application names, the one place they are written: they place the
// settings file (app/settings_store.h), the user's profiles beside it and the application's own
// names (app/kadrion_app.cpp).
inline constexpr const char* settingsOrganisation = "Orbelin";
inline constexpr const char* settingsApplication = "Lumvero_Kadrion1.4";

inline constexpr const char* profilesFormat = "kadrion-profiles";
inline constexpr const char* platesFormat = "kadrion-plates";
inline constexpr const char* headlightsFormat = "kadrion-headlights";
inline constexpr int dataFormatVersion = 1;
// Larger files are not read: no profile file needs a megabyte.
inline constexpr qint64 maxDataFileBytes = 1 << 20;

// Something skipped while reading. line and column (from 1) are 0 when the fault is not at one
// place of the text (a wrong value is named by its path instead).
struct DataProblem {
    QString file;
    int line = 0;
    int column = 0;
    QString what;       // shown language, e.g. "профиль 2 («Мой»): правило «minCharPix» неизвестно"

    // "Файл «FILE», строка L, столбец C: WHAT" (without the place when there is none).
    QString text() const;
};

struct CheckData {
    std::vector<RecognizerProfile> profiles;    // built-in first, then the user's by file name, then the
                                                // standards' levels (iec62676.json)
    std::vector<PlateStandard> plates;
    HeadlightBeam headlights;   // the headlights file's first beam; the checks' own without one
    std::vector<DataProblem> problems;

    // By id, or else by name (Russian or English); nullptr when there is none. An empty text gives the first.
    const RecognizerProfile* findProfile(const QString& idOrName) const;
    const PlateStandard* findPlate(const QString& idOrName) const;
};

// The profile a site names; when there is none by that id or name the first profile stands in
// and notice says which ("профиль «fast» не найден, взят «Базовый» (basic)"), else notice is
// left empty. nullptr only when there are no profiles at all.
const RecognizerProfile* siteProfile(const CheckData& data, const QString& wanted, QString& notice);
// The same for the plate standard ("стандарт номера «us» не найден, взят «Россия» (ru)").
const PlateStandard* sitePlate(const CheckData& data, const QString& wanted, QString& notice);

// The name to show for a profile, plate standard or vehicle class: i18n::shownName.
using i18n::shownName;
// A profile's name with its standard where the name does not say it (profileTitle), in the
// shown language: for the window's profile list and the report's profile line.
QString shownProfileTitle(const RecognizerProfile& profile);

// The profiles grouped by the standard they are levels of, for a list: the site's own first
// (standard empty), then each standard in the order it first appears, the profiles in their order.
struct ProfileGroup {
    QString standard;   // "IEC 62676-4"; empty for the site's own
    std::vector<const RecognizerProfile*> profiles;
};
std::vector<ProfileGroup> profilesByStandard(const std::vector<RecognizerProfile>& profiles);

// Text read from a file, fit to be shown on a terminal or in a message: control characters
// (and the Unicode line breaks) are written as \n, \t, \r or \xHH / \uHHHH.
QString escapedText(const QString& text);

// Shared by the readers of the program's JSON files: Qt's parse error in the shown language, and the line
// and column (from 1, in characters) of a byte offset into UTF-8 text.
QString parseErrorText(QJsonParseError::ParseError error);
void placeOf(const QByteArray& bytes, qsizetype offset, int& line, int& column);

// An entry's optional English name ("nameEn"): false, with the error, when it is there but not
// a text; an empty or missing one leaves `nameEn` empty.
bool readEnglishName(const QJsonObject& entry, std::string& nameEn, QString& error);

// Reads one profiles file's contents (`file` names it in problems). Good profiles are appended
// unless their id is taken already; each skipped entry or the whole file adds a problem.
void readProfiles(const QByteArray& bytes, const QString& file, std::vector<RecognizerProfile>& profiles,
                  std::vector<DataProblem>& problems);
// The same for a plate standards file.
void readPlates(const QByteArray& bytes, const QString& file, std::vector<PlateStandard>& plates,
                std::vector<DataProblem>& problems);

// The same for the headlights file: its first good beam into `beam` (true), the rest ignored;
// false, with the problems, when it has none (and `beam` is left as it was).
bool readHeadlights(const QByteArray& bytes, const QString& file, HeadlightBeam& beam,
                    std::vector<DataProblem>& problems);

// The built-in profiles and plate standards, then every *.json file in userProfilesFolder (in
// name order; a folder that does not exist has none), then the built-in standards' levels, and
// the built-in headlights.
CheckData loadCheckData(const QString& userProfilesFolder);

// "profiles" in the folder that holds the user's settings file.
QString userProfilesFolder();

}  // namespace kadrion::data
