#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Brings the translation files up to date with the sources: every text marked for translation
# in an area's folders goes into that area's .ts file, new ones as "unfinished", vanished ones out.
# Then translate the unfinished ones (Qt Linguist, or by hand in the XML).
#
#   translations/update.sh [LUPDATE]            update translations/*.ts in place
#   translations/update.sh LUPDATE --into DIR   write the updated files into DIR (the tests' check)
# KADRION_TS_AREA=core (window, output) limits the run to one area.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
lupdate="${1:-$(command -v lupdate6 || command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}"
into="$here"
if [ "${2:-}" = "--into" ]; then
    into="$3"
    mkdir -p "$into"
fi

# area: folders. One file per area, so that a context lives in one file only.
areas=(
    "core:core data"
    "window:app views"
    "output:output cli"
)
for entry in "${areas[@]}"; do
    area="${entry%%:*}"
    read -r -a folders <<< "${entry#*:}"
    [ -z "${KADRION_TS_AREA:-}" ] || [ "$KADRION_TS_AREA" = "$area" ] || continue
    ts="kadrion_${area}_en.ts"
    [ "$into" = "$here" ] || cp "$here/$ts" "$into/$ts" 2>/dev/null || true
    (cd "$root" && "$lupdate" -silent -source-language ru_RU -target-language en -locations none -no-obsolete \
        -tr-function-alias QT_TRANSLATE_NOOP+=KADRION_TR_NOOP,QT_TRANSLATE_N_NOOP+=KADRION_TR_N_NOOP \
        -extensions cpp,h "${folders[@]}" -ts "$into/$ts")
done
