#include "import/arguments.hpp"

#include <algorithm>
#include <array>

#include "common/messages.hpp"
#include "common/settings.hpp"
#include "common/utc_offset.hpp"
#include "import/isd.hpp"

namespace obs2met::import {

namespace {

constexpr std::string_view kText =
    "usage: obs2met-import [--station ID] [--utc-offset H[:MM]] [--drop-suspect] [-o FILE]\n"
    "                      ARCHIVE...\n"
    "\n"
    "Turns archives of METAR reports or NOAA Integrated Surface Data (ISD) records of one\n"
    "station into the observation file that obs2met reads: a heading line, then one record per "
    "hour of local standard time from the first\n"
    "hour with a report to the last,\n"
    "  2019  7  1 12 'FEW040 SCT100'         31.1   4.1  310\n"
    "year month day hour(1-24) sky temperature(C) speed(m/s) direction(000 calm, VRB);\n"
    "a value that the reports do not give is a dash (-- for the temperature).\n"
    "\n"
    "  ARCHIVE              a file, or - for standard input; each is either CSV with a\n"
    "                       header row naming the columns valid (UTC, YYYY-MM-DD HH:MM) and\n"
    "                       metar, or lines of a 12-digit UTC time YYYYMMDDHHMM and a report,\n"
    "                       or ISD: the full format or global-hourly CSV (not ISD-Lite)\n"
    "  --station ID         use the reports of this station (default: the one station of\n"
    "                       the archives; several stations are an error): ICAO; for ISD\n"
    "                       also USAF-WBAN, its 11 characters run together, or the call\n"
    "                       letters\n"
    "  --utc-offset H[:MM]  local standard time = UTC + offset (default -8)\n"
    "  --drop-suspect       ISD: values whose quality code says suspect are missing too\n"
    "                       (erroneous values always are)\n"
    "  -o, --output FILE    write to FILE, replaced only once complete (default: standard\n"
    "                       output)\n"
    "  -h, --help           print this help and exit\n"
    "  --version            print the version and exit\n"
    "Options take their value as the next word or after '=' (-oFILE for -o).\n"
    "\n"
    "A report belongs to the nearest full hour of local standard time (minute 30 rounds up;\n"
    "00:00 is hour 24 of the day before). Of several in one hour: a routine report before a\n"
    "SPECI, then the one nearest to the hour, then the later one; a COR replaces the report\n"
    "of the same time. Of ISD records: routine airways and METAR reports, then SYNOP, then\n"
    "specials, then the nearest to the hour, then the later; summaries and other report\n"
    "types are skipped. Hours without a report have every field missing.\n"
    "\n"
    "Standard error: FILE:LINE: reason for every line skipped, then a summary.\n"
    "Exit status: 0 done, 1 a file cannot be read or written, 2 bad usage (also several\n"
    "stations without --station, or no report of the station).\n";

enum Option : std::size_t { station, utc_offset, drop_suspect, output };
constexpr std::array<OptionForm, 4> kOptions{{
    {"station"},
    {kUtcOffsetKey},
    {"drop-suspect", '\0', false},
    {"output", 'o'},
}};

// One option's value into the arguments; false with `reason` set.
bool take_option(const GivenOption& given, Arguments& arguments, std::string& reason) {
    switch (given.form) {
        case station: {
            // ICAO (4 letters or digits) is one of the forms of call letters.
            std::string id = isd_station_option(given.value);
            if (id.empty()) {
                reason = about(given.value,
                               "is not a station (ICAO or call letters, 3 to 5 letters or "
                               "digits; or USAF-WBAN, or its 11 characters)");
                return false;
            }
            arguments.options.station = std::move(id);
            return true;
        }
        case drop_suspect:
            arguments.options.drop_suspect = true;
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
