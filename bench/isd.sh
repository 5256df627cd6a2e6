#!/usr/bin/env bash
# Cost of obs2met-import on 30 yearly ISD files of one station (about 400,000 records,
# 100 MB), made by isd_bench: in the full format, in time order and the years given in
# reverse order, the same files gzip-compressed, and as global-hourly CSV. Each case is run REPEATS times (default 10)
# with -o into a scratch directory; prints the best and the median wall time, records per
# second (best run) and the peak resident memory (one run under GNU time). Build in Release
# first (cmake -S . -B build).
#
#   bench/isd.sh [BUILD_DIR] [REPEATS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/timing.sh
source "$top/bench/timing.sh"
bench_arguments 10 "$@"
exe="$build/src/import/obs2met-import"
generator="$build/bench/isd_bench"
require_programs "$exe" "$generator"
make_scratch

run_case() {
    local label=$1
    shift
    local out="$scratch/observations.out"
    "$exe" --utc-offset -5 -o "$out" "$@" 2>"$scratch/summary.txt"
    local records
    records=$(sed -n 's/.*: \([0-9]*\) records read.*/\1/p' "$scratch/summary.txt")
    local runs=() i
    for ((i = 0; i < repeats; i++)); do
        runs+=("$(elapsed_us "$exe" --utc-offset -5 -o "$out" "$@")")
    done
    local us median_us
    read -r us median_us < <(min_and_median "${runs[@]}")
    local kib
    kib=$(peak_kib "$exe" --utc-offset -5 -o "$out" "$@")
    local bytes
    bytes=$(cat "$@" | wc -c)
    awk -v l="$label" -v r="$records" -v s="$us" -v sm="$median_us" -v k="$kib" -v mb="$bytes" 'BEGIN {
        printf "%-20s %6d records (%5.1f MB)  %6.3f s (median %6.3f)  %8.0f records/s  " \
               "peak %5.1f MiB\n", l, r, mb / 1e6, s / 1e6, sm / 1e6, r / (s / 1e6), k / 1024 }'
}

mkdir "$scratch/full" "$scratch/csv" "$scratch/gzip"
"$generator" --write-archives "$scratch/full"
for file in "$scratch/full"/*; do gzip -c "$file" >"$scratch/gzip/$(basename "$file").gz"; done
"$generator" --write-archives "$scratch/csv" --csv
mapfile -t years < <(ls "$scratch/full"/722020-12839-* | sort)
mapfile -t reversed < <(ls "$scratch/full"/722020-12839-* | sort -r)
mapfile -t csv < <(ls "$scratch/csv"/722020-12839-* | sort)
mapfile -t compressed < <(ls "$scratch/gzip"/722020-12839-* | sort)
run_case full "${years[@]}"
run_case full-years-reversed "${reversed[@]}"
run_case full-gzip "${compressed[@]}"
run_case csv "${csv[@]}"
