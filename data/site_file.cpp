#include "site_file.h"

#include "safe_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <array>
#include <cmath>
#include <vector>

#include "calc_record.h"
#include "input_file.h"

namespace kadrion::data {

namespace {

QString quoted(const QString& text)
{
    return QStringLiteral("«%1»").arg(text);
}

// A text as UTF-8 can carry it: a lone surrogate (written "\\ud800" in JSON) becomes U+FFFD,
// as the texts typed into the window do, so a site reads back as it was written.
QString storable(const QString& text)
{
    return QString::fromUtf8(text.toUtf8());
}

// The members of "inputs": the texts, keyed as kadrion-calc names its options.
struct TextMember {
    const char* key;
    std::string DialogInputs::*field;
};
constexpr std::array<TextMember, 9> textMembers{{
    {"H", &DialogInputs::hStandText},
    {"L", &DialogInputs::lText},
    {"h", &DialogInputs::hText},
    {"B", &DialogInputs::roadWidthText},
    {"V", &DialogInputs::vText},
    {"N", &DialogInputs::nText},
    {"width", &DialogInputs::cameraWText},
    {"height", &DialogInputs::cameraHText},
    {"fo", &DialogInputs::f0Text},
}};

// The members of "choices": a radio group's index, from `least` (-1: none checked) to `greatest`.
struct ChoiceMember {
    const char* key;
    std::int32_t DialogInputs::*field;
    int least;
    int greatest;
};
constexpr std::array<ChoiceMember, 3> choiceMembers{{
    {"cameraType", &DialogInputs::cameraTypeIndex, 0, 1},
    {"sensor", &DialogInputs::matrixIndex, -1, 5},
    {"picture", &DialogInputs::pictureIndex, 0, 1},
}};

// The members of "options": the check boxes.
struct CheckMember {
    const char* key;
    std::int32_t DialogInputs::*field;
};
constexpr std::array<CheckMember, 6> checkMembers{{
    {"enlarged", &DialogInputs::enlargedZoneCheck},
    {"optimiseFo", &DialogInputs::optimiseFoCheck},
    {"showCar", &DialogInputs::showCarCheck},
    {"showPath", &DialogInputs::showPathCheck},
    {"showInfo", &DialogInputs::showInfoCheck},
    {"cameraLeft", &DialogInputs::cameraLeftCheck},
}};

// The numbers of "checks": each positive, the illuminator's range and offset 0 or more (a range
// of 0: not checked).
struct NumberMember {
    const char* key;
    std::optional<double> SiteChecks::*field;
    bool zeroAllowed;
};
constexpr std::array<NumberMember, 7> numberMembers{{
    {"shutter", &SiteChecks::shutterS, false},
    {"fps", &SiteChecks::fps, false},
    {"aperture", &SiteChecks::aperture, false},
    {"cocPx", &SiteChecks::cocPx, false},
    {"focus", &SiteChecks::focusM, false},
    {"irRange", &SiteChecks::illuminatorRangeM, true},
    {"irOffset", &SiteChecks::illuminatorOffsetM, true},
}};

// ---- writing ----

// One JSON value as compact text (Qt escapes strings and writes the shortest exact number).
QByteArray jsonText(const QJsonValue& value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// Members of one object, written in the order they are added.
class ObjectWriter {
public:
    explicit ObjectWriter(int depth) : depth_(depth) {}
    void add(const char* key, const QByteArray& valueText)
    {
        members_ << QByteArray(std::size_t(depth_ + 1) * 4, ' ') + jsonText(QString::fromLatin1(key)) + ": "
                        + valueText;
    }
    void add(const char* key, const QJsonValue& value) { add(key, jsonText(value)); }
    QByteArray text() const
    {
        if (members_.isEmpty())
            return "{}";
        return "{\n" + members_.join(",\n") + '\n' + QByteArray(std::size_t(depth_) * 4, ' ') + '}';
    }

private:
    int depth_;
    QByteArrayList members_;
};

// ---- reading ----

// A lens as the file keeps it (lensText), so a site reads back as it was written. Nullopt for a
// text that is no lens, or one too short for the file to keep.
std::optional<LensChoice> storedLens(const QString& text)
{
    const std::optional<LensChoice> typed = parseLens(text.toStdString());
    if (!typed)
        return std::nullopt;
    const std::optional<LensChoice> kept = parseLens(lensText(*typed));
    if (!kept || kept->kind != typed->kind || parseLens(lensText(*kept)) != kept)
        return std::nullopt;
    return kept;
}

// The paths ("inputs.H") of keys given twice in one object of a JSON text the parser took (it
// keeps the last silently). Walks the text once, knowing it is valid JSON.
QStringList duplicatedKeys(const QByteArray& bytes)
{
    struct Level {
        bool object = false;
        bool expectKey = false;
        QString path;
        QSet<QString> keys;
    };
    std::vector<Level> levels;
    QString lastKey;
    QStringList found;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '"') {
            const qsizetype start = i;
            for (++i; i < bytes.size() && bytes[i] != '"'; ++i)
                if (bytes[i] == '\\')
                    ++i;
            if (levels.empty() || !levels.back().object || !levels.back().expectKey)
                continue;
            const QJsonArray decoded = QJsonDocument::fromJson('[' + bytes.mid(start, i - start + 1) + ']').array();
            Level& level = levels.back();
            lastKey = decoded.isEmpty() ? QString() : decoded.first().toString();
            level.expectKey = false;
            const QString path = level.path.isEmpty() ? lastKey : level.path + u'.' + lastKey;
            if (level.keys.contains(lastKey) && !found.contains(path))
                found << path;
            level.keys.insert(lastKey);
        } else if (c == '{' || c == '[') {
            QString path;
            if (!levels.empty())
                path = !levels.back().object ? levels.back().path
                       : levels.back().path.isEmpty() ? lastKey
                                                      : levels.back().path + u'.' + lastKey;
            levels.push_back(Level{c == '{', c == '{', path, {}});
        } else if ((c == '}' || c == ']') && !levels.empty()) {
            levels.pop_back();
        } else if (c == ',' && !levels.empty() && levels.back().object) {
            levels.back().expectKey = true;
        }
    }
    return found;
}

class SiteReader {
public:
    explicit SiteReader(QStringList& ignored) : ignored_(ignored) {}

