#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs lupdate over the sources into a scratch copy of the translation files and fails when the
# result differs from the committed files: a text marked in the code but missing from them, or
# one left there after the code dropped it.
set -euo pipefail
lupdate="$1"
translations="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
"$translations/update.sh" "$lupdate" --into "$scratch"
status=0
for ts in "$translations"/*.ts; do
    name="$(basename "$ts")"
    if ! diff -u "$ts" "$scratch/$name" > "$scratch/$name.diff"; then
        echo "$name is out of date with the sources; run translations/update.sh and translate:" >&2
        grep '^[-+] *<source>' "$scratch/$name.diff" | head -20 >&2 || true
        status=1
    fi
    unfinished="$(grep -c 'type="unfinished"' "$scratch/$name" || true)"
    if [ "$unfinished" != "0" ]; then
        echo "$name: $unfinished text(s) not translated" >&2
        status=1
    fi
done
exit $status
