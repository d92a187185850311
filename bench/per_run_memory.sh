#!/usr/bin/env bash
# Peak memory of ulvamir-series writing the runs of one point of a million runs (--per-run) in
# each format: prints format, seconds, peak RSS in MB and the output's size.
# Usage: bench/per_run_memory.sh [SERIES]   (default build/cli/ulvamir-series). Needs
# /usr/bin/time.
set -euo pipefail
series=${1:-build/cli/ulvamir-series}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
args=(--p 99 --N 10 --runs 1000000 --per-run)
for format in json csv table; do
    /usr/bin/time -f "$format %e s %M" -o "$scratch/time" \
        "$series" "${args[@]}" --format "$format" --output "$scratch/out.$format"
    read -r name seconds _ kb < "$scratch/time"
    echo "$name ${seconds} s $((kb / 1024)) MB ($(stat -c %s "$scratch/out.$format") bytes)"
    rm -f "$scratch/out.$format"
done
