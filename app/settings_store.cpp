// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QVariant>

#include <cerrno>
#include <utility>
#include <variant>

#include <sys/stat.h>

#include "check_data.h"
#include "input_fields.h"
#include "language.h"
#include "safe_write.h"
#include "text_rules.h"

namespace kadrion {

namespace {

QString toQ(const std::string& s) { return QString::fromStdString(s); }

std::string toStd(const QString& s) { return s.toStdString(); }

QString shownPath(const QString& path) { return data::escapedText(QDir::toNativeSeparators(path)); }

// Why `path` cannot be the settings file, checked before anything opens it (opening a FIFO waits
// for a writer; QSettings' rename would put a regular file in a device's place). Empty for an
// ordinary file, a link to one, or nothing there yet.
QString notAFileReason(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0)
        return {};
    if (::stat(name.constData(), &info) != 0) {
        if (errno == ENOENT)
            return i18n::translate("SettingsStore", "Ссылка ведёт к файлу, которого нет");
        return data::osErrorReason(errno);
    }
    if (S_ISREG(info.st_mode))
        return {};
    if (S_ISDIR(info.st_mode))
        return data::osErrorReason(EISDIR);
    if (S_ISFIFO(info.st_mode))
        return i18n::translate("SettingsStore", "Это канал (FIFO), а не файл");
    if (S_ISSOCK(info.st_mode))
        return i18n::translate("SettingsStore", "Это сокет, а не файл");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return i18n::translate("SettingsStore", "Это устройство, а не файл");
    return i18n::translate("SettingsStore", "Это не обычный файл");
}

// ---- the settings file's format: Qt's own INI text, with its write checked ----
//
// QSettings writes through QSaveFile, which in Qt 6.4 does not report a failed buffered flush:
// on a full disk it renames an empty file over the settings and says all went well. The text
// is made and read by Qt's INI code on a scratch file, and the write into the settings file is
// flushed and checked here, so that QSettings renames only a whole file into place.

// The reason the last write of the settings file failed, for the store's message.
thread_local QString formatWriteReason;

// The scratch file's values back as QSettings holds them.
QSettings::SettingsMap valuesOf(const QSettings& ini)
{
    QSettings::SettingsMap map;
    for (const QString& key : ini.allKeys())
        map.insert(key, ini.value(key));
    return map;
}

bool readIni(QIODevice& device, QSettings::SettingsMap& map)
{
    const QByteArray bytes = device.readAll();
    QTemporaryDir scratch;
    QFile file(scratch.filePath(QStringLiteral("s.ini")));
    if (!scratch.isValid() || !file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || file.write(bytes) != bytes.size())
        return false;
    file.close();
    map = valuesOf(QSettings(file.fileName(), QSettings::IniFormat));
    return true;
}

// Two values are the same text (or list of texts) once written.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::QStringList || b.typeId() == QMetaType::QStringList)
        return a.toStringList() == b.toStringList();
    return a.toString() == b.toString();
}

bool writeIni(QIODevice& device, const QSettings::SettingsMap& map)
{
    formatWriteReason.clear();
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("s.ini"));
    {
        QSettings ini(path, QSettings::IniFormat);
        for (auto it = map.begin(); it != map.end(); ++it)
            ini.setValue(it.key(), it.value());
        ini.sync();
        if (!scratch.isValid() || ini.status() != QSettings::NoError) {
            formatWriteReason = i18n::translate("SettingsStore", "Не удалось подготовить текст настроек");
            return false;
        }
    }
    // The scratch write hides a failed flush as well: its text must read back whole.
    const QSettings::SettingsMap back = valuesOf(QSettings(path, QSettings::IniFormat));
    bool whole = back.size() == map.size();
    for (auto it = map.begin(); whole && it != map.end(); ++it)
        whole = back.contains(it.key()) && sameValue(back.value(it.key()), it.value());
    QFile text(path);
    if (!whole || !text.open(QIODevice::ReadOnly)) {
        formatWriteReason = i18n::translate("SettingsStore", "Не удалось подготовить текст настроек");
        return false;
    }
    const QByteArray bytes = text.readAll();
    auto* file = qobject_cast<QFileDevice*>(&device);
    errno = 0;
    const bool written = device.write(bytes) == bytes.size() && (!file || file->flush());
    if (!written) {
        formatWriteReason = file ? data::fileErrorReason(*file, errno) : data::osErrorReason(EIO);
        return false;
    }
    return true;
}

QSettings::Format checkedFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("conf"), readIni, writeIni);
    return format;
}

