// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the window's picture as a JPEG file, with a proposed name and a notice of the outcome.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

#include "save_flow.h"

class QWidget;

namespace kadrion {

inline const QString kSnapshotFileFilter = QStringLiteral("Jpeg (*.jpg)");
inline const QString kSnapshotDefaultSuffix = QStringLiteral("jpg");

// Qt's save dialog, modal to owner: filter "Jpeg (*.jpg)", default suffix "jpg" (a name typed
// without one gets ".jpg"), the proposed name as the initial file, confirmation before an
// existing file is overwritten.
class DialogSaveFileChooser final : public DialogFileChooser {
public:
    DialogSaveFileChooser() : DialogFileChooser({QString(), kSnapshotFileFilter, kSnapshotDefaultSuffix}) {}
};
inline constexpr int kSnapshotCommentMaxLength = 128;  // UTF-16 units, as the comment field counts
// The notices' Russian texts; they are shown in the program's language.
inline const QString kSnapshotSavedNotice = QStringLiteral("Снимок сохранен: ");
inline constexpr qsizetype kFileNameMaxBytes = 255;  // UTF-8 bytes of one file name
inline const QString kSnapshotNotSavedNotice = QStringLiteral("Снимок не сохранен!");

// "Lumvero-Кадрион[<comment>].jpg" with the first 128 characters of a non-empty comment (spaces
// only count as a comment, a surrogate pair is never split), otherwise
// "Lumvero-Кадрион[dd.MM.yyyy_hh-mm-ss].jpg" from localTime (24-hour clock, zero-padded). Every
// character no file name may hold (/ \ : * ? " < > |, NUL and the other control characters, a
// broken surrogate pair) becomes "_", and a comment is cut at whole characters so that the name
// takes at most 255 bytes in UTF-8, the limit of Linux file systems.
QString proposedSnapshotName(const QString& comment, const QDateTime& localTime);

// A text as part of a file name: its first 128 characters, each one no file name may hold
// replaced by "_", cut at whole characters to at most maxBytes in UTF-8.
QString fileNamePart(const QString& text, qsizetype maxBytes);

// Writes image at path as JPEG data whatever the extension (Qt's default JPEG quality, 75). The
// file is replaced atomically: a failed write leaves an existing file untouched and no partial
// file behind, and the outcome names the file and the reason. A null image fails.
WriteOutcome writeSnapshotJpeg(const QImage& image, const QString& path);

// The save flow with writeSnapshotJpeg: proposes a name, asks chooser for a path, writes.
// Notice: "Снимок сохранен: " with the full native path, or "Снимок не сохранен!" followed by the
// file and the reason; nothing on cancel. An empty clock reads the system clock; an empty notice
// sink shows nothing.
SaveResult saveSnapshotJpeg(const QImage& image, QWidget* owner, const QString& comment,
                            SaveFileChooser& chooser, const Clock& clock, const NoticeSink& notice);

}  // namespace kadrion
