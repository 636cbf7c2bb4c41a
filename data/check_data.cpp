#include "check_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSettings>

#include <cmath>
#include <optional>

#include "input_file.h"
#include "language.h"
#include "resource_paths.h"

namespace kadrion::data {

namespace {

constexpr double metresPerMm = 0.001;
constexpr double greatestAngleDeg = 90.0;

// A name or key from a file in the shown language's quotation marks.
QString quoted(const QString& text)
{
    return i18n::translate("CheckData", "«%1»").arg(text);
}

}  // namespace

// Qt's parser speaks its own words; the program says them in its own language.
QString parseErrorText(QJsonParseError::ParseError error)
{
    switch (error) {
    case QJsonParseError::UnterminatedObject: return i18n::translate("CheckData", "не закрыт объект (нет «}»)");
    case QJsonParseError::MissingNameSeparator: return i18n::translate("CheckData", "нет двоеточия после имени");
    case QJsonParseError::UnterminatedArray: return i18n::translate("CheckData", "не закрыт список (нет «]»)");
    case QJsonParseError::MissingValueSeparator: return i18n::translate("CheckData", "нет запятой между значениями");
    case QJsonParseError::IllegalValue: return i18n::translate("CheckData", "недопустимое значение");
    case QJsonParseError::TerminationByNumber: return i18n::translate("CheckData", "файл обрывается на числе");
    case QJsonParseError::IllegalNumber: return i18n::translate("CheckData", "недопустимое число");
    case QJsonParseError::IllegalEscapeSequence: return i18n::translate("CheckData", "недопустимая последовательность с «\\»");
    case QJsonParseError::IllegalUTF8String: return i18n::translate("CheckData", "текст не в кодировке UTF-8");
    case QJsonParseError::UnterminatedString: return i18n::translate("CheckData", "не закрыта строка (нет кавычки)");
    case QJsonParseError::MissingObject: return i18n::translate("CheckData", "ожидался объект в фигурных скобках");
    case QJsonParseError::DeepNesting: return i18n::translate("CheckData", "слишком глубокая вложенность");
    case QJsonParseError::DocumentTooLarge: return i18n::translate("CheckData", "файл слишком велик");
    case QJsonParseError::GarbageAtEnd: return i18n::translate("CheckData", "лишний текст после конца данных");
    case QJsonParseError::NoError: break;
    }
    return i18n::translate("CheckData", "ошибка в записи JSON");
}

// Line and column (from 1, in characters) of a byte offset into UTF-8 text.
void placeOf(const QByteArray& bytes, qsizetype offset, int& line, int& column)
{
    offset = std::clamp<qsizetype>(offset, 0, bytes.size());
    const QByteArray before = bytes.left(offset);
    line = 1 + int(before.count('\n'));
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    column = 1 + int(QString::fromUtf8(before.mid(lineStart)).size());
}

namespace {

// The document's top object, or nullopt with the problem added.
std::optional<QJsonObject> parseTop(const QByteArray& bytes, const QString& file, const char* format,
                                    std::vector<DataProblem>& problems)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        DataProblem p{file, 0, 0, i18n::translate("CheckData", "%1; файл пропущен").arg(parseErrorText(error.error))};
        placeOf(bytes, error.offset, p.line, p.column);
        problems.push_back(p);
        return std::nullopt;
    }
    const auto skip = [&](const QString& what) {
        problems.push_back(DataProblem{file, 0, 0, i18n::translate("CheckData", "%1; файл пропущен").arg(what)});
        return std::nullopt;
    };
    if (!doc.isObject())
        return skip(i18n::translate("CheckData", "ожидался объект в фигурных скобках"));
    const QJsonObject top = doc.object();
    const QJsonValue formatValue = top.value(QLatin1String("format"));
    if (!formatValue.isUndefined() && formatValue.toString() != QLatin1String(format))
        return skip(i18n::translate("CheckData", "формат %1 не тот (нужен %2)")
                        .arg(quoted(formatValue.toVariant().toString()), quoted(QLatin1String(format))));
    const QJsonValue version = top.value(QLatin1String("version"));
    if (!version.isUndefined() && !(version.isDouble() && version.toDouble() == dataFormatVersion))
        return skip(i18n::translate("CheckData", "версия %1 не поддерживается (нужна %2)")
                        .arg(quoted(version.toVariant().toString()))
                        .arg(dataFormatVersion));
    return top;
}

