// The page's parts of the screening: the section "Screening of the observations" near the
// top (which file, how many hours, the checks and their limits, a row per check with its
// first stretches, and every flag in a list that opens), and each year's own count.
#pragma once

#include <ostream>

#include "report/report.hpp"

namespace obs2met::report {

void write_screening_section(std::ostream& html, const Report& report);

// The year's flags by check in one line (the list of every flag is the section's), or the
// one line that the year has none; nothing when the observations were not screened.
void write_year_screening(std::ostream& html, const Report& report, const YearSection& section);

}  // namespace obs2met::report
