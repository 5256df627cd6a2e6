#!/usr/bin/env bash
# End-to-end cost of a five-year run of the sample observations, beside an input-output
# floor measured in the same run: a plain copy of the observation file and of the bytes
# the run produced. Also a file ten times larger (every record repeated ten times in
# place, so the years and hours stay the same; the outputs differ only where a VRB record's
# own draw wins its hour) to show that the cost is linear.
#
#   bench/e2e.sh [BUILD_DIR] [REPEATS]
#
# The run and the floor are timed in turns, REPEATS times each (default 20), so that both
# meet the same load on the machine; the best time of each is reported, with the median
# beside it. Prints records per second (best run), peak resident memory (one run under GNU
# time), the ratio of the best run to the best floor, and the median of the ratios of each
# run to the floor timed right after it, which varies less from one call to the next on a
# busy machine. Build in Release first (cmake -S . -B build).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
repeats=${2:-20}
exe="$build/src/obs2met"
sample="$top/data/Dovudivadav_QUIL_9903.out"
[ -x "$exe" ] || { echo "no $exe: build first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs GNU time at /usr/bin/time (Debian package time)" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# shellcheck source=bench/timing.sh
source "$top/bench/timing.sh"

run_case() {
    local label=$1 input=$2 dir="$scratch/$1"
    mkdir -p "$dir"
    cp "$input" "$dir/Dovudivadav_QUIL_9903.out"
    local records
    records=$(($(wc -l <"$input") - 1))
    # The floor copies the observation file, then every byte the run produced.
    (cd "$dir" && "$exe" >console.txt)
    cat "$dir"/REZ*.dat "$dir/Dovudivadav_subs.out" "$dir/checkfile.out" "$dir/console.txt" \
        >"$scratch/outputs.bin"
    local floor_cmd="cp '$input' '$scratch/copy.in' && cp '$scratch/outputs.bin' '$scratch/copy.out'"

    local runs=() floors=() i
    for ((i = 0; i < repeats; i++)); do
        runs+=("$(cd "$dir" && elapsed_us "$exe")")
        floors+=("$(elapsed_us sh -c "$floor_cmd")")
    done
    local ratios=() us median_us floor_us floor_median_us paired
    for ((i = 0; i < repeats; i++)); do
        ratios+=("$(awk -v a="${runs[i]}" -v b="${floors[i]}" 'BEGIN {print a / b}')")
    done
    read -r us median_us < <(min_and_median "${runs[@]}")
    read -r floor_us floor_median_us < <(min_and_median "${floors[@]}")
    read -r _ paired < <(min_and_median "${ratios[@]}")

    (cd "$dir" && /usr/bin/time -v -o "$scratch/time.txt" "$exe" >/dev/null 2>&1) || true
    local kib
    kib=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$scratch/time.txt")

    awk -v l="$label" -v r="$records" -v s="$us" -v sm="$median_us" -v k="$kib" \
        -v f="$floor_us" -v fm="$floor_median_us" -v pr="$paired" 'BEGIN {
        printf "%-9s %7d records  %6.3f s (median %6.3f)  %8.0f records/s  peak %5.2f MiB  " \
               "floor %6.3f s (median %6.3f)  ratio %4.1f (paired median %4.1f)\n",
               l, r, s / 1e6, sm / 1e6, r / (s / 1e6), k / 1024, f / 1e6, fm / 1e6, s / f, pr }'
}

run_case five-year "$sample"
awk 'NR == 1 {print; next} {for (i = 0; i < 10; i++) print}' "$sample" >"$scratch/tenfold.in"
run_case tenfold "$scratch/tenfold.in"