    void read(const QJsonObject& top, Site& site)
    {
        for (auto it = top.begin(); it != top.end(); ++it) {
            const QString key = it.key();
            if (key == QLatin1String("format") || key == QLatin1String("version"))
                continue;
            if (key == QLatin1String("name")) {
                if (it->isString())
                    site.name = storable(it->toString());
                else
                    wrong(key, QStringLiteral("не текст"));
            } else if (key == QLatin1String("inputs")) {
                readInputs(*it, site.inputs);
            } else if (key == QLatin1String("choices")) {
                readChoices(*it, site.inputs);
            } else if (key == QLatin1String("options")) {
                readOptions(*it, site.inputs);
            } else if (key == QLatin1String("checks")) {
                readChecks(*it, site.checks);
            } else {
                unknown(key);
            }
        }
    }

private:
    // Keys come from the file: shown escaped, as every text from a file is.
    void unknown(const QString& path)
    {
        ignored_ << QStringLiteral("%1: неизвестный элемент").arg(quoted(escapedText(path)));
    }
    void wrong(const QString& path, const QString& why)
    {
        ignored_ << QStringLiteral("%1: %2").arg(quoted(escapedText(path)), why);
    }

    // The object under `section`, or nullopt (and it is named) when it is something else.
    std::optional<QJsonObject> section(const QString& name, const QJsonValue& value)
    {
        if (value.isObject())
            return value.toObject();
        wrong(name, QStringLiteral("не объект"));
        return std::nullopt;
    }

    template <typename Member, typename Apply>
    void walk(const QString& name, const QJsonValue& value, const Member& members, Apply apply)
    {
        const std::optional<QJsonObject> object = section(name, value);
        if (!object)
            return;
        for (auto it = object->begin(); it != object->end(); ++it) {
            const QString path = name + u'.' + it.key();
            bool known = false;
            for (const auto& m : members) {
                if (it.key() == QLatin1String(m.key)) {
                    known = true;
                    if (const QString why = apply(m, *it); !why.isEmpty())
                        wrong(path, why);
                }
            }
            if (!known)
                unknown(path);
        }
    }

