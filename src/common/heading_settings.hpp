// The settings an observation file carries in its heading line. The importer ends the
// heading with them, in the form of the log's settings line:
//
//   Station EDDF, local standard time UTC+1: ... Settings: station=EDDF latitude=50.033N
//   longitude=8.571E utc-offset=+1
//
// and the converter reads them back: they set the site (latitude, longitude, utc-offset)
// and record the station, an option on the command line winning over the heading and the
// heading over the default. A heading without " Settings:" is free text, as it always was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/settings.hpp"

namespace obs2met {

// The longest station id a heading may name: ICAO (4), or USAF-WBAN (12), with room.
inline constexpr std::size_t kLongestStation = 32;

// True for a station id a heading may name: 1..kLongestStation letters, digits and '-'.
bool is_station_id(std::string_view id);

// Applies the settings of `heading` (line 1 of the observation file, without its line
// end) to `settings`; false with `reason` naming the bad setting ("heading setting latitude:
// '95N' lies beyond 90 degrees"), and a line for `notes` for an option that differs and
// for an unknown key: an item whose setting was given as an option (settings.given) is
// checked and left, with a note when the values differ; every other known item is taken.
// A heading whose " Settings:" hold a known item marks settings.heading_settings, and
// settings.in_heading the parts of the site it carries. Texts taken from the file
// are quoted with every byte outside printable ASCII as '?'.
bool apply_heading_settings(std::string_view heading, Settings& settings,
                            std::vector<std::string>& notes, std::string& reason);

}  // namespace obs2met
