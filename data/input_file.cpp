// SPDX-License-Identifier: GPL-3.0-or-later
#include "input_file.h"

#include <QFileInfo>

#include "language.h"
#include "safe_write.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kadrion::data {

namespace {

#ifdef Q_OS_UNIX
QString typeReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return i18n::translate("InputFile", "это папка, а не файл");
    if (S_ISFIFO(mode))
        return i18n::translate("InputFile", "это именованный канал (FIFO), а не файл");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return i18n::translate("InputFile", "это устройство, а не файл");
    if (S_ISSOCK(mode))
        return i18n::translate("InputFile", "это сокет, а не файл");
    if (!S_ISREG(mode))
        return i18n::translate("InputFile", "это не обычный файл");
    return QString();
}
#endif

}  // namespace

QString notRegularFileReason(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return osErrorReason(errno);
    return typeReason(st.st_mode);
#else
    const QFileInfo info(path);
    if (!info.exists())
        return i18n::translate("InputFile", "файл не найден");
    if (info.isDir())
        return i18n::translate("InputFile", "это папка, а не файл");
    if (!info.isFile())
        return i18n::translate("InputFile", "это не обычный файл");
    return QString();
#endif
}

bool openInputFile(QFile& file, const QString& path, QString& reason)
{
    // The program's own resources are compiled in: never a FIFO or a device.
    if (path.startsWith(QLatin1Char(':'))) {
        file.setFileName(path);
        if (file.open(QIODevice::ReadOnly))
            return true;
        reason = i18n::translate("InputFile", "файл не найден");
        return false;
    }
    reason = notRegularFileReason(path);
    if (!reason.isEmpty())
        return false;
#ifdef Q_OS_UNIX
    // Without O_NONBLOCK a FIFO put in the file's place after the look above would block the
    // open itself; the type is then read from the handle, which nothing can swap.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        reason = osErrorReason(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !(reason = typeReason(st.st_mode)).isEmpty()) {
        if (reason.isEmpty())
            reason = osErrorReason(errno);
        ::close(fd);
        return false;
    }
    // A regular file never blocks; blocking reads are what QFile expects.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.setFileName(path);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        reason = fileErrorReason(file);
        return false;
    }
    return true;
#else
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = fileErrorReason(file);
        return false;
    }
    return true;
#endif
}

}  // namespace kadrion::data
