// SPDX-License-Identifier: GPL-3.0-or-later
#include "full_disk.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace kadrion::test {

namespace {

constexpr const char* kFiller = "filler";

}  // namespace

FullDisk::FullDisk(const QString& oldName, const QByteArray& oldBytes) : oldName_(oldName)
{
    const QByteArray where = QFile::encodeName(dir_.path());
    mounted_ = ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") == 0;
    QFile old(oldPath());
    if (old.open(QIODevice::WriteOnly))
        old.write(oldBytes);
    old.close();
    if (!mounted_)
        return;
    // Every page but none: a new file then gets no byte in.
    QFile filler(QDir(dir_.path()).filePath(QString::fromLatin1(kFiller)));
    if (filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const QByteArray page(4096, 'x');
        while (filler.write(page) == page.size()) {
        }
        const QByteArray byte(1, 'x');
        while (filler.write(byte) == 1) {
        }
    }
}

FullDisk::~FullDisk()
{
    if (mounted_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

QString FullDisk::oldPath() const
{
    return QDir(dir_.path()).filePath(oldName_);
}

QString FullDisk::expectedReason() const
{
    return mounted_ ? QStringLiteral("Нет места на диске") : QStringLiteral("Файл слишком велик");
}

QStringList FullDisk::names() const
{
    QStringList list = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                   QDir::Name);
    list.removeAll(QString::fromLatin1(kFiller));
    return list;
}

QStringList FullDisk::command(const QString& program, const QStringList& args) const
{
    if (mounted_)
        return QStringList{program} + args;
    // An ignored SIGXFSZ stays ignored across exec: the write then fails with EFBIG.
    return QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                       QStringLiteral("trap '' XFSZ; ulimit -f 0; exec \"$0\" \"$@\""), program}
           + args;
}

FullDisk::LimitGuard::LimitGuard(bool active) : active(active)
{
    if (!active)
        return;
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    soft = limit.rlim_cur;
    limit.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FullDisk::LimitGuard::~LimitGuard()
{
    if (!active)
        return;
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = soft;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

QString deviceNode(const QString& dir, Device device)
{
    const bool full = device == Device::Full;
    const QString path = QDir(dir).filePath(full ? QStringLiteral("full") : QStringLiteral("null"));
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, full ? 7 : 3)) == 0
        && isCharacterDevice(path))
        return path;
    if (::geteuid() == 0)
        return {};
    return full ? QStringLiteral("/dev/full") : QStringLiteral("/dev/null");
}

bool isCharacterDevice(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

FifoReader::FifoReader(const QString& dir, const QString& name) : path_(QDir(dir).filePath(name))
{
    made_ = ::mkfifo(QFile::encodeName(path_).constData(), 0600) == 0;
    if (!made_)
        return;
    thread_ = std::make_unique<std::thread>([this] {
        QFile fifo(path_);
        if (fifo.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            bytes_ = fifo.readAll();
    });
}

FifoReader::~FifoReader()
{
    take();
}

QByteArray FifoReader::take()
{
    if (thread_) {
        // A reader still waiting for a writer that never came is freed by opening the other end once.
        const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        thread_->join();
        thread_.reset();
    }
    return bytes_;
}

}  // namespace kadrion::test
