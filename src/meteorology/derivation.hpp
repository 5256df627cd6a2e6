// Hourly derivation pass: flow vector, cover in tenths, solar geometry, stability class,
// calm rule, day completeness and the temperature default for one finished year.
#pragma once

#include <ostream>

#include "common/settings.hpp"
#include "grid/grid.hpp"
#include "meteorology/stabit.hpp"

namespace obs2met {

// Sky cover in tenths from a fraction 0..1: the product with 10 formed in double and
// truncated toward zero (a cover stored as 0.7 gives 6); a missing cover gives 999.
int cover_tenths(float cover);

// Derives year `lyr` in place, visiting month, each day of the month and hour in calendar
// order, with the sun of `site`; adds calm hours to icalm; writes a check-file line for
// every classified hour when the year is `check_year`. `stability` carries the previous
// class from year to year.
void derive_year(Grid& grid, int lyr, const Site& site, int check_year, StabilityMemory& stability,
                 int& icalm, std::ostream& check_file);

}  // namespace obs2met
