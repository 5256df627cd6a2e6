/*
 * Reads a quoted CSV list of stations into HistoryStation records, searches such records, and
 * words the download hint for one of them. Reading first demands the header row; after it each row
 * passes split_csv, a field count and read_row, and either joins the stations or goes with its
 * reason to MalformedLines. The search filters by years and then by position or text, working on
 * copies, so the list it is given stays unchanged. Periods are compared as day counts, and
 * whole_years supplies both the years shown in the table and the default years of the download
 * line.
 */
#include "import/station_history.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

#include <common/characters.hpp>
#include <common/great_circle.hpp>

#include "import/archive.hpp"
#include "import/archive_csv.hpp"
#include "import/line_text.hpp"

namespace obs2met::import {

namespace {

// The columns of the file, in its order.
enum Field : std::size_t {
    // The values index kHeader and the fields of a row, so the enum and the header must keep the
    // same order; being unscoped, they serve as indexes without a cast.
    usaf,
    wban,
    name,
    country,
    state,
    icao,
    lat,
    lon,
    elevation,
    begin,
    end
};
constexpr std::array<std::string_view, 11> kHeader{"USAF",    "WBAN",  "STATION NAME", "CTRY",
                                                   "STATE",   "ICAO",  "LAT",          "LON",
                                                   "ELEV(M)", "BEGIN", "END"};
constexpr double kLargestLatitude = 90.0;
constexpr double kLargestLongitude = 180.0;
constexpr std::string_view kUnknownElevation = "-0999.0";
constexpr std::size_t kYearsListed = 5;  // files named one by one; more: the first and last

// A signed decimal number "+41.995", "-087.934", "201.8"; nothing for any other text.
std::optional<double> decimal(std::string_view text) {
    // from_chars accepts a leading minus but no plus, so the plus is dropped here: "+41.995" is
    // read as 41.995.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    const std::size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : digits.substr(point + 1);
    // from_chars alone would also take "1e3", "inf" or "nan"; asking for digits on both sides of
    // the point refuses them. A digit before the point is required: "0.5" reads, ".5" does not.
    if (whole.empty() || !is_digits(whole, whole.size()) || !is_digits(fraction, fraction.size()))
        return std::nullopt;
    double value = 0.0;
    const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
    return value + 0.0;  // no negative zero
}

// YYYYMMDD of the calendar.
std::optional<Date> date_of(std::string_view text) {
    if (!is_digits(text, 8)) return std::nullopt;
    const Date date{digits_value(text.substr(0, 4)), digits_value(text.substr(4, 2)),
                    digits_value(text.substr(6, 2))};
    // Eight digits may still name no day, such as 20250230.
    if (!is_date(date.year, date.month, date.day)) return std::nullopt;
    return date;
}

// Two digits for a value of 0 to 99, 7 giving "07"; a larger one would yield a character beyond
// '9'. Months and days that passed date_of fit.
std::string two(int value) {
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

std::string dashed(const Date& date) {
    return std::to_string(date.year) + '-' + two(date.month) + '-' + two(date.day);
}

// The whole years of a period: from the first 1 January to the last 31 December in it.
std::optional<YearRange> whole_years(const Date& first, const Date& last) {
    // A year that starts late or ends early is dropped: 1946-10-01..2025-08-23 gives 1947 to 2024,
    // while 2020-03-01..2020-11-30 gives 2021 to 2019, which is no range.
    const int from = first.month == 1 && first.day == 1 ? first.year : first.year + 1;
    const int to = last.month == 12 && last.day == 31 ? last.year : last.year - 1;
    if (from > to) return std::nullopt;
    return YearRange{from, to};
}

std::string years_text(const YearRange& years) {
    std::string text = std::to_string(years.first);
    if (years.last != years.first) text += '-' + std::to_string(years.last);
    return text;
}

// Lower-case letters fail. An empty text passes, so read_row tests the length as well.
bool all_letters_or_digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return is_digit(c) || is_upper(c); });
}

// The position of a row, or none when it is not known; false with `reason` when a
// coordinate is not one.
bool read_position(std::string_view latitude, std::string_view longitude,
                   std::optional<GeoPoint>& position, std::string& reason) {
    position.reset();
    // With just one of the two empty the row is refused, since decimal gives nothing for empty
    // text.
    if (latitude.empty() && longitude.empty()) return true;
    const std::optional<double> north = decimal(latitude);
    const std::optional<double> east = decimal(longitude);
    if (!north || std::fabs(*north) > kLargestLatitude) {
        reason = "LAT " + excerpt(latitude) + " is not a latitude in degrees (-90..90)";
        return false;
    }
    if (!east || std::fabs(*east) > kLargestLongitude) {
        reason = "LON " + excerpt(longitude) + " is not a longitude in degrees (-180..180)";
        return false;
    }
    // +00.000 with +000.000 marks an unknown position, never a real station's.
    if (*north != 0.0 || *east != 0.0) position = GeoPoint{*north, *east};
    return true;
}

