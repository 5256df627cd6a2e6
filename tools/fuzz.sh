#!/usr/bin/env bash
# Fuzzes the observation reader and the sky decoding for SECONDS seconds (default 60):
#   tools/fuzz.sh SECONDS [libFuzzer options...]
# Builds fuzz_observations with clang++, AddressSanitizer and UndefinedBehaviorSanitizer
# in build-fuzz/, starts from the seeds in fuzz/corpus/ (left unchanged), keeps the inputs
# it finds in build-fuzz/corpus/ and writes any crashing input to build-fuzz/crashes/.
# Exits non-zero when an input crashes; the last lines give the executions done.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true

build="$top/build-fuzz"
cmake -S "$top" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DOBS2MET_FUZZ=ON -DBUILD_TESTING=OFF -DOBS2MET_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_observations
mkdir -p "$build/corpus" "$build/crashes"

# Inputs up to 12000 bytes, so that lines longer than the reader's line buffer occur.
"$build/fuzz/fuzz_observations" -max_total_time="$seconds" -max_len=12000 \
    -dict="$top/fuzz/observations.dict" -artifact_prefix="$build/crashes/" \
    -print_final_stats=1 "$@" "$build/corpus" "$top/fuzz/corpus"
