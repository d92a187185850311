#!/usr/bin/env bash
# Peak memory of ulvamir-series writing a million-point series in each format, and of the lab
# window (offscreen) running the same series: prints format, seconds and peak RSS in MB.
# Usage: bench/series_memory.sh [SERIES [LAB]]   (default build/cli/ulvamir-series,
# build/lab/ulvamir-lab; give LAB as "" to leave the lab out). Needs /usr/bin/time.
set -euo pipefail
series=${1:-build/cli/ulvamir-series}
lab=${2-build/lab/ulvamir-lab}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# shellcheck source=bench/format_peaks.sh
source "$(dirname "$0")/format_peaks.sh"
args=(--p 0:999999 --runs 1 --N 10)
format_peaks "$series" "${args[@]}"
if [ -n "$lab" ]; then
    QT_QPA_PLATFORM=offscreen /usr/bin/time -f "lab %e s %M" -o "$scratch/time" \
        "$lab" "${args[@]}" --run --quit --export-csv "$scratch/lab.csv" > /dev/null 2>&1
    read -r name seconds _ kb < "$scratch/time"
    echo "$name ${seconds} s $((kb / 1024)) MB"
fi
