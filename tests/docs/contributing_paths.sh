#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every repository path the contributor guide names in backticks exists, so that the guide cannot
# point at a file that was renamed or removed. A word inside backticks is taken as a path when it
# holds a slash, or names a file at the top of the tree (README.md, LICENSE, CMakeLists.txt);
# left out are what is not the repository's: the home folder (~/...), absolute and build paths
# (/..., build/...), variables, options (--...), numbers (1/1000), MIME types and addresses. A
# glob (core/checks*.cpp, translations/*.ts) must match at least one file; a trailing / must be a
# folder.
# Usage: contributing_paths.sh SOURCE_DIR [GUIDE]   (GUIDE: SOURCE_DIR/CONTRIBUTING.md)
set -uo pipefail

src=$(cd "$1" && pwd)
guide=${2:-$src/CONTRIBUTING.md}
[ -f "$guide" ] || { echo "no guide at $guide" >&2; exit 1; }

is_path() {
    local w=$1
    case "$w" in
        "~"* | /* | *"<"* | build/* | build-*/* | '$'* | -* | [0-9]* | *://* | *@* | application/* | text/*) return 1 ;;
        */*) return 0 ;;
        README.md | CONTRIBUTING.md | LICENSE | CMakeLists.txt) return 0 ;;
    esac
    return 1
}

# The spans between backticks outside fenced blocks, then their words, without the punctuation
# that may close a sentence around them.
mapfile -t words < <(awk '/^```/ { fenced = !fenced; next } !fenced' "$guide" \
    | grep -o '`[^`]*`' | tr -d '`' | tr ' ' '\n' | sed 's/[,.:;)]*$//; s/^(//' | grep -v '^$' | sort -u)

checked=0
missing=0
for word in "${words[@]}"; do
    is_path "$word" || continue
    checked=$((checked + 1))
    if [[ "$word" == *[*?[]* ]]; then
        # shellcheck disable=SC2206  # the glob is meant to expand
        matches=($src/$word)
        [ -e "${matches[0]}" ] && continue
        echo "$guide: \`$word\` matches no file" >&2
    elif [[ "$word" == */ ]]; then
        [ -d "$src/$word" ] && continue
        echo "$guide: \`$word\` is no folder" >&2
    else
        [ -e "$src/$word" ] && continue
        echo "$guide: \`$word\` does not exist" >&2
    fi
    missing=$((missing + 1))
done

echo "$checked paths named in $guide, $missing missing"
[ "$missing" -eq 0 ]
