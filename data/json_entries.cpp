// SPDX-License-Identifier: GPL-3.0-or-later
#include "json_entries.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>

#include "input_file.h"

namespace kadrion::data::detail {

std::optional<QByteArray> readDataFile(const QString& path, const Wording& wording,
                                       std::vector<DataProblem>& problems)
{
    QFile file;
    QString reason;
    if (!openInputFile(file, path, reason)) {
        problems.push_back(DataProblem{path, 0, 0, wording.fileSkipped(reason)});
        return std::nullopt;
    }
    if (file.size() > maxDataFileBytes) {
        problems.push_back(DataProblem{path, 0, 0, wording.tooLarge(maxDataFileBytes)});
        return std::nullopt;
    }
    // One byte past the limit, so that a file larger than its reported size is still refused.
    QByteArray bytes = file.read(maxDataFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > maxDataFileBytes) {
        problems.push_back(DataProblem{path, 0, 0, wording.unreadable()});
        return std::nullopt;
    }
    return bytes;
}

void readBuiltInThenFolder(const QString& builtIn, const QString& userFolder, const Wording& wording,
                           std::vector<DataProblem>& problems,
                           const std::function<void(const QByteArray& bytes, const QString& file)>& read)
{
    if (!builtIn.isEmpty())
        if (const std::optional<QByteArray> bytes = readDataFile(builtIn, wording, problems))
            read(*bytes, builtIn);
    if (userFolder.isEmpty())
        return;
    const QDir folder(userFolder);
    for (const QString& name : folder.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString path = folder.filePath(name);
        if (const std::optional<QByteArray> bytes = readDataFile(path, wording, problems))
            read(*bytes, path);
    }
}

std::optional<QJsonArray> topList(const QByteArray& bytes, const QString& file, const char* format,
                                  const char* member, const Wording& wording, std::vector<DataProblem>& problems)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        DataProblem p{file, 0, 0, wording.fileSkipped(parseErrorText(error.error))};
        placeOf(bytes, error.offset, p.line, p.column);
        problems.push_back(p);
        return std::nullopt;
    }
    const auto skip = [&](const QString& problem) {
        problems.push_back(DataProblem{file, 0, 0, problem});
        return std::nullopt;
    };
    if (!doc.isObject())
        return skip(wording.notAnObject());
    const QJsonObject top = doc.object();
    const QJsonValue formatValue = top.value(QLatin1String("format"));
    if (!formatValue.isUndefined() && formatValue.toString() != QLatin1String(format))
        return skip(wording.wrongFormat(formatValue.toVariant().toString(), format));
    const QJsonValue version = top.value(QLatin1String("version"));
    if (!version.isUndefined() && !(version.isDouble() && version.toDouble() == dataFormatVersion))
        return skip(wording.wrongVersion(version.toVariant().toString(), dataFormatVersion));
    const QJsonValue list = top.value(QLatin1String(member));
    if (!list.isArray())
        return skip(wording.noList(member));
    for (const DuplicatedKey& key : duplicatedKeys(bytes)) {
        DataProblem p{file, 0, 0, wording.duplicated(key.path)};
        placeOf(bytes, key.offset, p.line, p.column);
        problems.push_back(p);
    }
    return list.toArray();
}

std::vector<DuplicatedKey> duplicatedKeys(const QByteArray& bytes)
{
    // One walk over the text, which is valid JSON: strings are skipped whole, so only the
    // structure's characters are seen outside them.
    struct Level {
        bool object = false;
        bool expectKey = false;
        QString path;
        QSet<QString> keys;
        QSet<QString> named;
    };
    std::vector<Level> levels;
    QString lastKey;
    std::vector<DuplicatedKey> found;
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
            if (level.keys.contains(lastKey) && !level.named.contains(lastKey)) {
                found.push_back(DuplicatedKey{level.path.isEmpty() ? lastKey : level.path + u'.' + lastKey, start});
                level.named.insert(lastKey);
            }
            level.keys.insert(lastKey);
        } else if (c == '{' || c == '[') {
            QString path;
            if (!levels.empty())
                path = !levels.back().object ? levels.back().path
                       : levels.back().path.isEmpty() ? lastKey
                                                      : levels.back().path + u'.' + lastKey;
            levels.push_back(Level{c == '{', c == '{', path, {}, {}});
        } else if ((c == '}' || c == ']') && !levels.empty()) {
            levels.pop_back();
        } else if (c == ',' && !levels.empty() && levels.back().object) {
            levels.back().expectKey = true;
        }
    }
    return found;
}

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

QString entryLabel(const QString& noun, qsizetype index, const QJsonValue& entry, const Wording& wording)
{
    const QString name = entry.toObject().value(QLatin1String("name")).toString();
    QString label = noun.arg(index + 1);
    if (!name.isEmpty())
        label += QStringLiteral(" (%1)").arg(wording.quoted(name));
    return label;
}

}  // namespace kadrion::data::detail
