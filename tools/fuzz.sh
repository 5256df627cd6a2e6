#!/usr/bin/env bash
# Fuzzes one target for SECONDS seconds (default 60):
#   tools/fuzz.sh TARGET [SECONDS [libFuzzer options...]]
#   tools/fuzz.sh all [SECONDS]      every target in turn, SECONDS each
# The targets are the fuzz_* programs of fuzz/ (fuzz_observations, ...). Builds them with
# clang++, AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/, starts from the
# seeds in fuzz/seeds/NAME/ (left unchanged; NAME is the target without fuzz_) and the
# dictionary fuzz/seeds/NAME.dict when there is one, keeps the inputs it finds in
# build-fuzz/corpus/NAME/ and writes any failing input to build-fuzz/crashes/NAME/.
# Exits non-zero when an input fails; the last lines give the executions done.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: tools/fuzz.sh TARGET|all [SECONDS [libFuzzer options...]]}
seconds=${2:-60}
shift 2 || shift $#

build="$top/build-fuzz"
cmake -S "$top" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DOBS2MET_FUZZ=ON -DBUILD_TESTING=OFF -DOBS2MET_BENCH=OFF >/dev/null

if [ "$target" = all ]; then
    cmake --build "$build"
    for program in "$build"/fuzz/fuzz_*; do
        [ -x "$program" ] || continue
        "$0" "$(basename "$program")" "$seconds"
    done
    exit 0
fi

cmake --build "$build" --target "$target"
name=${target#fuzz_}
mkdir -p "$build/corpus/$name" "$build/crashes/$name"
options=(-max_total_time="$seconds" -max_len=12000 -artifact_prefix="$build/crashes/$name/"
         -print_final_stats=1)
[ -f "$top/fuzz/seeds/$name.dict" ] && options+=(-dict="$top/fuzz/seeds/$name.dict")
# A run of the conversion costs its one or two years whatever the input's length: its
# inputs may take the whole length at once (days of 24 hours need a few hundred lines).
[ "$target" = fuzz_conversion ] && options+=(-len_control=0)
echo "fuzzing $target for $seconds s"
"$build/fuzz/$target" "${options[@]}" "$@" "$build/corpus/$name" "$top/fuzz/seeds/$name"
