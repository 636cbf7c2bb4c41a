#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes the screenshots under docs/screenshots that README.md and the software-centre entry show:
# the main window with examples/north.kadrion open, and its checks window with the feasibility map
# (with the check settings the example was saved with). Drawn off-screen with first-run settings,
# so they come out the same on any machine with the packages of scripts/install-deps.sh.
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build; configured here when it is not yet)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
scripts/install-deps.sh
. scripts/build-config.sh
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    kadrion_configure "$build_dir"
fi
cmake --build "$build_dir" -j "$kadrion_jobs" --target kadrion-screenshots

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
mkdir -p docs/screenshots
# The same check settings as the command that wrote the example (README.md).
XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen \
    "$build_dir/tests/app/kadrion-screenshots" examples/north.kadrion docs/screenshots \
    profile=basic shutter=1/1000 lens=5-50 2> >(grep -v 'This plugin does not support' >&2)
ls -l docs/screenshots/main-window.png docs/screenshots/checks-window.png