    void readInputs(const QJsonValue& value, DialogInputs& inputs)
    {
        walk(QStringLiteral("inputs"), value, textMembers, [&](const TextMember& m, const QJsonValue& v) {
            if (!v.isString())
                return QStringLiteral("не текст");
            inputs.*m.field = v.toString().toStdString();
            return QString();
        });
    }

    void readChoices(const QJsonValue& value, DialogInputs& inputs)
    {
        walk(QStringLiteral("choices"), value, choiceMembers, [&](const ChoiceMember& m, const QJsonValue& v) {
            const double d = v.toDouble(std::nan(""));
            if (!v.isDouble() || d != std::floor(d) || d < m.least || d > m.greatest)
                return QStringLiteral("нужно целое от %1 до %2").arg(m.least).arg(m.greatest);
            inputs.*m.field = std::int32_t(d);
            return QString();
        });
    }

    void readOptions(const QJsonValue& value, DialogInputs& inputs)
    {
        walk(QStringLiteral("options"), value, checkMembers, [&](const CheckMember& m, const QJsonValue& v) {
            if (!v.isBool())
                return QStringLiteral("нужно true или false");
            inputs.*m.field = v.toBool() ? 1 : 0;
            return QString();
        });
    }

    void readChecks(const QJsonValue& value, SiteChecks& checks)
    {
        const QString name = QStringLiteral("checks");
        const std::optional<QJsonObject> object = section(name, value);
        if (!object)
            return;
        for (auto it = object->begin(); it != object->end(); ++it) {
            const QString path = name + u'.' + it.key();
            if (it.key() == QLatin1String("profile") || it.key() == QLatin1String("plate")) {
                if (!it->isString())
                    wrong(path, QStringLiteral("не текст"));
                else
                    (it.key() == QLatin1String("profile") ? checks.profile : checks.plate) = storable(it->toString());
                continue;
            }
            // The lens as the command line takes it ("12", "2.8-12"), the scan by its key.
            if (it.key() == QLatin1String("lens")) {
                const std::optional<LensChoice> lens = it->isString() ? storedLens(it->toString()) : std::nullopt;
                if (lens)
                    checks.lens = *lens;
                else
                    wrong(path, QStringLiteral("нужно фокусное расстояние в мм текстом, например «12» "
                                               "или «2.8-12»"));
                continue;
            }
            if (it.key() == QLatin1String("scan")) {
                const std::optional<ScanMode> scan =
                    it->isString() ? parseScan(it->toString().toStdString()) : std::nullopt;
                if (scan)
                    checks.scan = scan;
                else
                    wrong(path, QStringLiteral("нужно «progressive» или «interlaced»"));
                continue;
            }
            const NumberMember* member = nullptr;
            for (const NumberMember& m : numberMembers)
                if (it.key() == QLatin1String(m.key))
                    member = &m;
            if (!member) {
                unknown(path);
                continue;
            }
            const double d = it->toDouble(std::nan(""));
            if (!it->isDouble() || !std::isfinite(d) || d < 0 || (!member->zeroAllowed && d == 0)) {
                wrong(path, member->zeroAllowed ? QStringLiteral("нужно неотрицательное число")
                                                : QStringLiteral("нужно положительное число"));
                continue;
            }
            checks.*member->field = d;
        }
    }

    QStringList& ignored_;
};

}  // namespace

bool sameSite(const Site& a, const Site& b)
{
    if (a.name != b.name || !(a.checks == b.checks))
        return false;
    for (const TextMember& m : textMembers)
        if (a.inputs.*m.field != b.inputs.*m.field)
            return false;
    for (const ChoiceMember& m : choiceMembers)
        if (a.inputs.*m.field != b.inputs.*m.field)
            return false;
    for (const CheckMember& m : checkMembers)
        if ((a.inputs.*m.field != 0) != (b.inputs.*m.field != 0))
            return false;
    return true;
}

Site defaultSite()
{
    Site site;
    site.inputs = inputsFromSettings(ViewFlags{}, defaultRecord());
    return site;
}

