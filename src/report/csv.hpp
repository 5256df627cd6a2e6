// The report's two tables for other tools: tidy CSV, one observation per row under one
// header line, comma-separated, LF line ends, an empty field where a figure has no
// meaning (a percent of no hours).
//
// obs2met-jfd.csv, the joint frequency of stability class, direction sector and speed
// class, per yearly file and for all files together (year and file "all"):
//   year,file,stability,sector,speed,hours,percent
//   1999,REZ99.dat,A,N,0.5-2.1,12,0.137
// stability A..G, 9, -9; sector N..NNW, or "calm" and "missing" with the speeds of the
// same names (calm: below 0.5 m/s; missing: the speed or flow vector holds the missing
// code); percent of the hours written, three decimals. The hours of a file add up to its
// hours written.
//
// obs2met-capture.csv, the data capture of each calendar quarter of each year:
//   year,file,quarter,quantity,hours_in_quarter,hours_written,hours_filled,
//   percent_present_before,percent_present_after,under_90
// per quantity (WS, COVER, HEIGHT, WD): the written hours where the log filled it, the
// percent of the quarter's hours that had it before substitution (written less filled)
// and after (written), and "yes" when either is under 90 %. Without a log the fills are
// not known and those fields are empty.
#pragma once

#include <ostream>

#include "report/report.hpp"

namespace obs2met::report {

void write_joint_frequency(std::ostream& csv, const Report& report);
void write_capture(std::ostream& csv, const Report& report);

}  // namespace obs2met::report
