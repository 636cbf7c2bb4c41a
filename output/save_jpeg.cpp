// SPDX-License-Identifier: GPL-3.0-or-later
#include "save_jpeg.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QTextBoundaryFinder>

#include "language.h"
#include "safe_write.h"

namespace kadrion {

namespace {

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Characters no file name may hold: "/" and NUL on Linux, the rest on Windows shares, where
// the pictures often travel; control characters and halves of a broken surrogate pair too.
bool unfitForFileName(const QString& text, qsizetype i)
{
    const QChar ch = text.at(i);
    if (ch.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(ch))
        return true;
    if (ch.isHighSurrogate())
        return i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate();
    if (ch.isLowSurrogate())
        return i == 0 || !text.at(i - 1).isHighSurrogate();
    return false;
}

// The longest start of text, cut between whole characters (a letter with its accents, a
// surrogate pair), that takes at most maxBytes in UTF-8.
QString leftWithinBytes(const QString& text, qsizetype maxBytes)
{
    if (text.toUtf8().size() <= maxBytes)
        return text;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary()) {
        if (QStringView(text).left(end).toUtf8().size() > maxBytes)
            break;
        kept = end;
    }
    return text.left(kept);
}

QString commentForName(const QString& comment, qsizetype maxBytes)
{
    QString kept = comment.left(kSnapshotCommentMaxLength);
    // Cutting between the halves of a surrogate pair would leave a character no file system
    // can name.
    if (comment.size() > kSnapshotCommentMaxLength && kept.back().isHighSurrogate())
        kept.chop(1);
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (unfitForFileName(kept, i))
            kept[i] = u'_';
    }
    return leftWithinBytes(kept, maxBytes);
}

QString timeForName(const QDateTime& localTime)
{
    const QDate date = localTime.date();
    const QTime time = localTime.time();
    return twoDigits(date.day()) + u'.' + twoDigits(date.month()) + u'.'
           + QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0')) + u'_'
           + twoDigits(time.hour()) + u'-' + twoDigits(time.minute()) + u'-'
           + twoDigits(time.second());
}

}  // namespace

WriteOutcome writeSnapshotJpeg(const QImage& image, const QString& path)
{
    WriteOutcome outcome;
    if (image.isNull()) {
        outcome.error = i18n::translate("Snapshot", "Файл «%1» не записан: Нет изображения").arg(QDir::toNativeSeparators(path));
        return outcome;
    }
    // The JPEG writer's own complaint is English; a failure with no device error gets this.
    data::WriteOptions options;
    options.failedWhy = [] { return i18n::translate("Snapshot", "Изображение не закодировано в JPEG"); };
    outcome.ok = data::writeFileSafely(
        path, [&image](QIODevice& device) { return QImageWriter(&device, QByteArrayLiteral("jpg")).write(image); },
        outcome.error, options);
    return outcome;
}

QString fileNamePart(const QString& text, qsizetype maxBytes)
{
    return commentForName(text, maxBytes);
}

QString proposedSnapshotName(const QString& comment, const QDateTime& localTime)
{
    const QString prefix = i18n::translate("Snapshot", "Lumvero-Кадрион[");
    const QString suffix = QStringLiteral("].") + kSnapshotDefaultSuffix;
    const qsizetype commentBytes = kFileNameMaxBytes - prefix.toUtf8().size() - suffix.toUtf8().size();
    const QString inBrackets = comment.isEmpty() ? timeForName(localTime) : commentForName(comment, commentBytes);
    return prefix + inBrackets + suffix;
}

SaveResult saveSnapshotJpeg(const QImage& image, QWidget* owner, const QString& comment,
                            SaveFileChooser& chooser, const Clock& clock, const NoticeSink& notice)
{
    const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
    return saveThroughChooser(chooser, owner, proposedSnapshotName(comment, now),
                              [&image](const QString& path) { return writeSnapshotJpeg(image, path); },
                              noticeTelling(i18n::translate("Snapshot", "Снимок сохранен: "),
                                            i18n::translate("Snapshot", "Снимок не сохранен!"), notice));
}

}  // namespace kadrion