// The list under `member`, or nullopt with the problem added.
std::optional<QJsonArray> entryList(const QJsonObject& top, const char* member, const QString& file,
                                    std::vector<DataProblem>& problems)
{
    const QJsonValue list = top.value(QLatin1String(member));
    if (!list.isArray()) {
        problems.push_back(DataProblem{
            file, 0, 0,
            i18n::translate("CheckData", "нет списка %1; файл пропущен").arg(quoted(QLatin1String(member)))});
        return std::nullopt;
    }
    return list.toArray();
}

// "профиль 2 («Мой»)": the entry's number from 1, and its name when it has one. `noun` is a
// "CheckData" source pattern with %1 for the number.
QString entryLabel(const char* noun, qsizetype index, const QJsonValue& entry)
{
    const QString name = entry.toObject().value(QLatin1String("name")).toString();
    QString label = i18n::translate("CheckData", noun).arg(index + 1);
    if (!name.isEmpty())
        label += QStringLiteral(" (%1)").arg(quoted(name));
    return label;
}

// A finite number of 0 or more.
std::optional<double> nonNegative(const QJsonValue& v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double x = v.toDouble();
    return std::isfinite(x) && x >= 0 ? std::optional<double>(x) : std::nullopt;
}

// The members an entry may have; the first unknown one, if any.
QString unknownMember(const QJsonObject& object, std::initializer_list<const char*> known)
{
    for (const QString& key : object.keys()) {
        bool found = false;
        for (const char* k : known)
            found = found || key == QLatin1String(k);
        if (!found)
            return key;
    }
    return QString();
}

}  // namespace

bool readEnglishName(const QJsonObject& entry, std::string& nameEn, QString& error)
{
    const QJsonValue value = entry.value(QLatin1String("nameEn"));
    nameEn.clear();
    if (value.isUndefined())
        return true;
    if (!value.isString()) {
        error = i18n::translate("CheckData", "английское название («nameEn») должно быть текстом");
        return false;
    }
    nameEn = value.toString().trimmed().toStdString();
    return true;
}

