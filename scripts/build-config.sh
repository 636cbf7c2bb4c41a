# SPDX-License-Identifier: GPL-3.0-or-later
# The one way the scripts configure a build folder (sourced by run.sh, test.sh, package.sh and
# screenshots.sh). The same generator, build type and compiler launcher give the same compile
# commands, so a build folder one script made is reused by the next: scripts/test.sh after
# scripts/run.sh only compiles what run.sh left out (the tests), never the program again.
#
#   kadrion_configure DIR [more cmake options]   configure DIR (quietly)
#   kadrion_jobs                                 parallel jobs: KADRION_JOBS, else every core
#
# Call kadrion_configure after scripts/install-deps.sh: ccache is one of the packages it installs,
# and a launcher that appeared between two configures would change every compile command.

kadrion_jobs=${KADRION_JOBS:-$(nproc)}

kadrion_configure() {
    local dir=$1
    shift
    local launcher=()
    # ccache, where installed, makes a second build of the same sources much shorter. Paths below
    # the checkout are hashed relative to it, and the build folder's own path is left out, so that
    # another clone of the same sources (CI's) reuses what this one compiled.
    if command -v ccache >/dev/null 2>&1; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(pwd)} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
    fi
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
}
