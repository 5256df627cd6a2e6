// Yearly meteorological file: one 48-column record per hour of every complete day of a
// finished year; incomplete days and unclassified hours are reported.
#pragma once

#include <ostream>

#include "common/settings.hpp"
#include "grid/grid.hpp"

namespace obs2met {

// Writes year `lyr` to `yearly`, the temperatures of the grid (degrees Celsius) in kelvin,
// the mixing heights of every hour from `hours` or, without them, the two constant
// `heights`; adds the days left out to imiss and reports them on the console and in the
// log. The grid is left as it was.
void write_year(const Grid& grid, int lyr, const MixingHeights& heights, int& imiss,
                std::ostream& yearly, std::ostream& log, std::ostream& console,
                const MixingHours* hours = nullptr);

}  // namespace obs2met
