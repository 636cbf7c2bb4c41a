#include "settings_store.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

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

void SettingsStore::load(ViewFlags& flags, CalcRecord& record) const
{
    auto loadInt = [this](const char* name, std::int32_t& field) {
        if (const auto text = readString(QString::fromLatin1(name)))
            field = parseInt(toStd(*text));
    };
    auto loadReal = [this](const char* name, double& field) {
        if (const auto text = readString(QString::fromLatin1(name)))
            field = parseReal(toStd(*text));
    };

    loadInt("showCar", flags.showCar);
    loadInt("showPath", flags.showPath);
    loadInt("showInfo", flags.showInfo);
    loadInt("cameraLeftFromCar", flags.cameraLeftFromCar);
    loadInt("frontView", flags.frontView);
    record.calcMode = 0;  // written for compatibility, never read back
    loadReal("roadWidth", record.roadWidth);
    loadReal("HStand", record.HStand);
    loadReal("L", record.L);
    loadReal("h", record.h);
    loadInt("isIP", record.isIP);
    loadInt("cameraW", record.cameraW);
    loadInt("cameraH", record.cameraH);
    loadReal("V", record.V);
    loadInt("N", record.N);
    loadInt("matrixType", record.matrixType);
    loadInt("cameraRange", record.cameraRange);
    if (record.cameraRange != 1 && record.cameraRange != 2)
        record.cameraRange = 1;
    loadInt("enableScaleCalc", record.enableScaleCalc);
    record.enableScaleCalc = record.enableScaleCalc != 0 ? 1 : 0;
    if (const auto text = readString(QStringLiteral("F0")))
        record.F0 = parseReal(toStd(*text)) / 1000.0;  // stored in millimetres
}

bool SettingsStore::save(const ViewFlags& flags, const CalcRecord& record)
{
    bool ok = true;
    auto saveInt = [&](const char* name, long long value) {
        ok = writeString(QString::fromLatin1(name), toQ(formatInt(value))) && ok;
    };
    auto saveReal = [&](const char* name, double value) {
        ok = writeString(QString::fromLatin1(name), toQ(formatReal(value))) && ok;
    };

    saveInt("showCar", flags.showCar);
    saveInt("showPath", flags.showPath);
    saveInt("showInfo", flags.showInfo);
    saveInt("cameraLeftFromCar", flags.cameraLeftFromCar);
    saveInt("frontView", flags.frontView);
    saveInt("calcMode", record.calcMode);
    saveReal("roadWidth", record.roadWidth);
    saveReal("HStand", record.HStand);
    saveReal("L", record.L);
    saveReal("h", record.h);
    saveInt("isIP", record.isIP);
    saveInt("cameraW", record.cameraW);
    saveInt("cameraH", record.cameraH);
    saveReal("V", record.V);
    saveInt("N", record.N);
    saveInt("matrixType", record.matrixType);
    saveInt("cameraRange", record.cameraRange);
    saveInt("enableScaleCalc", record.enableScaleCalc);
    saveReal("F0", record.F0 * 1000.0);
    settings_->sync();
    return ok && settings_->status() == QSettings::NoError;
}

}  // namespace kadrion
