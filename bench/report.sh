#!/usr/bin/env bash
# Cost of obs2met-report on the runs of obs2met on the sample, on 31 years and on 100 years
# (the sample's years shifted, run with --yearly-names): the CPU time (user and system, from
# build/bench/cpu_time) of each, the median of REPEATS runs (default 11), and the peak
# resident memory of one run. REFERENCE, another build's obs2met-report, is run in the same
# turns on the same runs, so that two builds meet the same load. The runs are made by this
# build's obs2met. Build in Release first.
#
#   bench/report.sh [BUILD_DIR] [REPEATS] [REFERENCE]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/timing.sh
source "$top/bench/timing.sh"
bench_arguments 11 "$@"
reference=${3:+$(cd "$(dirname "$3")" && pwd)/$(basename "$3")}
converter="$build/src/obs2met"
report="$build/src/report/obs2met-report"
cpu="$build/bench/cpu_time"
sample="$top/data/Dovudivadav_QUIL_9903.out"
require_programs "$converter" "$report" "$cpu" ${reference:+"$reference"}
make_scratch

# A run of obs2met in a directory of its own on the sample's years shifted into FIRST..LAST
# by whole blocks of five years; prints the directory.
make_run() {
    local dir="$scratch/$1" first=$2 last=$3
    mkdir -p "$dir/out"
    awk -v first="$first" -v last="$last" 'NR == 1 {print; next} {l[n++] = $0} END {
        for (b = 0; first + 5 * b <= last; b++) for (i = 0; i < n; i++) {
            y = substr(l[i], 1, 4) - 1999 + first + 5 * b
            if (y <= last) print y substr(l[i], 5) } }' "$sample" >"$dir/Dovudivadav_QUIL_9903.out"
    if [ "$1" = sample ]; then
        (cd "$dir" && "$converter" >/dev/null 2>&1)
    else
        (cd "$dir" && "$converter" --yearly-names 'met%Y.dat' >/dev/null 2>&1)
    fi
    echo "$dir"
}

time_case() {
    local label=$1 dir=$2 runs=() references=() i
    for ((i = 0; i < repeats; i++)); do
        runs+=("$("$cpu" "$report" -C "$dir" -o out)")
        if [ -n "$reference" ]; then references+=("$("$cpu" "$reference" -C "$dir" -o out)"); fi
    done
    local kib
    kib=$(peak_kib "$report" -C "$dir" -o out)
    awk -v l="$label" -v s="$(median "${runs[@]}")" -v k="$kib" 'BEGIN {
        printf "%-9s CPU %8.1f ms  peak %6.1f MiB\n", l, s / 1000, k / 1024 }'
    if [ -n "$reference" ]; then
        kib=$(peak_kib "$reference" -C "$dir" -o out)
        awk -v s="$(median "${references[@]}")" -v k="$kib" -v r="$(median "${runs[@]}")" 'BEGIN {
            printf "  reference CPU %6.1f ms  peak %6.1f MiB  (this build %.2f of it)\n",
                   s / 1000, k / 1024, r / s }'
    fi
}

echo "obs2met-report, median of $repeats runs; $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"
time_case sample "$(make_run sample 1999 2003)"
time_case 31years "$(make_run 31years 1999 2029)"
time_case 100years "$(make_run 100years 1900 1999)"
