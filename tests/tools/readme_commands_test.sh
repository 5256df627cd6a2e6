#!/usr/bin/env bash
# The README's two commands for a fresh machine are there as CI runs them: the sample run
# is the script the checkout holds, and the test command is the very line .ci/run calls.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
test_command='cmake -S . -B build && cmake --build build -j "$(nproc)" && ctest --test-dir build --output-on-failure'
grep -qxF "    $test_command" "$top/README.md" ||
    { echo "README.md: no line '    $test_command'" >&2; exit 1; }
grep -qxF "$test_command" "$top/.ci/run" ||
    { echo ".ci/run: does not call the README's test command '$test_command'" >&2; exit 1; }
grep -qxF "    tools/run-sample.sh" "$top/README.md" ||
    { echo "README.md: no line '    tools/run-sample.sh'" >&2; exit 1; }
[ -x "$top/tools/run-sample.sh" ] || { echo "tools/run-sample.sh is not executable" >&2; exit 1; }
echo "the README's two commands are those CI and the checkout run"
