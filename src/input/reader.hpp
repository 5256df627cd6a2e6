// Observation file reader: parses one free-format eight-field record per line, converts
// the missing-value dashes, variable winds and three-digit directions, and stores wind
// speed, wind direction and temperature into the hourly grid.
//
// A line holding only blanks and tabs is skipped silently. A line that does not parse is
// reported ("Unreadable record at line " and its number, the heading being line 1) and
// skipped: nothing of it is stored and it draws no random direction. A record that the
// yearly file cannot hold (a year outside 1900..2099, a month outside 1..12, a day index
// beyond its month's length in its year, an hour index outside 1..24) is converted (its
// direction problem lines print, a VRB draws) and then reported ("Record outside the
// calendar at line ") and skipped. A temperature below absolute zero is missing. Lines
// end in LF or CRLF; a last line without a line end is read; a line may be of any length.
// A CR that ends no line is a character of its line; a record line that holds another
// record after one is marked for the caller (line_with_records_after_cr).
//
// Each line is read by the first of three paths that takes it, and every path gives the
// same record and the same console for the same line: that is the reader's invariant.
//   1. The common record line (the layout obs2met-import writes, observation_format.hpp),
//      read at its fixed columns straight from the block when its line end (LF or CR LF)
//      follows them and the columns read as such a line.
//   2. A line of plain fields separated by blanks, read straight from the block before its
//      line end is looked for.
//   3. The general pass: the line end found first, then any line read (quotes, commas,
//      tabs, the number syntax, unreadable lines); a line longer than the block is read in
//      pieces of it, a CR at a block's end held until the next character shows whether it
//      ends the line.
// Paths 1 and 2 decline whatever they would not read exactly as the general pass does. The
// tests Reader.CommonLinesWithEveryLineEnd and Reader.SameLinesWhateverPiecesTheStreamHandsOut
// and the fuzz target fuzz_observations (every line whole, in pieces, at the columns and
// from the block, against the general pass) keep the invariant.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <random>
#include <string>

#include <common/block_lines.hpp>
#include <grid/grid.hpp>

#include "input/record.hpp"

namespace obs2met {

// One converted observation record.
struct Observation {
    int iyr = 0;                        // four-digit year
    int imon = 0;                       // month 1..12
    int iday = 0;                       // day index, integer part of the day field
    int ihr = 0;                        // hour index 1..24, integer part of the hour field
    std::array<char, kSkyWidth> sky{};  // sky condition, blank-padded
    float temp_tmp = 0.0f;              // deg C, 999.0 missing
    float ws_tmp = 0.0f;                // m/s, 999.0 missing
    int wd_tmp = 0;                     // whole degrees, 0 calm, 999 missing
    bool variable = false;              // VRB: wd_tmp is the drawn direction
};

enum class ReadStatus { record, end_of_file };

// Characters taken from the stream at a time, at most.
inline constexpr std::size_t kBlockSize = 1 << 16;

// Reader state that lives for the run: the line count, the generator of variable-wind
// directions (std::mt19937, default seed, one draw per VRB record in file order) and the
// characters taken from the stream and not yet read. A line longer
// than the block is read in pieces of it, so that a line of any length is read whole in
// bounded memory.
struct ObservationReader {
    std::int64_t line_number = 0;  // physical lines read so far, the heading being line 1
    // Lines after the heading, not blank, that did not read as a record in the calendar.
    std::int64_t lines_not_read = 0;
    // The first line holding a CR that ends no line with a record after it, 0 while there
    // is none: the lines from there on end with CR alone, and read as one line their records
    // after the first would be lost. The caller stops the run at it.
    std::int64_t line_with_records_after_cr = 0;
    std::mt19937 generator{};
    // Filled from the stream (no initializer); one place more for the end mark of a line
    // that ends the block.
    std::array<char, kBlockSize + 1> block;
    BlockState lines;  // block[next, end) is read and not yet given
};

// Degrees Celsius: a temperature below this is taken as missing.
inline constexpr float kAbsoluteZeroCelsius = -273.15f;

enum class HeadingStatus {
    missing,          // the file holds no line at all
    skipped,          // line 1 read and discarded
    reads_as_record,  // line 1 discarded, but it reads as a valid record
};

// Reads and discards the heading line; its text, without the line end, goes to `text`
// when given (the heading may carry the site's settings): the whole line, or its first
// kBlockSize characters when it is longer.
HeadingStatus skip_heading(ObservationReader& reader, std::istream& in,
                           std::string* text = nullptr);

// Reads lines until one holds a record inside the calendar, converts it into `record`
// and returns ReadStatus::record; returns end_of_file when no line is left (`record` is
// then unchanged). Lines that cannot be stored are reported on the console and skipped.
// A line that holds a CR followed by text that reads as a record sets
// line_with_records_after_cr (its first line only), the line being read as before.
ReadStatus read_observation(ObservationReader& reader, std::istream& in, Observation& record,
                            std::ostream& console);

// The direction of a variable wind, whole degrees 1..360, from one 32-bit draw of the
// generator: u = draw / 2^32 in [0, 1), the smallest j in 1..360 with u <= j / 360.
int variable_wind_direction(std::uint32_t draw);

// Stores the record's wind speed, wind direction and temperature at its grid cell (in line:
// it is done for every record).
inline void store_observation(Grid& grid, const Observation& record) {
    // Every hourly array has the same cells: the record's place is found once.
    const std::size_t cell = HourlyReal::index(record.imon, record.iday, record.ihr);
    grid.ws.cells[cell] = record.ws_tmp;
    grid.wd.cells[cell] = record.wd_tmp;
    grid.temp.cells[cell] = record.temp_tmp;
}

}  // namespace obs2met
