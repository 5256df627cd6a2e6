# Timing helpers of the benchmark scripts (sourced, not run).

# Wall time of one command in microseconds, from bash's own clock (no process is started
# to read it).
elapsed_us() {
    local t0=$EPOCHREALTIME t1
    "$@" >/dev/null 2>&1 || true
    t1=$EPOCHREALTIME
    echo $(((${t1/[.,]/} - ${t0/[.,]/})))
}

# The smallest and the median of a list of numbers: "smallest median".
min_and_median() {
    printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
        print v[1], m }'
}
