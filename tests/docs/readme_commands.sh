#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every command README.md shows (its indented lines, in order) as a reader would type them,
# in a scratch folder laid out like the repository: build/ is the built tree, examples/ a copy of
# ours, and the home folder is empty, so `~/.local` and the profiles folder are the scratch's own.
# Each command must end with status 0, or with the status its line documents as "# status N".
# Usage: readme_commands.sh SOURCE_DIR BUILD_DIR   (CTest runs it as readme_commands, tests/docs)
set -uo pipefail

src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
readme="$src/README.md"

# Commands left out, each exactly as the README writes it, and why. Each must still be in the
# README, so this list cannot keep a command the README no longer shows.
skipped=(
    # Install packages through apt-get (root or sudo) and open the window or build trees of their own.
    "scripts/run.sh"
    "scripts/test.sh"
    "scripts/test.sh --quick"
    "scripts/package.sh"
    "apt-get install ./build-package/kadrion_*.deb"
    "KADRION_SKIP_PACKAGE=1 KADRION_SKIP_ASAN=1 KADRION_SKIP_TSAN=1 KADRION_SKIP_FUZZ=1 scripts/test.sh  # plain build and suites only, as --quick"
    "KADRION_FUZZ_SECONDS=600 KADRION_SKIP_ASAN=1 scripts/test.sh  # longer fuzzing"
    # Over two minutes of soak, and CTest inside CTest.
    "ctest --test-dir build -L soak --output-on-failure"
    # Builds in the shared tree and measures for minutes; its figures mean nothing on a busy machine.
    "cmake --build build --target kadrion-bench && build/bench/kadrion-bench"
)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
work="$scratch/work"
mkdir -p "$work" "$scratch/home"
mkdir -m 700 "$scratch/runtime"
cp -r "$src/examples" "$work/examples"
ln -s "$build" "$work/build"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime"
unset XDG_CONFIG_HOME XDG_DATA_HOME DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

[ -x "$build/cli/kadrion-calc" ] || { echo "no $build/cli/kadrion-calc: run scripts/run.sh or scripts/test.sh first" >&2; exit 1; }

# The indented lines outside tables and fenced blocks: the README's command blocks.
mapfile -t commands < <(awk '/^```/ { fenced = !fenced; next } !fenced && /^    [^ ]/ { sub(/^    /, ""); print }' "$readme")
[ "${#commands[@]}" -ge 10 ] || { echo "only ${#commands[@]} commands found in $readme" >&2; exit 1; }

failures=0
for skip in "${skipped[@]}"; do
    printf '%s\n' "${commands[@]}" | grep -qxF -- "$skip" || { echo "skipped command no longer in the README: $skip" >&2; failures=$((failures + 1)); }
done

ran=0
for command in "${commands[@]}"; do
    if printf '%s\n' "${skipped[@]}" | grep -qxF -- "$command"; then
        echo "skip: $command"
        continue
    fi
    expected=0
    if [[ "$command" =~ \#\ status\ ([0-9]+) ]]; then expected=${BASH_REMATCH[1]}; fi
    (cd "$work" && timeout 600 bash -c "$command") >"$scratch/out" 2>"$scratch/err" </dev/null
    status=$?
    ran=$((ran + 1))
    if [ "$status" -eq "$expected" ]; then
        echo "ok ($status): $command"
    else
        echo "FAILED: status $status, expected $expected: $command" >&2
        tail -n 20 "$scratch/out" "$scratch/err" >&2
        failures=$((failures + 1))
    fi
done

# What the commands promise to write, where a reader would look for it.
for file in scheme.png camera.png table.png boxes.json north.pdf results.csv map.png my-site.kadrion \
        "$HOME/.local/bin/kadrion" "$HOME/.local/bin/kadrion-calc" \
        "$HOME/.local/share/man/man1/kadrion.1.gz" "$HOME/.local/share/man/man1/kadrion-calc.1.gz" \
        "$HOME/.local/share/kadrion/help.html"; do
    case "$file" in /*) path=$file ;; *) path="$work/$file" ;; esac
    [ -s "$path" ] || { echo "missing or empty after the commands: $file" >&2; failures=$((failures + 1)); }
done
# The batch: the spreadsheet's rows planned, its sensor "1/2,7" read as 1/2.7, the row with L = 0
# refused; a report for each row, named by its line and name.
for row in 'Северный въезд;.*;1/2,7;.*;ok;' 'Южный въезд;.*;ok;' 'Шлагбаум парковки;.*;ok;' 'ворота 2.*;invalid;'; do
    grep -q "$row" "$work/results.csv" 2>/dev/null || { echo "results.csv: no row like $row" >&2; failures=$((failures + 1)); }
done
for report in '2-Северный въезд.pdf' '5-Склад, ворота 2.pdf'; do
    [ -s "$work/reports/$report" ] || { echo "no reports/$report" >&2; failures=$((failures + 1)); }
done
# The installed calculator runs from its new place.
"$HOME/.local/bin/kadrion-calc" --json >"$scratch/installed.json" 2>/dev/null
grep -q '"ok": true' "$scratch/installed.json" || { echo "the installed kadrion-calc --json failed" >&2; failures=$((failures + 1)); }

echo "ran $ran README commands, skipped ${#skipped[@]}; $failures failures"
[ "$failures" -eq 0 ]