namespace {

// One rule's bound: a number, or {"limit": number, "ideal": number}. Empty error: fine.
std::optional<RuleLimit> readLimit(RuleId id, const QJsonValue& value, QString& error)
{
    const QString key = quoted(QString::fromLatin1(ruleInfo(id).key));
    if (value.isObject()) {
        const QJsonObject o = value.toObject();
        if (const QString extra = unknownMember(o, {"limit", "ideal"}); !extra.isEmpty()) {
            error = i18n::translate("CheckData", "у правила %1 неизвестный член %2").arg(key, quoted(extra));
            return std::nullopt;
        }
        const std::optional<double> limit = nonNegative(o.value(QLatin1String("limit")));
        const QJsonValue idealValue = o.value(QLatin1String("ideal"));
        const std::optional<double> ideal = nonNegative(idealValue);
        if (!limit || (!idealValue.isUndefined() && !ideal)) {
            error = i18n::translate("CheckData", "у правила %1 «limit» и «ideal» должны быть числами от 0").arg(key);
            return std::nullopt;
        }
        const bool atLeast = ruleInfo(id).sense == RuleSense::atLeast;
        if (ideal && (atLeast ? *ideal < *limit : *ideal > *limit)) {
            error = (atLeast ? i18n::translate("CheckData", "у правила %1 «ideal» должен быть не меньше «limit»")
                             : i18n::translate("CheckData", "у правила %1 «ideal» должен быть не больше «limit»"))
                        .arg(key);
            return std::nullopt;
        }
        return RuleLimit{*limit, ideal};
    }
    const std::optional<double> limit = nonNegative(value);
    if (!limit) {
        error = i18n::translate("CheckData", "значение правила %1 должно быть числом от 0").arg(key);
        return std::nullopt;
    }
    return RuleLimit{*limit, std::nullopt};
}

std::optional<RecognizerProfile> readProfile(const QJsonValue& entry, QString& error)
{
    if (!entry.isObject()) {
        error = i18n::translate("CheckData", "ожидался объект в фигурных скобках");
        return std::nullopt;
    }
    const QJsonObject o = entry.toObject();
    if (const QString extra = unknownMember(o, {"id", "name", "nameEn", "rules", "comment"}); !extra.isEmpty()) {
        error = i18n::translate("CheckData", "неизвестный член %1").arg(quoted(extra));
        return std::nullopt;
    }
    RecognizerProfile profile;
    profile.name = o.value(QLatin1String("name")).toString().trimmed().toStdString();
    if (profile.name.empty()) {
        error = i18n::translate("CheckData", "нет названия («name»)");
        return std::nullopt;
    }
    if (!readEnglishName(o, profile.nameEn, error))
        return std::nullopt;
    const QJsonValue id = o.value(QLatin1String("id"));
    if (!id.isUndefined() && (!id.isString() || id.toString().trimmed().isEmpty())) {
        error = i18n::translate("CheckData", "код («id») должен быть непустой строкой");
        return std::nullopt;
    }
    profile.id = id.isUndefined() ? profile.name : id.toString().trimmed().toStdString();
    const QJsonValue rules = o.value(QLatin1String("rules"));
    if (!rules.isObject()) {
        error = i18n::translate("CheckData", "нет правил («rules» в фигурных скобках)");
        return std::nullopt;
    }
    const QJsonObject ruleObject = rules.toObject();
    for (auto it = ruleObject.begin(); it != ruleObject.end(); ++it) {
        const std::optional<RuleId> rule = profileRuleFromKey(it.key().toStdString());
        if (!rule) {
            error = i18n::translate("CheckData", "правило %1 неизвестно").arg(quoted(it.key()));
            return std::nullopt;
        }
        const std::optional<RuleLimit> limit = readLimit(*rule, it.value(), error);
        if (!limit)
            return std::nullopt;
        profile.setRule(*rule, limit);
    }
    return profile;
}

std::optional<PlateStandard> readPlate(const QJsonValue& entry, QString& error)
{
    if (!entry.isObject()) {
        error = i18n::translate("CheckData", "ожидался объект в фигурных скобках");
        return std::nullopt;
    }
    const QJsonObject o = entry.toObject();
    if (const QString extra = unknownMember(o, {"id", "name", "nameEn", "widthMm", "heightMm", "charHeightMm", "strokeMm",
                                                "retroreflectionDeg", "comment"});
        !extra.isEmpty()) {
        error = i18n::translate("CheckData", "неизвестный член %1").arg(quoted(extra));
        return std::nullopt;
    }
    PlateStandard plate;
    plate.id = o.value(QLatin1String("id")).toString().trimmed().toStdString();
    plate.name = o.value(QLatin1String("name")).toString().trimmed().toStdString();
    if (plate.id.empty() || plate.name.empty()) {
        error = i18n::translate("CheckData", "нужны код («id») и название («name»)");
        return std::nullopt;
    }
    if (!readEnglishName(o, plate.nameEn, error))
        return std::nullopt;
    struct Length {
        const char* key;
        double PlateStandard::*field;
    };
    for (const Length& l : {Length{"widthMm", &PlateStandard::widthM}, Length{"heightMm", &PlateStandard::heightM},
                            Length{"charHeightMm", &PlateStandard::charHeightM},
                            Length{"strokeMm", &PlateStandard::strokeM}}) {
        const std::optional<double> mm = nonNegative(o.value(QLatin1String(l.key)));
        if (!mm || !(*mm > 0)) {
            error = i18n::translate("CheckData", "%1 должно быть положительным числом").arg(quoted(QLatin1String(l.key)));
            return std::nullopt;
        }
        plate.*l.field = *mm * metresPerMm;
    }
    const QJsonValue retro = o.value(QLatin1String("retroreflectionDeg"));
    if (!retro.isUndefined()) {
        const std::optional<double> deg = nonNegative(retro);
        if (!deg || !(*deg > 0) || *deg > greatestAngleDeg) {
            error = i18n::translate("CheckData", "«retroreflectionDeg» должно быть числом больше 0 и не больше 90");
            return std::nullopt;
        }
        plate.retroreflectionDeg = *deg;
    }
    return plate;
}

// Reads each entry of the list with `read`; a bad entry or a taken id adds a problem.
template <typename T, typename Read>
void readEntries(const QJsonArray& list, const QString& file, const char* noun, Read read, std::vector<T>& out,
                 std::vector<DataProblem>& problems)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        QString error;
        std::optional<T> entry = read(list[i], error);
        if (entry) {
            for (const T& known : out)
                if (known.id == entry->id)
                    error = i18n::translate("CheckData", "код %1 уже занят").arg(quoted(QString::fromStdString(entry->id)));
        }
        if (!error.isEmpty()) {
            problems.push_back(DataProblem{
                file, 0, 0, i18n::translate("CheckData", "%1: %2; пропущен").arg(entryLabel(noun, i, list[i]), error)});
            continue;
        }
        out.push_back(std::move(*entry));
    }
}

