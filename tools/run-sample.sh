#!/usr/bin/env bash
# Builds the three programs and runs obs2met and then obs2met-report on the bundled sample
# observations in a scratch directory, run/ at the top of the checkout (created afresh,
# the sample copied into it). Prints the console of the run, the report's summary and
# where the page is.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$top" -B "$top/build" >/dev/null
cmake --build "$top/build" -j "$jobs" --target obs2met obs2met-report obs2met-import
rm -rf "$top/run"
mkdir -p "$top/run"
cp "$top/data/Dovudivadav_QUIL_9903.out" "$top/run/"
cd "$top/run"
status=0
"$top/build/src/obs2met" >console.txt || status=$?
cat console.txt
echo
echo "obs2met: exit status $status; outputs in $top/run:"
ls -l "$top/run"
[ "$status" -eq 0 ] || exit "$status"
echo
"$top/build/src/report/obs2met-report"
echo
echo "The report page: $top/run/obs2met-report.html"
echo "The programs: $top/build/src/obs2met, $top/build/src/report/obs2met-report,"
echo "              $top/build/src/import/obs2met-import"