QByteArray writeSite(const Site& site)
{
    ObjectWriter inputs(1);
    for (const TextMember& m : textMembers)
        inputs.add(m.key, QString::fromStdString(site.inputs.*m.field));
    ObjectWriter choices(1);
    for (const ChoiceMember& m : choiceMembers)
        choices.add(m.key, site.inputs.*m.field);
    ObjectWriter options(1);
    for (const CheckMember& m : checkMembers)
        options.add(m.key, site.inputs.*m.field != 0);
    ObjectWriter checks(1);
    if (!site.checks.profile.isEmpty())
        checks.add("profile", site.checks.profile);
    if (!site.checks.plate.isEmpty())
        checks.add("plate", site.checks.plate);
    if (site.checks.lens.kind != LensKind::plan)
        checks.add("lens", QString::fromStdString(lensText(site.checks.lens)));
    if (site.checks.scan)
        checks.add("scan", QString::fromLatin1(scanKey(*site.checks.scan)));
    for (const NumberMember& m : numberMembers)
        if (const std::optional<double>& v = site.checks.*m.field)
            checks.add(m.key, *v);

    ObjectWriter top(0);
    top.add("format", QString::fromLatin1(siteFormat));
    top.add("version", siteFormatVersion);
    top.add("name", site.name);
    top.add("inputs", inputs.text());
    top.add("choices", choices.text());
    top.add("options", options.text());
    top.add("checks", checks.text());
    return top.text() + '\n';
}

SiteReadResult readSite(const QByteArray& bytes, const QString& file)
{
    SiteReadResult result;
    const auto refuse = [&](const QString& what, int line = 0, int column = 0) {
        result.error = DataProblem{file, line, column, what};
        result.ignored.clear();
        return result;
    };
    if (bytes.trimmed().isEmpty())
        return refuse(QStringLiteral("файл пуст"));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        int line = 0;
        int column = 0;
        placeOf(bytes, error.offset, line, column);
        return refuse(parseErrorText(error.error), line, column);
    }
    if (!doc.isObject())
        return refuse(QStringLiteral("ожидался объект в фигурных скобках"));
    const QJsonObject top = doc.object();
    const QJsonValue format = top.value(QLatin1String("format"));
    if (format.toString() != QLatin1String(siteFormat))
        return refuse(format.isUndefined()
                          ? QStringLiteral("это не файл площадки (нет «format»: «%1»)").arg(QLatin1String(siteFormat))
                          : QStringLiteral("это не файл площадки (формат %1, нужен %2)")
                                .arg(quoted(format.toVariant().toString()), quoted(QLatin1String(siteFormat))));
    const QJsonValue version = top.value(QLatin1String("version"));
    const double v = version.toDouble(std::nan(""));
    if (!version.isDouble() || v != std::floor(v) || v < 1)
        return refuse(QStringLiteral("версия формата должна быть целым числом от 1"));

    Site site = defaultSite();
    if (v > siteFormatVersion)
        result.ignored << QStringLiteral("файл записан более новой версией программы (формат %1, эта понимает %2): "
                                         "прочитано то, что понятно")
                              .arg(QString::number(v, 'g', 17))
                              .arg(siteFormatVersion);
    for (const QString& path : duplicatedKeys(bytes))
        result.ignored << QStringLiteral("%1: задан больше одного раза, взято последнее значение")
                              .arg(quoted(escapedText(path)));
    SiteReader(result.ignored).read(top, site);
    result.site = std::move(site);
    return result;
}

SiteReadResult readSiteFile(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file;
    QString reason;
    if (!openInputFile(file, path, reason))
        return SiteReadResult{std::nullopt, DataProblem{shown, 0, 0, reason}, {}};
    if (file.size() > maxSiteFileBytes)
        return SiteReadResult{std::nullopt, DataProblem{shown, 0, 0, QStringLiteral("файл слишком велик")}, {}};
    const QByteArray bytes = file.read(maxSiteFileBytes + 1);
    if (bytes.size() > maxSiteFileBytes)
        return SiteReadResult{std::nullopt, DataProblem{shown, 0, 0, QStringLiteral("файл слишком велик")}, {}};
    return readSite(bytes, shown);
}

bool saveSiteFile(const Site& site, const QString& path, QString& error)
{
    return writeFileSafely(path, writeSite(site), error);
}

}  // namespace kadrion::data
