#!/usr/bin/env bash
# Makes the README's pictures of the report page from a run's outputs: the wind rose, the
# roses by season and by stability, the data-capture calendar, the classes by hour of day
# and the diurnal and monthly profiles of the first year. Runs obs2met-report in a
# directory holding obs2met's output, cuts each drawing out of the page and has headless
# chromium draw it into docs/.
#   docs/make-report-pictures.sh DIRECTORY [BUILD-DIRECTORY]
# For the README's pictures, DIRECTORY is a run of obs2met on the sample
# (tools/run-sample.sh leaves one in run/).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
data=$(cd "$1" && pwd)
build=${2:-$top/build}
chromium=${OBS2MET_CHROMIUM:-$(command -v chromium || command -v chromium-browser)}

"$build/src/report/obs2met-report" -C "$data" >/dev/null
page="$data/obs2met-report.html"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)

# picture NAME WIDTH HEIGHT COUNT PATTERN: the first COUNT svg elements whose opening tag
# matches PATTERN, side by side, drawn at WIDTH x HEIGHT into docs/NAME.png.
picture() {
    local name=$1 width=$2 height=$3 count=$4 pattern=$5
    {
        printf '<!DOCTYPE html>\n<html><head><meta charset="utf-8">'
        printf '<style>body{margin:0;background:#fff;display:flex}</style></head><body>\n'
        awk -v pattern="$pattern" -v count="$count" '
            $0 ~ pattern && found < count { drawing = 1; found++ }
            drawing { print }
            drawing && /<\/svg>/ { drawing = 0; if (found == count) exit }' "$page"
        printf '</body></html>\n'
    } >"$work/$name.html"
    "$chromium" --headless --disable-gpu "${sandbox[@]}" --disable-quic --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --user-data-dir="$work/profile" --hide-scrollbars --force-device-scale-factor=2 \
        --window-size="$width,$height" --screenshot="$top/docs/$name.png" \
        "file://$work/$name.html" 2>/dev/null
    echo "wrote $top/docs/$name.png"
}

picture report-rose 660 490 1 '<svg class="rose" id="rose-[^a]'
picture report-season-roses 880 250 4 '<svg class="small-rose" id="rose-[^"]*-(djf|mam|jja|son)"'
picture report-stability-roses 660 250 3 '<svg class="small-rose" id="rose-[^"]*-(unstable|neutral|stable)"'
picture report-calendar 788 286 1 '<svg class="calendar"'
picture report-hours 640 344 1 '<svg class="hours"'
picture report-diurnal 630 300 1 '<svg class="profile" id="diurnal-'
picture report-monthly 420 300 1 '<svg class="profile" id="monthly-'
