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
