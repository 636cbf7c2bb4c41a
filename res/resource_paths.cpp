// SPDX-License-Identifier: GPL-3.0-or-later
#include "resource_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kadrion::res {

bool resourcesAvailable() { return QFile::exists(QString::fromLatin1(kIconSvg)); }

QStringList dataDirectories(const QString& programDir)
{
    QStringList dirs;
    const QString overridden = qEnvironmentVariable("KADRION_DATA_DIR");
    if (!overridden.isEmpty())
        dirs << QDir::cleanPath(overridden);
    if (!programDir.isEmpty())
        dirs << QDir::cleanPath(programDir + QLatin1Char('/') + QStringLiteral(KADRION_DATA_FROM_BIN));
    // Through Qt, so the same holds on every system (XDG_DATA_DIRS here, the program's folders on
    // Windows); useful when the program was moved away from its data.
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        const QString candidate = QDir::cleanPath(dir + QStringLiteral("/kadrion"));
        if (!dirs.contains(candidate))
            dirs << candidate;
    }
    return dirs;
}

QString findDataFile(const QString& relative, const QString& programDir)
{
    for (const QString& dir : dataDirectories(programDir)) {
        const QFileInfo file(dir + QLatin1Char('/') + relative);
        if (file.isFile())
            return file.filePath();
    }
    return {};
}

QString findDataFile(const QString& relative)
{
    return findDataFile(relative, QCoreApplication::applicationDirPath());
}

}  // namespace kadrion::res
