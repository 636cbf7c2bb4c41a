#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of Kadrion: build-package/kadrion_<version>_<arch>.deb, installable with
#   apt-get install ./build-package/kadrion_*.deb   (as root, or with sudo before it)
# Usage: scripts/package.sh [BUILD_DIR]
# With a build folder that is already configured (scripts/test.sh passes its own) the package is
# made from it; otherwise BUILD_DIR (default build-package) is configured without tests and
# benchmarks. The binaries are stripped in the package.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build-package}

scripts/install-deps.sh

. scripts/build-config.sh
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    kadrion_configure "$build_dir" -DKADRION_BUILD_TESTS=OFF -DKADRION_BUILD_BENCH=OFF
fi
cmake --build "$build_dir" -j "$kadrion_jobs"
rm -f "$build_dir"/kadrion_*.deb
(cd "$build_dir" && cpack -G DEB >cpack.log 2>&1) || { cat "$build_dir/cpack.log" >&2; exit 1; }
ls "$build_dir"/kadrion_*.deb
