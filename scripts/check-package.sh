#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a packager's tools check, on a configured and built tree: the menu entry, the software-centre
# entry, the site-file type and the manual pages are valid; the Debian package builds, holds each
# file where it belongs and passes lintian without errors; its unpacked programs start.
# Usage: scripts/check-package.sh [BUILD_DIR]   (scripts/test.sh runs it on its build folder)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
app_id=ru.orbelin.Kadrion
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

desktop-file-validate "dist/$app_id.desktop"
appstreamcli validate --no-net "$build_dir/dist/$app_id.metainfo.xml" >"$scratch/appstream.log" 2>&1 \
    || { cat "$scratch/appstream.log" >&2; fail "appstreamcli validate failed"; }
# Pedantic too, where the one remark left is the id's capital letter: the id names the installed
# menu entry, icons and MIME icon, which existing desktops already know by it.
appstreamcli validate --pedantic --no-net "$build_dir/dist/$app_id.metainfo.xml" >"$scratch/appstream.log" 2>&1 \
    || { cat "$scratch/appstream.log" >&2; fail "appstreamcli validate --pedantic failed"; }
remarks=$(grep -E '^[EWIP]: ' "$scratch/appstream.log" | grep -v "^P: $app_id:[0-9]*: cid-contains-uppercase-letter $app_id\$" || true)
[ -z "$remarks" ] || fail "appstreamcli validate --pedantic: $remarks"

# The site-file type as the desktop will see it: a private MIME database built from our entry.
mkdir -p "$scratch/mime/packages"
cp "dist/$app_id.mime.xml" "$scratch/mime/packages/$app_id.xml"
XDG_DATA_DIRS="$scratch" update-mime-database "$scratch/mime" 2>"$scratch/mime.log" || { cat "$scratch/mime.log" >&2; fail "bad MIME entry"; }
[ ! -s "$scratch/mime.log" ] || { cat "$scratch/mime.log" >&2; fail "MIME entry gives warnings"; }
grep -qx '50:application/x-kadrion:\*\.kadrion' "$scratch/mime/globs2" || fail "*.kadrion is not application/x-kadrion"

