#!/usr/bin/env bash
# Makes docs/report-rose.png, the README's picture of one year's wind rose: runs
# obs2met-report in a directory holding obs2met's output, cuts the first year's rose out
# of the page and has headless chromium draw it.
#   docs/make-report-rose.sh DIRECTORY [BUILD-DIRECTORY]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
data=$(cd "$1" && pwd)
build=${2:-$top/build}
chromium=${OBS2MET_CHROMIUM:-$(command -v chromium || command -v chromium-browser)}

(cd "$data" && "$build/src/report/obs2met-report" >/dev/null)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
    printf '<!DOCTYPE html>\n<html><head><meta charset="utf-8">'
    printf '<style>body{margin:0;background:#fff}</style></head><body>\n'
    awk '/<svg class="rose"/ { drawing = 1 } drawing { print } drawing && /<\/svg>/ { exit }' \
        "$data/obs2met-report.html"
    printf '</body></html>\n'
} >"$work/rose.html"

sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
"$chromium" --headless --disable-gpu "${sandbox[@]}" --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$work/profile" --hide-scrollbars --force-device-scale-factor=2 \
    --window-size=660,490 --screenshot="$top/docs/report-rose.png" \
    "file://$work/rose.html" 2>/dev/null
echo "wrote $top/docs/report-rose.png"
