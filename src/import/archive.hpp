// The reader of a METAR archive. Two forms, told apart by the first line that is not
// empty:
//   CSV with a header row naming a column `valid` (UTC, YYYY-MM-DD HH:MM) and a column
//   `metar` (the report), optionally `lat` and `lon` (the station's position, decimal
//   degrees, north and east positive; `M` or empty when unknown), other columns allowed in
//   any order; fields may be double-quoted, a doubled quote standing for one;
//   text lines "YYYYMMDDHHMM REPORT": a 12-digit UTC time, blanks, the report.
// The forms of NOAA's Integrated Surface Data are told apart in the same way: a record of
// the full format, or a header of global-hourly CSV (see isd.hpp, isd_csv.hpp); their lines
// are given whole, for the importer to decode. ISD-Lite is recognised, to be refused.
// Empty lines (nothing, or blanks and tabs) are passed over; every other line gives either
// an archive time and a report, or the reason it is skipped. Lines end in LF or CR LF; a
// UTF-8 byte order mark before the first line is dropped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "common/block_lines.hpp"
#include "import/diagnostics.hpp"
#include "import/isd_csv.hpp"

namespace obs2met::import {

// Longest line read, line end excluded; a longer one is skipped whole.
inline constexpr std::size_t kLongestLine = 16384;

// Splits a CSV line into its fields as written (blanks and quotes kept); false with
// `reason` when a quoted field is not closed or text follows its closing quote. Blanks
// before an opening quote and after a closing one are allowed.
bool split_csv(std::string_view line, std::vector<std::string_view>& fields, std::string& reason);

// A field's value: without the blanks around it and its quotes, a doubled quote read as
// one (copied into `storage` only then).
std::string_view unquote(std::string_view field, std::string& storage);

// True when two names are equal but for the case of ASCII letters.
bool equals_ignoring_case(std::string_view a, std::string_view b);

// Physical lines of a stream, one at a time, without their line ends.
class LineReader {
  public:
    enum class Result { line, too_long, end };

    explicit LineReader(std::streambuf& in);
    // The next line; a line longer than kLongestLine is read past up to its end and gives
    // too_long without text.
    Result next(std::string_view& text);

  private:
    Result skip_long_line();

    std::streambuf& in_;
    std::vector<char> buffer_;
    BlockState state_;  // buffer_[next, end) is read and not yet given
};

// One line of an archive that is not empty (nor the CSV header).
struct ArchiveLine {
    std::int64_t number = 0;       // 1 for the first line of the stream
    bool ok = false;               // it holds a time and a report
    std::int64_t utc_minutes = 0;  // when ok: minutes since 1970-01-01 00:00 UTC (METAR)
    std::string_view report;       // when ok: valid until the next line is read; the whole
                                   // line in the ISD forms
    Skip skip = Skip::unreadable;  // when not ok
    std::string reason;            // when not ok: for the diagnostic
    // METAR CSV: the position of the columns lat and lon, when both give one
    bool has_position = false;
    IsdPosition position;  // thousandths of a degree, north and east positive
};

class ArchiveReader {
  public:
    enum class Form { undecided, csv, text, isd, isd_csv, isd_lite };

    explicit ArchiveReader(std::streambuf& in);
    // The next line to report on; false at the end of the stream.
    bool next(ArchiveLine& line);
    Form form() const { return form_; }
    // The columns of the header, in the form isd_csv.
    IsdCsvReader& isd_csv() { return isd_csv_; }

  private:
    bool read_header(std::string_view text);
    void give_line(std::string_view text, ArchiveLine& line);
    void read_text_line(std::string_view text, ArchiveLine& line);
    void read_csv_line(std::string_view text, ArchiveLine& line);
    void read_csv_position(ArchiveLine& line);

    LineReader lines_;
    Form form_ = Form::undecided;
    std::int64_t number_ = 0;
    std::size_t columns_ = 0;  // of the CSV header
    std::size_t valid_column_ = 0;
    std::size_t metar_column_ = 0;
    std::optional<std::size_t> latitude_column_;
    std::optional<std::size_t> longitude_column_;
    std::vector<std::string_view> fields_;  // of the current CSV line
    std::string unquoted_;                  // a quoted field with doubled quotes
    IsdCsvReader isd_csv_;
};

}  // namespace obs2met::import
