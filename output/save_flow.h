// SPDX-License-Identifier: GPL-3.0-or-later
// How every file the program makes is saved: ask where (a chooser, which tests replace), write
// (a function of the path that never asks anything and says why it failed), tell the user.
// The JPEG picture, the PDF report and the site file all go this one way.
#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kadrion {

using Clock = std::function<QDateTime()>;
using NoticeSink = std::function<void(const QString&)>;

// Where the user wants the file; nullopt when they cancel.
class SaveFileChooser {
public:
    virtual ~SaveFileChooser() = default;
    virtual std::optional<QString> choose(QWidget* owner, const QString& proposedName) = 0;
};

// The kind of file a save dialog offers.
struct SaveFileKind {
    QString title;    // the dialog's title (its source text, context "SaveFlow"); empty: the system's own
    QString filter;   // e.g. "Jpeg (*.jpg)"
    QString suffix;   // added to a name typed without one
};

// Qt's save dialog, modal to owner, for one kind of file: its filter and default suffix, the
// proposed name (a bare name or a whole path) as the initial file, confirmation before an
// existing file is overwritten.
class DialogFileChooser : public SaveFileChooser {
public:
    explicit DialogFileChooser(SaveFileKind kind) : kind_(std::move(kind)) {}
    std::optional<QString> choose(QWidget* owner, const QString& proposedName) override;

private:
    SaveFileKind kind_;
};

// What a write to a path came to. `error` names the file and the reason, as
// data::writeFileSafely words it: "Файл «…» не записан: Нет места на диске".
struct WriteOutcome {
    bool ok = false;
    QString error;
};

// Writes the file at an absolute path; never opens a dialog. A failure leaves an existing file
// as it was.
using FileWriter = std::function<WriteOutcome(const QString& path)>;

// How the user hears the outcome; either may be empty (nothing is said).
struct SaveTelling {
    std::function<void(const QString& path)> saved;      // the absolute path written
    std::function<void(const QString& error)> failed;    // WriteOutcome::error
};

// The notice popup's wording: savedText and the full native path, or failedText, a space and
// the reason ("Снимок не сохранен! Файл «…» не записан: Нет места на диске").
SaveTelling noticeTelling(const QString& savedText, const QString& failedText, const NoticeSink& notice);

enum class SaveResult { Cancelled, Saved, Failed };

// Writes path and tells the outcome: the flow once the place is known.
SaveResult saveToPath(const QString& path, const FileWriter& write, const SaveTelling& tell);

// Asks chooser with proposedName, writes the chosen file (made absolute) and tells the outcome;
// nothing is written or said when the user cancels. `savedPath`, when given, gets the path written.
SaveResult saveThroughChooser(SaveFileChooser& chooser, QWidget* owner, const QString& proposedName,
                              const FileWriter& write, const SaveTelling& tell, QString* savedPath = nullptr);

}  // namespace kadrion