// Why nothing can be written at `path` when QSettings gave up before writing (its lock file or
// its new file could not be made): found by trying what it tried.
QString whyNotWritable(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists()) {
        QFile file(path);
        // Append and write nothing: the file is left as it is.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return data::fileErrorReason(file);
    }
    QTemporaryFile probe(info.absoluteDir().filePath(QStringLiteral(".kadrion-XXXXXX")));
    errno = 0;
    if (!probe.open())
        return data::fileErrorReason(probe, errno);
    if (probe.write("x", 1) != 1 || !probe.flush())
        return data::fileErrorReason(probe, errno);
    return data::osErrorReason(EIO);
}

}  // namespace

SettingsStore::SettingsStore() : path_(userFilePath())
{
    // QSettings reads the organisation's file too: neither may be a FIFO or a device.
    const QString organisationFile =
        QDir::cleanPath(QFileInfo(path_).absolutePath() + QStringLiteral("/../%1.conf").arg(QLatin1String(organisation)));
    for (const QString& file : {path_, organisationFile}) {
        if (const QString why = notAFileReason(file); !why.isEmpty()) {
            path_ = file;
            refuse(why);
            return;
        }
    }
    open([] { return std::make_unique<QSettings>(checkedFormat(), QSettings::UserScope, organisation, application); });
}

SettingsStore::SettingsStore(const QString& path) : path_(path)
{
    if (const QString why = notAFileReason(path); !why.isEmpty())
        refuse(why);
    else
        open([path] { return std::make_unique<QSettings>(path, checkedFormat()); });
}

SettingsStore::SettingsStore(std::unique_ptr<QSettings> settings) : path_(settings->fileName())
{
    const QSettings::Format format = settings->format();
    opener_ = [path = path_, format] { return std::make_unique<QSettings>(path, format); };
    settings_ = std::move(settings);
}

void SettingsStore::open(std::function<std::unique_ptr<QSettings>()> opener)
{
    opener_ = std::move(opener);
    settings_ = opener_();
    // The format reads through a scratch file; without one nothing was read, and a write would
    // leave only this run's values in the file.
    if (settings_->status() == QSettings::FormatError) {
        settings_.reset();
        refuse(i18n::translate("SettingsStore", "Не удалось прочитать текст настроек"));
    }
}

void SettingsStore::refuse(const QString& why)
{
    refusedReason_ = why;
    refusal_ = i18n::translate("SettingsStore",
                               "Файл настроек «%1» не открыт: %2. Взяты значения по умолчанию, настройки не сохраняются.")
                   .arg(shownPath(path_), why);
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::userFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("%1/%2.conf").arg(QLatin1String(organisation), QLatin1String(application)));
}

QVariant SettingsStore::value(const QString& key) const
{
    return settings_ ? settings_->value(key) : session_.value(key);
}

void SettingsStore::setValue(const QString& key, const QVariant& value)
{
    if (settings_)
        settings_->setValue(key, value);
    else
        session_.insert(key, value);
}

void SettingsStore::remove(const QString& key)
{
    if (settings_)
        settings_->remove(key);
    else
        session_.remove(key);
}

bool SettingsStore::writable() const
{
    formatWriteReason.clear();
    return settings_ && settings_->isWritable();
}

bool SettingsStore::flush()
{
    if (!settings_)
        return failed();
    // QSettings keeps its first error for good: a fresh one (sharing the pending values) tells
    // whether this write went through.
    if (settings_->status() != QSettings::NoError)
        settings_ = opener_();
    formatWriteReason.clear();
    settings_->sync();
    return settings_->status() == QSettings::NoError || failed();
}

bool SettingsStore::failed()
{
    // The format's reason belongs to the write just made; a failure found before writing has none.
    QString reason = refusedReason_;
    if (reason.isEmpty())
        reason = std::exchange(formatWriteReason, QString());
    if (reason.isEmpty())
        reason = whyNotWritable(path_);
    writeError_ = i18n::translate("SettingsStore", "Настройки не сохранены! Файл «%1» не записан: %2")
                      .arg(shownPath(path_), reason);
    return false;
}

