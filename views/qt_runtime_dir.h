// SPDX-License-Identifier: GPL-3.0-or-later
// A private runtime folder for Qt in headless tools and tests.
#pragma once

#include <memory>

class QTemporaryDir;

namespace kadrion {

// Without a session's runtime folder (XDG_RUNTIME_DIR, owner-only) Qt warns on stderr. This
// points XDG_RUNTIME_DIR at a fresh owner-only folder that lives as long as the object: only when
// none is set, or always (a tool whose child processes must not share the user's session).
// Make it before the application object and keep it alive after it.
class QtRuntimeDir {
public:
    enum class Use { WhenUnset, Always };
    explicit QtRuntimeDir(Use use = Use::WhenUnset);
    ~QtRuntimeDir();
    QtRuntimeDir(const QtRuntimeDir&) = delete;
    QtRuntimeDir& operator=(const QtRuntimeDir&) = delete;

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

}  // namespace kadrion
