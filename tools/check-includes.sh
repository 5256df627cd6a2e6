#!/usr/bin/env bash
# Refuses an include that climbs out of its folder (#include "../part/header.hpp"): the
# build lets each part see only the headers of the parts it links, and a path relative to
# the including file would get round that. Every .cpp and .hpp under src, tests, bench and
# fuzz of TOP (the checkout by default) is looked at; each include found is printed.
#   tools/check-includes.sh [TOP]
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
found=$(cd "$top" && grep -rnE --include='*.cpp' --include='*.hpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.\./' src tests bench fuzz 2>/dev/null) || true
if [ -n "$found" ]; then
    echo "$found"
    echo "an include climbs out of its folder: name the header by its part (\"part/header.hpp\")" >&2
    exit 1
fi
echo "no include climbs out of its folder"
