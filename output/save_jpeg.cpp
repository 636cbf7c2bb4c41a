#include "save_jpeg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QTextBoundaryFinder>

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

// JPEG data whatever the file's extension; the target is replaced only when the whole file has
// been written, so a failure leaves an existing file as it was.
bool writeJpeg(const QImage& image, const QString& path)
{
    if (image.isNull())
        return false;
    QString error;
    return data::writeFileSafely(
        path, [&image](QIODevice& device) { return QImageWriter(&device, QByteArrayLiteral("jpg")).write(image); },
        error);
}

}  // namespace

QString fileNamePart(const QString& text, qsizetype maxBytes)
{
    return commentForName(text, maxBytes);
}

QString proposedSnapshotName(const QString& comment, const QDateTime& localTime)
{
    const QString prefix = QStringLiteral("Lumvero-Кадрион[");
    const QString suffix = QStringLiteral("].") + kSnapshotDefaultSuffix;
    const qsizetype commentBytes = kFileNameMaxBytes - prefix.toUtf8().size() - suffix.toUtf8().size();
    const QString inBrackets = comment.isEmpty() ? timeForName(localTime) : commentForName(comment, commentBytes);
    return prefix + inBrackets + suffix;
}

std::optional<QString> DialogSaveFileChooser::choose(QWidget* owner, const QString& proposedName)
{
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(kSnapshotFileFilter);
    dialog.setDefaultSuffix(kSnapshotDefaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty())
        return std::nullopt;
    return files.front();
}

SaveResult saveSnapshotJpeg(const QImage& image, QWidget* owner, const QString& comment,
                            SaveFileChooser& chooser, const Clock& clock, const NoticeSink& notice)
{
    const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
    const std::optional<QString> chosen = chooser.choose(owner, proposedSnapshotName(comment, now));
    if (!chosen || chosen->isEmpty())
        return SaveResult::Cancelled;

    const QString path = QFileInfo(*chosen).absoluteFilePath();
    const bool saved = writeJpeg(image, path);
    if (notice)
        notice(saved ? kSnapshotSavedNotice + QDir::toNativeSeparators(path)
                     : kSnapshotNotSavedNotice);
    return saved ? SaveResult::Saved : SaveResult::Failed;
}

}  // namespace kadrion
