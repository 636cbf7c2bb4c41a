// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_data.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSettings>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "json_entries.h"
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

QString fileSkipped(const QString& what)
{
    return i18n::translate("CheckData", "%1; файл пропущен").arg(what);
}

constexpr detail::Wording wording{
    .quoted = quoted,
    .fileSkipped = fileSkipped,
    .notAnObject = [] { return fileSkipped(i18n::translate("CheckData", "ожидался объект в фигурных скобках")); },
    .wrongFormat =
        [](const QString& found, const char* wanted) {
            return fileSkipped(i18n::translate("CheckData", "формат %1 не тот (нужен %2)")
                                   .arg(quoted(found), quoted(QLatin1String(wanted))));
        },
    .wrongVersion =
        [](const QString& found, int wanted) {
            return fileSkipped(
                i18n::translate("CheckData", "версия %1 не поддерживается (нужна %2)").arg(quoted(found)).arg(wanted));
        },
    .noList =
        [](const char* member) {
            return i18n::translate("CheckData", "нет списка %1; файл пропущен").arg(quoted(QLatin1String(member)));
        },
    .tooLarge = [](qint64 limit) { return i18n::translate("CheckData", "файл больше %1 байт; файл пропущен").arg(limit); },
    .unreadable = [] { return i18n::translate("CheckData", "не удалось прочитать файл; файл пропущен"); },
    .idTaken = [](const QString& id) { return i18n::translate("CheckData", "код %1 уже занят").arg(quoted(id)); },
    .entrySkipped =
        [](const QString& label, const QString& error) {
            return i18n::translate("CheckData", "%1: %2; пропущен").arg(label, error);
        },
    // As a site file says it; the key comes from the file, so it is shown escaped.
    .duplicated =
        [](const QString& path) {
            return i18n::translate("CheckData", "%1: задан больше одного раза, взято последнее значение")
                .arg(quoted(escapedText(path)));
        },
};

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

// A finite number of 0 or more.
std::optional<double> nonNegative(const QJsonValue& v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double x = v.toDouble();
    return std::isfinite(x) && x >= 0 ? std::optional<double>(x) : std::nullopt;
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

// The headlights lie between the road and a lorry's cab; the beam's top within a few degrees of
// the horizontal.
constexpr double greatestHeadlightHeightM = 5.0;
constexpr double greatestBeamTopDeg = 10.0;

struct BeamEntry {
    std::string id;
    std::string name;
    HeadlightBeam beam;
};

std::optional<BeamEntry> readBeam(const QJsonValue& entry, QString& error)
{
    if (!entry.isObject()) {
        error = i18n::translate("CheckData", "ожидался объект в фигурных скобках");
        return std::nullopt;
    }
    const QJsonObject o = entry.toObject();
    if (const QString extra = detail::unknownMember(o, {"id", "name", "nameEn", "headlightHeightM", "beamTopDeg", "comment"});
        !extra.isEmpty()) {
        error = i18n::translate("CheckData", "неизвестный член %1").arg(quoted(extra));
        return std::nullopt;
    }
    BeamEntry out;
    out.id = o.value(QLatin1String("id")).toString().trimmed().toStdString();
    out.name = o.value(QLatin1String("name")).toString().trimmed().toStdString();
    if (out.id.empty() || out.name.empty()) {
        error = i18n::translate("CheckData", "нужны код («id») и название («name»)");
        return std::nullopt;
    }
    const std::optional<double> height = nonNegative(o.value(QLatin1String("headlightHeightM")));
    if (!height || *height > greatestHeadlightHeightM) {
        error = i18n::translate("CheckData", "«headlightHeightM» должно быть числом от 0 до %1").arg(greatestHeadlightHeightM);
        return std::nullopt;
    }
    const QJsonValue top = o.value(QLatin1String("beamTopDeg"));
    const double topDeg = top.isDouble() ? top.toDouble() : std::nan("");
    if (!std::isfinite(topDeg) || std::fabs(topDeg) > greatestBeamTopDeg) {
        error = i18n::translate("CheckData", "«beamTopDeg» должно быть числом от -%1 до %1").arg(greatestBeamTopDeg);
        return std::nullopt;
    }
    out.beam = HeadlightBeam{*height, topDeg};
    return out;
}

}  // namespace

