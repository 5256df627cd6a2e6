#!/usr/bin/env bash
# The cost of mixing heights from soundings: a 30-year run (the sample's years shifted to
# 1999..2028, with --yearly-names) without --soundings and with a station file of the same
# years (two soundings a day, 00 and 12 UTC, each a surface and 60 levels up to 250 hPa,
# about the size of a real station's file), plain and gzip-compressed. CPU time (user and
# system, build/bench/cpu_time), the median of REPEATS runs each taken in turns, and the
# peak resident memory of one run of each (GNU time).
#
#   bench/soundings.sh [BUILD_DIR] [REPEATS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/timing.sh
source "$top/bench/timing.sh"
bench_arguments 5 "$@"
exe="$build/src/obs2met"
cpu="$build/bench/cpu_time"
require_programs "$exe" "$cpu"
make_scratch

sample="$top/data/Dovudivadav_QUIL_9903.out"
input_name=Dovudivadav_QUIL_9903.out
awk 'NR == 1 {print; next} {l[n++] = $0} END {
    for (b = 0; b < 6; b++) for (i = 0; i < n; i++) print substr(l[i], 1, 4) + 5 * b substr(l[i], 5) }' \
    "$sample" >"$scratch/$input_name"
# The soundings: a surface of 1000 hPa and levels every 12.5 hPa, cooling 6.5 C per 100 hPa.
awk 'function leap(y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0 }
BEGIN {
    split("31 28 31 30 31 30 31 31 30 31 30 31", days, " ")
    for (y = 1999; y <= 2028; y++) for (m = 1; m <= 12; m++) {
        n = days[m] + (m == 2 && leap(y))
        for (d = 1; d <= n; d++) for (h = 0; h <= 12; h += 12) {
            printf "#XXM00000001 %4d %02d %02d %02d %04d %4d ncdc-gts           354000 -1191000\n",
                   y, m, d, h, h * 100, 61
            t = 100 + (d * 7 + h) % 150
            printf "21 -9999 %6d -9999 %5d -9999 -9999 -9999 -9999\n", 100000, t
            for (k = 1; k <= 60; k++)
                printf "%d0 -9999 %6d -9999 %5d -9999 -9999 -9999 -9999\n", (k % 4 == 0) ? 1 : 2,
                       100000 - 1250 * k, t - int(65 * 1250 * k / 10000)
        }
    }
}' >"$scratch/soundings.txt"
gzip -c "$scratch/soundings.txt" >"$scratch/soundings.txt.gz"
printf 'station file: %d lines, %.1f MB plain, %.1f MB gzip\n' "$(wc -l <"$scratch/soundings.txt")" \
    "$(awk -v s="$(stat -c %s "$scratch/soundings.txt")" 'BEGIN {print s / 1e6}')" \
    "$(awk -v s="$(stat -c %s "$scratch/soundings.txt.gz")" 'BEGIN {print s / 1e6}')"

cd "$scratch"
names=(constants soundings gzip)
options=("" "--soundings soundings.txt" "--soundings soundings.txt.gz")
declare -A times
for ((i = 0; i < repeats; i++)); do
    for c in 0 1 2; do
        # shellcheck disable=SC2086  # the options are words
        times[$c]+=" $("$cpu" "$exe" --yearly-names met%Y.dat ${options[$c]})"
    done
done
for c in 0 1 2; do
    # shellcheck disable=SC2086
    peak=$(peak_kib "$exe" --yearly-names met%Y.dat ${options[$c]})
    # shellcheck disable=SC2086
    awk -v l="${names[$c]}" -v s="$(median ${times[$c]})" -v p="$peak" 'BEGIN {
        printf "%-10s 30 years  CPU %7.3f s  peak %.2f MiB\n", l, s / 1e6, p / 1024 }'
done
