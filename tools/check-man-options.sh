#!/usr/bin/env bash
# Compares the options a man page documents with the options its program's --help lists.
#
# Usage: check-man-options.sh PAGE.1 PROGRAM [PAGE.1 PROGRAM ...]
# A page's options are the long options that open an entry (.TP) of its OPTIONS section; the
# program's are the long options that open an indented line of its --help output (an option
# named inside another one's description, or in the notes below the list, is not counted). A program that does not exist
# (not built) is skipped with a note. Exits 1 when any pair differs, listing what is missing
# on each side.
set -euo pipefail
export QT_QPA_PLATFORM=offscreen LC_ALL=C

page_options() {
    awk '
        /^\.SH/ { in_options = ($2 == "OPTIONS") ; next }
        in_options && /^\.TP/ { tag = 1; next }
        in_options && tag { print; tag = 0 }
    ' "$1" | sed 's/\\-/-/g' | grep -oE -- '--[A-Za-z][A-Za-z0-9-]*' | sort -u || true
}

help_options() {
    timeout 20 "$1" --help 2>&1 | grep -oE -- '^ +--[A-Za-z][A-Za-z0-9-]*' | tr -d ' ' |
        sort -u || true
}

if [ $# -eq 0 ] || [ $(($# % 2)) -ne 0 ]; then
    echo "usage: $0 PAGE.1 PROGRAM [PAGE.1 PROGRAM ...]" >&2
    exit 2
fi

failed=0
while [ $# -gt 0 ]; do
    page=$1 program=$2
    shift 2
    if [ ! -x "$program" ]; then
        echo "skipped: $program is not built"
        continue
    fi
    documented=$(page_options "$page")
    listed=$(help_options "$program")
    if [ -z "$listed" ]; then
        echo "FAIL: $program --help lists no long options"
        failed=1
        continue
    fi
    only_page=$(comm -23 <(echo "$documented") <(echo "$listed"))
    only_help=$(comm -13 <(echo "$documented") <(echo "$listed"))
    if [ -n "$only_page$only_help" ]; then
        echo "FAIL: $page and $program --help disagree"
        [ -z "$only_page" ] || echo "  only in the man page: $(tr "\n" " " <<<"$only_page")"
        [ -z "$only_help" ] || echo "  only in --help: $(tr "\n" " " <<<"$only_help")"
        failed=1
    else
        echo "ok: $page documents the $(wc -l <<<"$listed") options of $program --help"
    fi
done
exit $failed
