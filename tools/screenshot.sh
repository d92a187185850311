#!/usr/bin/env bash
# Starts the built program on a virtual X display and saves PNGs of its main window; with
# --docs, regenerates every image of docs/images/ instead.
#
#   bash tools/screenshot.sh [program] [output directory]
#   bash tools/screenshot.sh --docs [--lang ru|en] [build directory]
#
# Defaults: build/ulvamir and build/screenshots. Saves window.png (the main window's client
# area, as the program placed it) and screen.png (the whole virtual screen).
#
# --docs runs ulvamir-docs-images (built with the window: ninja -C build ulvamir-docs-images)
# on a virtual X display. It drives preset runs with fixed seeds through the real main
# window and results dialog, step by step, and writes the guide's and the README's images
# into docs/images/. The lab window's image comes from the lab's own screenshot step, and the
# protocols window's from tools/screenshot-protocols.sh, when those programs are built. With
# --lang en the windows speak English and the images go to docs/images/en/, for
# docs/guide-en.md; without it, or with --lang ru, they are the Russian
# ones of docs/images/.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/x11-capture.sh

# The lab's images, docs/images/lab.png, lab-compare.png and protocols.png, made by the lab's own
# screenshot script (tools/screenshot-lab.sh) with the guide's commands when the lab program is
# built; skipped, with a note, until then.
docs_lab_image() {
  local build=$1 lab="$1/lab/ulvamir-lab"
  if [ ! -x "$lab" ]; then
    echo "skipped $images/lab.png: no $lab"
  elif [ ! -f tools/screenshot-lab.sh ]; then
    echo "skipped $images/lab.png: $lab is built but tools/screenshot-lab.sh is missing" >&2
  else
    bash tools/screenshot-lab.sh "$lab" "$work/lab" "$lab_language"
    cp "$work/lab/lab.png" "$work/lab/lab-compare.png" "$work/lab/protocols.png" "$images/"
    echo "$images/lab.png $images/lab-compare.png $images/protocols.png"
  fi
}

# The protocols window's images, docs/images/protocols-step-7.png, protocols-step-14.png and
# protocols-summary.png, made by tools/screenshot-protocols.sh with the guide's scenario when the
# protocols program is built; skipped, with a note, until then.
docs_protocols_images() {
  local program="$1/protocols/ulvamir-protocols" shots=(protocols-step-7.png protocols-step-14.png protocols-summary.png)
  if [ ! -x "$program" ]; then
    echo "skipped $images/${shots[0]}: no $program"
  else
    bash tools/screenshot-protocols.sh "$program" "$work/protocols" "$lab_language"
    (cd "$work/protocols" && cp "${shots[@]}" "$OLDPWD/$images/")
    echo "$images/: ${shots[*]}"
  fi
}

if [ "${1:-}" = "--docs" ]; then
  shift
  # The Russian images stay where the Russian guide and the README show them, made by the
  # commands that guide shows (the language comes from the environment); the English ones go
  # to docs/images/en/, made by the English guide's commands, which say --lang en.
  language=ru
  if [ "${1:-}" = "--lang" ]; then
    language=${2:-}
    shift 2 || shift
  fi
  case "$language" in
    ru) images=docs/images lab_language="" generator_args=() ;;
    en) images=docs/images/en lab_language=en generator_args=(--lang en) ;;
    *)
      echo "--lang takes ru or en, not '$language'" >&2
      exit 2
      ;;
  esac
  export LANGUAGE=$language
  build=${1:-build}
  generator="$build/tools/docs-images/ulvamir-docs-images"
  [ -x "$generator" ] || {
    echo "no $generator: ninja -C $build ulvamir-docs-images" >&2
    exit 1
  }
  # Into a scratch folder first: docs/images/ changes only when every image was taken.
  mkdir -p "$images" "$work/images"
  start_xvfb
  "$generator" "${generator_args[@]}" "$work/images"
  cp "$work/images"/*.png "$images/"
  echo "$images/: $(cd "$work/images" && echo *.png)"
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  docs_lab_image "$build"
  docs_protocols_images "$build"
  exit 0
fi

program=${1:-build/ulvamir}
out=${2:-build/screenshots}
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
mkdir -p "$out"

start_xvfb

"$program" >"$work/program.log" 2>&1 &
program_pid=$!
wait_for_window ulvamir 100
capture_window "$out/window.png" "$out/screen.png"
