#!/usr/bin/env bash
# Starts the built lab window on a virtual X display, runs a small preset series in it and
# saves PNGs of the window and of its exported plots.
#
#   bash tools/screenshot-lab.sh [program] [output directory] [protocols]
#
# Defaults: build/lab/ulvamir-lab and build/screenshots. Saves lab.png (the window's client
# area after the series), lab-screen.png (the whole virtual screen), and the first plot as
# exported by --export-plot (lab-plot.png, 1600x1000). With "protocols" the preset compares
# the four protocols instead, and the files are lab-protocols.png, lab-protocols-screen.png
# and lab-protocols-plot.png.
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

name=lab
preset=(--k 5 --N 2000 --p 99,199,499,999,1999,4999 --h 1,3,5 --runs 20)
if [ "${3:-}" = protocols ]; then
  name=lab-protocols
  preset=(--protocol blocking,stop-and-wait,go-back-n,selective-repeat --k 5 --N 3000
          --p 99,199,499,999,1999,4999 --h 3 --runs 20)
fi
rm -f "$out/$name-plot.png"
"$program" "${preset[@]}" --run \
  --export-plot "$out/$name-plot.png" >"$work/program.log" 2>&1 &
program_pid=$!

# Wait until the window is mapped and the series has ended (its plot has been written).
wait_for_window ulvamir-lab 300 "$out/$name-plot.png"
capture_window "$out/$name.png" "$out/$name-screen.png"
echo "the first plot: $out/$name-plot.png"
