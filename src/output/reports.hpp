// Reports of the output pass: days left out of a yearly file, and hours written without a
// stability class.
#pragma once

#include <ostream>

namespace obs2met {

// An incomplete day: the console line "Missing data for :" with year, month and day, and
// the 34-column log line " *** Missing data for : " with the year in 4 columns and month
// and day in 3 each.
void report_incomplete_day(std::ostream& console, std::ostream& log, int year, int month, int day);

// An hour written with the class -9: four console lines, "Missing stability:" with year,
// month, day and hour; then the wind speed (m/s); the cover in tenths; the ceiling height
// in hundreds of feet.
void report_missing_stability(std::ostream& console, int year, int month, int day, int hour,
                              float ws, int cover_int, int height);

}  // namespace obs2met