// One row into `station`; false with `reason` saying what is wrong.
bool read_row(const std::vector<std::string_view>& fields, HistoryStation& station,
              std::string& reason) {
    // One buffer per field, because the views in value may point into what unquote stored and are
    // used side by side below; storage has to live as long as value.
    std::array<std::string, kHeader.size()> storage;
    std::array<std::string_view, kHeader.size()> value;
    // Indexes fields without a check: the caller must have made sure that there are as many as
    // header columns.
    for (std::size_t i = 0; i < kHeader.size(); ++i)
        value[i] = trim_blanks(unquote(fields[i], storage[i]));
    if (value[usaf].size() != 6 || !all_letters_or_digits(value[usaf]) ||
        !is_digits(value[wban], 5)) {
        reason = "USAF " + excerpt(value[usaf]) + " and WBAN " + excerpt(value[wban]) +
                 " are not a station id (6 letters or digits, 5 digits)";
        return false;
    }
    StationRow& row = station.row;
    row = StationRow{};
    row.id = std::string(value[usaf]) + '-' + std::string(value[wban]);
    row.name = std::string(value[name]);
    row.country = std::string(value[country]);
    row.code = std::string(value[icao]);
    if (!read_position(value[lat], value[lon], row.position, reason)) return false;
    // The mark is compared as text, before any conversion; elevation_m then stays unset, as it
    // does for an empty field.
    if (!value[elevation].empty() && value[elevation] != kUnknownElevation) {
        row.elevation_m = decimal(value[elevation]);
        if (!row.elevation_m) {
            reason = "ELEV(M) " + excerpt(value[elevation]) + " is not a height in metres";
            return false;
        }
    }
    const std::optional<Date> first = date_of(value[begin]);
    const std::optional<Date> last = date_of(value[end]);
    // Equal dates pass, as a period of a single day.
    if (!first || !last || days_from_civil(*last) < days_from_civil(*first)) {
        reason = "BEGIN " + excerpt(value[begin]) + " and END " + excerpt(value[end]) +
                 " are not a period of days YYYYMMDD";
        return false;
    }
    station.begin = *first;
    station.end = *last;
    row.period = dashed(*first) + ".." + dashed(*last);
    // A period without a whole year leaves row.years at its default, and the row still counts as
    // read.
    if (const auto years = whole_years(*first, *last)) row.years = years_text(*years);
    return true;
}

// Whether `line` is the header row.
bool is_header(std::string_view line) {
    std::vector<std::string_view> fields;
    std::string reason;
    if (!split_csv(line, fields, reason) || fields.size() != kHeader.size()) return false;
    // One buffer serves all fields here, since each is compared before the next is unquoted.
    std::string storage;
    for (std::size_t i = 0; i < kHeader.size(); ++i) {
        if (!equals_ignoring_case(trim_blanks(unquote(fields[i], storage)), kHeader[i]))
            return false;
    }
    return true;
}

}  // namespace

bool read_station_history(std::streambuf& in, std::string_view name,
                          std::vector<HistoryStation>& stations, std::ostream& diagnostics,
                          std::string& reason) {
    LineReader lines(in);
    std::string_view text;
    std::int64_t number = 0;
    MalformedLines malformed(name, diagnostics);
    bool header = false;
    std::vector<std::string_view> fields;
    for (LineReader::Result result; (result = lines.next(text)) != LineReader::Result::end;) {
        ++number;
        if (result == LineReader::Result::line && trim_blanks(text).empty()) continue;
        std::string row_reason;
        if (!header) {
            // The first line that is not blank must be the header; anything else, a line too long
            // included, ends the reading at once instead of being counted as malformed.
            if (result != LineReader::Result::line || !is_header(text)) {
                reason = std::string(name) + ':' + std::to_string(number) +
                         ": not NOAA's station history: its first row is not the header "
                         "\"USAF\",\"WBAN\",\"STATION NAME\",...,\"BEGIN\",\"END\"";
                return false;
            }
            header = true;
            continue;
        }
        // Fresh for each row: read_row may fail after filling part of it, and the partial station
        // is then dropped.
        HistoryStation station;
        // The steps run in order until one fails and leaves its reason. split_csv and read_row
        // write row_reason themselves, hence the empty branch. The field count has to be tested
        // before read_row, which indexes all 11.
        if (result == LineReader::Result::too_long) {
            row_reason = "a line longer than " + std::to_string(kLongestLine) + " characters";
        } else if (!split_csv(text, fields, row_reason)) {
        } else if (fields.size() != kHeader.size()) {
            row_reason = std::to_string(fields.size()) + " fields where the header has 11";
        } else if (read_row(fields, station, row_reason)) {
            stations.push_back(std::move(station));
            continue;
        }
        malformed.note(number, row_reason);
    }
    malformed.finish("rows");
    if (stations.empty()) {
        // The header is still unseen here when the file held nothing but blank lines.
        reason = std::string(name) + ": no station row that reads" +
                 (header ? "" : " (the file is empty)");
        return false;
    }
    return true;
}