namespace {

// One rule's bound: a number, or {"limit": number, "ideal": number}. Empty error: fine.
std::optional<RuleLimit> readLimit(RuleId id, const QJsonValue& value, QString& error)
{
    const QString key = quoted(QString::fromLatin1(ruleInfo(id).key));
    if (value.isObject()) {
        const QJsonObject o = value.toObject();
        if (const QString extra = detail::unknownMember(o, {"limit", "ideal"}); !extra.isEmpty()) {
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

// The standard a profile is a level of and its edition, each a text if given; an edition names
// an edition of a standard, so it needs one. "source" says where the level is published and is
// for the reader of the file only, so it need only be a text.
bool readStandard(const QJsonObject& o, RecognizerProfile& profile, QString& error)
{
    struct Member {
        const char* key;
        std::string* field;
    };
    std::string source;
    for (const Member& m : {Member{"standard", &profile.standard}, Member{"edition", &profile.edition},
                            Member{"source", &source}}) {
        const QJsonValue value = o.value(QLatin1String(m.key));
        if (value.isUndefined())
            continue;
        if (!value.isString() || value.toString().trimmed().isEmpty()) {
            error = i18n::translate("CheckData", "%1 должно быть непустым текстом").arg(quoted(QLatin1String(m.key)));
            return false;
        }
        *m.field = value.toString().trimmed().toStdString();
    }
    if (!profile.edition.empty() && profile.standard.empty()) {
        error = i18n::translate("CheckData", "редакция («edition») задана без стандарта («standard»)");
        return false;
    }
    return true;
}

// The images needed at a speed: [[km/h, images], ...], speeds above 0 and rising, images from 0.
bool readFramesAtSpeed(const QJsonValue& value, RecognizerProfile& profile, QString& error)
{
    if (value.isUndefined())
        return true;
    const QString key = quoted(QStringLiteral("minFramesAtSpeed"));
    const auto fail = [&] {
        error = i18n::translate("CheckData", "%1 должно быть списком пар [скорость, км/ч; кадров] по возрастанию "
                                             "скорости, скорость больше 0, кадров от 0")
                    .arg(key);
        return false;
    };
    if (!value.isArray() || value.toArray().isEmpty())
        return fail();
    std::vector<std::array<double, 2>> rows;
    for (const QJsonValue& row : value.toArray()) {
        const QJsonArray pair = row.toArray();
        if (!row.isArray() || pair.size() != 2)
            return fail();
        const std::optional<double> speed = nonNegative(pair[0]);
        const std::optional<double> frames = nonNegative(pair[1]);
        if (!speed || !(*speed > 0) || !frames || (!rows.empty() && !(*speed > rows.back()[0])))
            return fail();
        rows.push_back({*speed, *frames});
    }
    profile.minFramesAtSpeed = std::move(rows);
    return true;
}

std::optional<RecognizerProfile> readProfile(const QJsonValue& entry, QString& error)
{
    if (!entry.isObject()) {
        error = i18n::translate("CheckData", "ожидался объект в фигурных скобках");
        return std::nullopt;
    }
    const QJsonObject o = entry.toObject();
    if (const QString extra = detail::unknownMember(o, {"id", "name", "nameEn", "rules", "sharpStrokeFactor", "standard",
                                                        "edition", "source", "minFramesAtSpeed", "comment"});
        !extra.isEmpty()) {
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
    // How many strokes wide a blur spot may be and still be sharp; without it, one.
    const QJsonValue factor = o.value(QLatin1String("sharpStrokeFactor"));
    if (!factor.isUndefined()) {
        const std::optional<double> k = nonNegative(factor);
        if (!k || !(*k > 0)) {
            error = i18n::translate("CheckData", "%1 должно быть положительным числом")
                        .arg(quoted(QStringLiteral("sharpStrokeFactor")));
            return std::nullopt;
        }
        profile.sharpStrokeFactor = *k;
    }
    if (!readStandard(o, profile, error) || !readFramesAtSpeed(o.value(QLatin1String("minFramesAtSpeed")), profile, error))
        return std::nullopt;
    return profile;
}

std::optional<PlateStandard> readPlate(const QJsonValue& entry, QString& error)
{
    if (!entry.isObject()) {
        error = i18n::translate("CheckData", "ожидался объект в фигурных скобках");
        return std::nullopt;
    }
    const QJsonObject o = entry.toObject();
    if (const QString extra = detail::unknownMember(o, {"id", "name", "nameEn", "widthMm", "heightMm", "charHeightMm",
                                                        "strokeMm", "retroreflectionDeg", "comment"});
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

// An empty text gives the first entry; an id or name is taken as it is (not trimmed).
template <typename T>
const T* findById(const std::vector<T>& list, const QString& idOrName)
{
    if (idOrName.isEmpty())
        return list.empty() ? nullptr : &list.front();
    return detail::findByIdOrName(list, idOrName.toStdString());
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

QString shownProfileTitle(const RecognizerProfile& profile)
{
    return QString::fromStdString(profileTitle(profile, i18n::currentLanguage() == i18n::Language::english));
}

std::vector<ProfileGroup> profilesByStandard(const std::vector<RecognizerProfile>& profiles)
{
    std::vector<ProfileGroup> groups{ProfileGroup{}};
    for (const RecognizerProfile& p : profiles) {
        const QString standard = QString::fromStdString(p.standard);
        auto group = std::find_if(groups.begin(), groups.end(), [&](const ProfileGroup& g) { return g.standard == standard; });
        if (group == groups.end())
            group = groups.insert(groups.end(), ProfileGroup{standard, {}});
        group->profiles.push_back(&p);
    }
    if (groups.front().profiles.empty())
        groups.erase(groups.begin());
    return groups;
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
    if (const std::optional<QJsonArray> list = detail::topList(bytes, file, profilesFormat, "profiles", wording, problems))
        detail::readEntries(*list, file, i18n::translate("CheckData", "профиль %1"), readProfile, wording, profiles, problems);
}

void readPlates(const QByteArray& bytes, const QString& file, std::vector<PlateStandard>& plates,
                std::vector<DataProblem>& problems)
{
    if (const std::optional<QJsonArray> list = detail::topList(bytes, file, platesFormat, "plates", wording, problems))
        detail::readEntries(*list, file, i18n::translate("CheckData", "стандарт %1"), readPlate, wording, plates, problems);
}

bool readHeadlights(const QByteArray& bytes, const QString& file, HeadlightBeam& beam,
                    std::vector<DataProblem>& problems)
{
    const std::optional<QJsonArray> list = detail::topList(bytes, file, headlightsFormat, "beams", wording, problems);
    if (!list)
        return false;
    std::vector<BeamEntry> beams;
    detail::readEntries(*list, file, i18n::translate("CheckData", "луч %1"), readBeam, wording, beams, problems);
    if (beams.empty()) {
        problems.push_back(DataProblem{file, 0, 0, i18n::translate("CheckData", "нет ни одного луча; фары взяты по умолчанию")});
        return false;
    }
    beam = beams.front().beam;
    return true;
}

CheckData loadCheckData(const QString& userProfilesFolder)
{
    CheckData data;
    detail::readBuiltInThenFolder(QString::fromLatin1(res::kProfilesJson), userProfilesFolder, wording, data.problems,
                                  [&](const QByteArray& bytes, const QString& file) {
                                      readProfiles(bytes, file, data.profiles, data.problems);
                                  });
    // The published standards' levels after every profile of the site's own, built in or the user's.
    detail::readBuiltInThenFolder(QString::fromLatin1(res::kStandardProfilesJson), QString(), wording, data.problems,
                                  [&](const QByteArray& bytes, const QString& file) {
                                      readProfiles(bytes, file, data.profiles, data.problems);
                                  });
    // The plate standards are built in only.
    detail::readBuiltInThenFolder(QString::fromLatin1(res::kPlatesJson), QString(), wording, data.problems,
                                  [&](const QByteArray& bytes, const QString& file) {
                                      readPlates(bytes, file, data.plates, data.problems);
                                  });
    detail::readBuiltInThenFolder(QString::fromLatin1(res::kHeadlightsJson), QString(), wording, data.problems,
                                  [&](const QByteArray& bytes, const QString& file) {
                                      readHeadlights(bytes, file, data.headlights, data.problems);
                                  });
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
