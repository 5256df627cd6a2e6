// Substitution pass: fills missing hours of wind speed, sky cover, ceiling height and
// wind direction of a finished year in place, and logs every fill.
#pragma once

#include <ostream>

#include "run/grid.hpp"

namespace obs2met {

// Missing hours met by the pass, run totals.
struct SubstitutionCounts {
    int iws_comp = 0;
    int icover_comp = 0;
    int iheight_comp = 0;
    int iwd_comp = 0;
};

// Writes the log's heading line and the two empty lines after it.
void write_log_heading(std::ostream& log);

// Fills what can be filled in year `lyr` (calendar already set), logging each fill.
void substitute_year(Grid& grid, int lyr, SubstitutionCounts& counts, std::ostream& log,
                     std::ostream& console);

}  // namespace obs2met
