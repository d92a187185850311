#!/usr/bin/env bash
# Starts the built lab window on a virtual X display, runs a small preset series in it and
# saves PNGs of the window and of its exported plots.
#
#   bash tools/screenshot-lab.sh [program] [output directory]
#
# Defaults: build/lab/ulvamir-lab and build/screenshots. Saves lab.png (the window's client
# area after the series), lab-screen.png (the whole virtual screen), and the first plot as
# exported by --export-plot (lab-plot.png, 1600x1000).
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/lab/ulvamir-lab}
out=${2:-build/screenshots}
for tool in Xvfb xwd xwininfo xwdtopnm pnmtopng pamcut; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run bash tools/setup.sh" >&2; exit 1; }
done
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1440x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
# A settings folder of its own, so the preset is what the window shows.
export XDG_CONFIG_HOME="$work/config"

rm -f "$out/lab-plot.png"
"$program" --k 5 --N 2000 --p 99,199,499,999,1999,4999 --h 1,3,5 --runs 20 --run \
  --export-plot "$out/lab-plot.png" >"$work/program.log" 2>&1 &
program_pid=$!

# Wait until the window is mapped and the series has ended (its plot has been written).
window=""
for _ in $(seq 300); do
  window=$(xwininfo -root -tree 2>/dev/null |
    awk '/\("ulvamir-lab" / && /[0-9]+x[0-9]+\+/ { print $1; exit }')
  if [ -n "$window" ] && xwininfo -id "$window" | grep -q "IsViewable" && [ -s "$out/lab-plot.png" ]; then
    break
  fi
  window=""
  sleep 0.1
done
[ -n "$window" ] || { echo "the window or the series did not come" >&2; cat "$work/program.log" >&2; exit 1; }
sleep 1 # let the last paint finish

geometry() { xwininfo -id "$window" | awk -v key="$1" '$0 ~ key { print $NF }'; }
left=$(geometry "Absolute upper-left X:")
top=$(geometry "Absolute upper-left Y:")
width=$(geometry "Width:")
height=$(geometry "Height:")

xwd -root -silent >"$work/screen.xwd"
xwdtopnm "$work/screen.xwd" 2>/dev/null >"$work/screen.pnm"
pnmtopng "$work/screen.pnm" >"$out/lab-screen.png"
pamcut -left "$left" -top "$top" -width "$width" -height "$height" "$work/screen.pnm" |
  pnmtopng >"$out/lab.png"
echo "window ${width}x${height} at ${left},${top}: $out/lab.png, $out/lab-screen.png, $out/lab-plot.png"
