// Yearly meteorological file: one 48-column record per hour of every complete day of a
// finished year; incomplete days and unclassified hours are reported.
#pragma once

#include <ostream>

#include "common/settings.hpp"
#include "run/grid.hpp"

namespace obs2met {

// Writes year `lyr` to `yearly`, converting the written hours' temperatures to kelvin in
// place; adds the days left out to imiss and reports them on the console and in the log.
void write_year(Grid& grid, int lyr, const MixingHeights& heights, int& imiss, std::ostream& yearly,
                std::ostream& log, std::ostream& console);

}  // namespace obs2met
