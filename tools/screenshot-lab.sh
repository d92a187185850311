#!/usr/bin/env bash
# Starts the built lab window on a virtual X display, runs a small preset series in it and
# saves PNGs of the window and of its exported plots.
#
#   bash tools/screenshot-lab.sh [program] [output directory]
#
# Defaults: build/lab/ulvamir-lab and build/screenshots. Saves lab.png (the window's client
# area after the series), lab-screen.png (the whole virtual screen), and the first plot as
# exported by --export-plot (lab-plot.png, 1600x1000); then, with two series of ulvamir-series
# opened together, lab-compare.png and its plot lab-compare-plot.png.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/lab/ulvamir-lab}
out=${2:-build/screenshots}
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)

source tools/x11-capture.sh
start_xvfb 1440x1000
# A settings folder of its own, so the preset is what the window shows.
export XDG_CONFIG_HOME="$work/config"

rm -f "$out/lab-plot.png"
"$program" --k 5 --N 2000 --p 99,199,499,999,1999,4999 --h 1,3,5 --runs 20 --run \
  --export-plot "$out/lab-plot.png" >"$work/program.log" 2>&1 &
program_pid=$!

# Wait until the window is mapped and the series has ended (its plot has been written).
wait_for_window ulvamir-lab 300 "$out/lab-plot.png"
capture_window "$out/lab.png" "$out/lab-screen.png"
echo "the first plot: $out/lab-plot.png"

# The second state, lab-compare.png: two series of ulvamir-series opened side by side in the
# list and drawn together, throughput against h, the second series chosen for the table.
kill "$program_pid" 2>/dev/null || true
wait "$program_pid" 2>/dev/null || true
series="$(dirname "$program")/../cli/ulvamir-series"
if [ -x "$series" ]; then
  for p in 999 9999; do
    "$series" --p "$p" --h 1,2,3,5,8,13,20 --N 2000 --runs 20 --format csv \
      --output "$work/p$p.csv"
  done
  rm -f "$out/lab-compare-plot.png"
  "$program" --open "$work/p999.csv" --open "$work/p9999.csv" --plot throughput:h \
    --export-plot "$out/lab-compare-plot.png" >"$work/program.log" 2>&1 &
  program_pid=$!
  wait_for_window ulvamir-lab 300 "$out/lab-compare-plot.png"
  capture_window "$out/lab-compare.png" "$out/lab-compare-screen.png"
else
  echo "skipped lab-compare.png: no $series"
fi
