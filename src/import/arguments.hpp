// The command line of obs2met-import, read by the shared reader of the three programs'
// command lines:
//   obs2met-import [--station ID] [--utc-offset H[:MM] | --time-zone ZONE]
//                  [--latitude DEG[N|S] --longitude DEG[E|W]] [--years FROM-TO]
//                  [--list-stations] [-o FILE] ARCHIVE...
//   obs2met-import --near LAT,LON [--count N] [--years FROM-TO] HISTORY.csv
//   obs2met-import --find TEXT [--years FROM-TO] HISTORY.csv
// (-o has the long form --output, as every option of the shared reader has one).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <common/options.hpp>

#include "import/importer.hpp"
#include "import/station_history.hpp"

namespace obs2met::import {

struct Arguments {
    ImportOptions options;              // without the zone, which main loads
    std::string time_zone;              // --time-zone, empty when not given
    bool list_stations = false;         // --list-stations
    std::string output;                 // empty: standard output; "%s": one per station
    std::vector<std::string> archives;  // "-" is standard input
    // --near or --find: a search of the station history file (the one archive), its
    // years those of --years
    std::optional<StationSearch> search;
};

// The options' forms, for read_command_line.
std::span<const OptionForm> option_forms();

// The arguments of a command line read with option_forms(); false, with `reason` naming
// it, for a value that is not one of its option's, no archive, "-" given twice, or
// --utc-offset with --time-zone.
bool take_arguments(const CommandLine& command_line, Arguments& arguments, std::string& reason);

// The text of --help.
std::string_view usage_text();

// The output name for a station: every "%s" of `pattern` replaced by its id.
std::string output_name(std::string_view pattern, std::string_view station);

}  // namespace obs2met::import
