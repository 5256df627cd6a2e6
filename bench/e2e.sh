#!/usr/bin/env bash
# End-to-end cost of the converter beside its input-output floor (build/bench/io_floor: the
# same observation file read, files of the same sizes written, no other work), in CPU time
# (user and system, from build/bench/cpu_time):
#   sample    the five-year sample
#   squeezed  the sample with its blanks squeezed (one blank between fields, as files made
#             by hand or exported are): the same records, read by other paths
#   100x      the sample's records a hundred times over (each record repeated in place, so
#             the years and hours stay the same)
# The floor is timed in its two readings: in blocks (64 KiB reads, every byte looked at once,
# the least any reader can do) and by lines (C stdio fgets, a line at a time, the plainest
# reader of a line file). Then the peak resident memory of a run on the sample, on the 100x
# file and on 31 years (the sample's years shifted, run with --yearly-names). With valgrind,
# the instructions per record (callgrind) of the sample and of the squeezed sample: the
# instructions of a run on the file ten times over less those on the file, per record
# added, and those of the run on the file per record.
#
#   bench/e2e.sh [BUILD_DIR] [REPEATS] [REFERENCE]
#
# The run and the floors are timed in turns, REPEATS times each (default 11), so that all
# meet the same load on the machine; a ratio is the median of the ratios of each run to the
# floor timed right after it. REFERENCE, another obs2met (an earlier build), is timed in the
# same turns against the same floors, so that two builds are compared on one yardstick.
# Build in Release first (cmake -S . -B build).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/timing.sh
source "$top/bench/timing.sh"
bench_arguments 11 "$@"
reference=${3:+$(cd "$(dirname "$3")" && pwd)/$(basename "$3")}
exe="$build/src/obs2met"
floor="$build/bench/io_floor"
cpu="$build/bench/cpu_time"
sample="$top/data/Dovudivadav_QUIL_9903.out"
input_name=Dovudivadav_QUIL_9903.out
require_programs "$exe" "$floor" "$cpu" ${reference:+"$reference"}
make_scratch

# A directory holding the input; prints its path.
prepare() {
    local dir="$scratch/$1"
    mkdir -p "$dir"
    cp "$2" "$dir/$input_name"
    echo "$dir"
}

# The peak memory of a run in a directory made by prepare.
peak_in() {
    local dir=$1
    shift
    (cd "$dir" && peak_kib "$exe" "$@")
}

# The median ratio of the CPU times in $1 (a list) to those in $2, pair by pair.
median_ratio() {
    local -n numerators=$1 denominators=$2
    local ratios=() i
    for i in "${!numerators[@]}"; do
        ratios+=("$(awk -v a="${numerators[$i]}" -v b="${denominators[$i]}" 'BEGIN {print a / b}')")
    done
    median "${ratios[@]}"
}

time_case() {
    local label=$1 dir
    dir=$(prepare "$1" "$2")
    (cd "$dir" && "$exe" >console.txt 2>&1) || true
    # The floor writes what the timed run writes: every output file (the timed run's console
    # goes to /dev/null, as the floor's does).
    local sizes=() file
    for file in "$dir"/*; do
        case "$(basename "$file")" in "$input_name" | console.txt) continue ;; esac
        sizes+=("floor-$(basename "$file")=$(stat -c %s "$file")")
    done
    local runs=() blocks=() lines=() references=() i
    for ((i = 0; i < repeats; i++)); do
        runs+=("$(cd "$dir" && "$cpu" "$exe")")
        blocks+=("$(cd "$dir" && "$cpu" "$floor" "$input_name" "${sizes[@]}")")
        lines+=("$(cd "$dir" && "$cpu" "$floor" --lines "$input_name" "${sizes[@]}")")
        if [ -n "$reference" ]; then references+=("$(cd "$dir" && "$cpu" "$reference")"); fi
    done
    local records
    records=$(($(wc -l <"$2") - 1))
    awk -v l="$label" -v r="$records" -v s="$(median "${runs[@]}")" \
        -v b="$(median "${blocks[@]}")" -v f="$(median "${lines[@]}")" \
        -v qb="$(median_ratio runs blocks)" -v qf="$(median_ratio runs lines)" 'BEGIN {
        printf "%-8s %8d records  CPU %7.3f s  floor in blocks %7.3f s, by lines %7.3f s  ratio %5.2f, %5.2f\n",
               l, r, s / 1e6, b / 1e6, f / 1e6, qb, qf }'
    if [ -n "$reference" ]; then
        awk -v s="$(median "${references[@]}")" -v qb="$(median_ratio references blocks)" \
            -v qf="$(median_ratio references lines)" 'BEGIN {
            printf "  reference               CPU %7.3f s  %44s ratio %5.2f, %5.2f\n",
                   s / 1e6, "", qb, qf }'
    fi
}

awk 'NR == 1 {print; next} {for (i = 0; i < 100; i++) print}' "$sample" >"$scratch/100x.in"
tr -s ' ' <"$sample" >"$scratch/squeezed.in"
awk 'NR == 1 {print; next} {l[n++] = $0} END {
    for (b = 0; b < 7; b++) for (i = 0; i < n; i++) {
        y = substr(l[i], 1, 4) + 5 * b; if (y <= 2029) print y substr(l[i], 5) } }' \
    "$sample" >"$scratch/31years.in"

time_case sample "$sample"
time_case squeezed "$scratch/squeezed.in"
time_case 100x "$scratch/100x.in"

printf 'peak     sample %.2f MiB  100x %.2f MiB  31 years %.2f MiB\n' \
    "$(awk -v k="$(peak_in "$(prepare peak1 "$sample")")" 'BEGIN {print k / 1024}')" \
    "$(awk -v k="$(peak_in "$(prepare peak100 "$scratch/100x.in")")" 'BEGIN {print k / 1024}')" \
    "$(awk -v k="$(peak_in "$(prepare peak31 "$scratch/31years.in")" --yearly-names 'met%Y.dat')" \
        'BEGIN {print k / 1024}')"

if command -v valgrind >/dev/null; then
    # The instructions of a run of the program $1 on the file $3 in the directory named $2.
    instructions() {
        local dir
        dir=$(prepare "$2" "$3")
        (cd "$dir" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" \
            >/dev/null 2>"$scratch/callgrind.txt") || true
        awk '/Collected/ {print $NF}' "$scratch/callgrind.txt"
    }
    # The instructions per record added and per record of the program $2 on $3, labelled $1.
    per_record() {
        awk 'NR == 1 {print; next} {for (i = 0; i < 10; i++) print}' "$3" >"$scratch/10x.in"
        local one ten records
        one=$(instructions "$2" cg1 "$3")
        ten=$(instructions "$2" cg10 "$scratch/10x.in")
        records=$(($(wc -l <"$3") - 1))
        awk -v l="$1" -v a="$one" -v b="$ten" -v r="$records" 'BEGIN {
            printf "callgrind  %-18s %4.0f instructions per record added (%4.0f per record)\n",
                   l, (b - a) / (9 * r), a / r }'
    }
    per_record sample "$exe" "$sample"
    if [ -n "$reference" ]; then per_record "  reference" "$reference" "$sample"; fi
    per_record squeezed "$exe" "$scratch/squeezed.in"
    if [ -n "$reference" ]; then per_record "  reference" "$reference" "$scratch/squeezed.in"; fi
fi
