/*
 * Turns a list with fixed columns into HistoryStation records, the type search_stations takes, and
 * words the download hint for one of them. Each line goes from LineReader to read_line, which cuts
 * it by the column constants, converts the pieces with number and year, and fills the station once
 * all of them have passed. A line that fails goes with its reason to MalformedLines and reading
 * carries on, so a bad line costs one station and not the list.
 */
#include "import/sounding_stations.hpp"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include <common/characters.hpp>

#include "import/archive.hpp"
#include "import/line_text.hpp"

namespace obs2met::import {

namespace {

// A field by its 1-based columns, as NOAA's description of the list counts them.
struct Columns {
    std::size_t first;
    std::size_t last;
};
constexpr Columns kId{1, 11};
constexpr Columns kLatitude{13, 20};
constexpr Columns kLongitude{22, 30};
constexpr Columns kElevation{32, 37};
constexpr Columns kState{39, 40};
constexpr Columns kName{42, 71};
constexpr Columns kFirstYear{73, 76};
constexpr Columns kLastYear{78, 81};
constexpr Columns kSoundings{83, 88};
constexpr std::size_t kLineLength = kSoundings.last;
constexpr double kLargestLatitude = 90.0;
constexpr double kLargestLongitude = 180.0;
// Elevations at or below this mark an unknown one (-998.8, -999.9), metres.
constexpr double kUnknownElevationBelow = -998.0;

// The line must hold at least first - 1 characters or substr throws; the length check at the top
// of read_line ensures it. Both columns belong to the field, so kLatitude {13, 20} cuts substr(12,
// 8). Padding is trimmed, so a blank field comes back empty.
std::string_view field(std::string_view line, Columns columns) {
    return trim_blanks(line.substr(columns.first - 1, columns.last - columns.first + 1));
}

// A signed decimal number, "-61.7830", "10.0"; nothing for any other text.
std::optional<double> number(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "10.0x", of which from_chars would read just the
    // number.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value + 0.0;  // no negative zero
}

std::optional<int> year(std::string_view text) {
    if (!is_digits(text, 4)) return std::nullopt;
    return digits_value(text);
}

bool is_station_id(std::string_view id) {
    // The id starts at column 1, so its last column is also its width, 11; an id padded with
    // blanks is shorter after trimming and fails.
    if (id.size() != kId.last) return false;
    for (const char c : id) {
        if (!(is_upper(c) || is_digit(c))) return false;
    }
    return true;
}

// One line of the list; false with `reason` set.
bool read_line(std::string_view line, HistoryStation& station, std::string& reason) {
    if (line.size() < kLineLength) {
        reason = "a line shorter than the " + std::to_string(kLineLength) + " columns of a station";
        return false;
    }
    const std::string_view id = field(line, kId);
    const std::optional<double> latitude = number(field(line, kLatitude));
    const std::optional<double> longitude = number(field(line, kLongitude));
    const std::optional<double> elevation = number(field(line, kElevation));
    const std::optional<int> first = year(field(line, kFirstYear));
    const std::optional<int> last = year(field(line, kLastYear));
    if (!is_station_id(id) || !latitude || !longitude || !elevation || !first || !last ||
        *last < *first || !is_digits(field(line, kSoundings), field(line, kSoundings).size())) {
        reason =
            "not a station of the list (an id of 11 letters or digits, a latitude, a "
            "longitude, an elevation, two years and a count in their columns)";
        return false;
    }
    StationRow& row = station.row;
    row.id = std::string(id);
    row.code = std::string(field(line, kState));
    row.country = std::string(id.substr(0, 2));
    row.name = std::string(field(line, kName));
    // Coordinates out of range do not refuse the line: the station is kept without a position, and
    // search_stations passes over it when searching near a point.
    if (std::abs(*latitude) <= kLargestLatitude && std::abs(*longitude) <= kLargestLongitude)
        row.position = GeoPoint{*latitude, *longitude};
    if (*elevation > kUnknownElevationBelow) row.elevation_m = *elevation;
    row.years = std::to_string(*first) + '-' + std::to_string(*last);
    station.begin = {*first, 1, 1};
    station.end = {*last, 12, 31};
    return true;
}

}  // namespace

bool read_sounding_stations(std::streambuf& in, std::string_view name,
                            std::vector<HistoryStation>& stations, std::ostream& diagnostics,
                            std::string& reason) {
    LineReader lines(in);
    std::string_view text;
    std::int64_t number = 0;
    MalformedLines malformed(name, diagnostics);
    for (LineReader::Result result; (result = lines.next(text)) != LineReader::Result::end;) {
        // Blank lines count too, so that the number in a diagnostic is the line's place in the
        // file.
        ++number;
        if (result == LineReader::Result::line && trim_blanks(text).empty()) continue;
        // Set ahead for a line that is too long, the case in which read_line is not called;
        // read_line replaces it when it refuses a line.
        std::string line_reason =
            "a line longer than " + std::to_string(kLongestLine) + " characters";
        HistoryStation station;
        if (result == LineReader::Result::line && read_line(text, station, line_reason)) {
            stations.push_back(std::move(station));
            continue;
        }
        malformed.note(number, line_reason);
    }
    malformed.finish("lines");
    // Stations are appended, so this test speaks for this list only if the caller passes an empty
    // vector.
    if (stations.empty()) {
        reason = std::string(name) +
                 ": not NOAA's list of upper-air stations: no line of a "
                 "station that reads";
        return false;
    }
    return true;
}

std::string soundings_download_line(const HistoryStation& station) {
    const std::string& id = station.row.id;
    return "soundings of " + id + ", from " + std::string(kIgraArchiveAddress) + ": " + id +
           "-data.txt.zip (unzip it for obs2met --soundings " + id + "-data.txt)\n";
}

}  // namespace obs2met::import