std::optional<QString> SettingsStore::readString(const QString& name) const
{
    const QVariant value = this->value(name);
    if (!value.isValid())
        return std::nullopt;
    // An INI line such as "1, 2" comes back as a list; the stored text is what counts.
    QString text = value.typeId() == QMetaType::QStringList ? value.toStringList().join(QStringLiteral(", "))
                                                           : value.toString();
    if (text.size() > maxValueLength)
        return std::nullopt;
    // The text ends at its first NUL, as a C string read would.
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

bool SettingsStore::writeString(const QString& name, const QString& text)
{
    setValue(name, text);
    return writable() || failed();
}

std::optional<QString> SettingsStore::readGroupString(const QString& group, const QString& name) const
{
    return readString(group + QLatin1Char('/') + name);
}

bool SettingsStore::writeGroupString(const QString& group, const QString& name, const QString& text)
{
    const QString key = group + QLatin1Char('/') + name;
    if (text.isEmpty())
        remove(key);
    else
        setValue(key, text);
    return writable() ? flush() : failed();
}

namespace {

const QString recentSitesKey = QStringLiteral("Sites/recent");

}  // namespace

QStringList SettingsStore::recentSites() const
{
    return value(recentSitesKey).toStringList();
}

bool SettingsStore::setRecentSites(const QStringList& paths)
{
    setValue(recentSitesKey, paths);
    return writable() ? flush() : failed();
}

namespace {

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Clang 14 does not deduce an aggregate's template arguments by itself.
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

void SettingsStore::load(ViewFlags& flags, CalcRecord& record) const
{
    // The 19 values' names, members and order are the field table's (core/input_fields.h).
    for (const StoredValue& value : storedValues()) {
        if (!value.readBack) {
            std::visit(Overloaded{[&](std::int32_t CalcRecord::*f) { record.*f = 0; }, [](auto) {}}, value.member);
            continue;
        }
        const std::optional<QString> text = readString(QString::fromLatin1(value.key));
        if (!text)
            continue;
        const std::string stored = toStd(*text);
        std::visit(Overloaded{[&](std::int32_t ViewFlags::*f) { flags.*f = parseInt(stored); },
                              [&](std::int32_t CalcRecord::*f) { record.*f = parseInt(stored); },
                              [&](double CalcRecord::*f) { record.*f = parseReal(stored) / value.storedPerUnit; },
                              [](std::monostate) {}},
                   value.member);
    }
    if (record.cameraRange != 1 && record.cameraRange != 2)
        record.cameraRange = 1;
    record.enableScaleCalc = record.enableScaleCalc != 0 ? 1 : 0;
}

bool SettingsStore::save(const ViewFlags& flags, const CalcRecord& record)
{
    for (const StoredValue& value : storedValues()) {
        const std::string text = std::visit(
            Overloaded{[&](std::int32_t ViewFlags::*f) { return formatInt(flags.*f); },
                       [&](std::int32_t CalcRecord::*f) { return formatInt(record.*f); },
                       [&](double CalcRecord::*f) { return formatReal(record.*f * value.storedPerUnit); },
                       [](std::monostate) { return std::string(); }},
            value.member);
        setValue(QString::fromLatin1(value.key), toQ(text));
    }
    return writable() ? flush() : failed();
}

namespace {

const QString fontIdentityKey = QStringLiteral("DiagramFonts/font");
const QString fontSizesKey = QStringLiteral("DiagramFonts/sizes");

// "15/400:13;16/700:14": one text, so that the keys' slashes make no sub-groups.
QString joinSizes(const QMap<QString, int>& sizes)
{
    QStringList parts;
    for (auto it = sizes.begin(); it != sizes.end(); ++it)
        parts << it.key() + QLatin1Char(':') + QString::number(it.value());
    return parts.join(QLatin1Char(';'));
}

}  // namespace

QMap<QString, int> SettingsStore::loadFontSizes(const QString& identity) const
{
    QMap<QString, int> sizes;
    if (identity.isEmpty() || value(fontIdentityKey).toString() != identity)
        return sizes;
    const QString text = value(fontSizesKey).toString();
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = part.lastIndexOf(QLatin1Char(':'));
        bool ok = false;
        const int px = colon > 0 ? part.mid(colon + 1).toInt(&ok) : 0;
        if (ok && px > 0)
            sizes.insert(part.left(colon), px);
    }
    return sizes;
}

void SettingsStore::saveFontSizes(const QString& identity, const QMap<QString, int>& sizes)
{
    if (identity.isEmpty() || sizes.isEmpty())
        return;
    const QString text = joinSizes(sizes);
    if (value(fontIdentityKey).toString() == identity && value(fontSizesKey).toString() == text)
        return;
    setValue(fontIdentityKey, identity);
    setValue(fontSizesKey, text);
    if (writable())
        flush();
}

}  // namespace kadrion