// The file's bytes, or nullopt with the problem added.
std::optional<QByteArray> readFile(const QString& path, std::vector<DataProblem>& problems)
{
    QFile file;
    QString reason;
    if (!openInputFile(file, path, reason)) {
        problems.push_back(DataProblem{path, 0, 0, i18n::translate("CheckData", "%1; файл пропущен").arg(reason)});
        return std::nullopt;
    }
    if (file.size() > maxDataFileBytes) {
        problems.push_back(DataProblem{
            path, 0, 0, i18n::translate("CheckData", "файл больше %1 байт; файл пропущен").arg(maxDataFileBytes)});
        return std::nullopt;
    }
    QByteArray bytes = file.read(maxDataFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > maxDataFileBytes) {
        problems.push_back(DataProblem{path, 0, 0, i18n::translate("CheckData", "не удалось прочитать файл; файл пропущен")});
        return std::nullopt;
    }
    return bytes;
}

template <typename T>
const T* findById(const std::vector<T>& list, const QString& idOrName)
{
    if (list.empty())
        return nullptr;
    if (idOrName.isEmpty())
        return &list.front();
    const std::string wanted = idOrName.toStdString();
    for (const T& item : list)
        if (item.id == wanted)
            return &item;
    for (const T& item : list)
        if (item.name == wanted || (!item.nameEn.empty() && item.nameEn == wanted))
            return &item;
    return nullptr;
}

}  // namespace

QString DataProblem::text() const
{
    const QString name = quoted(QDir::toNativeSeparators(file));
    // Names and keys inside come from the file: an ESC there must not reach the terminal.
    if (line > 0)
        return escapedText(i18n::translate("CheckData", "Файл %1, строка %2, столбец %3: %4")
                               .arg(name, QString::number(line), QString::number(column), what));
    return escapedText(i18n::translate("CheckData", "Файл %1: %2").arg(name, what));
}