namespace {

// The whole span asked for must lie within the period: a station beginning on 1946-10-01 fails for
// 1946-1950 but passes for 1947-1950 if its data last until 1950-12-31.
bool holds_years(const HistoryStation& station, const std::optional<YearRange>& years) {
    if (!years) return true;
    return days_from_civil(station.begin) <= days_from_civil({years->first, 1, 1}) &&
           days_from_civil(station.end) >= days_from_civil({years->last, 12, 31});
}

bool contains_ignoring_case(std::string_view text, std::string_view part) {
    const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                   [](char a, char b) { return to_upper(a) == to_upper(b); });
    // When both texts are empty, std::search returns the end although nothing is missing; the
    // second test makes an empty part match there too.
    return found != text.end() || part.empty();
}

bool matches(const StationRow& row, std::string_view text) {
    return contains_ignoring_case(row.name, text) || contains_ignoring_case(row.code, text) ||
           contains_ignoring_case(row.id, text);
}

}  // namespace

std::vector<HistoryStation> search_stations(const std::vector<HistoryStation>& stations,
                                            const StationSearch& search) {
    std::vector<HistoryStation> found;
    for (const HistoryStation& station : stations) {
        if (!holds_years(station, search.years)) continue;
        // With a point given, search.text is not looked at.
        if (search.near) {
            if (!station.row.position) continue;
            found.push_back(station);
            // Set on the copy in found. Every station found near a point gets a distance, which
            // the sort below relies on when it dereferences distance_km.
            found.back().row.distance_km =
                great_circle_km(search.near->latitude, search.near->longitude,
                                station.row.position->latitude, station.row.position->longitude);
        } else if (matches(station.row, search.text)) {
            found.push_back(station);
        }
    }
    if (search.near) {
        std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return *a.row.distance_km < *b.row.distance_km;
        });
    }
    // The cut comes after the sort, so that the nearest remain. Without a count, a search near a
    // point keeps 10 and a text search keeps all it found.
    const std::size_t count = search.count.value_or(search.near ? kNearestListed : found.size());
    if (found.size() > count) found.resize(count);
    return found;
}

std::string download_line(const HistoryStation& station, const std::optional<YearRange>& years) {
    // The last resort, for a station with no whole year: the calendar years it touches, so
    // 2020-03-01..2020-11-30 names the file of 2020.
    YearRange wanted{station.begin.year, station.end.year};
    if (years) {
        wanted = *years;
    } else if (const std::optional<YearRange> whole = whole_years(station.begin, station.end)) {
        wanted = *whole;
    }
    const std::string& id = station.row.id;
    const auto file = [&](int year) { return id + '-' + std::to_string(year) + ".gz"; };
    std::string line = "yearly files of " + id + " for " + years_text(wanted) + ", from " +
                       std::string(kIsdArchiveAddress) + "YEAR/:";
    // Both ends count: 2014-2016 is 3 files, each named, while 1947-2024 is 78, given as the
    // first, the last and the count. The first year must not lie after the last, as a negative
    // count turns huge in the cast.
    const int count = wanted.last - wanted.first + 1;
    if (static_cast<std::size_t>(count) <= kYearsListed) {
        for (int year = wanted.first; year <= wanted.last; ++year) line += ' ' + file(year);
    } else {
        line += ' ' + file(wanted.first) + " .. " + file(wanted.last) + " (" +
                std::to_string(count) + " files)";
    }
    return line + '\n';
}

}  // namespace obs2met::import
