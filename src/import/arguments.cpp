#include "import/arguments.hpp"

#include <algorithm>
#include <array>

#include "common/messages.hpp"
#include "common/settings.hpp"
#include "common/utc_offset.hpp"

namespace obs2met::import {

namespace {

constexpr std::string_view kText =
    "usage: obs2met-import [--station ICAO] [--utc-offset H[:MM]] [-o FILE] ARCHIVE...\n"
    "\n"
    "Turns archives of METAR reports of one station into the observation file that obs2met\n"
    "reads: a heading line, then one record per hour of local standard time from the first\n"
    "hour with a report to the last,\n"
    "  2019  7  1 12 'FEW040 SCT100'         31.1   4.1  310\n"
    "year month day hour(1-24) sky temperature(C) speed(m/s) direction(000 calm, VRB);\n"
    "a value that the reports do not give is a dash (-- for the temperature).\n"
    "\n"
    "  ARCHIVE              a file, or - for standard input; each is either CSV with a\n"
    "                       header row naming the columns valid (UTC, YYYY-MM-DD HH:MM) and\n"
    "                       metar, or lines of a 12-digit UTC time YYYYMMDDHHMM and a report\n"
    "  --station ICAO       use the reports of this station (default: the one station of\n"
    "                       the archives; several stations are an error)\n"
    "  --utc-offset H[:MM]  local standard time = UTC + offset (default -8)\n"
    "  -o, --output FILE    write to FILE, replaced only once complete (default: standard\n"
    "                       output)\n"
    "  -h, --help           print this help and exit\n"
    "  --version            print the version and exit\n"
    "Options take their value as the next word or after '=' (-oFILE for -o).\n"
    "\n"
    "A report belongs to the nearest full hour of local standard time (minute 30 rounds up;\n"
    "00:00 is hour 24 of the day before). Of several in one hour: a routine report before a\n"
    "SPECI, then the one nearest to the hour, then the later one; a COR replaces the report\n"
    "of the same time. Hours without a report have every field missing.\n"
    "\n"
    "Standard error: FILE:LINE: reason for every line skipped, then a summary.\n"
    "Exit status: 0 done, 1 a file cannot be read or written, 2 bad usage (also several\n"
    "stations without --station, or no report of the station).\n";

enum Option : std::size_t { station, utc_offset, output };
constexpr std::array<OptionForm, 3> kOptions{{
    {"station"},
    {kUtcOffsetKey},
    {"output", 'o'},
}};

bool is_station_name(std::string_view name) {
    return name.size() == 4 && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

std::string upper_case(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// One option's value into the arguments; false with `reason` set.
bool take_option(const GivenOption& given, Arguments& arguments, std::string& reason) {
    switch (given.form) {
        case station:
            if (!is_station_name(given.value)) {
                reason = about(given.value, "is not a station (4 letters or digits)");
                return false;
            }
            arguments.options.station = upper_case(given.value);
            return true;
        case utc_offset:
            if (const auto offset = parse_utc_offset(given.value, reason)) {
                arguments.options.offset_minutes = *offset;
                return true;
            }
            return false;
        case output:
            if (given.value.empty()) {
                reason = "names no file";
                return false;
            }
            arguments.output = given.value;
            return true;
    }
    return false;
}

}  // namespace

std::string_view usage_text() {
    return kText;
}

std::span<const OptionForm> option_forms() {
    return kOptions;
}

bool take_arguments(const CommandLine& command_line, Arguments& arguments, std::string& problem) {
    for (const GivenOption& given : command_line.options) {
        std::string reason;
        if (!take_option(given, arguments, reason)) {
            problem = given.spelled;
            problem += ": ";
            problem += reason;
            return false;
        }
    }
    bool standard_input = false;
    for (const std::string& operand : command_line.operands) {
        if (operand == "-") {
            if (standard_input) {
                problem = "standard input '-' is given twice";
                return false;
            }
            standard_input = true;
        }
        arguments.archives.push_back(operand);
    }
    if (arguments.archives.empty()) {
        problem = "no archive given";
        return false;
    }
    return true;
}

}  // namespace obs2met::import
