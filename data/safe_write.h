// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a file so that nothing is lost: a regular file is replaced only once every byte of
// the new contents is on disk (the old one stays whole on any failure), and a device, a FIFO,
// /dev/stdout or "-" is written in place, never renamed over. A FIFO that no one reads and a
// loop of symbolic links are refused at once, not waited on or replaced. Failures come back as a
// Russian message naming the file and the reason. Qt Core only: the window, kadrion-calc and the
// output library share it.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QFileDevice;
class QIODevice;

namespace kadrion::data {

// The reason (in the shown language) for an OS error number (errno): "Нет места на диске", "Нет доступа",
// "Файловая система только для чтения", ...; a general reason with the number for the rest.
QString osErrorReason(int errorNumber);

// The reason (shown language) why an operation on `file` failed, for readers and writers alike. Qt keeps
// only the OS's English text; the error number is recovered from it (or taken from
// `errorNumber`, errno saved right after the failing call, when that text is not an OS one).
// A missing file whose folder is missing too gives "Папка не найдена".
QString fileErrorReason(const QFileDevice& file, int errorNumber = 0);

// Writes the contents to an open device; false (or a device error) is a failed write.
using DeviceWriter = std::function<bool(QIODevice& device)>;

struct WriteOptions {
    bool dashIsStdout = false;              // "-" is standard output (else a file named "-")
    std::function<QString()> failedWhy;     // the reason when the writer fails with no device error
};

// Writes `path` with `write`. On failure returns false, leaves a regular file as it was, removes
// any temporary file and sets `error` to "Файл «path» не записан: reason".
bool writeFileSafely(const QString& path, const DeviceWriter& write, QString& error, const WriteOptions& options = {});

// The same for bytes ready in memory.
bool writeFileSafely(const QString& path, const QByteArray& bytes, QString& error, const WriteOptions& options = {});

}  // namespace kadrion::data
