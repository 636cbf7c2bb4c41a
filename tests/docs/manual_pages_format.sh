#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Formats each manual page as `man` shows it, with the formatter's warnings on; any warning, an
# empty page or a page without its NAME and FILES fails.
# Usage: manual_pages_format.sh PAGE.1...
set -uo pipefail
failures=0
for page in "$@"; do
    out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>"${TMPDIR:-/tmp}/man-warnings.$$")
    status=$?
    warnings=$(cat "${TMPDIR:-/tmp}/man-warnings.$$"); rm -f "${TMPDIR:-/tmp}/man-warnings.$$"
    if [ "$status" -ne 0 ] || [ -n "$warnings" ]; then
        echo "$page: man ended with status $status; warnings:" >&2; echo "$warnings" >&2
        failures=$((failures + 1))
    fi
    for heading in NAME FILES; do
        grep -qx "$heading" <<<"$out" || { echo "$page: no $heading section as formatted" >&2; failures=$((failures + 1)); }
    done
done
[ "$failures" -eq 0 ] && echo "$# manual pages format without warnings"
[ "$failures" -eq 0 ]
