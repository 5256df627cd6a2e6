#!/usr/bin/env bash
# Checks the layout of the sources of TOP (the checkout by default), every .cpp and .hpp
# under src, tests, bench and fuzz, and prints each include or file it refuses:
# - no include climbs out of its folder (#include "../part/header.hpp", or <../...>): the
#   build lets each part see only the headers of the parts it links, and a path relative
#   to the including file would get round that;
# - a header of another part is included in angle brackets (<part/header.hpp>), not quoted;
# - a file's name says its part: no two parts of src/ (nor two folders of tests/) hold a file
#   of one name (whatever its extension; each program's main.cpp aside), and no file is
#   named as another part.
#   tools/check-includes.sh [TOP]
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
status=0

found=$(cd "$top" && grep -rnE --include='*.cpp' --include='*.hpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]\.\./' src tests bench fuzz 2>/dev/null) || true
if [ -n "$found" ]; then
    echo "$found"
    echo "an include climbs out of its folder: name the header by its part (<part/header.hpp>)" >&2
    status=1
fi

# A header of another part is named in angle brackets (#include <meteorology/stabit.hpp>),
# found only through the include directories the build hands on; quotes are for the
# headers of the file's own part ("substitution/pass.hpp") or folder ("fixtures.hpp"). The
# own part of src/PART/ and tests/PART/ is PART, of bench/ and fuzz/ the folder itself.
found=$(cd "$top" && grep -rnE --include='*.cpp' --include='*.hpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' src tests bench fuzz 2>/dev/null |
    awk '{
        split($0, at, ":"); depth = split(at[1], path, "/")
        own = (path[1] == "src" || path[1] == "tests") && depth > 2 ? path[2] : path[1]
        header = $0; sub(/^[^"]*"/, "", header); sub(/\/.*/, "", header)
        if (header != own && header != "..") print
    }') || true
if [ -n "$found" ]; then
    echo "$found"
    echo "a quoted include names another part: write it <part/header.hpp>" >&2
    status=1
fi

# The files of a tree (src, or tests, which mirrors it) whose names do not say their
# folder: a name (its extension aside) held in two folders, or a folder's name given to a
# file of another. Each program's main.cpp is left out.
misnamed() {
    local tree=$1 files parts
    files=$(cd "$top" && find "$tree" -mindepth 2 -maxdepth 2 -type f \( -name '*.cpp' -o -name '*.hpp' \) \
        2>/dev/null | sort | awk -F/ '{ name = $3; sub(/\.[^.]*$/, "", name); print name, $2, $0 }')
    parts=$(cd "$top" && find "$tree" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' 2>/dev/null | sort)
    awk -v parts="$parts" '
        BEGIN { n = split(parts, list, "\n"); for (i = 1; i <= n; i++) part[list[i]] = 1 }
        $1 == "main" { next }
        { seen[$1] = seen[$1] " " $2; path[NR] = $3; name[NR] = $1; home[NR] = $2 }
        END {
            for (k in seen) {
                split(seen[k], where, " ")
                for (w in where) if (where[w] != where[1]) shared[k] = 1
            }
            for (i = 1; i <= NR; i++) {
                if (!(i in name)) continue
                if (name[i] in shared) print path[i] ": a file of this name is in another part"
                else if ((name[i] in part) && name[i] != home[i]) print path[i] ": named as the part " name[i]
            }
        }' <<<"$files"
}
named=$(misnamed src; misnamed tests)
if [ -n "$named" ]; then
    echo "$named"
    echo "a file's name does not say its part: give it a name of its own" >&2
    status=1
fi

[ "$status" = 0 ] || exit "$status"
echo "no include climbs out of its folder or quotes another part; every file's name is its part's alone"
