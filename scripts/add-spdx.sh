#!/usr/bin/env bash
# Puts the licence line at the top of every source that lacks one: "// SPDX-License-Identifier:
# GPL-3.0-or-later" as the first line of each .h and .cpp (and their .in templates), "# SPDX-..."
# as the first line of each CMakeLists.txt and CMake module, and after the shebang (or first,
# without one) of each shell and Python script. A file that already names a licence in its first two lines is left as it is, so
# the script may run again at any time; it prints what it changed.
# Usage: scripts/add-spdx.sh [--check]   (--check changes nothing and fails when a file lacks it)
# The test spdx_lines (tests/docs/) runs the check.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case "${1:-}" in
    "") ;;
    --check) check=1 ;;
    *) echo "usage: scripts/add-spdx.sh [--check]" >&2; exit 2 ;;
esac

licence=GPL-3.0-or-later

# The sources: the files Git knows or would add (new ones too), or, outside a Git checkout, every
# file below here except the build folders'.
sources() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z --cached --others --exclude-standard
    else
        find . \( -path './build*' -o -path './.git' \) -prune -o -type f -print0 | sed -z 's|^\./||'
    fi
}

# How a file's licence line is written: "//" or "#"; nothing for a file that takes none.
comment_of() {
    case "$1" in
        *.h | *.cpp | *.h.in | *.cpp.in) echo "//" ;;
        CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.py) echo "#" ;;
    esac
}

lacking=0
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue   # deleted in the work tree, or a link to a folder
    mark=$(comment_of "$file")
    [ -n "$mark" ] || continue
    head -n 2 "$file" | grep -q 'SPDX-License-Identifier:' && continue
    lacking=$((lacking + 1))
    if [ "$check" = 1 ]; then
        echo "no licence line: $file" >&2
        continue
    fi
    line="$mark SPDX-License-Identifier: $licence"
    scratch=$(mktemp "$file.spdx.XXXXXX")
    if head -c 2 "$file" | grep -q '^#!'; then
        { head -n 1 "$file"; echo "$line"; tail -n +2 "$file"; } >"$scratch"
    else
        { echo "$line"; cat "$file"; } >"$scratch"
    fi
    # Keep the file's mode (scripts stay executable), then put it in place whole.
    chmod --reference="$file" "$scratch"
    mv "$scratch" "$file"
    echo "spdx: $file"
done < <(sources)

if [ "$check" = 1 ] && [ "$lacking" -gt 0 ]; then
    echo "$lacking sources lack the licence line; scripts/add-spdx.sh adds it" >&2
    exit 1
fi
exit 0
