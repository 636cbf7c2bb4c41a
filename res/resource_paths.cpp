#include "resource_paths.h"

#include <QFile>

namespace kadrion::res {

bool resourcesAvailable() { return QFile::exists(QString::fromLatin1(kIconSvg)); }

}  // namespace kadrion::res
