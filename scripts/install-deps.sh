#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building, running and testing Kadrion needs on Debian 12. Safe to run again:
# it asks apt only for packages that are missing and generates the Russian locale once.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins libgl-dev
    fonts-liberation2 fonts-dejavu-core
    libgtest-dev libgmock-dev libbenchmark-dev libcsv-dev
    qt6-translations-l10n
    xvfb xauth poppler-utils locales
    clang libclang-rt-14-dev
    desktop-file-utils appstream shared-mime-info man-db groff-base dpkg-dev file lintian x11-utils
    devscripts ccache
    libeigen3-dev
    qt6-l10n-tools qt6-tools-dev
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
        echo "install-deps: run as root or install sudo" >&2; exit 1
    fi
fi

# Another package manager (an unattended upgrade, a software centre, a second run of this script)
# may hold the package locks: wait for it, a bounded time, saying so, instead of failing at once.
lock_wait=${KADRION_APT_LOCK_WAIT:-600}
apt_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)
lock_holder() {  # prints "PID PATH" of the first held package lock, nothing when none is held
    command -v lslocks >/dev/null 2>&1 || return 0
    local pid path
    while read -r pid path; do
        for lock in "${apt_locks[@]}"; do
            [ "$path" = "$lock" ] && { echo "$pid $path"; return 0; }
        done
    done < <(lslocks --noheadings --raw --output PID,PATH 2>/dev/null)
    return 0
}
wait_for_package_lock() {
    local holder waited=0 said=""
    while holder=$(lock_holder) && [ -n "$holder" ]; do
        if [ "$waited" -ge "$lock_wait" ]; then
            echo "install-deps: ${holder#* } is still held by process ${holder%% *} after ${lock_wait} s; stop that package manager or run again later (KADRION_APT_LOCK_WAIT sets the wait)" >&2
            exit 1
        fi
        if [ -z "$said" ]; then
            echo "install-deps: ${holder#* } is held by process ${holder%% *} ($(ps -o comm= -p "${holder%% *}" 2>/dev/null || echo "another package manager")); waiting for it, up to ${lock_wait} s"
            said=1
        fi
        sleep 2
        waited=$((waited + 2))
    done
    [ -z "$said" ] || echo "install-deps: the package lock is free after ${waited} s"
}
# apt's own wait covers the lock taken between our look and its start.
apt_get() { $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$lock_wait" "$@"; }

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "install-deps: installing ${missing[*]}"
    wait_for_package_lock
    apt_get update -qq
    wait_for_package_lock
    apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The locale tests switch the process to Russian number conventions.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
    $SUDO localedef -i ru_RU -c -f UTF-8 -A /usr/share/locale/locale.alias ru_RU.UTF-8 || true
fi
