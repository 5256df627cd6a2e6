// NOAA's global-hourly CSV: the records of the full ISD format, one per row, under a
// header row naming the columns. Read: STATION (the 11 characters of USAF and WBAN run
// together), DATE (UTC, YYYY-MM-DDTHH:MM:SS), REPORT_TYPE, WND and TMP; and, when the header
// names them, LATITUDE and LONGITUDE (decimal degrees), CALL_SIGN, GA1-GA6, GD1-GD6 and
// GF1. Other columns (CIG, VIS, REM, ...) are passed over. An element holds the subfields
// of the full format's element, comma-separated inside one quoted field
// ("270,1,N,0046,1"); an empty field is an element the record does not hold.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "import/isd.hpp"

namespace obs2met::import {

class IsdCsvReader {
  public:
    // True when the header row names the columns this form needs; then the rows can be
    // decoded.
    bool read_header(std::string_view header);

    // Decodes one row (a line after the header) into `record`; `reason` says what is wrong
    // when the result is not ok.
    IsdDecoded decode(std::string_view row, bool drop_suspect, IsdRecord& record,
                      std::string& reason);

  private:
    static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);
    enum Column : std::size_t {
        station,
        date,
        report_type,
        wind,
        temperature,
        latitude,
        longitude,
        call_sign,
        ga1,
        gd1 = ga1 + kIsdLayerGroups,
        gf1 = gd1 + kIsdLayerGroups,
        columns
    };

    std::string_view value(Column column);
    bool pack(Column column, std::string& packed, std::string& reason);

    std::array<std::size_t, columns> index_{};  // of each column in a row, or kAbsent
    std::size_t width_ = 0;                     // fields of the header
    std::vector<std::string_view> fields_;
    std::string storage_;
    // The elements of the current row in the full format's layout.
    std::array<std::string, columns> packed_;
};

}  // namespace obs2met::import
