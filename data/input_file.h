// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a file the program reads (a site, a profile file, a batch CSV). Only a regular file
// is read: a FIFO would block until a writer comes, a device may never end, a folder is no
// file; each is refused before anything is read or waited on.
#pragma once

#include <QFile>
#include <QString>

namespace kadrion::data {

// Why path is not a regular file that can be opened (Russian, without the file's name, e.g.
// "это именованный канал (FIFO), а не файл"); empty when it is one. Follows symlinks.
QString notRegularFileReason(const QString& path);

// Opens path into file for reading, refusing anything but a regular file. The check holds
// against a swap between looking and opening: the file is opened without waiting and its type
// is checked on the open handle. False with the Russian reason (as above) otherwise.
bool openInputFile(QFile& file, const QString& path, QString& reason);

}  // namespace kadrion::data
