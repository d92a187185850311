#!/usr/bin/env bash
# Starts the built protocols window on a virtual X display with the guide's loss scenario,
# moves its step clock from the keyboard, as a person would, and saves PNGs of the window.
#
#   bash tools/screenshot-protocols.sh [program] [output directory] [language]
#
# Defaults: build/protocols/ulvamir-protocols, build/screenshots and the window's own choice of
# language (ru or en is passed as --lang). The images, each of the four lanes on the scenario
# "2:1, 5:1, 5:2" (k = 5, N = 10, h = 3):
# - protocols-step-7.png: step 7, when the first hit block's answer has come back;
# - protocols-step-14.png: step 14, the repeated block 5 hit a second time;
# - protocols-summary.png: the end, with the summary table of all lanes.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/protocols/ulvamir-protocols}
out=${2:-build/screenshots}
language=${3:-}
lang_args=()
[ -z "$language" ] || lang_args=(--lang "$language")
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "missing xdotool: run bash tools/setup.sh --tests" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)

source tools/x11-capture.sh
start_xvfb 1600x1000
export XDG_CONFIG_HOME="$work/config"

args=("${lang_args[@]}" --k 5 --N 10 --h 3 --losses "2:1, 5:1, 5:2" --steps 1:30)
"$program" "${args[@]}" >"$work/program.log" 2>&1 &
program_pid=$!
wait_for_window ulvamir-protocols 600
# No window manager here: the window is given the keyboard focus directly.
xdotool windowfocus --sync "$window"

# Ctrl+G takes the step to go to; Enter goes there. The chart draws when the lanes' worker
# publishes the step, which takes well under the pause here.
go_to_step() {
  xdotool key ctrl+g
  xdotool key ctrl+a
  xdotool type "$1"
  xdotool key Return
  sleep 1.5
}
go_to_step 7
capture_window "$out/protocols-step-7.png" "$work/screen.png"
go_to_step 14
capture_window "$out/protocols-step-14.png" "$work/screen.png"
go_to_step 200
capture_window "$out/protocols-summary.png" "$work/screen.png"

kill "$program_pid" 2>/dev/null || true
wait "$program_pid" 2>/dev/null || true
program_pid=""
