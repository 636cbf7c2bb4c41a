// SPDX-License-Identifier: GPL-3.0-or-later
#include "safe_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "language.h"

namespace kadrion::data {

namespace {

// Error numbers with a reason of their own; the rest get the general one with the number.
struct OsReason {
    int number;
    const char* text;
};

constexpr OsReason kOsReasons[] = {
    {ENOSPC, QT_TRANSLATE_NOOP("SafeWrite", "Нет места на диске")},
#ifdef EDQUOT
    {EDQUOT, QT_TRANSLATE_NOOP("SafeWrite", "Нет места на диске")},
#endif
    {EACCES, QT_TRANSLATE_NOOP("SafeWrite", "Нет доступа")},
    {EPERM, QT_TRANSLATE_NOOP("SafeWrite", "Нет доступа")},
    {EROFS, QT_TRANSLATE_NOOP("SafeWrite", "Файловая система только для чтения")},
    {ENOENT, QT_TRANSLATE_NOOP("SafeWrite", "Файл не найден")},
    {ENOTDIR, QT_TRANSLATE_NOOP("SafeWrite", "Папка не найдена")},
    {EISDIR, QT_TRANSLATE_NOOP("SafeWrite", "Это папка, а не файл")},
    {EFBIG, QT_TRANSLATE_NOOP("SafeWrite", "Файл слишком велик")},
    {EIO, QT_TRANSLATE_NOOP("SafeWrite", "Ошибка ввода-вывода")},
    {EMFILE, QT_TRANSLATE_NOOP("SafeWrite", "Открыто слишком много файлов")},
    {ENFILE, QT_TRANSLATE_NOOP("SafeWrite", "Открыто слишком много файлов")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("SafeWrite", "Слишком длинное имя файла")},
    {ELOOP, QT_TRANSLATE_NOOP("SafeWrite", "Слишком много символических ссылок")},
    {EBUSY, QT_TRANSLATE_NOOP("SafeWrite", "Файл занят")},
    {ETXTBSY, QT_TRANSLATE_NOOP("SafeWrite", "Файл занят")},
    {EEXIST, QT_TRANSLATE_NOOP("SafeWrite", "Файл уже существует")},
    {EPIPE, QT_TRANSLATE_NOOP("SafeWrite", "Читающая сторона канала закрыта")},
    {ENXIO, QT_TRANSLATE_NOOP("SafeWrite", "Устройство недоступно")},
    {ENODEV, QT_TRANSLATE_NOOP("SafeWrite", "Устройство недоступно")},
    {EAGAIN, QT_TRANSLATE_NOOP("SafeWrite", "Файл временно недоступен")},
    {EINVAL, QT_TRANSLATE_NOOP("SafeWrite", "Недопустимая операция с файлом")},
    {ENOMEM, QT_TRANSLATE_NOOP("SafeWrite", "Недостаточно памяти")},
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
    case QFileDevice::ReadError: return i18n::translate("SafeWrite", "Ошибка чтения");
    // Qt reports a full disk on write as a resource error, whatever else it knows.
    case QFileDevice::ResourceError: return i18n::translate("SafeWrite", "Нет места на диске");
    case QFileDevice::OpenError: return i18n::translate("SafeWrite", "Не удалось открыть файл");
    case QFileDevice::PermissionsError: return i18n::translate("SafeWrite", "Нет доступа");
    case QFileDevice::RenameError: return i18n::translate("SafeWrite", "Не удалось заменить старый файл новым");
    case QFileDevice::TimeOutError: return i18n::translate("SafeWrite", "Время ожидания истекло");
    default: return i18n::translate("SafeWrite", "Ошибка записи");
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
    return i18n::translate("SafeWrite", "Файл «%1» не записан: %2").arg(shownName(path), reason);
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
enum class Target { Standard, InPlace, Folder, Loop, Replaced };

Target targetOf(const QString& path, bool dashIsStdout)
{
    if (dashIsStdout && path == QLatin1String("-"))
        return Target::Standard;
    // Links that lead round in a circle name no file; a rename would put one in the link's stead.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 && errno == ELOOP)
        return Target::Loop;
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

bool isFifo(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// How long a FIFO with no reader is given for one to come: a reader started beside the writer
// ("cat pipe & kadrion-calc ... pipe") may open its end a moment later.
constexpr int kFifoReaderWaitMs = 1000;
constexpr int kFifoReaderStepMs = 10;

// Opens a device, a FIFO or a descriptor's path for writing. Without O_NONBLOCK, opening a FIFO
// that no one reads would wait for a reader forever; once open, writes block again as usual, so
// that a slow reader gets every byte.
bool openInPlace(QFile& file, const QString& path, QString& reason)
{
    // A regular file behind /dev/stdout is the shell's: appended to, so that ">>" keeps what it
    // holds. Devices and FIFOs have no end to seek to.
    const int append = QFileInfo(path).isFile() ? O_APPEND : 0;
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    int number = 0;
    for (int waited = 0;; waited += kFifoReaderStepMs) {
        fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | append);
        number = errno;
        if (fd >= 0 || number != ENXIO || waited >= kFifoReaderWaitMs || !isFifo(path))
            break;
        ::usleep(kFifoReaderStepMs * 1000);
    }
    if (fd < 0) {
        reason = number == ENXIO && isFifo(path) ? i18n::translate("SafeWrite", "Канал никто не читает")
                                                 : osErrorReason(number);
        return false;
    }
    errno = 0;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1
        || !file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        const int failed = errno;
        ::close(fd);
        reason = failed != 0 ? osErrorReason(failed) : deviceErrorReason(file.error());
        return false;
    }
    return true;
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
            return i18n::translate("SafeWrite", reason.text);
    return i18n::translate("SafeWrite", "Системная ошибка (код %1)").arg(errorNumber);
}

QString fileErrorReason(const QFileDevice& file, int errorNumber)
{
    int number = errorNumberFromText(file.errorString());
    if (number == 0)
        number = errorNumber;
    if (number == 0 && file.error() == QFileDevice::ResourceError)
        number = ENOSPC;
    if ((number == ENOENT || number == ENOTDIR) && folderMissing(file.fileName()))
        return i18n::translate("SafeWrite", "Папка не найдена");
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
        error = failure(path, i18n::translate("SafeWrite", "Это папка, а не файл"));
        return false;
    case Target::Loop:
        error = failure(path, osErrorReason(ELOOP));
        return false;
    case Target::Standard: {
        // Whatever the program printed before goes out first, in order.
        std::cout.flush();
        std::fflush(stdout);
        QFile out;
        const QString shown = i18n::translate("SafeWrite", "стандартный вывод");
        if (!out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
            error = failure(shown, fileErrorReason(out, errno));
            return false;
        }
        return writeInPlace(out, shown, write, error, options);
    }
    case Target::InPlace: {
        QFile out;
        QString reason;
        if (!openInPlace(out, path, reason)) {
            error = failure(path, reason);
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
