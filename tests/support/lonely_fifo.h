// SPDX-License-Identifier: GPL-3.0-or-later
// A FIFO that no one reads, for the writers' tests. A writer that wrongly waits for a reader is
// freed after a while by one that reads and drops whatever comes, so that the fault shows as a
// failed expectation and not as a test that never ends.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kadrion::test {

class LonelyFifo {
public:
    LonelyFifo(const QString& dir, const QString& name, std::chrono::seconds patience = std::chrono::seconds(10))
        : path_(QDir(dir).filePath(name))
    {
        made_ = ::mkfifo(QFile::encodeName(path_).constData(), 0600) == 0;
        if (made_)
            thread_ = std::thread([this, patience] { watch(patience); });
    }

    ~LonelyFifo()
    {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    LonelyFifo(const LonelyFifo&) = delete;
    LonelyFifo& operator=(const LonelyFifo&) = delete;

    QString path() const { return path_; }
    bool made() const { return made_; }
    // Whether a writer stayed so long that it had to be given a reader.
    bool writerWaited() const
    {
        const std::lock_guard lock(mutex_);
        return freed_;
    }

private:
    void watch(std::chrono::seconds patience)
    {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, patience, [this] { return stop_; }))
            return;
        // Non-blocking: opening the reading end must not wait for a writer either.
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        freed_ = true;
        lock.unlock();
        if (fd < 0)
            return;
        // Kept open until the test ends, so that a late writer never meets a closed pipe.
        char buffer[4096];
        for (;;) {
            {
                const std::lock_guard stopLock(mutex_);
                if (stop_)
                    break;
            }
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0 && ::read(fd, buffer, sizeof buffer) == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));  // no writer now: no busy loop
        }
        ::close(fd);
    }

    QString path_;
    bool made_ = false;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool freed_ = false;
    std::thread thread_;
};

}  // namespace kadrion::test