# Manual pages: formatted as man shows them, any warning of the formatter fails.
for page in "$build_dir"/dist/man/*.1; do
    LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >/dev/null 2>"$scratch/man.log"
    [ ! -s "$scratch/man.log" ] || { cat "$scratch/man.log" >&2; fail "$page: formatter warnings"; }
done

scripts/package.sh "$build_dir" >/dev/null
deb=$(ls "$build_dir"/kadrion_*.deb)
echo "package: $deb ($(stat -c %s "$deb") bytes)"
# No address that leads nowhere: a reserved .invalid or .example domain in the package's fields,
# the software-centre entry or the changelog.
dpkg-deb -f "$deb" >"$scratch/control"
zcat "$build_dir/dist/changelog.gz" >"$scratch/changelog" 2>/dev/null || cp "$build_dir/dist/changelog" "$scratch/changelog"
dead=$(grep -HE '\.(invalid|example)\b' "$scratch/control" "$scratch/changelog" "$build_dir/dist/$app_id.metainfo.xml" || true)
[ -z "$dead" ] || fail "addresses that lead nowhere: $dead"

# Each file where it belongs: the expected ones with their modes, and nothing outside our places.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $6 }' | sort -k2 >"$scratch/contents"
expect() {  # mode path
    grep -qx -- "$1 ./$2" "$scratch/contents" || fail "package lacks $2 (mode $1); it holds:$(printf '\n%s' "$(cat "$scratch/contents")")"
}
expect -rwxr-xr-x usr/bin/kadrion
expect -rwxr-xr-x usr/bin/kadrion-calc
expect -rw-r--r-- "usr/share/applications/$app_id.desktop"
expect -rw-r--r-- "usr/share/metainfo/$app_id.metainfo.xml"
expect -rw-r--r-- "usr/share/mime/packages/$app_id.xml"
expect -rw-r--r-- "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
for size in 16 24 32 48 64 128 256; do
    expect -rw-r--r-- "usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
done
expect -rw-r--r-- usr/share/man/man1/kadrion.1.gz
expect -rw-r--r-- usr/share/man/man1/kadrion-calc.1.gz
expect -rw-r--r-- usr/share/bash-completion/completions/kadrion-calc
expect -rw-r--r-- usr/share/doc/kadrion/copyright
expect -rw-r--r-- usr/share/doc/kadrion/changelog.gz
# The English translation and help page, which the programs look for there by name.
expect -rw-r--r-- usr/share/kadrion/translations/kadrion_en.qm
expect -rw-r--r-- usr/share/kadrion/help_en.html
data_dir=$(sed -n 's/^KADRION_BUILD_DATA_DIR:INTERNAL=//p' "$build_dir/CMakeCache.txt")
[ -n "$data_dir" ] && [ -f "$data_dir/help.html" ] || fail "no data files in the build folder"
while IFS= read -r file; do
    expect -rw-r--r-- "usr/share/kadrion/${file#"$data_dir"/}"
done < <(find "$data_dir" -type f)
allowed='^\./usr/(bin/kadrion(-calc)?|share/(applications|metainfo|mime/packages|icons/hicolor|man/man1|kadrion|doc/kadrion|bash-completion/completions)/.+)$'
stray=$(awk '{ print $2 }' "$scratch/contents" | grep -Ev "$allowed" || true)
[ -z "$stray" ] || fail "files outside their places: $stray"

# lintian, pedantic: no errors, and no remark but the ones README.md explains:
# - the programs keep their .comment section (the compiler's name): CPack's strip leaves it, where
#   Debian's own packaging tools remove it; it takes a few hundred bytes and changes nothing;
# - the help pages are in /usr/share/kadrion, not /usr/share/doc: the programs open them there
#   (help, F1), and a system may leave /usr/share/doc out.
lint_status=0
lintian --fail-on error --pedantic --display-info "$deb" >"$scratch/lintian.log" 2>&1 || lint_status=$?
grep -v 'running with root privileges' "$scratch/lintian.log" || true
[ "$lint_status" -eq 0 ] || fail "lintian reports errors"
explained='^I: kadrion: (binary-has-unneeded-section \.comment \[usr/bin/kadrion(-calc)?\]|package-contains-documentation-outside-usr-share-doc \[usr/share/kadrion/help(_en)?\.html\])$'
unexplained=$(grep -E '^[EWIPX]: ' "$scratch/lintian.log" | grep -Ev "$explained" || true)
[ -z "$unexplained" ] || fail "lintian remarks that README.md does not explain: $unexplained"

# The unpacked programs start, with the system's libraries, as installed ones would.
dpkg-deb -x "$deb" "$scratch/root"
bin="$scratch/root/usr/bin"

# Both programs carry the distribution's hardening (cmake/KadrionHardening.cmake) and no run path
# of their own, as README.md says: every compile has the flags, and hardening-check finds each
# in both programs. Control-flow integrity is the one it finds only where the system's C start
# files carry the CET marks (Debian 12's do not, so the linker leaves every program unmarked):
# there it is required; elsewhere our own objects must carry the marks and the programs the
# landing pads.
cet_flag=()
case "$(uname -m)" in x86_64 | i?86) cet_flag=(-fcf-protection=full) ;; esac
for flag in "${cet_flag[@]}" -D_FORTIFY_SOURCE=3 -fstack-protector-strong -fstack-clash-protection; do
    unflagged=$(grep -c '"command"' "$build_dir/compile_commands.json")
    flagged=$(grep '"command"' "$build_dir/compile_commands.json" | grep -c -- "$flag" || true)
    [ "$flagged" -eq "$unflagged" ] || fail "$((unflagged - flagged)) compiles lack $flag"
done
skip=()
if [ "${#cet_flag[@]}" -gt 0 ]; then
    # (Whole outputs into files first: grep -q ending a pipe early would fail it under pipefail.)
    readelf -n "$(c++ -print-file-name=Scrt1.o)" >"$scratch/start-notes" 2>&1 || true
    if ! grep -q 'x86 feature: IBT, SHSTK' "$scratch/start-notes"; then
        skip=(--nocfprotection)
        object=$(find "$build_dir/core" -name 'compute.cpp.o' | head -n 1)
        readelf -n "$object" >"$scratch/object-notes" 2>&1 || true
        grep -q 'x86 feature: IBT, SHSTK' "$scratch/object-notes" || fail "$object carries no CET marks"
    fi
else
    skip=(--nocfprotection)
fi
for program in kadrion kadrion-calc; do
    hardening-check --quiet "${skip[@]}" "$bin/$program" >"$scratch/hardening.log" 2>&1 \
        || { cat "$scratch/hardening.log" >&2; fail "$program lacks hardening"; }
    if [ "${#cet_flag[@]}" -gt 0 ]; then
        objdump -d --no-show-raw-insn "$bin/$program" >"$scratch/disassembly"
        grep -q 'endbr64' "$scratch/disassembly" || fail "$program has no landing pads (endbr64)"
    fi
    if readelf -d "$bin/$program" | grep -qE '\((RUNPATH|RPATH)\)'; then
        fail "$program carries a run path: $(readelf -d "$bin/$program" | grep -E 'RUNPATH|RPATH')"
    fi
done
"$bin/kadrion-calc" --json >"$scratch/calc.json" || fail "kadrion-calc --json failed"
grep -q '"ok": true' "$scratch/calc.json" || fail "kadrion-calc --json: no successful pass"
"$build_dir/cli/kadrion-calc" --json | cmp -s - "$scratch/calc.json" \
    || fail "the packaged kadrion-calc --json differs from the built one"
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$scratch/root/usr/share/man/man1/kadrion-calc.1.gz" | grep -q 'kadrion-calc' \
    || fail "the packaged manual page does not open"

# kadrion: its window appears on a virtual X server (first run: fresh settings), then it is ended.
mkdir -m 700 "$scratch/runtime" "$scratch/config"
cat >"$scratch/probe.sh" <<'PROBE'
#!/usr/bin/env bash
"$1" & pid=$!
for _ in $(seq 1 100); do
    if xwininfo -root -tree | grep -q '("kadrion" "Lumvero_Kadrion1.4")'; then
        kill "$pid"; wait "$pid" || true; exit 0
    fi
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; echo "kadrion ended with status $? before its window appeared" >&2; exit 1; }
    sleep 0.1
done
kill "$pid"; echo "no kadrion window within 10 s" >&2; exit 1
PROBE
chmod +x "$scratch/probe.sh"
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/config" \
    xvfb-run -a -s "-screen 0 1280x800x24" "$scratch/probe.sh" "$bin/kadrion" || fail "the packaged kadrion did not open"
echo "package checks passed"
