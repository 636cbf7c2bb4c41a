#include "safe_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <iostream>

namespace kadrion::data {

namespace {

// Error numbers with a reason of their own; the rest get the general one with the number.
struct OsReason {
    int number;
    const char* text;
};

constexpr OsReason kOsReasons[] = {
    {ENOSPC, "Нет места на диске"},
#ifdef EDQUOT
    {EDQUOT, "Нет места на диске"},
#endif
    {EACCES, "Нет доступа"},
    {EPERM, "Нет доступа"},
    {EROFS, "Файловая система только для чтения"},
    {ENOENT, "Файл не найден"},
    {ENOTDIR, "Папка не найдена"},
    {EISDIR, "Это папка, а не файл"},
    {EFBIG, "Файл слишком велик"},
    {EIO, "Ошибка ввода-вывода"},
    {EMFILE, "Открыто слишком много файлов"},
    {ENFILE, "Открыто слишком много файлов"},
    {ENAMETOOLONG, "Слишком длинное имя файла"},
    {ELOOP, "Слишком много символических ссылок"},
    {EBUSY, "Файл занят"},
    {ETXTBSY, "Файл занят"},
    {EEXIST, "Файл уже существует"},
    {EPIPE, "Читающая сторона канала закрыта"},
    {ENXIO, "Устройство недоступно"},
    {ENODEV, "Устройство недоступно"},
    {EAGAIN, "Файл временно недоступен"},
    {EINVAL, "Недопустимая операция с файлом"},
    {ENOMEM, "Недостаточно памяти"},
};

// Qt keeps the OS's text (qt_error_string) of the number that failed: find the number back.
int errorNumberFromText(const QString& text)
{
    if (text.isEmpty())
        return 0;
    for (const OsReason& reason : kOsReasons)
        if (text == qt_error_string(reason.number))
            return reason.number;
    return 0;
}

QString deviceErrorReason(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::ReadError: return QStringLiteral("Ошибка чтения");
    // Qt reports a full disk on write as a resource error, whatever else it knows.
    case QFileDevice::ResourceError: return QStringLiteral("Нет места на диске");
    case QFileDevice::OpenError: return QStringLiteral("Не удалось открыть файл");
    case QFileDevice::PermissionsError: return QStringLiteral("Нет доступа");
    case QFileDevice::RenameError: return QStringLiteral("Не удалось заменить старый файл новым");
    case QFileDevice::TimeOutError: return QStringLiteral("Время ожидания истекло");
    default: return QStringLiteral("Ошибка записи");
    }
}

// A missing file in a missing folder is about the folder.
bool folderMissing(const QString& path)
{
    return !path.isEmpty() && path != QLatin1String("-") && !QFileInfo(path).absoluteDir().exists();
}

QString shownName(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString failure(const QString& path, const QString& reason)
{
    return QStringLiteral("Файл «%1» не записан: %2").arg(shownName(path), reason);
}

// /dev/stdout, /dev/fd/N and their kin stand for a descriptor already open, maybe on a regular
// file that the shell opened: written in place, since a rename cannot reach the descriptor.
bool reachesProcDescriptor(const QString& path)
{
    QString step = QFileInfo(path).absoluteFilePath();
    for (int links = 0; links < 16; ++links) {
        if (step.startsWith(QLatin1String("/proc/")))
            return true;
        const QFileInfo info(step);
        if (!info.isSymLink())
            return false;
        step = info.symLinkTarget();
    }
    return false;
}

// What decides how a path is written.
enum class Target { Standard, InPlace, Folder, Replaced };

Target targetOf(const QString& path, bool dashIsStdout)
{
    if (dashIsStdout && path == QLatin1String("-"))
        return Target::Standard;
    const QFileInfo info(path);
    if (info.isDir())
        return Target::Folder;
    if (reachesProcDescriptor(path))
        return Target::InPlace;
    // Devices, FIFOs and sockets are written in place: a rename would put a regular file in their stead.
    if (info.exists() && !info.isFile())
        return Target::InPlace;
    return Target::Replaced;
}

QString writerFailure(const QFileDevice& file, int savedErrno, const WriteOptions& options)
{
    if (file.error() == QFileDevice::NoError && options.failedWhy)
        return options.failedWhy();
    return fileErrorReason(file, savedErrno);
}

bool writeInPlace(QFile& file, const QString& path, const DeviceWriter& write, QString& error,
                  const WriteOptions& options)
{
    const bool ok = write(file);
    const int savedErrno = errno;
    if (ok && file.error() == QFileDevice::NoError)
        return true;
    error = failure(path, writerFailure(file, savedErrno, options));
    return false;
}

}  // namespace

QString osErrorReason(int errorNumber)
{
    for (const OsReason& reason : kOsReasons)
        if (reason.number == errorNumber)
            return QString::fromUtf8(reason.text);
    return QStringLiteral("Системная ошибка (код %1)").arg(errorNumber);
}

QString fileErrorReason(const QFileDevice& file, int errorNumber)
{
    int number = errorNumberFromText(file.errorString());
    if (number == 0)
        number = errorNumber;
    if (number == 0 && file.error() == QFileDevice::ResourceError)
        number = ENOSPC;
    if ((number == ENOENT || number == ENOTDIR) && folderMissing(file.fileName()))
        return QStringLiteral("Папка не найдена");
    if (number != 0)
        return osErrorReason(number);
    return deviceErrorReason(file.error());
}

bool writeFileSafely(const QString& path, const DeviceWriter& write, QString& error, const WriteOptions& options)
{
    error.clear();
    errno = 0;
    switch (targetOf(path, options.dashIsStdout)) {
    case Target::Folder:
        error = failure(path, QStringLiteral("Это папка, а не файл"));
        return false;
    case Target::Standard: {
        // Whatever the program printed before goes out first, in order.
        std::cout.flush();
        std::fflush(stdout);
        QFile out;
        const QString shown = QStringLiteral("стандартный вывод");
        if (!out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
            error = failure(shown, fileErrorReason(out, errno));
            return false;
        }
        return writeInPlace(out, shown, write, error, options);
    }
    case Target::InPlace: {
        // A regular file behind /dev/stdout is the shell's: appended to, so that ">>" keeps what it
        // holds. Devices and FIFOs have no end to seek to.
        QFile out(path);
        const QIODevice::OpenMode append = QFileInfo(path).isFile() ? QIODevice::Append : QIODevice::NotOpen;
        if (!out.open(QIODevice::WriteOnly | append | QIODevice::Unbuffered)) {
            error = failure(path, fileErrorReason(out, errno));
            return false;
        }
        return writeInPlace(out, path, write, error, options);
    }
    case Target::Replaced:
        break;
    }

    // Unbuffered: Qt 6.4's commit() ignores a buffered write that fails on flush, and would rename
    // a short file over the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = failure(path, fileErrorReason(file, errno));
        return false;
    }
    const bool ok = write(file);
    const int savedErrno = errno;
    if (!ok || file.error() != QFileDevice::NoError) {
        error = failure(path, writerFailure(file, savedErrno, options));
        file.cancelWriting();
        return false;  // the temporary file goes with `file`; the old one was never touched
    }
    if (!file.commit()) {
        error = failure(path, fileErrorReason(file, errno));
        return false;
    }
    return true;
}

bool writeFileSafely(const QString& path, const QByteArray& bytes, QString& error, const WriteOptions& options)
{
    return writeFileSafely(
        path, [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); }, error, options);
}

}  // namespace kadrion::data
