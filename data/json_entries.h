// SPDX-License-Identifier: GPL-3.0-or-later
// Steps shared by the readers of the program's list files (recognizer profiles, plate standards,
// vehicle classes): reading a file, checking its top object, reading its list of entries and
// finding an entry again. Internal to the data readers. Each reader words its problems in its own
// translation context, so the steps take the reader's wording rather than texts of their own.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "check_data.h"

namespace kadrion::data::detail {

// One reader's problem texts in the shown language. The file-level ones give the whole problem
// text ("...; файл пропущен"); names and keys come raw and are quoted by the wording.
struct Wording {
    QString (*quoted)(const QString& text);                                // «text»
    QString (*fileSkipped)(const QString& why);                            // why; the file is skipped
    QString (*notAnObject)();                                              // the top is no object
    QString (*wrongFormat)(const QString& found, const char* wanted);     // "format" is not `wanted`
    QString (*wrongVersion)(const QString& found, int wanted);            // "version" is not `wanted`
    QString (*noList)(const char* member);                                 // no array under `member`
    QString (*tooLarge)(qint64 limit);                                     // more than `limit` bytes
    QString (*unreadable)();                                               // reading failed
    QString (*idTaken)(const QString& id);                                 // an entry's id is taken
    QString (*entrySkipped)(const QString& label, const QString& error);  // "label: error; skipped"
    QString (*duplicated)(const QString& path);                            // a key given twice, the last taken
};

// A key given twice in one object of a JSON text: its path ("inputs.H"; the entries of a list
// share the list's path, "profiles.id") and the byte offset of the repeat's opening quote.
struct DuplicatedKey {
    QString path;
    qsizetype offset = 0;
};
// Every key repeated in its object (once per object, however often), in the text's order. The
// parser keeps the last silently; this names the others. `bytes` must be JSON the parser took.
std::vector<DuplicatedKey> duplicatedKeys(const QByteArray& bytes);

// The file's bytes (at most maxDataFileBytes), or nullopt with the problem added.
std::optional<QByteArray> readDataFile(const QString& path, const Wording& wording,
                                       std::vector<DataProblem>& problems);

// `read` for each file's bytes: the built-in one (a resource path), then every *.json file in
// userFolder in name order (none when it is empty or does not exist). A file that cannot be read
// adds its problem and is skipped.
void readBuiltInThenFolder(const QString& builtIn, const QString& userFolder, const Wording& wording,
                           std::vector<DataProblem>& problems,
                           const std::function<void(const QByteArray& bytes, const QString& file)>& read);

// The array under `member` of a JSON document whose top object has the given format and
// dataFormatVersion (each may be left out), or nullopt with the problem added (a parse error at
// its line and column). A key given twice anywhere in a file so read adds a problem at its place.
std::optional<QJsonArray> topList(const QByteArray& bytes, const QString& file, const char* format,
                                  const char* member, const Wording& wording, std::vector<DataProblem>& problems);

// The first of the object's members (in key order) not named in `known`, or an empty text.
QString unknownMember(const QJsonObject& object, std::initializer_list<const char*> known);

// "профиль 2 («Мой»)": `noun` (translated, %1 for the number from 1) and the entry's name when it has one.
QString entryLabel(const QString& noun, qsizetype index, const QJsonValue& entry, const Wording& wording);

// Reads each entry of the list with `read` (an optional T from a value, or the error); a bad
// entry or an id already in `out` adds a problem naming the entry by `noun`, the good ones are
// appended.
template <typename T, typename Read>
void readEntries(const QJsonArray& list, const QString& file, const QString& noun, Read read, const Wording& wording,
                 std::vector<T>& out, std::vector<DataProblem>& problems)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonValue value = list[i];
        QString error;
        std::optional<T> entry = read(value, error);
        if (entry) {
            for (const T& known : out)
                if (known.id == entry->id)
                    error = wording.idTaken(QString::fromStdString(entry->id));
        }
        if (!error.isEmpty()) {
            problems.push_back(DataProblem{file, 0, 0, wording.entrySkipped(entryLabel(noun, i, value, wording), error)});
            continue;
        }
        out.push_back(std::move(*entry));
    }
}

// The entry with this id, or else the first with this name (Russian or English); nullptr when
// there is none.
template <typename T>
const T* findByIdOrName(const std::vector<T>& list, const std::string& wanted)
{
    for (const T& item : list)
        if (item.id == wanted)
            return &item;
    for (const T& item : list)
        if (item.name == wanted || (!item.nameEn.empty() && item.nameEn == wanted))
            return &item;
    return nullptr;
}

}  // namespace kadrion::data::detail
