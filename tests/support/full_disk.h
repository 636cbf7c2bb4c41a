// SPDX-License-Identifier: GPL-3.0-or-later
// A folder where writing a file fails as on a full disk, for the writers' tests. As root it is a
// small tmpfs filled to the last page (writes fail with ENOSPC); where mounting is refused (no
// root, a sandbox), a file-size limit of zero makes the same writes fail with EFBIG instead.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <thread>

namespace kadrion::test {

class FullDisk {
public:
    // Mounts and fills, or settles for the size limit; the old file is written before filling.
    FullDisk(const QString& oldName, const QByteArray& oldBytes);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString dir() const { return dir_.path(); }
    QString oldPath() const;
    // What a write here fails with, as the program words it.
    QString expectedReason() const;
    // The folder's names, sorted, the filler left out: a stray temporary file shows here.
    QStringList names() const;

    // Runs `call` with writes failing here (the size limit only for its duration).
    template <class F>
    auto whileFull(F&& call)
    {
        LimitGuard guard(!mounted_);
        return call();
    }

    // A program and its arguments wrapped so that its writes fail here as well.
    QStringList command(const QString& program, const QStringList& args) const;

private:
    struct LimitGuard {
        explicit LimitGuard(bool active);
        ~LimitGuard();
        bool active;
        unsigned long long soft = 0;
    };

    QTemporaryDir dir_;
    QString oldName_;
    bool mounted_ = false;
};

enum class Device { Null, Full };

// A device node like /dev/null or /dev/full made in `dir` (as root), so that a writer that
// wrongly replaces it harms no one; elsewhere the system's own node, which a normal user cannot
// replace. Empty when neither is safe to use.
QString deviceNode(const QString& dir, Device device);

// Whether `path` is a character device (as /dev/null and /dev/full are).
bool isCharacterDevice(const QString& path);

// A FIFO in `dir` named `name`, with a thread reading everything written to it until the writer
// closes; take() joins it and returns the bytes.
class FifoReader {
public:
    FifoReader(const QString& dir, const QString& name);
    ~FifoReader();
    QString path() const { return path_; }
    bool made() const { return made_; }
    QByteArray take();

private:
    QString path_;
    bool made_ = false;
    QByteArray bytes_;
    std::unique_ptr<std::thread> thread_;
};

}  // namespace kadrion::test
