#include "settings_store.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <variant>

#include "input_fields.h"
#include "text_rules.h"

namespace kadrion {

namespace {

QString toQ(const std::string& s) { return QString::fromStdString(s); }

std::string toStd(const QString& s) { return s.toStdString(); }

}  // namespace

SettingsStore::SettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            organisation, application))
{
}

SettingsStore::SettingsStore(std::unique_ptr<QSettings> settings) : settings_(std::move(settings)) {}

SettingsStore::~SettingsStore() = default;

std::optional<QString> SettingsStore::readString(const QString& name) const
{
    const QVariant value = settings_->value(name);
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
    if (!settings_->isWritable())
        return false;
    settings_->setValue(name, text);
    return true;
}

std::optional<QString> SettingsStore::readGroupString(const QString& group, const QString& name) const
{
    return readString(group + QLatin1Char('/') + name);
}

bool SettingsStore::writeGroupString(const QString& group, const QString& name, const QString& text)
{
    if (!settings_->isWritable())
        return false;
    const QString key = group + QLatin1Char('/') + name;
    if (text.isEmpty())
        settings_->remove(key);
    else
        settings_->setValue(key, text);
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

namespace {

const QString recentSitesKey = QStringLiteral("Sites/recent");

}  // namespace

QStringList SettingsStore::recentSites() const
{
    return settings_->value(recentSitesKey).toStringList();
}

bool SettingsStore::setRecentSites(const QStringList& paths)
{
    if (!settings_->isWritable())
        return false;
    settings_->setValue(recentSitesKey, paths);
    settings_->sync();
    return settings_->status() == QSettings::NoError;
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
    bool ok = true;
    for (const StoredValue& value : storedValues()) {
        const std::string text = std::visit(
            Overloaded{[&](std::int32_t ViewFlags::*f) { return formatInt(flags.*f); },
                       [&](std::int32_t CalcRecord::*f) { return formatInt(record.*f); },
                       [&](double CalcRecord::*f) { return formatReal(record.*f * value.storedPerUnit); },
                       [](std::monostate) { return std::string(); }},
            value.member);
        ok = writeString(QString::fromLatin1(value.key), toQ(text)) && ok;
    }
    settings_->sync();
    return ok && settings_->status() == QSettings::NoError;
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
    if (identity.isEmpty() || settings_->value(fontIdentityKey).toString() != identity)
        return sizes;
    const QString text = settings_->value(fontSizesKey).toString();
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
    if (settings_->value(fontIdentityKey).toString() == identity && settings_->value(fontSizesKey).toString() == text)
        return;
    settings_->setValue(fontIdentityKey, identity);
    settings_->setValue(fontSizesKey, text);
    settings_->sync();
}

}  // namespace kadrion
