// Observation file reader: parses one free-format eight-field record per line, converts
// the missing-value dashes, variable winds and three-digit directions, and stores wind
// speed, wind direction and temperature into the hourly grid.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <ostream>
#include <random>

#include "run/grid.hpp"

namespace obs2met {

// One converted observation record.
struct Observation {
    int iyr = 0;                 // four-digit year
    int imon = 0;                // month 1..12
    int iday = 0;                // day index, integer part of the day field
    int ihr = 0;                 // hour index 1..24, integer part of the hour field
    std::array<char, 20> sky{};  // sky condition, blank-padded
    float temp_tmp = 0.0f;       // deg C, 999.0 missing
    float ws_tmp = 0.0f;         // m/s, 999.0 missing
    int wd_tmp = 0;              // whole degrees, 0 calm, 999 missing
};

enum class ReadStatus { record, end_of_file };

// Reader state that lives for the run: the line count and the generator of variable-wind
// directions (std::mt19937, default seed, one draw per VRB record in file order).
struct ObservationReader {
    std::int64_t line_number = 0;  // physical lines read so far, the heading being line 1
    std::mt19937 generator{};
};

// Reads and discards the heading line; false when the file holds no line at all.
bool skip_heading(ObservationReader& reader, std::istream& in);

// Reads lines until one holds a record inside the calendar, converts it into `record`
// and returns ReadStatus::record; returns end_of_file when no line is left. Lines that
// cannot be stored are reported on the console and skipped.
ReadStatus read_observation(ObservationReader& reader, std::istream& in, Observation& record,
                            std::ostream& console);

// Stores the record's wind speed, wind direction and temperature at its grid cell.
void store_observation(Grid& grid, const Observation& record);

}  // namespace obs2met
