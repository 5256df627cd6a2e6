#!/usr/bin/env bash
# Peak memory of obs2met-import writing one file per station (-o 'DIR/%s.obs'): STATIONS
# stations (default 2000) with a year of hourly reports each (2021, 8760 a station), in
# time order as a merged archive, streamed from awk on standard input so that no archive is
# kept on disk, under an open-file limit of 256 (each station's file is closed once
# written). Prints the reports read, the files written, the wall time and the peak resident
# memory (GNU time). Build in Release first (cmake -S . -B build).
#
#   bench/import_stations.sh [BUILD_DIR] [STATIONS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/timing.sh
source "$top/bench/timing.sh"
build=$(cd "${1:-$top/build}" && pwd)
stations=${2:-2000}
exe="$build/src/import/obs2met-import"
require_programs "$exe"
make_scratch
mkdir "$scratch/out"

# Station ids K + three letters; the report of every station at each hour of 2021.
reports() {
    awk -v n="$1" 'BEGIN {
        split("ABCDEFGHIJKLMNOPQRSTUVWXYZ", L, "")
        for (s = 0; s < n; s++)
            id[s] = "K" L[int(s / 676) % 26 + 1] L[int(s / 26) % 26 + 1] L[s % 26 + 1]
        split("31 28 31 30 31 30 31 31 30 31 30 31", ml, " ")
        for (m = 1; m <= 12; m++) for (d = 1; d <= ml[m]; d++) for (h = 0; h < 24; h++)
            for (s = 0; s < n; s++)
                printf "2021%02d%02d%02d52 %s %02d%02d52Z 32005KT 10SM FEW040 25/10 A2998\n",
                       m, d, h, id[s], d, h }'
}

reports "$stations" | (ulimit -n 256 && /usr/bin/time -v -o "$scratch/time.txt" \
    "$exe" --utc-offset -8 -o "$scratch/out/%s.obs" - 2>"$scratch/summary.txt")
kib=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$scratch/time.txt")
wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$scratch/time.txt")
read_count=$(sed -n 's/.*: \([0-9]*\) lines read.*/\1/p' "$scratch/summary.txt")
files=$(find "$scratch/out" -name '*.obs' | wc -l)
awk -v r="$read_count" -v f="$files" -v k="$kib" -v w="$wall" 'BEGIN {
    printf "%9d reports  %5d files written  wall %s (with the generator)  peak %7.1f MiB\n",
           r, f, w, k / 1024 }'
