#!/usr/bin/env bash
# tools/check-includes.sh passes the checkout and refuses an include planted in a copy of
# a part's folder, naming its file and line; an include by the part's name stays allowed.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
check="$top/tools/check-includes.sh"
"$check" "$top" >/dev/null
planted=$(mktemp -d)
trap 'rm -rf "$planted"' EXIT
mkdir -p "$planted/src/substitution"
printf '#include "meteorology/stabit.hpp"\n' >"$planted/src/substitution/fills.cpp"
"$check" "$planted" >/dev/null || { echo "an include by the part's name was refused"; exit 1; }
printf '#include "substitution/fills.hpp"\n  #include "../meteorology/stabit.hpp"\n' \
    >"$planted/src/substitution/fills.cpp"
status=0
found=$("$check" "$planted" 2>/dev/null) || status=$?
[ "$status" = 1 ] || { echo "the planted include passed (status $status)"; exit 1; }
[ "$found" = 'src/substitution/fills.cpp:2:  #include "../meteorology/stabit.hpp"' ] ||
    { echo "the planted include was not named: $found"; exit 1; }
echo "the planted include is refused"
