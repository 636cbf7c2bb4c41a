// The per-user settings: 19 string values under Orbelin / Lumvero_Kadrion1.4 (an INI file under
// the user's configuration folder on Linux, the registry on Windows).
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "calc_record.h"
#include "check_data.h"

class QSettings;

namespace kadrion {

class SettingsStore {
public:
    // The names that place the settings file, kept once in data/check_data.h.
    static constexpr const char* organisation = data::settingsOrganisation;
    static constexpr const char* application = data::settingsApplication;
    // Longer stored texts count as missing, as a 260-unit read buffer would leave them.
    static constexpr int maxValueLength = 259;

    SettingsStore();                                        // the user's native store
    explicit SettingsStore(std::unique_ptr<QSettings> settings);  // tests: any store
    ~SettingsStore();

    // One value as text, whatever type it was stored with; nullopt when missing or too long.
    std::optional<QString> readString(const QString& name) const;
    // False when the store cannot be written.
    bool writeString(const QString& name, const QString& text);

    // The recently used site files, most recent first, under their own group ("Sites/recent"):
    // the 19 values are never touched by them.
    QStringList recentSites() const;
    bool setRecentSites(const QStringList& paths);

    // Fills the fields that are stored; missing values keep what the fields hold.
    void load(ViewFlags& viewFlags, CalcRecord& record) const;
    // Writes all 19 values in their fixed order; true when the store took them all.
    bool save(const ViewFlags& viewFlags, const CalcRecord& record);

    // The diagram fonts' pixel sizes (see cellHeightFontSizes) kept for the font named by
    // identity, in their own group beside the 19 values; empty when none are kept for it.
    QMap<QString, int> loadFontSizes(const QString& identity) const;
    // Keeps sizes for identity; writes only when they differ from what is kept.
    void saveFontSizes(const QString& identity, const QMap<QString, int>& sizes);
    // A companion feature's own values, in its group of the same file ("checks/shutter"), apart
    // from the 19. Reading follows readString; an empty text removes the value.
    std::optional<QString> readGroupString(const QString& group, const QString& name) const;
    bool writeGroupString(const QString& group, const QString& name, const QString& text);

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace kadrion
