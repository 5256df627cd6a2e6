/*
 * Turns the options and operands of a command line already split up into the Arguments of an
 * import or of a station search. take_arguments passes the options one by one to take_option,
 * which hands site settings to take_setting and search options to take_search_option and stores
 * the others itself. Conditions on the command line as a whole, such as the number of archives or
 * --utc-offset beside --time-zone, are tested after the loop, where the order of the words no
 * longer matters. The first failure ends the work with a reason, and the arguments may be partly
 * filled by then.
 */
#include "import/arguments.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <system_error>

#include <common/characters.hpp>
#include <common/heading_settings.hpp>
#include <common/messages.hpp>
#include <common/names.hpp>
#include <common/settings.hpp>
#include <common/utc_offset.hpp>

namespace obs2met::import {

namespace {

// Nothing here is derived from the tables and limits below: a new option, a changed default or
// another range of years has to be written into this text by hand.
constexpr std::string_view kText =
    "usage: obs2met-import [--station ID] [--utc-offset H[:MM] | --time-zone ZONE]\n"
    "                      [--latitude DEG[N|S] --longitude DEG[E|W]] [--years FROM-TO]\n"
    "                      [--list-stations] [--drop-suspect] [-o FILE] ARCHIVE...\n"
    "       obs2met-import --near LAT,LON [--count N] [--years FROM-TO] HISTORY.csv\n"
    "       obs2met-import --find TEXT [--years FROM-TO] HISTORY.csv\n"
    "       obs2met-import --near-soundings LAT,LON [--count N] [--years FROM-TO]\n"
    "                      igra2-station-list.txt\n"
    "\n"
    "Turns archives of METAR reports or NOAA Integrated Surface Data (ISD) records of one\n"
    "station into the observation file that obs2met reads: a heading line that carries the\n"
    "site (station, offset, and latitude and longitude when given), then one record per\n"
    "hour of local standard time from the first hour with a report to the last,\n"
    "  2019  7  1 12 'FEW040 SCT100'         31.1   4.1  310\n"
    "year month day hour(1-24) sky temperature(C) speed(m/s) direction(000 calm, VRB);\n"
    "a value that the reports do not give is a dash (-- for the temperature).\n"
    "\n"
    "  ARCHIVE              a file, or - for standard input, plain or gzip-compressed; each\n"
    "                       is either CSV with a header row naming the columns valid (UTC,\n"
    "                       YYYY-MM-DD HH:MM) and metar (lat and lon, when there, give the\n"
    "                       position), or lines of a 12-digit UTC time\n"
    "                       YYYYMMDDHHMM and a report, or ISD: the full format or\n"
    "                       global-hourly CSV (not ISD-Lite)\n"
    "  --station ID         use the reports of this station (default: the one station of\n"
    "                       the archives; several stations are an error): ICAO; for ISD\n"
    "                       also USAF-WBAN, its 11 characters run together, or the call\n"
    "                       letters\n"
    "  --utc-offset H[:MM]  local standard time = UTC + offset (default -8, said on\n"
    "                       standard error)\n"
    "  --time-zone ZONE     the standard-time offset of ZONE (e.g. Europe/Berlin) from the\n"
    "                       system's time-zone database, never its daylight-saving one; a\n"
    "                       change of it within the reports' period is an error\n"
    "  --latitude DEG[N|S]  the site's latitude, written in the heading for obs2met\n"
    "  --longitude DEG[E|W] the site's longitude, likewise (a bare number counts east);\n"
    "                       without them and no position in the archives, the heading\n"
    "                       has none, which obs2met refuses unless given the site\n"
    "  --years FROM-TO      only the local years FROM to TO (or one year), written whole:\n"
    "                       hour 1 of 1 January FROM to hour 24 of 31 December TO (without\n"
    "                       it a local year of less than a day is said)\n"
    "  --list-stations      print each station of the archives (id, call letters, reports,\n"
    "                       first and last UTC time, position) and write nothing else\n"
    "  --drop-suspect       ISD: values whose quality code says suspect are missing too\n"
    "                       (erroneous values always are)\n"
    "  -o, --output FILE    write to FILE, replaced only once complete (default: standard\n"
    "                       output); %s in FILE: one file per station, %s its id; a FIFO\n"
    "                       or a device is written in place\n"
    "  --near LAT,LON       list the stations of NOAA's station history file HISTORY.csv\n"
    "                       (isd-history.csv, plain or gzip) nearest to the point (e.g.\n"
    "                       41.98N,87.9W), nearest first, and the yearly files of the\n"
    "                       first to download; with --years only stations whose period\n"
    "                       holds those whole years\n"
    "  --near-soundings LAT,LON\n"
    "                       list the upper-air stations of NOAA's IGRA station list\n"
    "                       (igra2-station-list.txt, plain or gzip) nearest to the point,\n"
    "                       nearest first, and the soundings' file of the first to download\n"
    "                       for obs2met --soundings; with --years only stations whose years\n"
    "                       hold those\n"
    "  --count N            --near and --near-soundings list N stations (default 10)\n"
    "  --find TEXT          list the stations whose name, ICAO or id holds TEXT (in\n"
    "                       either case), in file order\n"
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
    "Exit status: 0 done, 1 a file cannot be read or written (or an output is one of the\n"
    "archives read), 2 bad usage (also several stations without --station, no report of\n"
    "the station, or a time zone whose standard offset changes within the reports'\n"
    "period).\n";

// Each value is the index of its entry in kOptions, and GivenOption::form is compared with these
// values. Both lists must therefore keep the same order: station is 0, output 8, near_soundings
// 12. An entry put into only one of them would shift the meaning of the options after it.
enum Option : std::size_t {
    station,
    utc_offset,
    time_zone,
    latitude,
    longitude,
    years,
    list_stations,
    drop_suspect,
    output,
    near,
    count,
    find,
    near_soundings
};
// The three entries named by a key constant share their names with the table of settings, which is
// how take_option finds the reader of their values. The two entries with false are switches:
// take_option looks at no value for them.
constexpr std::array<OptionForm, 13> kOptions{{
    {"station"},
    {kUtcOffsetKey},
    {"time-zone"},
    {kLatitudeKey},
    {kLongitudeKey},
    {"years"},
    {"list-stations", '\0', false},
    {"drop-suspect", '\0', false},
    {"output", 'o'},
    {"near"},
    {"count"},
    {"find"},
    {"near-soundings"},
}};

// Stations --count may ask for.
constexpr std::size_t kMostStationsListed = 100000;

// "41.98N,87.9W": a latitude and a longitude in the forms of --latitude and --longitude.
std::optional<GeoPoint> parse_point(std::string_view text, std::string& reason) {
    // Only the first comma splits the text; whatever follows it, a further comma included, goes to
    // parse_longitude.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        reason = about(text, "is not LAT,LON (for example 41.98N,87.9W)");
        return std::nullopt;
    }
    const std::optional<float> north = parse_latitude(text.substr(0, comma), reason);
    if (!north) return std::nullopt;
    const std::optional<float> west = parse_longitude(text.substr(comma + 1), reason);
    if (!west) return std::nullopt;
    // parse_longitude counts degrees west as positive while the point counts east, hence the sign:
    // "41.98N,87.9W" is read as 41.98 and 87.9 and becomes the point 41.98, -87.9.
    return GeoPoint{static_cast<double>(*north), -static_cast<double>(*west)};
}

std::optional<std::size_t> parse_count(std::string_view text, std::string& reason) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts no sign or leading blank for an unsigned type and stops at the first
    // character that is not a digit, so the end has to be compared as well: "12x" stops after 12
    // and is refused. A number too large for the type comes back as an error, and 0 and 100001
    // fail the range.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value == 0 ||
        value > kMostStationsListed) {
        // The upper limit is spelled out in this message, so it has to change together with
        // kMostStationsListed.
        reason = about(text, "is not a number of stations from 1 to 100000");
        return std::nullopt;
    }
    return value;
}

