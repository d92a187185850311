#!/usr/bin/env bash
# Starts the built lab window on a virtual X display, runs the guide's series in it and saves
# PNGs of the window and of its exported plots.
#
#   bash tools/screenshot-lab.sh [program] [output directory] [language]
#
# Defaults: build/lab/ulvamir-lab, build/screenshots and the window's own choice of language.
# A language (ru or en) is passed to every ulvamir-lab command as --lang, as the English
# guide's commands show it. Each state is made by the very command the guide of that language
# (docs/guide-ru.md, docs/guide-en.md) shows for it, and each image keeps that command in a PNG
# text chunk ("Command"), which the test docs.lab-images finds in the guide:
# - lab.png (the window's client area after the guide's series; lab-screen.png the whole
#   virtual screen; lab-plot.png its first plot as --export-plot writes it);
# - lab-compare.png: two series of ulvamir-series opened together, as the guide makes them;
# - protocols.png: the four protocols' figure, as the guide's command exports it.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/lab/ulvamir-lab}
out=${2:-build/screenshots}
language=${3:-}
lang_args=()
[ -z "$language" ] || lang_args=(--lang "$language")
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)

source tools/x11-capture.sh
start_xvfb 1440x1000
# A settings folder of its own, so the window shows what the command says.
export XDG_CONFIG_HOME="$work/config"

# Writes the command (words separated by spaces, lines by newlines) into the PNG as its
# "Command" text.
stamp() {
  local png=$1 command=$2
  printf 'Command %s\n' "${command//$'\n'/\\n}" >"$work/text"
  pngtopnm "$png" | pnmtopng -text "$work/text" >"$work/stamped.png"
  mv "$work/stamped.png" "$png"
}

# The guide's series in the window (the export only tells when it has ended).
lab_args=("${lang_args[@]}" --k 5 --N 3000 --p 99,199,499,999 --h 1,3,5 --runs 20 --run)
rm -f "$out/lab-plot.png"
"$program" "${lab_args[@]}" --export-plot "$out/lab-plot.png" >"$work/program.log" 2>&1 &
program_pid=$!
wait_for_window ulvamir-lab 600 "$out/lab-plot.png"
capture_window "$out/lab.png" "$out/lab-screen.png"
stamp "$out/lab.png" "ulvamir-lab ${lab_args[*]}"
kill "$program_pid" 2>/dev/null || true
wait "$program_pid" 2>/dev/null || true

# The guide's comparison: two series of ulvamir-series opened side by side and drawn together.
series="$(dirname "$program")/../cli/ulvamir-series"
if [ -x "$series" ]; then
  (
    cd "$work"
    "$OLDPWD/$series" --p 999 --h 1:20 --format csv --output a.csv
    "$OLDPWD/$series" --p 9999 --h 1:20 --format csv --output b.csv
  )
  compare_args=("${lang_args[@]}" --open a.csv --open b.csv --plot throughput:h)
  rm -f "$out/lab-compare-plot.png"
  (cd "$work" && exec "$OLDPWD/$program" "${compare_args[@]}" \
    --export-plot "$out/lab-compare-plot.png") >"$work/program.log" 2>&1 &
  program_pid=$!
  wait_for_window ulvamir-lab 600 "$out/lab-compare-plot.png"
  capture_window "$out/lab-compare.png" "$out/lab-compare-screen.png"
  stamp "$out/lab-compare.png" "ulvamir-series --p 999 --h 1:20 --format csv --output a.csv
ulvamir-series --p 9999 --h 1:20 --format csv --output b.csv
ulvamir-lab ${compare_args[*]}"
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
else
  echo "skipped lab-compare.png: no $series"
fi

# The four protocols on one channel, as the guide's command exports the figure (no window).
protocols_args=("${lang_args[@]}" --protocol blocking,stop-and-wait,go-back-n,selective-repeat --h 3 --runs 20
  --run --plot throughput:p --export-plot protocols.png --quit)
(cd "$work" && QT_QPA_PLATFORM=offscreen "$OLDPWD/$program" "${protocols_args[@]}")
cp "$work/protocols.png" "$out/protocols.png"
stamp "$out/protocols.png" "ulvamir-lab ${protocols_args[*]}"
