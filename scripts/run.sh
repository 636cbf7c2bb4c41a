#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Kadrion and starts it. Usage: scripts/run.sh [kadrion's arguments]
# Builds what the README goes on to use: the window, kadrion-calc, the manual pages and every other
# installed file, so `cmake --install build --prefix ~/.local` works after it.
# Without a display (no DISPLAY or WAYLAND_DISPLAY) it runs the window under a virtual X server
# (xvfb-run), which shows nothing on screen; on a desktop it opens the window normally.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

# Configured as scripts/test.sh configures it, so that the tests built later reuse this build.
. scripts/build-config.sh
kadrion_configure build
cmake --build build -j "$kadrion_jobs" --target kadrion_installable

echo "run: built the window build/app/kadrion, the command-line calculator build/cli/kadrion-calc"
echo "run: and the manual pages build/dist/man/kadrion.1, build/dist/man/kadrion-calc.1 (man -l FILE);"
echo "run: cmake --install build --prefix ~/.local installs them."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: no display found; starting Kadrion on a virtual display (xvfb-run)."
    echo "run: to see the window, run this on a desktop session, or use build/cli/kadrion-calc."
    exec xvfb-run -a -s "-screen 0 1280x800x24" build/app/kadrion "$@"
fi
exec build/app/kadrion "$@"
