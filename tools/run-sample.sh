#!/usr/bin/env bash
# Builds obs2met and runs it on the bundled sample observations in a scratch directory,
# run/ at the top of the checkout (created afresh, the sample copied into it).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$top" -B "$top/build" >/dev/null
cmake --build "$top/build" --target obs2met
rm -rf "$top/run"
mkdir -p "$top/run"
cp "$top/data/Dovudivadav_QUIL_9903.out" "$top/run/"
cd "$top/run"
status=0
"$top/build/src/obs2met" >console.txt || status=$?
cat console.txt
echo
echo "exit status $status; outputs in $top/run:"
ls -l "$top/run"
exit "$status"
