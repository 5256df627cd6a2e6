/*
 * Returns the year's grid to its empty state and sets its calendar; the two calls write separate
 * fields, so neither does the other's work.
 */
#include "grid/grid.hpp"

namespace obs2met {

void reset(Grid& grid) {
    grid.ws.cells.fill(kMissingReal);
    grid.temp.cells.fill(kMissingReal);
    grid.cover.cells.fill(kMissingReal);
    grid.vector.cells.fill(kMissingReal);
    grid.wd.cells.fill(kMissingInt);
    grid.height.cells.fill(kMissingInt);
    grid.cover_int.cells.fill(kMissingInt);
    grid.kst.cells.fill(kNoClass);
    grid.complete.cells.fill(1);
}

void set_calendar_year(Grid& grid, int year) {
    // Index 1 is February: 28 for 2023, 29 for 2024.
    grid.month_lengths[1] = obs2met::days_in_month(year, 2);
    grid.leap = is_leap_year(year) ? 1 : 0;
}

}  // namespace obs2met
