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
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "import/local_hours.hpp"

namespace obs2met::import {

// What the heading says of the site.
struct HeadingSite {
    std::string_view station;
    int offset_minutes = 0;
    std::string_view zone;      // the time zone the offset came from, or empty
    std::optional<float> xlat;  // degrees north
    std::optional<float> xlon;  // degrees WEST
};

// "Station KATL, local standard time UTC-8: year month day hour(1-24) sky temp_C ws_m/s wd
// Settings: station=KATL utc-offset=-8", the settings in the form of the converter's log
// settings line (latitude= and longitude= before utc-offset= when known). It starts with
// a word, so it can never be taken for a record.
std::string heading_line(const HeadingSite& site);

// One record line with its LF: `fields` null for an hour without a report.
std::string record_line(const RecordTime& time, const Fields* fields);

// Every hour from `first` to `last` (see local_hour), an hour without a report in `table`
// written with every field missing. Gives the hours written.
std::int64_t write_records(std::ostream& out, const HourTable& table, std::int64_t first,
                           std::int64_t last);

}  // namespace obs2met::import
