#!/usr/bin/env python3
"""Writes src/meteorology/irand_table.cpp, the table of random digits of the flow vector.

Days 1 and 2 are fixed digits. Days 3 to 366 come from the Park-Miller minimal standard
generator with multiplier 48271: x(n+1) = 48271 * x(n) mod (2^31 - 1), starting from
x(0) = 19990101; each step gives one digit, floor(10 * x(n+1) / (2^31 - 1)), for hours 1
to 24 of day 3, then of day 4, and so on to day 366 (8736 steps in all).

Run from anywhere: tools/make-irand-table.py. The output is identical on every run.
"""

import pathlib

MODULUS = 2**31 - 1
MULTIPLIER = 48271
SEED = 19990101

FIXED_DAYS = [
    [5, 2, 8, 7, 7, 6, 9, 7, 1, 5, 8, 0, 7, 3, 6, 8, 5, 1, 8, 1, 4, 6, 4, 4],
    [0, 6, 6, 4, 0, 1, 3, 0, 4, 5, 9, 5, 3, 1, 4, 8, 2, 5, 6, 9, 8, 9, 1, 2],
]

HEADER = """\
// The random digit table of the flow vector: one digit 0..9 for every hour (1..24) of
// every day of the year (1..366), row by row, one day per line, hours 1 to 24 left to right.
//
// Days 1 and 2 are fixed digits. Days 3 to 366 were made once by the Park-Miller minimal
// standard generator with multiplier 48271:
//     x(n+1) = 48271 * x(n) mod (2^31 - 1),  x(0) = 19990101,
// each step giving one digit, floor(10 * x(n+1) / (2^31 - 1)), for hours 1 to 24 of day 3,
// then of day 4, and so on to day 366 (8736 steps). tools/make-irand-table.py regenerates
// this file exactly; edit the script, never the rows. Day 366 is carried but never read,
// because day numbers run 1..365.
"""


def rows():
    table = [list(day) for day in FIXED_DAYS]
    x = SEED
    for _ in range(3, 367):
        day = []
        for _ in range(24):
            x = MULTIPLIER * x % MODULUS
            day.append(10 * x // MODULUS)
        table.append(day)
    return table


def main():
    lines = [HEADER, '#include "meteorology/irand_table.hpp"\n', "namespace obs2met {\n",
             "// clang-format off",
             "const std::array<std::array<int, kIrandHours>, kIrandDays> IRAND{{"]
    for number, day in enumerate(rows(), start=1):
        lines.append("    {" + ", ".join(str(d) for d in day) + "},  // day " + str(number))
    lines += ["}};", "// clang-format on\n", "}  // namespace obs2met"]
    target = pathlib.Path(__file__).resolve().parent.parent / "src/meteorology/irand_table.cpp"
    target.write_text("\n".join(lines) + "\n", newline="\n")


if __name__ == "__main__":
    main()
