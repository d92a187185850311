#!/usr/bin/env bash
# Times one display-free run of each classic protocol at N = 1000000 against the floor program
# (bench/floor.cpp, compiled here) at the same k and p, taken in turn ROUNDS times (default 5), each
# pinned to one core, and prints the best time of each and its ratio to the floor's best.
# Usage: bench/protocol_floor.sh [build-dir] [rounds] [k] [p] [h] [floor-source]
set -euo pipefail
build=${1:-build}
rounds=${2:-5}
k=${3:-5}
p=${4:-99}
h=${5:-3}
source=${6:-$(dirname "$0")/floor.cpp}
N=1000000
floor=$(mktemp)
trap 'rm -f "$floor"' EXIT
g++ -O2 -std=c++20 -o "$floor" "$source"
protocols=(stop-and-wait go-back-n selective-repeat)
declare -A best
best[floor]=999999
for protocol in "${protocols[@]}"; do best[$protocol]=999999; done
seconds() { sed -n 's/.*seconds=\([0-9.]*\).*/\1/p'; }
for ((i = 0; i < rounds; i++)); do
    t=$(taskset -c 0 "$floor" "$N" "$k" "$p" 1 | seconds)
    best[floor]=$(echo "if ($t < ${best[floor]}) $t else ${best[floor]}" | bc -l)
    for protocol in "${protocols[@]}"; do
        t=$(taskset -c 0 "$build/bench/ulvamir-series-bench" "$N" "$k" "$p" "$h" 1 "$protocol" |
            seconds)
        best[$protocol]=$(echo "if ($t < ${best[$protocol]}) $t else ${best[$protocol]}" | bc -l)
    done
done
printf 'floor N=%d k=%d p=%d: %.4f s (best of %d)\n' "$N" "$k" "$p" "${best[floor]}" "$rounds"
for protocol in "${protocols[@]}"; do
    printf '%-16s h=%d: %.4f s  %.2f x the floor\n' "$protocol" "$h" "${best[$protocol]}" \
        "$(echo "${best[$protocol]} / ${best[floor]}" | bc -l)"
done
