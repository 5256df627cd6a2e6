#!/usr/bin/env bash
# Checks the layout of the sources of TOP (the checkout by default):
# - no include climbs out of its folder (#include "../part/header.hpp"): the build lets each
#   part see only the headers of the parts it links, and a path relative to the including
#   file would get round that. Every .cpp and .hpp under src, tests, bench and fuzz is looked
#   at; each include found is printed.
# - a file's name says its part: no two parts of src/ hold a file of one name (whatever its
#   extension; each program's main.cpp aside), and no file is named as another part's
#   folder. Each file found is printed.
#   tools/check-includes.sh [TOP]
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
status=0

found=$(cd "$top" && grep -rnE --include='*.cpp' --include='*.hpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.\./' src tests bench fuzz 2>/dev/null) || true
if [ -n "$found" ]; then
    echo "$found"
    echo "an include climbs out of its folder: name the header by its part (<part/header.hpp>)" >&2
    status=1
fi

# Every file of a part as "NAME PART PATH", NAME without its extension.
files=$(cd "$top" && find src -mindepth 2 -maxdepth 2 -type f \( -name '*.cpp' -o -name '*.hpp' \) \
    2>/dev/null | sort | awk -F/ '{ name = $3; sub(/\.[^.]*$/, "", name); print name, $2, $0 }')
parts=$(cd "$top" && find src -mindepth 1 -maxdepth 1 -type d -printf '%f\n' 2>/dev/null | sort)
named=$(awk -v parts="$parts" '
    BEGIN { n = split(parts, list, "\n"); for (i = 1; i <= n; i++) part[list[i]] = 1 }
    $1 == "main" { next }
    { seen[$1] = seen[$1] " " $2; path[NR] = $3; name[NR] = $1; home[NR] = $2 }
    END {
        for (k in seen) { split(seen[k], where, " "); for (w in where) if (where[w] != where[1]) shared[k] = 1 }
        for (i = 1; i <= NR; i++) {
            if (!(i in name)) continue
            if (name[i] in shared) print path[i] ": a file of this name is in another part"
            else if ((name[i] in part) && name[i] != home[i]) print path[i] ": named as the part " name[i]
        }
    }' <<<"$files")
if [ -n "$named" ]; then
    echo "$named"
    echo "a file's name does not say its part: give it a name of its own" >&2
    status=1
fi

[ "$status" = 0 ] || exit "$status"
echo "no include climbs out of its folder; every file's name is its part's alone"
