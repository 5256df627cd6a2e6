// The writer of the observation file: a heading line, then one record per hour in time
// order, blank-separated in fixed columns:
//
//   2019  7  1 12 'FEW040 SCT100'         31.1   4.1  310
//
// year (4 columns), month, day and hour (3 each), a blank, the sky condition (22 columns:
// the 20 of its text and its quotes), temperature (6, one decimal), wind speed (6, one
// decimal) and direction (5). A missing value is its dashes.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "import/hours.hpp"

namespace obs2met::import {

// "Station KATL, local standard time UTC-8: year month day hour sky temp_C ws_m/s wd": it
// starts with a word, so it can never be taken for a record.
std::string heading_line(std::string_view station, int offset_minutes);

// One record line with its LF: `fields` null for an hour without a report.
std::string record_line(const RecordTime& time, const Fields* fields);

// Every hour from the first to the last of `hours` (in time order), the hours between them
// without a report written with every field missing. Gives the hours written.
std::int64_t write_records(std::ostream& out, const std::vector<HourRecord>& hours);

}  // namespace obs2met::import
