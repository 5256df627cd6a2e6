#!/usr/bin/env bash
# tools/check-includes.sh passes the checkout, and in a scratch tree refuses each planted
# fault, naming its file (and line): an include that climbs out of its folder, a quoted
# include of another part, two parts holding a file of one name, a file named as another
# part. What the layout allows passes.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
check="$top/tools/check-includes.sh"
"$check" "$top" >/dev/null
planted=$(mktemp -d)
trap 'rm -rf "$planted"' EXIT
failures=0

# One case: the files to write (PATH=LINES, with \n between lines), the status expected and,
# for a refusal, the first line the check prints.
case_of() {
    local what=$1 expected=$2 first=$3
    shift 3
    rm -rf "${planted:?}"/{src,tests,bench,fuzz} && mkdir -p "$planted/src"
    local file
    for file in "$@"; do
        mkdir -p "$planted/$(dirname "${file%%=*}")"
        printf "${file#*=}\n" >"$planted/${file%%=*}"
    done
    local status=0 found
    found=$("$check" "$planted" 2>/dev/null) || status=$?
    if [ "$status" != "$expected" ]; then
        echo "$what: status $status, expected $expected"
        failures=$((failures + 1))
    elif [ "$expected" != 0 ] && [ "$(head -n 1 <<<"$found")" != "$first" ]; then
        echo "$what: printed '$(head -n 1 <<<"$found")', expected '$first'"
        failures=$((failures + 1))
    fi
}

case_of "its own part quoted, other parts in angle brackets" 0 "" \
    'src/substitution/fills.cpp=#include "substitution/fills.hpp"\n#include <meteorology/stabit.hpp>' \
    'tests/report/page_test.cpp=#include "report/page.hpp"\n#include "fixtures.hpp"\n#include <support/temp_dir.hpp>' \
    'bench/import_bench.cpp=#include "import_run.hpp"\n#include <common/files.hpp>' \
    'fuzz/fuzz_isd.cpp=#include "import_harness.hpp"\n # include <import/isd.hpp>'
case_of "an include that climbs out" 1 'src/substitution/fills.cpp:2:  #include "../meteorology/stabit.hpp"' \
    'src/substitution/fills.cpp=#include "substitution/fills.hpp"\n  #include "../meteorology/stabit.hpp"'
case_of "an include in angle brackets that climbs out" 1 \
    'src/substitution/fills.cpp:1:#include <../obs2met_meteorology/meteorology/stabit.hpp>' \
    'src/substitution/fills.cpp=#include <../obs2met_meteorology/meteorology/stabit.hpp>'
case_of "another part quoted in src" 1 'src/substitution/fills.hpp:2:#  include "meteorology/stabit.hpp"' \
    'src/substitution/fills.hpp=#include "substitution/pass.hpp"\n#  include "meteorology/stabit.hpp"'
case_of "another part quoted in a test" 1 'tests/report/page_test.cpp:2:#include "support/temp_dir.hpp"' \
    'tests/report/page_test.cpp=#include "report/page.hpp"\n#include "support/temp_dir.hpp"'
case_of "a part quoted in a benchmark" 1 'bench/import_bench.cpp:1:#include "common/files.hpp"' \
    'bench/import_bench.cpp=#include "common/files.hpp"'
case_of "a part quoted in a fuzz target" 1 'fuzz/fuzz_isd.cpp:1:#include "import/isd.hpp"' \
    'fuzz/fuzz_isd.cpp=#include "import/isd.hpp"'
case_of "one name in two parts" 1 'src/import/text.hpp: a file of this name is in another part' \
    'src/import/text.hpp=' 'src/report/text.cpp='
case_of "one name in two folders of the tests" 1 'tests/report/cli_test.cpp: a file of this name is in another part' \
    'tests/run/cli_test.cpp=' 'tests/report/cli_test.cpp=' 'tests/report/page_test.cpp='
case_of "a file named as another part" 1 'src/report/lines.hpp: named as the part lines' \
    'src/lines/console.hpp=' 'src/report/lines.hpp='
case_of "a part's own name, a header and its source, each program's main" 0 "" \
    'src/grid/grid.hpp=' 'src/grid/grid.cpp=' 'src/run/main.cpp=' 'src/report/main.cpp=' \
    'src/report/report.cpp='
[ "$failures" = 0 ] || exit 1
echo "every planted fault is refused"
