#include "import/arguments.hpp"

#include <algorithm>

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
    "  -o FILE              write to FILE, replaced only once complete (default: standard\n"
    "                       output)\n"
    "  --help               print this help and exit\n"
    "  --version            print the version and exit\n"
    "\n"
    "A report belongs to the nearest full hour of local standard time (minute 30 rounds up;\n"
    "00:00 is hour 24 of the day before). Of several in one hour: a routine report before a\n"
    "SPECI, then the one nearest to the hour, then the later one; a COR replaces the report\n"
    "of the same time. Hours without a report have every field missing.\n"
    "\n"
    "Standard error: FILE:LINE: reason for every line skipped, then a summary.\n"
    "Exit status: 0 done, 1 a file cannot be read or written, 2 bad usage (also several\n"
    "stations without --station, or no report of the station).\n";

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

std::string quoted(std::string_view word) {
    std::string text = "'";
    text.append(word);
    text += '\'';
    return text;
}

}  // namespace

std::string_view usage_text() {
    return kText;
}

Request parse_arguments(const std::vector<std::string_view>& words, Arguments& arguments,
                        std::string& problem) {
    bool station_given = false;
    bool offset_given = false;
    bool output_given = false;
    bool options_ended = false;
    bool standard_input = false;

    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (options_ended || word == "-" || !word.starts_with('-')) {
            if (word == "-") {
                if (standard_input) {
                    problem = "standard input '-' is given twice";
                    return Request::usage_error;
                }
                standard_input = true;
            }
            arguments.archives.emplace_back(word);
            continue;
        }
        if (word == "--") {
            options_ended = true;
            continue;
        }
        if (word == "--help") return Request::help;
        if (word == "--version") return Request::version;

        // An option with a value: "--name VALUE", "--name=VALUE" for the long ones.
        std::string_view name = word;
        std::string_view value;
        bool has_value = false;
        if (const std::size_t equals = word.find('=');
            word.starts_with("--") && equals != word.npos) {
            name = word.substr(0, equals);
            value = word.substr(equals + 1);
            has_value = true;
        }
        bool* given = nullptr;
        if (name == "--station") {
            given = &station_given;
        } else if (name == "--utc-offset") {
            given = &offset_given;
        } else if (name == "-o") {
            given = &output_given;
        } else {
            problem = "unknown option " + quoted(name);
            return Request::usage_error;
        }
        if (!has_value) {
            if (i + 1 == words.size()) {
                problem = "option " + quoted(name) + " needs a value";
                return Request::usage_error;
            }
            value = words[++i];
        }
        if (*given) {
            problem = "option " + quoted(name) + " is given twice";
            return Request::usage_error;
        }
        *given = true;

        if (name == "--station") {
            if (!is_station_name(value)) {
                problem = "--station " + quoted(value) + ": not a station (4 letters or digits)";
                return Request::usage_error;
            }
            arguments.options.station = upper_case(value);
        } else if (name == "--utc-offset") {
            std::string reason;
            const std::optional<int> offset = parse_utc_offset(value, reason);
            if (!offset) {
                problem = "--utc-offset: " + reason;
                return Request::usage_error;
            }
            arguments.options.offset_minutes = *offset;
        } else {
            if (value.empty()) {
                problem = "option '-o' needs a file name";
                return Request::usage_error;
            }
            arguments.output = value;
        }
    }
    if (arguments.archives.empty()) {
        problem = "no archive given";
        return Request::usage_error;
    }
    return Request::run;
}

}  // namespace obs2met::import
