#!/usr/bin/env bash
# Peak memory of ulvamir-series writing the runs of one point of a million runs (--per-run) in
# each format: prints format, seconds, peak RSS in MB and the output's size.
# Usage: bench/per_run_memory.sh [SERIES]   (default build/cli/ulvamir-series). Needs
# /usr/bin/time.
set -euo pipefail
series=${1:-build/cli/ulvamir-series}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# shellcheck source=bench/format_peaks.sh
source "$(dirname "$0")/format_peaks.sh"
args=(--p 99 --N 10 --runs 1000000 --per-run)
format_peaks "$series" "${args[@]}"
