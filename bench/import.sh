#!/usr/bin/env bash
# Cost of obs2met-import on the 30-year archive of one station (about 300,000 reports,
# SPECIs included), made by import_bench: as text lines in time order, as CSV, and as text
# lines shuffled. Each case is run REPEATS times (default 20) with -o into a scratch
# directory; prints the best and the median wall time, reports per second (best run), the
# peak resident memory (one run under GNU time) and, beside it, the time of a plain copy of
# the archive and of the file written (the input-output floor). Build in Release first
# (cmake -S . -B build).
#
#   bench/import.sh [BUILD_DIR] [REPEATS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/timing.sh
source "$top/bench/timing.sh"
bench_arguments 20 "$@"
exe="$build/src/import/obs2met-import"
generator="$build/bench/import_bench"
require_programs "$exe" "$generator"
make_scratch

run_case() {
    local label=$1 archive=$2
    local out="$scratch/observations.out"
    "$exe" -o "$out" "$archive" 2>"$scratch/summary.txt"
    local reports
    reports=$(sed -n 's/.*: \([0-9]*\) reports read.*/\1/p' "$scratch/summary.txt")
    local floor_cmd="cp '$archive' '$scratch/copy.in' && cp '$out' '$scratch/copy.out'"
    local runs=() floors=() i
    for ((i = 0; i < repeats; i++)); do
        runs+=("$(elapsed_us "$exe" -o "$out" "$archive")")
        floors+=("$(elapsed_us sh -c "$floor_cmd")")
    done
    local us median_us floor_us floor_median_us
    read -r us median_us < <(min_and_median "${runs[@]}")
    read -r floor_us floor_median_us < <(min_and_median "${floors[@]}")
    local kib
    kib=$(peak_kib "$exe" -o "$out" "$archive")
    awk -v l="$label" -v r="$reports" -v s="$us" -v sm="$median_us" -v k="$kib" \
        -v f="$floor_us" -v fm="$floor_median_us" -v mb="$(stat -c %s "$archive")" 'BEGIN {
        printf "%-13s %6d reports (%4.1f MB)  %6.3f s (median %6.3f)  %8.0f reports/s  " \
               "peak %5.1f MiB  floor %6.3f s (median %6.3f)\n",
               l, r, mb / 1e6, s / 1e6, sm / 1e6, r / (s / 1e6), k / 1024, f / 1e6, fm / 1e6 }'
}

"$generator" --write-archive "$scratch/archive.txt"
"$generator" --write-archive "$scratch/archive.csv" --csv
"$generator" --write-archive "$scratch/shuffled.txt" --shuffled
run_case text "$scratch/archive.txt"
run_case csv "$scratch/archive.csv"
run_case text-shuffled "$scratch/shuffled.txt"
