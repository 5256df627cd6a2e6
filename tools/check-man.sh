#!/usr/bin/env bash
# Checks the manual pages: groff reads each without a warning, laid out for a terminal as
# man shows it, and each names the project's version and, when given, the day of the
# version.
#   tools/check-man.sh VERSION [DAY]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
version=${1:?usage: tools/check-man.sh VERSION [DAY]}
day=${2:-}
command -v groff >/dev/null || { echo "groff is not installed (Debian package groff)"; exit 77; }
status=0
for page in "$top"/man/*.1; do
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1) || true
    if [ -n "$warnings" ]; then
        echo "$page: groff warns:"
        echo "$warnings"
        status=1
    fi
    if ! head -n 1 "$page" | grep -q "\"$(basename "$page" .1) $version\""; then
        echo "$page: its .TH line does not name version $version:"
        head -n 1 "$page"
        status=1
    fi
    if [ -n "$day" ] && ! head -n 1 "$page" | grep -q "\"$day\""; then
        echo "$page: its .TH line does not name the day $day of the version:"
        head -n 1 "$page"
        status=1
    fi
done
exit "$status"
