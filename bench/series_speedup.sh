#!/usr/bin/env bash
# Times a series of 200 runs at N = 200000 with one and with two worker threads, in turn,
# ROUNDS times (default 5), and prints the best wall time of each and the speed-up.
# Usage: bench/series_speedup.sh [build-dir] [rounds]
set -euo pipefail
build=${1:-build}
rounds=${2:-5}
series=("$build/cli/ulvamir-series" --N 200000 --p 99,199,499,999,1999,4999,9999,19999
        --runs 25 --format csv)
best1=999999 best2=999999
for ((i = 0; i < rounds; i++)); do
    for jobs in 1 2; do
        start=$(date +%s.%N)
        "${series[@]}" --jobs "$jobs" > /dev/null
        end=$(date +%s.%N)
        t=$(echo "$end - $start" | bc -l)
        if [ "$jobs" = 1 ]; then
            best1=$(echo "if ($t < $best1) $t else $best1" | bc -l)
        else
            best2=$(echo "if ($t < $best2) $t else $best2" | bc -l)
        fi
    done
done
printf 'jobs 1: %.3f s  jobs 2: %.3f s  speed-up %.2f (best of %d each)\n' \
    "$best1" "$best2" "$(echo "$best1 / $best2" | bc -l)" "$rounds"
