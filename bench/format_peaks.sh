#!/usr/bin/env bash
# Sourced by the memory benchmarks: format_peaks SERIES ARGS... runs ulvamir-series with ARGS
# once per output format (csv, json, table) and prints format, seconds, peak RSS in MB and the
# output's size. Needs /usr/bin/time and a scratch directory in $scratch.
format_peaks() {
    local series=$1
    shift
    local format name seconds kb
    for format in csv json table; do
        /usr/bin/time -f "$format %e s %M" -o "$scratch/time" \
            "$series" "$@" --format "$format" --output "$scratch/out.$format"
        read -r name seconds _ kb < "$scratch/time"
        echo "$name ${seconds} s $((kb / 1024)) MB ($(stat -c %s "$scratch/out.$format") bytes)"
        rm -f "$scratch/out.$format"
    done
}
