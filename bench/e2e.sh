#!/usr/bin/env bash
# End-to-end cost of a five-year run of the sample observations, beside an input-output
# floor measured in the same run: a plain copy of the observation file and of the bytes
# the run produced. Also a file ten times larger (every record repeated ten times in
# place, so the years and the outputs stay the same) to show that the cost is linear.
#
#   bench/e2e.sh [BUILD_DIR] [REPEATS]
#
# Prints records per second, peak resident memory and the ratio to the floor (best of
# REPEATS runs each, default 5; the peak memory of one run under GNU time). Build in Release first (cmake -S . -B build).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
repeats=${2:-5}
exe="$build/src/obs2met"
sample="$top/data/Dovudivadav_QUIL_9903.out"
[ -x "$exe" ] || { echo "no $exe: build first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs GNU time at /usr/bin/time (Debian package time)" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs a command REPEATS times; prints "best_seconds peak_kib". The wall time is taken
# with nanosecond clock readings (GNU time reports hundredths only), the peak resident
# memory from GNU time's verbose report.
measure() {
    local best="" peak=0 i t0 t1 secs kib
    for ((i = 0; i < repeats; i++)); do
        t0=$(date +%s%N)
        "$@" >/dev/null 2>&1 || true
        t1=$(date +%s%N)
        secs=$(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.6f", (b - a) / 1e9}')
        if [ -z "$best" ] || awk -v a="$secs" -v b="$best" 'BEGIN {exit !(a < b)}'; then best=$secs; fi
    done
    /usr/bin/time -v -o "$scratch/time.txt" "$@" >/dev/null 2>&1 || true
    kib=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$scratch/time.txt")
    echo "$best $kib"
}

run_case() {
    local label=$1 input=$2 dir="$scratch/$1"
    mkdir -p "$dir"
    cp "$input" "$dir/Dovudivadav_QUIL_9903.out"
    local records
    records=$(($(wc -l <"$input") - 1))
    read -r secs kib < <(cd "$dir" && measure "$exe")
    # The floor: copy the observation file, then copy every byte the run produced.
    (cd "$dir" && "$exe" >console.txt)
    cat "$dir"/REZ*.dat "$dir/Dovudivadav_subs.out" "$dir/checkfile.out" "$dir/console.txt" \
        >"$scratch/outputs.bin"
    read -r floor_secs _ < <(measure sh -c "cp '$input' '$scratch/copy.in' && \
        cp '$scratch/outputs.bin' '$scratch/copy.out'")
    awk -v l="$label" -v r="$records" -v s="$secs" -v k="$kib" -v f="$floor_secs" 'BEGIN {
        rate = (s > 0) ? r / s : 0;
        printf "%-8s %9d records  %7.3f s  %10.0f records/s  peak %6.2f MiB  floor %6.3f s  ratio %5.1f\n",
               l, r, s, rate, k / 1024, f, (f > 0) ? s / f : 0 }'
}

run_case five-year "$sample"
awk 'NR == 1 {print; next} {for (i = 0; i < 10; i++) print}' "$sample" >"$scratch/tenfold.in"
run_case tenfold "$scratch/tenfold.in"