constexpr std::string_view kYearsForm = "is not FROM-TO or one year (for example 2015-2021)";

// "2015-2021" or "2018": years a yearly file can hold, FROM not after TO.
std::optional<YearRange> parse_years(std::string_view text, std::string& reason) {
    const std::size_t dash = text.find('-');
    // Without a dash the position is npos, and substr then takes the whole text: "2018" gives 2018
    // for both ends. "2015-2021" splits into 2015 and 2021, and "2015-" leaves an empty second
    // part, which is refused as a wrong form.
    const std::string_view from = text.substr(0, dash);
    const std::string_view to = dash == std::string_view::npos ? from : text.substr(dash + 1);
    std::string ignored;
    const std::optional<int> first = parse_year(from, ignored);
    const std::optional<int> last = parse_year(to, ignored);
    if (!first || !last) {
        // The reasons parse_year gives are dropped for one that speaks of the whole range. If both
        // parts consist of digits, the form was right and the years are what is refused; with
        // "2015-x" the form itself is named.
        const auto digits = [](std::string_view t) {
            return !t.empty() && std::all_of(t.begin(), t.end(), is_digit);
        };
        reason = digits(from) && digits(to)
                     ? about(text, "lies outside 1900..2099, the years a yearly file can hold")
                     : about(text, kYearsForm);
        return std::nullopt;
    }
    // Equal years pass, so "2018-2018" means the same as "2018".
    if (*first > *last) {
        reason = about(text, "ends before it starts");
        return std::nullopt;
    }
    return YearRange{*first, *last};
}

