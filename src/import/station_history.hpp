// NOAA's list of the stations of ISD, the station history file (isd-history.csv, plain or
// gzip-compressed): a header row
//   "USAF","WBAN","STATION NAME","CTRY","STATE","ICAO","LAT","LON","ELEV(M)","BEGIN","END"
// and one row per station id, every field quoted, e.g.
//   "725300","94846","CHICAGO O'HARE INTERNATIONAL AIRPORT","US","IL","KORD","+41.995",
//   "-087.934","+0201.8","19461001","20250823"
// LAT and LON in signed decimal degrees (empty, or +00.000 with +000.000, when unknown),
// ELEV(M) in metres (empty or -0999.0 when unknown), BEGIN and END the first and last day
// with data. Names may hold commas, apostrophes, '#', '/' and '&'.
//
// The search lists the stations nearest to a point (great circle), or those whose name,
// ICAO or id holds a text, in the table of station_table.hpp, and names the yearly files
// of the first one to download.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include <common/calendar.hpp>

#include "import/importer.hpp"
#include "import/station_table.hpp"

namespace obs2met::import {

// Where NOAA publishes the station history and the yearly files (YEAR/USAF-WBAN-YEAR.gz).
inline constexpr std::string_view kIsdArchiveAddress = "https://www.ncei.noaa.gov/pub/data/noaa/";

// Malformed rows said one by one before the rest are only counted.
inline constexpr std::int64_t kMalformedRowsSaid = 10;

// The malformed lines of a station list `name`: the first kMalformedRowsSaid each said as
// NAME:LINE: reason, the rest counted in one line when the list is read.
class MalformedLines {
  public:
    MalformedLines(std::string_view name, std::ostream& diagnostics)
        : name_(name), diagnostics_(diagnostics) {}

    void note(std::int64_t line, std::string_view reason) {
        if (++count_ <= kMalformedRowsSaid)
            diagnostics_ << name_ << ':' << line << ": " << reason << '\n';
    }

    // The count of those not said, as "N more malformed WHAT skipped".
    void finish(std::string_view what) {
        if (count_ <= kMalformedRowsSaid) return;
        diagnostics_ << "obs2met-import: " << name_ << ": " << count_ - kMalformedRowsSaid
                     << " more malformed " << what << " skipped\n";
    }

  private:
    std::string_view name_;
    std::ostream& diagnostics_;
    std::int64_t count_ = 0;
};

// One station of the history file.
struct HistoryStation {
    StationRow row;  // as the table writes it, without a distance
    Date begin;      // the first and last day with data
    Date end;
};

// What a search asks.
struct StationSearch {
    std::optional<GeoPoint> near;      // the stations nearest to this point ...
    std::string text;                  // ... or those whose name, ICAO or id holds this
    std::optional<std::size_t> count;  // at most this many (10 for --near, else all)
    std::optional<YearRange> years;    // only stations whose period holds these whole years
    bool soundings = false;            // --near-soundings: a search of the upper-air stations
};

inline constexpr std::size_t kNearestListed = 10;

// Reads a station history; each malformed row is skipped with a line "NAME:LINE: reason"
// on `diagnostics` (the first kMalformedRowsSaid, then one line counting the rest). False,
// with `reason` saying why, when the file does not start with the header row or holds no
// row that reads.
bool read_station_history(std::streambuf& in, std::string_view name,
                          std::vector<HistoryStation>& stations, std::ostream& diagnostics,
                          std::string& reason);

// The stations a search lists, in the order of the table: nearest first (on a tie, in
// file order; stations without a position left out), or, for a text, in file order.
std::vector<HistoryStation> search_stations(const std::vector<HistoryStation>& stations,
                                            const StationSearch& search);

// The line below the table: the yearly files of `station` to download for the years asked
// for (or, when none were, the years it covers), in NOAA's naming:
//   "yearly files of 725300-94846 for 2014-2016, from https://www.ncei.noaa.gov/pub/data/
//    noaa/YEAR/: 725300-94846-2014.gz 725300-94846-2015.gz 725300-94846-2016.gz"
std::string download_line(const HistoryStation& station, const std::optional<YearRange>& years);

}  // namespace obs2met::import
