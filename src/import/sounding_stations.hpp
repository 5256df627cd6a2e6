// NOAA's list of the upper-air stations of the Integrated Global Radiosonde Archive
// (igra2-station-list.txt, plain or gzip-compressed): one station a line in fixed columns,
//   ACM00078861  17.1170  -61.7830   10.0    COOLIDGE FIELD (UA)            1947 1993  13896
// id 1-11 (its first two letters the country), latitude 13-20 and longitude 22-30 (signed
// degrees), elevation 32-37 (metres; -998.8 and -999.9 unknown), state 39-40 (US stations),
// name 42-71, first and last year 73-76 and 78-81, number of soundings 83-88. The search of
// --near-soundings lists the nearest in the station search's table, and names the file of
// the first to download for obs2met --soundings.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "import/station_history.hpp"

namespace obs2met::import {

// Where NOAA publishes the station files (ID-data.txt.zip, the whole period of record).
inline constexpr std::string_view kIgraArchiveAddress =
    "https://www.ncei.noaa.gov/data/integrated-global-radiosonde-archive/access/data-por/";

// The columns the station table gives the list's stations.
inline constexpr StationTableTitles kSoundingTitles{"IGRA id", "ST", "CTRY"};

// Reads the station list; each malformed line is skipped with a line "NAME:LINE: reason"
// on `diagnostics` (the first kMalformedRowsSaid, then one counting the rest). False, with
// `reason` saying why, when no line reads. Each station's period runs from 1 January of
// its first year to 31 December of its last.
bool read_sounding_stations(std::streambuf& in, std::string_view name,
                            std::vector<HistoryStation>& stations, std::ostream& diagnostics,
                            std::string& reason);

// The line below the table: the file of `station` to download and what to do with it:
//   "soundings of AUM00011035, from https://www.ncei.noaa.gov/data/integrated-global-
//    radiosonde-archive/access/data-por/: AUM00011035-data.txt.zip (unzip it for
//    obs2met --soundings AUM00011035-data.txt)"
std::string soundings_download_line(const HistoryStation& station);

}  // namespace obs2met::import