bool is_station_name(std::string_view name) {
    return is_station_id(name);
}

std::string upper_case(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) c = to_upper(c);
    return upper;
}

// The site's settings of the import (latitude, longitude, utc-offset), read as the table
// of settings reads them; false with `reason` set.
bool take_setting(const SettingEntry& setting, std::string_view value, ImportOptions& options,
                  std::string& reason) {
    // The value is read into settings of its own, and only the field that belongs to the key is
    // copied out, so a refused value leaves the options as they were. A setting with a key other
    // than these three would be read and then dropped: a new site option needs its own line here.
    Settings read;
    if (!setting.read(value, read, reason)) return false;
    if (setting.key == kLatitudeKey) options.xlat = read.site.xlat;
    if (setting.key == kLongitudeKey) options.xlon = read.site.xlon;
    if (setting.key == kUtcOffsetKey) options.offset_minutes = read.site.utc_offset_minutes;
    return true;
}

StationSearch& search_of(Arguments& arguments) {
    // Created by the first search option, whichever it is. That the search exists at all is what
    // take_arguments later takes as the sign of a search instead of an import.
    if (!arguments.search) arguments.search.emplace();
    return *arguments.search;
}

// An option of the station search into `search`; false with `reason` set.
bool take_search_option(const GivenOption& given, StationSearch& search, std::string& reason) {
    if (given.form == near || given.form == near_soundings) {
        // --near searches the surface stations, --near-soundings the upper-air ones.
        const bool soundings = given.form == near_soundings;
        // The kind of search matters only once a point is stored, so a repeated --near just
        // replaces the point, while --near followed by --near-soundings is refused. take_arguments
        // puts the option in front, which gives "--near-soundings: cannot go with --near: give
        // one".
        if (search.near && search.soundings != soundings) {
            reason = soundings ? "cannot go with --near: give one"
                               : "cannot go with --near-soundings: give one";
            return false;
        }
        const auto point = parse_point(given.value, reason);
        if (point) search.near = *point;
        search.soundings = soundings;
        return point.has_value();
    }
    if (given.form == count) {
        const auto value = parse_count(given.value, reason);
        if (value) search.count = *value;
        return value.has_value();
    }
    // Only --find is left at this point. An empty text has to be refused here because search_holds
    // reads an empty text as --find not given.
    if (given.value.empty()) {
        reason = "names no text";
        return false;
    }
    search.text = given.value;
    return true;
}

// One option's value into the arguments; false with `reason` set.
bool take_option(const GivenOption& given, Arguments& arguments, std::string& reason) {
    // The station option is the importer's own: a name in either case, not the heading's id.
    if (given.form != station) {
        // Options that are also settings are finished here, which is why the switch has no case
        // for the offset, latitude and longitude. An option whose long name matches a setting
        // never reaches the switch, unless it is excepted as station is.
        if (const SettingEntry* setting = find_setting(kOptions[given.form].long_name))
            return take_setting(*setting, given.value, arguments.options, reason);
    }
    switch (given.form) {
        case station:
            if (!is_station_name(given.value)) {
                reason = about(given.value, "is not a station (letters, digits and '-')");
                return false;
            }
            // Stored in capitals, so that "kord" and "KORD" ask for the same station.
            arguments.options.station = upper_case(given.value);
            return true;
        case time_zone:
            if (given.value.empty()) {
                reason = "names no time zone";
                return false;
            }
            arguments.time_zone = given.value;
            return true;
        case years:
            // Kept with the import's options even for a search; search_holds copies the range over
            // at the end.
            if (const auto value = parse_years(given.value, reason)) {
                arguments.options.years = *value;
                return true;
            }
            return false;
        case drop_suspect:
            arguments.options.drop_suspect = true;
            return true;
        case list_stations:
            arguments.list_stations = true;
            return true;
        case near:
        case near_soundings:
        case count:
        case find:
            return take_search_option(given, search_of(arguments), reason);
        case output:
            if (given.value.empty()) {
                reason = "names no file";
                return false;
            }
            // Only the last component of the path is tested, so a directory on the way to the file
            // may bear such a name.
            if (is_reserved_name(std::filesystem::path(given.value).filename().string())) {
                std::string what = "begins with ";
                what.append(kReservedPrefix);
                what += ", the start of the names of temporaries and commit records";
                reason = about(given.value, what);
                return false;
            }
            arguments.output = given.value;
            // Provisional: take_arguments clears it again when --station names a single station,
            // which may come later on the command line. With -o given twice, the last one decides
            // both the name and this flag.
            arguments.options.every_station = given.value.find("%s") != std::string::npos;
            return true;
    }
    return false;
}

