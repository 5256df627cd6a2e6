// What the station sent, per year, from the observation file: the hours it gives a value
// for, per quantity, by month and by hour of the day, beside the hours written; on the
// page a table and a chart of the hours with a record by hour of day (a daytime-only or
// a 3-hourly station shows at a glance), and one sentence when no day could be written.
//
// obs2met-observed.csv, one row per year of the observation file and month, and per hour
// of the day 1..24 of that month (`hour` empty for the month's whole):
//   file,year,month,hour,records,speed,direction,temperature,sky
// `file` the yearly file of the year (empty when there is none); hours with a record and
// hours with a value of each quantity (a variable wind has a direction). A header row and
// no rows when the observation file is not read.
#pragma once

#include <ostream>
#include <string>

#include "report/report.hpp"

namespace obs2met::report {

// The year of the observation file that the section's file holds; null when the file is
// not read or holds no record of that year.
const ObservedYear* observed_of(const Report& report, const YearSection& section);

// Why a year without any hour written has none, from what the station sent: "no day of
// 2013 has all its hours: the station reports between hours 7 and 16 only; obs2met left
// out every day". Empty when an hour is written or the year is not observed.
std::string why_nothing_written(const Report& report, const YearSection& section);

// The section "What the station sent" of a year (its id: the year's anchor and
// "-observed"); nothing when the observation file is not read.
void write_observed_section(std::ostream& html, const Report& report, const YearSection& section);

void write_observed(std::ostream& csv, const Report& report);

}  // namespace obs2met::report
