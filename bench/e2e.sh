#!/usr/bin/env bash
# End-to-end cost of the converter beside its input-output floor (build/bench/io_floor: the
# same observation file read, files of the same sizes written, no other work), in CPU time
# (user and system, from build/bench/cpu_time):
#   sample    the five-year sample
#   100x      the sample's records a hundred times over (each record repeated in place, so
#             the years and hours stay the same)
# and the peak resident memory of a run on the sample, on the 100x file and on 31 years
# (the sample's years shifted, run with --yearly-names). With valgrind, the instructions
# per record (callgrind): the instructions of a run on the sample ten times over less those
# on the sample, per record added.
#
#   bench/e2e.sh [BUILD_DIR] [REPEATS]
#
# The run and the floor are timed in turns, REPEATS times each (default 11), so that both
# meet the same load on the machine; the ratio is the median of the ratios of each run to
# the floor timed right after it. Build in Release first (cmake -S . -B build).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
repeats=${2:-11}
exe="$build/src/obs2met"
floor="$build/bench/io_floor"
cpu="$build/bench/cpu_time"
sample="$top/data/Dovudivadav_QUIL_9903.out"
input_name=Dovudivadav_QUIL_9903.out
for program in "$exe" "$floor" "$cpu"; do
    [ -x "$program" ] || { echo "no $program: build first" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "needs GNU time at /usr/bin/time (Debian package time)" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

median() {
    printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {
        print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# A directory holding the input; prints its path.
prepare() {
    local dir="$scratch/$1"
    mkdir -p "$dir"
    cp "$2" "$dir/$input_name"
    echo "$dir"
}

peak_kib() {
    local dir=$1
    shift
    (cd "$dir" && /usr/bin/time -f %M -o "$scratch/peak.txt" "$exe" "$@" >/dev/null 2>&1) || true
    cat "$scratch/peak.txt"
}

time_case() {
    local label=$1 dir
    dir=$(prepare "$1" "$2")
    (cd "$dir" && "$exe" >console.txt 2>&1) || true
    # The floor writes what the run wrote: every output and the console.
    local sizes=() file
    for file in "$dir"/*; do
        [ "$(basename "$file")" = "$input_name" ] && continue
        sizes+=("floor-$(basename "$file")=$(stat -c %s "$file")")
    done
    local runs=() floors=() ratios=() i run floor_us
    for ((i = 0; i < repeats; i++)); do
        run=$(cd "$dir" && "$cpu" "$exe")
        floor_us=$(cd "$dir" && "$cpu" "$floor" "$input_name" "${sizes[@]}")
        runs+=("$run")
        floors+=("$floor_us")
        ratios+=("$(awk -v a="$run" -v b="$floor_us" 'BEGIN {print a / b}')")
    done
    local records
    records=$(($(wc -l <"$2") - 1))
    awk -v l="$label" -v r="$records" -v s="$(median "${runs[@]}")" \
        -v f="$(median "${floors[@]}")" -v q="$(median "${ratios[@]}")" 'BEGIN {
        printf "%-7s %8d records  CPU %8.3f s  floor %7.3f s  ratio to the floor %5.2f\n",
               l, r, s / 1e6, f / 1e6, q }'
}

awk 'NR == 1 {print; next} {for (i = 0; i < 100; i++) print}' "$sample" >"$scratch/100x.in"
awk 'NR == 1 {print; next} {l[n++] = $0} END {
    for (b = 0; b < 7; b++) for (i = 0; i < n; i++) {
        y = substr(l[i], 1, 4) + 5 * b; if (y <= 2029) print y substr(l[i], 5) } }' \
    "$sample" >"$scratch/31years.in"

time_case sample "$sample"
time_case 100x "$scratch/100x.in"

printf 'peak    sample %.2f MiB  100x %.2f MiB  31 years %.2f MiB\n' \
    "$(awk -v k="$(peak_kib "$(prepare peak1 "$sample")")" 'BEGIN {print k / 1024}')" \
    "$(awk -v k="$(peak_kib "$(prepare peak100 "$scratch/100x.in")")" 'BEGIN {print k / 1024}')" \
    "$(awk -v k="$(peak_kib "$(prepare peak31 "$scratch/31years.in")" --yearly-names 'met%Y.dat')" \
        'BEGIN {print k / 1024}')"

if command -v valgrind >/dev/null; then
    instructions() {
        local dir
        dir=$(prepare "$1" "$2")
        (cd "$dir" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$exe" \
            >/dev/null 2>"$scratch/callgrind.txt") || true
        awk '/Collected/ {print $NF}' "$scratch/callgrind.txt"
    }
    awk 'NR == 1 {print; next} {for (i = 0; i < 10; i++) print}' "$sample" >"$scratch/10x.in"
    one=$(instructions cg1 "$sample")
    ten=$(instructions cg10 "$scratch/10x.in")
    records=$(($(wc -l <"$sample") - 1))
    awk -v a="$one" -v b="$ten" -v r="$records" 'BEGIN {
        printf "callgrind  %.0f instructions per record added (sample %.0f per record)\n",
               (b - a) / (9 * r), a / r }'
fi