QString escapedText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (c.category() != QChar::Other_Control && u != 0x2028 && u != 0x2029) {
            out += c;
            continue;
        }
        switch (u) {
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        default:
            out += u < 0x100 ? QStringLiteral("\\x%1").arg(unsigned(u), 2, 16, QLatin1Char('0'))
                             : QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QLatin1Char('0'));
        }
    }
    return out;
}

namespace {

// The wanted entry, or the first with the notice naming both. `pattern` is a "CheckData" source:
// %1 the wanted, %2 the first's shown name, %3 its id.
template <typename T>
const T* forSite(const std::vector<T>& list, const T* found, const char* pattern, const QString& wanted,
                 QString& notice)
{
    notice.clear();
    if (found || list.empty())
        return found;
    const T& first = list.front();
    notice = escapedText(i18n::translate("CheckData", pattern)
                             .arg(quoted(wanted), quoted(shownName(first)), QString::fromStdString(first.id)));
    return &first;
}

}  // namespace

const RecognizerProfile* siteProfile(const CheckData& data, const QString& wanted, QString& notice)
{
    return forSite(data.profiles, data.findProfile(wanted),
                   QT_TRANSLATE_NOOP("CheckData", "профиль %1 не найден, взят %2 (%3)"), wanted, notice);
}

const PlateStandard* sitePlate(const CheckData& data, const QString& wanted, QString& notice)
{
    return forSite(data.plates, data.findPlate(wanted),
                   QT_TRANSLATE_NOOP("CheckData", "стандарт номера %1 не найден, взят %2 (%3)"), wanted, notice);
}

const RecognizerProfile* CheckData::findProfile(const QString& idOrName) const
{
    return findById(profiles, idOrName);
}

const PlateStandard* CheckData::findPlate(const QString& idOrName) const
{
    return findById(plates, idOrName);
}

void readProfiles(const QByteArray& bytes, const QString& file, std::vector<RecognizerProfile>& profiles,
                  std::vector<DataProblem>& problems)
{
    const std::optional<QJsonObject> top = parseTop(bytes, file, profilesFormat, problems);
    if (!top)
        return;
    if (const std::optional<QJsonArray> list = entryList(*top, "profiles", file, problems))
        readEntries(*list, file, QT_TRANSLATE_NOOP("CheckData", "профиль %1"), readProfile, profiles, problems);
}

void readPlates(const QByteArray& bytes, const QString& file, std::vector<PlateStandard>& plates,
                std::vector<DataProblem>& problems)
{
    const std::optional<QJsonObject> top = parseTop(bytes, file, platesFormat, problems);
    if (!top)
        return;
    if (const std::optional<QJsonArray> list = entryList(*top, "plates", file, problems))
        readEntries(*list, file, QT_TRANSLATE_NOOP("CheckData", "стандарт %1"), readPlate, plates, problems);
}

CheckData loadCheckData(const QString& userProfilesFolder)
{
    CheckData data;
    const QString builtInProfiles = QString::fromLatin1(res::kProfilesJson);
    if (const std::optional<QByteArray> bytes = readFile(builtInProfiles, data.problems))
        readProfiles(*bytes, builtInProfiles, data.profiles, data.problems);
    const QString builtInPlates = QString::fromLatin1(res::kPlatesJson);
    if (const std::optional<QByteArray> bytes = readFile(builtInPlates, data.problems))
        readPlates(*bytes, builtInPlates, data.plates, data.problems);

    if (userProfilesFolder.isEmpty())
        return data;
    const QDir folder(userProfilesFolder);
    const QStringList names =
        folder.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        if (const std::optional<QByteArray> bytes = readFile(path, data.problems))
            readProfiles(*bytes, path, data.profiles, data.problems);
    }
    return data;
}

QString userProfilesFolder()
{
    // The INI form names a file on every system (the native store may be the registry).
    const QSettings probe(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(settingsOrganisation),
                          QString::fromLatin1(settingsApplication));
    return QFileInfo(probe.fileName()).absolutePath() + QStringLiteral("/profiles");
}

}  // namespace kadrion::data
