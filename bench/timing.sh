# shellcheck shell=bash
# Helpers of the benchmark scripts (sourced, not run): their arguments, the programs they
# need, a scratch directory, wall times, peak memory and medians.

# The arguments [BUILD_DIR] [REPEATS] of a script: sets $build (the build directory, by
# default build/ of the tree) and $repeats (by default the first argument given here).
#   bench_arguments DEFAULT_REPEATS "$@"
# shellcheck disable=SC2034  # both are read by the script
bench_arguments() {
    local default_repeats=$1
    shift
    build=$(cd "${1:-$top/build}" && pwd)
    repeats=${2:-$default_repeats}
}

# Stops the script unless every program given is built and GNU time is there.
require_programs() {
    local program
    for program in "$@"; do
        [ -x "$program" ] || { echo "no $program: build first" >&2; exit 1; }
    done
    [ -x /usr/bin/time ] || { echo "needs GNU time at /usr/bin/time (Debian package time)" >&2; exit 1; }
}

# A scratch directory in $scratch, removed when the script exits.
make_scratch() {
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
}

# Wall time of one command in microseconds, from bash's own clock (no process is started
# to read it).
elapsed_us() {
    local t0=$EPOCHREALTIME t1
    "$@" >/dev/null 2>&1 || true
    t1=$EPOCHREALTIME
    echo $(((${t1/[.,]/} - ${t0/[.,]/})))
}

# Peak resident memory of one run of a command in KiB (GNU time), its outputs dropped.
peak_kib() {
    /usr/bin/time -f %M -o "$scratch/peak.txt" "$@" >/dev/null 2>&1 || true
    cat "$scratch/peak.txt"
}

# The smallest and the median of a list of numbers: "smallest median".
min_and_median() {
    printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
        print v[1], m }'
}

# The median of a list of numbers.
median() {
    local middle
    read -r _ middle < <(min_and_median "$@")
    echo "$middle"
}
