#!/usr/bin/env bash
# A network batch: station-years of one year each, every one through the whole chain in a
# directory of its own (obs2met-import of its ISD file, obs2met on the observation file,
# obs2met-report on the run), JOBS of them at a time with xargs -P, as a batch over a
# network of stations runs. The yearly ISD files are isd_bench's 30 years of one station
# (each year a station-year; more than 30 take the years again under other names). Prints
# the station-years per second of wall time and the CPU time (user and system) per
# station-year, in all and by program, the median of REPEATS batches; with REFERENCE (the
# build directory of an earlier build), the same batches of its programs are run in turns
# with these, so that both meet the same load.
#
#   bench/network.sh [BUILD_DIR] [REPEATS] [STATION_YEARS] [JOBS] [REFERENCE]
#
# Defaults: 3 batches of 120 station-years, 8 jobs. Build in Release first.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/timing.sh
source "$top/bench/timing.sh"
bench_arguments 3 "$@"
station_years=${3:-120}
jobs=${4:-8}
reference=${5:+$(cd "$5" && pwd)}
generator="$build/bench/isd_bench"
cpu="$build/bench/cpu_time"
programs() { echo "$1/src/import/obs2met-import" "$1/src/obs2met" "$1/src/report/obs2met-report"; }
# shellcheck disable=SC2046  # the program paths hold no blanks
require_programs "$generator" "$cpu" $(programs "$build") ${reference:+$(programs "$reference")}
make_scratch

mkdir "$scratch/isd"
"$generator" --write-archives "$scratch/isd" >/dev/null
mapfile -t years < <(cd "$scratch/isd" && printf '%s\n' * | sort)
for ((i = 0; i < station_years; i++)); do
    file=${years[$((i % ${#years[@]}))]}
    printf '%s %s %s\n' "$i" "$scratch/isd/$file" "${file##*-}"
done >"$scratch/station-years.txt"

# One station-year: $1 its number, $2 its ISD file, $3 its year; the programs of the build
# $BUILD. Appends the CPU time of each program (microseconds) to its directory's cpu.txt.
job() {
    local dir="$BATCH/$1" import obs2met report
    read -r import obs2met report < <(programs "$BUILD")
    mkdir -p "$dir"
    {
        "$CPU" "$import" --utc-offset -5 --years "$3" -o "$dir/observations.out" "$2"
        "$CPU" "$obs2met" -C "$dir" --input observations.out --yearly-names 'met%Y.dat'
        "$CPU" "$report" -C "$dir"
    } | paste -sd ' ' >"$dir/cpu.txt"
    [ -s "$dir/obs2met-report.html" ] || echo "station-year $1: no page" >&2
}
export -f job programs
export CPU="$cpu"

# One batch of the build $1 into a new directory; prints "wall_us import obs2met report"
# (the CPU times summed over the station-years).
batch() {
    export BUILD=$1 BATCH="$scratch/batch"
    rm -rf "$BATCH"
    mkdir "$BATCH"
    local t0=$EPOCHREALTIME t1
    xargs -P "$jobs" -L 1 bash -c 'job "$@"' _ <"$scratch/station-years.txt"
    t1=$EPOCHREALTIME
    cat "$BATCH"/*/cpu.txt | awk -v w=$((${t1/[.,]/} - ${t0/[.,]/})) '
        {for (i = 1; i <= 3; i++) s[i] += $i} END {print w, s[1], s[2], s[3]}'
}

# The median of the column $1 of the file $2.
column_median() {
    local values
    mapfile -t values < <(cut -d' ' -f"$1" "$2")
    median "${values[@]}"
}

# The medians of the batches in the file $2, labelled $1.
summary() {
    local wall import obs2met report
    wall=$(column_median 1 "$2")
    import=$(column_median 2 "$2")
    obs2met=$(column_median 3 "$2")
    report=$(column_median 4 "$2")
    awk -v l="$1" -v n="$station_years" -v w="$wall" -v i="$import" -v o="$obs2met" \
        -v r="$report" 'BEGIN {
        printf "%-9s %4d station-years  %6.1f per second  CPU per station-year %5.1f ms " \
               "(import %4.1f, obs2met %4.1f, report %4.1f)\n",
               l, n, n / (w / 1e6), (i + o + r) / n / 1000, i / n / 1000, o / n / 1000,
               r / n / 1000 }'
}

: >"$scratch/runs.txt"
: >"$scratch/references.txt"
for ((round = 0; round < repeats; round++)); do
    batch "$build" >>"$scratch/runs.txt"
    if [ -n "$reference" ]; then batch "$reference" >>"$scratch/references.txt"; fi
done
echo "$station_years station-years, $jobs at a time (xargs -P), median of $repeats batches; $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"
summary batch "$scratch/runs.txt"
if [ -n "$reference" ]; then summary reference "$scratch/references.txt"; fi
