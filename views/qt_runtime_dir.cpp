// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_runtime_dir.h"

#include <QFile>
#include <QTemporaryDir>

namespace kadrion {

QtRuntimeDir::QtRuntimeDir(Use use)
{
    if (use == Use::WhenUnset && !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    auto dir = std::make_unique<QTemporaryDir>();
    if (!dir->isValid())
        return;   // Qt only warns: go on without one
    QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir->path()));
    dir_ = std::move(dir);
}

QtRuntimeDir::~QtRuntimeDir() = default;

}  // namespace kadrion