// A search of the station history: --near or --find, one file, and nothing to write.
bool search_holds(Arguments& arguments, std::string& reason) {
    // The caller must have checked that a search exists; the optional is dereferenced without a
    // test.
    StationSearch& search = *arguments.search;
    const std::string near = search.soundings ? "--near-soundings" : "--near";
    // A point and a text exclude each other, but this can be seen only after the whole command
    // line is read, as either may come first.
    if (search.near && !search.text.empty()) {
        reason = near + " and --find are both given: give one";
        return false;
    }
    // The search exists but has neither a point nor a text: --count was the only search option
    // given.
    if (!search.near && search.text.empty()) {
        reason = "--count goes with --near";
        return false;
    }
    // A search reads exactly one named list. Standard input is refused even when it is the only
    // operand.
    if (arguments.archives.size() != 1 || arguments.archives.front() == "-") {
        reason = search.soundings
                     ? "--near-soundings reads one station list (igra2-station-list.txt)"
                     : "--near and --find read one station history file (isd-history.csv)";
        return false;
    }
    if (!arguments.output.empty() || arguments.list_stations) {
        reason = search.soundings ? "--near-soundings lists the stations on standard output only"
                                  : "--near and --find list the stations on standard output only";
        return false;
    }
    // Copied only now, so that --years works both before and after the search option.
    search.years = arguments.options.years;
    return true;
}

}  // namespace

std::string_view usage_text() {
    return kText;
}

std::span<const OptionForm> option_forms() {
    // The span refers to the constant table, so it stays valid for the whole run and its indices
    // are the values of Option.
    return kOptions;
}

bool take_arguments(const CommandLine& command_line, Arguments& arguments, std::string& reason) {
    for (const GivenOption& given : command_line.options) {
        // Collected apart from `reason`, so that the option as the user spelled it can be put in
        // front of the explanation.
        std::string why;
        if (!take_option(given, arguments, why)) {
            reason = given.spelled;
            reason += ": ";
            reason += why;
            return false;
        }
    }
    bool standard_input = false;
    for (const std::string& operand : command_line.operands) {
        if (operand == "-") {
            // Standard input can be read through only once, so a second "-" would find nothing.
            // File names are not compared with each other here.
            if (standard_input) {
                reason = "standard input '-' is given twice";
                return false;
            }
            standard_input = true;
        }
        arguments.archives.push_back(operand);
    }
    if (arguments.archives.empty()) {
        reason = "no archive given";
        return false;
    }
    if (arguments.options.offset_minutes && !arguments.time_zone.empty()) {
        reason = "--utc-offset and --time-zone are both given: give one";
        return false;
    }
    // Runs after the check for an empty list, so a search without any file is reported as "no
    // archive given".
    if (arguments.search && !search_holds(arguments, reason)) return false;
    if (arguments.options.every_station && !arguments.options.station.empty())
        arguments.options.every_station = false;  // one station: %s names it
    return true;
}

std::string output_name(std::string_view pattern, std::string_view station) {
    std::string name;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // At the last character substr gives just that one, so a lone % at the end is copied as it
        // is. There is no escape for the percent sign: with the station KORD, "%s.txt" gives
        // "KORD.txt" and "%%s" gives "%KORD".
        if (pattern.substr(i, 2) == "%s") {
            name.append(station);
            // Steps over the 's'; the loop's own increment steps over the '%'. The id goes
            // straight into the result and is not searched for "%s" itself.
            ++i;
        } else {
            name += pattern[i];
        }
    }
    return name;
}

}  // namespace obs2met::import
