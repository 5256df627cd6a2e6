#!/usr/bin/env bash
# Peak memory of obs2met-import against the number of reports: 30 years of one station
# (1991-2020) with 2 million and with 10 million reports (one every 7.9 and every 1.6
# minutes, every 8th a SPECI), streamed from awk on standard input so that no archive is
# kept on disk. Prints the reports read, the hours written, the wall time and the peak
# resident memory (GNU time). The importer keeps one report per hour, so the peak should
# not move with the number of reports. Build in Release first (cmake -S . -B build).
#
#   bench/import_memory.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
exe="$build/src/import/obs2met-import"
[ -x "$exe" ] || { echo "no $exe: build first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs GNU time at /usr/bin/time (Debian package time)" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

reports() {
    awk -v n="$1" 'function date(d,  y, yd, m) { y = 1991
        while (1) { yd = (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 366 : 365
                    if (d < yd) break; d -= yd; y++ }
        split("31 28 31 30 31 30 31 31 30 31 30 31", ml, " "); if (yd == 366) ml[2] = 29
        for (m = 1; d >= ml[m]; m++) d -= ml[m]; Y = y; M = m; D = d + 1 }
    BEGIN { last = -1; step = 15768000 / n
        for (i = 0; i < n; i++) { s = int(i * step); d = int(s / 1440); r = s % 1440
            if (d != last) { date(d); last = d }
            printf "%04d%02d%02d%02d%02d %sKBFL %02d%02d%02dZ 32005KT 10SM FEW040 25/10 A2998\n",
                   Y, M, D, int(r / 60), r % 60, (i % 8 == 7 ? "SPECI " : ""), D, int(r / 60), r % 60 } }'
}

for n in 2000000 10000000; do
    reports "$n" | /usr/bin/time -v -o "$scratch/time.txt" \
        "$exe" --utc-offset -8 -o "$scratch/obs.txt" - 2>"$scratch/summary.txt"
    kib=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$scratch/time.txt")
    wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$scratch/time.txt")
    read_count=$(sed -n 's/.*: \([0-9]*\) reports read.*/\1/p' "$scratch/summary.txt")
    hours=$(sed -n 's/.* \([0-9]*\) hours written.*/\1/p' "$scratch/summary.txt")
    awk -v r="$read_count" -v h="$hours" -v k="$kib" -v w="$wall" 'BEGIN {
        printf "%9d reports  %7d hours written  wall %s (with the generator)  peak %5.1f MiB\n",
               r, h, w, k / 1024 }'
done
