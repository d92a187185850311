#!/usr/bin/env bash
# Starts the built program on a virtual X display and saves PNGs of its main window; with
# --docs, regenerates every image of docs/images/ instead.
#
#   bash tools/screenshot.sh [program] [output directory]
#   bash tools/screenshot.sh --docs [build directory]
#
# Defaults: build/ulvamir and build/screenshots. Saves window.png (the main window's client
# area, as the program placed it) and screen.png (the whole virtual screen).
#
# --docs runs ulvamir-docs-images (built with the window: ninja -C build ulvamir-docs-images)
# on a virtual X display. It drives preset runs with fixed seeds through the real main
# window and results dialog, step by step, and writes the guide's and the README's images
# into docs/images/. The lab window's image comes from the lab's own screenshot step, when
# the lab program is built.
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in Xvfb xwd xwininfo xwdtopnm pnmtopng pamcut; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run bash tools/setup.sh" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Starts Xvfb on a free display number (Xvfb picks it and reports it) and exports DISPLAY.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  export QT_QPA_PLATFORM=xcb
}

# The lab window's image, docs/images/lab.png: taken by the lab's own screenshot script
# (tools/screenshot-lab.sh, a small preset series in the window) when the lab program is
# built; skipped, with a note, until then.
docs_lab_image() {
  local build=$1 lab="$1/lab/ulvamir-lab"
  if [ ! -x "$lab" ]; then
    echo "skipped docs/images/lab.png: no $lab"
  elif [ ! -f tools/screenshot-lab.sh ]; then
    echo "skipped docs/images/lab.png: $lab is built but tools/screenshot-lab.sh is missing" >&2
  else
    bash tools/screenshot-lab.sh "$lab" "$work/lab"
    cp "$work/lab/lab.png" docs/images/lab.png
    echo "docs/images/lab.png"
  fi
}

if [ "${1:-}" = "--docs" ]; then
  build=${2:-build}
  generator="$build/tools/docs-images/ulvamir-docs-images"
  [ -x "$generator" ] || {
    echo "no $generator: ninja -C $build ulvamir-docs-images" >&2
    exit 1
  }
  # Into a scratch folder first: docs/images/ changes only when every image was taken.
  mkdir -p docs/images "$work/images"
  start_xvfb
  "$generator" "$work/images"
  cp "$work/images"/*.png docs/images/
  echo "docs/images/: $(cd "$work/images" && echo *.png)"
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  docs_lab_image "$build"
  exit 0
fi

program=${1:-build/ulvamir}
out=${2:-build/screenshots}
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
mkdir -p "$out"

start_xvfb

"$program" >"$work/program.log" 2>&1 &
program_pid=$!

# Wait until the main window is mapped (its WM_CLASS names the program).
window=""
for _ in $(seq 100); do
  window=$(xwininfo -root -tree 2>/dev/null | awk '/\("ulvamir" / && /[0-9]+x[0-9]+\+/ { print $1; exit }')
  if [ -n "$window" ] && xwininfo -id "$window" | grep -q "IsViewable"; then
    break
  fi
  window=""
  sleep 0.1
done
[ -n "$window" ] || { echo "the window did not appear" >&2; cat "$work/program.log" >&2; exit 1; }
sleep 1 # let the first paint finish

geometry() { xwininfo -id "$window" | awk -v key="$1" '$0 ~ key { print $NF }'; }
left=$(geometry "Absolute upper-left X:")
top=$(geometry "Absolute upper-left Y:")
width=$(geometry "Width:")
height=$(geometry "Height:")

xwd -root -silent >"$work/screen.xwd"
xwdtopnm "$work/screen.xwd" 2>/dev/null >"$work/screen.pnm"
pnmtopng "$work/screen.pnm" >"$out/screen.png"
pamcut -left "$left" -top "$top" -width "$width" -height "$height" "$work/screen.pnm" |
  pnmtopng >"$out/window.png"
echo "window ${width}x${height} at ${left},${top}: $out/window.png, $out/screen.png"
