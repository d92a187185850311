#!/usr/bin/env bash
# The windows' translations: brings translations/*.ts up to date with the code (--update), or
# checks that they are (--check): every text the code marks for translation is in its
# program's English catalogue with a finished translation, and nothing unfinished, obsolete or
# vanished is left there. The source language of every text is Russian; a program's Russian
# catalogue (<program>_ru.ts) holds only the plural forms of its source texts (texts with %n).
# Usage: tools/translations.sh --update|--check [LUPDATE]
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1-}
lupdate=${2:-/usr/lib/qt6/bin/lupdate}
if [ "$mode" != --update ] && [ "$mode" != --check ] || [ $# -gt 2 ]; then
  echo "usage: $0 --update|--check [LUPDATE]" >&2
  exit 2
fi
if [ ! -x "$lupdate" ]; then
  echo "$0: lupdate not found at $lupdate (Debian package qt6-l10n-tools; bash tools/setup.sh)" >&2
  exit 2
fi

# Each program's catalogue and the folders whose texts it holds. The texts of the Qt-free
# libraries the lab shows are marked with ULVAMIR_TRANSLATABLE (experiments/TranslatableText.h).
catalogues=(ulvamir ulvamir-lab)
declare -A folders=([ulvamir]="window" [ulvamir-lab]="lab experiments")
if [ -d protocols ]; then
  catalogues+=(ulvamir-protocols)
  # The wording of a refused loss scenario is the lab's and this program's both.
  folders[ulvamir-protocols]="protocols lab/LossProblemText.cpp"
fi
options=(-silent -locations none -no-obsolete -source-language ru
         -extensions cpp,h,ui -tr-function-alias QT_TRANSLATE_NOOP+=ULVAMIR_TRANSLATABLE)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# Runs lupdate for one catalogue into the file $3 (a copy of the committed one, if any).
update() {
  local catalogue=$1 language=$2 ts=$3
  local extra=()
  if [ "$language" = ru ]; then extra=(-pluralonly); fi
  # shellcheck disable=SC2086
  "$lupdate" "${options[@]}" "${extra[@]}" -target-language "$language" \
    ${folders[$catalogue]} -ts "$ts" >/dev/null
}

for catalogue in "${catalogues[@]}"; do
  for language in en ru; do
    committed=translations/${catalogue}_${language}.ts
    fresh=$scratch/${catalogue}_${language}.ts
    if [ -f "$committed" ]; then cp "$committed" "$fresh"; fi
    update "$catalogue" "$language" "$fresh"
    # A Russian catalogue is needed only when the program has plural texts.
    if [ "$language" = ru ] && ! grep -q '<message' "$fresh"; then
      if [ -f "$committed" ] && [ "$mode" = --update ]; then rm "$committed"; fi
      if [ -f "$committed" ]; then
        echo "$committed: the program has no plural texts any more; run bash tools/translations.sh --update" >&2
        failed=1
      fi
      continue
    fi
    if [ "$mode" = --update ]; then
      if ! cmp -s "$fresh" "$committed" 2>/dev/null; then
        cp "$fresh" "$committed"
        echo "updated $committed"
      fi
    elif [ ! -f "$committed" ]; then
      echo "$committed is missing: run bash tools/translations.sh --update and translate it" >&2
      failed=1
      continue
    elif ! cmp -s "$fresh" "$committed"; then
      echo "$committed does not match the texts of the code (a text added, changed or removed):" >&2
      diff -u "$committed" "$fresh" | sed -n '3,60p' >&2 || true
      echo "run bash tools/translations.sh --update, then translate the new texts" >&2
      failed=1
    fi
    file=$committed
    if [ "$mode" = --update ]; then file=$fresh; fi
    # Every translation finished: none marked unfinished (new or changed since), obsolete or
    # vanished (its text gone from the code), and none empty.
    left=$(grep -c -E 'type="(unfinished|obsolete|vanished)"|<translation></translation>|<numerusform></numerusform>' "$file" || true)
    if [ "$left" -gt 0 ]; then
      echo "$committed: $left translations unfinished, obsolete or empty:" >&2
      grep -B3 -E 'type="(unfinished|obsolete|vanished)"|<translation></translation>|<numerusform></numerusform>' "$file" \
        | grep -E '<source>' | sed 's/^ *//' | head -40 >&2
      if [ "$mode" = --check ]; then failed=1; fi
    fi
  done
done
exit $failed
