// The report's tables for other tools: tidy CSV, one observation per row under one
// header line, comma-separated, LF line ends, an empty field where a figure has no
// meaning (a percent of no hours).
//
// obs2met-jfd.csv, the joint frequency of stability class, direction sector and speed
// class, per yearly file and for all files together (year and file "all"):
//   year,file,stability,sector,speed,hours,percent
//   1999,REZ99.dat,A,N,0.5-2.1,12,0.137
// stability A..G, 9, -9; sector N..NNW, the sector the wind blows from, or "calm" and "missing"
// with the speeds of the same names (calm: below 0.5 m/s; missing: the speed or flow vector holds
// the missing code); percent of the hours written, three decimals. The hours of a file add up to
// its hours written.
//
// obs2met-capture.csv, the data capture of each calendar quarter of each year:
//   year,file,quarter,quantity,hours_in_quarter,hours_written,hours_filled,
//   percent_present_before,percent_present_after,under_90
// per quantity (WS, COVER, HEIGHT, WD): the written hours where the log filled it, the
// percent of the quarter's hours that had it before substitution (written less filled)
// and after (written), and "yes" when either is under 90 %. Without a log the fills are
// not known and those fields are empty. Then TEMP: the written hours with a temperature
// (neither at the 25.0 C stand-in nor holding the missing code), never filled, so that
// before and after are the same and hours_filled is 0.
// obs2met-jfd-wide.csv, the same hours laid out as modellers paste them into reports:
// per file (and "all") and stability class, a row per sector (the sector the wind blows
// from) with the hours of the six speed classes and of the sector, then a "calm" row and
// a "missing" row with their hours in the last column only:
//   year,file,stability,sector,0.5-2.1,2.1-3.6,3.6-5.7,5.7-8.8,8.8-11.1,11.1+,all
//
// obs2met-monthly.csv, one row per file and month:
//   file,year,month,hours,hours_written,percent_written,calm_percent,speed_mean,speed_max,
//   temperature_mean,temperature_min,temperature_max,temperature_standin_hours
// hours of the month in the calendar and written, percent of the month's hours written,
// percent of the written hours that are calm (below 0.5 m/s, as the roses count them),
// speeds in m/s with two decimals (hours with the missing code left out), temperatures
// in degrees Celsius with one decimal (kelvin less 273.0, as written) of the hours not at
// the 25.0 C stand-in, which are counted in the last column. Empty where no hour is
// behind a figure.
//
// obs2met-diurnal.csv, one row per file and hour of the day 1..24 (local standard time):
//   file,year,hour,hours_written,calm_percent,speed_mean,temperature_mean
// counted as in the monthly table.
//
// obs2met-gaps.csv, one row per run of consecutive hours of a year not written
// (quantity "not-written") or written after the log filled one quantity (WS, COVER,
// HEIGHT, WD), per file, by quantity, in time order:
//   file,year,quantity,first,last,hours
//   REZ99.dat,1999,not-written,1999-03-03 01,1999-03-04 24,48
// first and last hour as YYYY-MM-DD HH (the hour 01..24 of the yearly file). Without a log
// the fills are not known and only the hours not written have rows; a file whose year is
// not known has none.
//
// obs2met-years.csv, one row per file, the years side by side:
//   file,year,hours,hours_written,percent_written,calm_percent,speed_mean,speed_max,
//   temperature_mean,temperature_min,temperature_max,class_a,class_b,class_c,class_d,
//   class_e,class_f,class_g
// counted as in the monthly table, for the whole year; the class shares in percent of the
// hours written, one decimal.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "report/report.hpp"

namespace obs2met::report {

// A file name as a CSV field: quoted when it holds a comma, a quote or a line end.
std::string csv_field(std::string_view text);

void write_joint_frequency(std::ostream& csv, const Report& report);
void write_wide_joint_frequency(std::ostream& csv, const Report& report);
void write_capture(std::ostream& csv, const Report& report);
void write_monthly(std::ostream& csv, const Report& report);
void write_diurnal(std::ostream& csv, const Report& report);
void write_gaps(std::ostream& csv, const Report& report);
void write_years(std::ostream& csv, const Report& report);

}  // namespace obs2met::report
