// The table of a station search: one line per station under a header line, in aligned
// columns, the name last. Written for every list of stations the importer searches (NOAA's
// station history of ISD, and any other list of the same kind): a search fills the rows
// and hands them here, so that every search prints the same table.
//
//      km  USAF-WBAN     ICAO  latitude  longitude  period                  years      elev_m  CTRY
//      name
//     0.0  725300-94846  KORD  41.995N   87.934W    1946-10-01..2025-08-23  1947-2024   201.8  US
//     CHICAGO O'HARE INTERNATIONAL AIRPORT
//
// A value that is not known is "-": an empty code, an unknown position or elevation, a
// period without a whole year. A table of no distance (a search by name) has no column
// for it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace obs2met::import {

// A point of the Earth: degrees north, degrees EAST.
struct GeoPoint {
    double latitude = 0.0;
    double longitude = 0.0;
};

// One station of the table.
struct StationRow {
    std::string id;                     // "725300-94846"
    std::string code;                   // ICAO, or another list's second code; "" none
    std::string name;                   // as the list gives it
    std::string country;                // "" none
    std::optional<GeoPoint> position;   // none: not known
    std::optional<double> elevation_m;  // metres; none: not known
    std::string period;                 // "1946-10-01..2025-08-23", "" none
    std::string years;                  // the whole years covered, "1947-2024"; "" none
    std::optional<double> distance_km;  // from the point searched; none for a name search
};

// The titles of the columns that differ from one list to another; an empty title leaves
// its column out.
struct StationTableTitles {
    std::string_view id = "USAF-WBAN";
    std::string_view code = "ICAO";
    std::string_view country = "CTRY";
};

// The header line and one line per row, each ending in LF. Distances and elevations are
// written with one decimal, latitudes and longitudes with three and their letter.
std::string station_table(std::span<const StationRow> rows, const StationTableTitles& titles = {});

}  // namespace obs2met::import
