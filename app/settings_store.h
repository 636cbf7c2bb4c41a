// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user settings: 19 string values under Orbelin / Lumvero_Kadrion1.4 (an INI file under
// the user's configuration folder on Linux, the registry on Windows).
//
// The file is used only when it is an ordinary file (a symbolic link to one is followed and stays
// a link). A device, a FIFO, a socket, a folder or a link that leads nowhere is refused before
// anything opens it: the store then keeps its values for this run only and never writes there.
// Writes are checked before QSettings renames the new file into place, so a full disk leaves the
// old file whole and the failure is reported.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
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
    explicit SettingsStore(const QString& path);            // the program's own file at path
    explicit SettingsStore(std::unique_ptr<QSettings> settings);  // tests: any store
    ~SettingsStore();

    // The user's settings file: $XDG_CONFIG_HOME (or ~/.config)/Orbelin/Lumvero_Kadrion1.4.conf.
    static QString userFilePath();

    // Why the file was refused at opening ("Файл настроек «…» не открыт: Это канал (FIFO), а не
    // файл. …"); empty when it is used.
    QString refusal() const { return refusal_; }
    // Why the last write that failed did ("Настройки не сохранены! Файл «…» не записан: Нет места
    // на диске"); empty while none has.
    QString writeError() const { return writeError_; }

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
    // The store's one way to the values: the file, or this run's values when it was refused.
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    bool writable() const;
    // Writes what is pending; false, with writeError(), when the file did not take it.
    bool flush();
    // Sets writeError() for the write that just failed; always false.
    bool failed();
    void open(std::function<std::unique_ptr<QSettings>()> opener);
    void refuse(const QString& why);

    std::function<std::unique_ptr<QSettings>()> opener_;
    std::unique_ptr<QSettings> settings_;  // null when refused
    QString path_;                         // the file, for messages
    QString refusal_;
    QString refusedReason_;
    QString writeError_;
    QVariantMap session_;                  // the refused store's values
};

}  // namespace kadrion
