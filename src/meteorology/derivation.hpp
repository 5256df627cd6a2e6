// Hourly derivation pass: flow vector, cover in tenths, solar geometry, stability class,
// calm rule, day completeness and the temperature default for one finished year.
#pragma once

#include <ostream>

#include "run/grid.hpp"

namespace obs2met {

// The site: latitude in degrees north, longitude in degrees west (positive), time zone in
// hours behind Greenwich.
struct Site {
    float xlat = 35.43f;
    float xlon = 119.05f;
    int zone = 8;
};

// The class of the last classified hour, kept for the whole run.
struct StabilityMemory {
    int LST = 0;
    bool seeded = false;  // false until the first hour of the run is classified
};

// Derives year `lyr` in place; adds calm hours to icalm; writes the check-file lines when
// the year is 2000.
void derive_year(Grid& grid, int lyr, const Site& site, StabilityMemory& stability, int& icalm,
                 std::ostream& check_file);

}  // namespace obs2met
