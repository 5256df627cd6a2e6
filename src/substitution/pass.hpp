// Substitution pass: fills missing hours of wind speed, sky cover, ceiling height and
// wind direction of a finished year in place, and logs every fill.
#pragma once

#include <ostream>
#include <string_view>

#include "grid/grid.hpp"

namespace obs2met {

// Missing hours met by the pass, run totals of each quantity (the summary's "ws comp",
// "cover comp", "height comp" and "wd comp").
struct SubstitutionCounts {
    int wind_speed = 0;
    int cover = 0;
    int height = 0;
    int wind_direction = 0;
};

// Writes the log's heading line and the two lines after it: empty, or the first holding
// the run's settings when `settings_line` is not empty (a run with every setting at its
// default writes two empty lines).
void write_log_heading(std::ostream& log, std::string_view settings_line = {});

// Fills what can be filled in year `lyr` (calendar already set: the month lengths and the
// leap year), logging each fill. Visits every day of months 1..12, hours 1..24; at each hour
// wind speed, sky cover, ceiling height and wind direction in that order. A missing value
// (ws above 998.0, cover above 98.0, height or wd above 998) adds 1 to its counter; a fill
// is stored at once, so later hours lean on it, and gives one log line:
//   " WS     replaced at 2000   3 10  4    7.00 HOUR "   (COVER alike; F7.2)
//   " HEIGHT replaced at 2001  12 30 24   15 HOUR "      (I4)
//   " WD     replaced at 1999  10 30 10   220 HOUR "     (I5)
// The wind direction filler's 30 October lines go to `console`.
void substitute_year(Grid& grid, int lyr, SubstitutionCounts& counts, std::ostream& log,
                     std::ostream& console);

}  // namespace obs2met
