/*
 * Turns a substitution log into per-year records, or into the reason why it is none. read_log
 * takes lines from LineReader, checks the heading itself and hands each later line to
 * read_line_of_log, which picks a parser by the label the line starts with. The parsers read fixed
 * columns and add a line to the year it names, through year_entry, once the whole line has proved
 * valid. The first line that fails ends the reading, so a caller gets a complete reading or
 * nothing.
 */
#include "report/log.hpp"

#include <algorithm>

#include <common/characters.hpp>
#include <common/settings.hpp>

#include "report/fields.hpp"
#include "report/line_reader.hpp"

namespace obs2met::report {

namespace {

using namespace log_format;

// 0-based columns of a fill line: the year after the label, then a blank; month, day and
// hour each as a blank and two digits; a blank before the value.
constexpr std::size_t kYearColumn = kLabelWidth;
constexpr std::size_t kFirstDateColumn = kYearColumn + kYearWidth + 1;
constexpr std::size_t kDatePartWidth = 1 + kDateWidth;
// Ties the date columns to the value column of common/log_format.hpp: three date parts and one
// blank must end exactly where the value starts, or the build stops.
static_assert(kFirstDateColumn + 3 * kDatePartWidth + 1 == kValueColumn);

// Gives false, `reason` set to `text`.
bool fail(std::string& reason, std::string text) {
    reason = std::move(text);
    return false;
}

// "columns 21-34" for the 0-based columns from `first` to `last` (excluded).
std::string columns(std::size_t first, std::size_t last) {
    return "columns " + std::to_string(first + 1) + "-" + std::to_string(last);
}

std::string_view trim_right(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::string_view trim_left(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// Appends a year not met before: lines for 2001, 2000 and 2001 give two entries, 2001 first. The
// reference holds only until the next append to years, which may move the entries, so callers use
// it at once.
LogYear& year_entry(std::vector<LogYear>& years, int year) {
    const auto found =
        std::find_if(years.begin(), years.end(), [&](const LogYear& y) { return y.year == year; });
    if (found != years.end()) return *found;
    years.push_back({});
    years.back().year = year;
    return years.back();
}

// An integer field of `width` columns at `start`; nothing when the line is too short or
// the field is not an integer.
std::optional<int> int_at(std::string_view line, std::size_t start, std::size_t width) {
    // Tested before substr, which throws when start lies past the end; a field cut short by the
    // end of the line counts as absent.
    if (start + width > line.size()) return std::nullopt;
    const auto value = parse_int_field(line.substr(start, width));
    if (!value || *value < -99999 || *value > 99999) return std::nullopt;
    return static_cast<int>(*value);
}

// The method's label after the value and its blank, its trailing blanks optional.
std::optional<int> method_at(std::string_view line, std::size_t start) {
    if (start >= line.size() || line[start] != ' ') return std::nullopt;
    const std::string_view label = trim_right(line.substr(start + 1));
    for (int method = 0; method < kMethodCount; ++method) {
        if (label == method_name(method)) return method;
    }
    return std::nullopt;
}

// Reads a fill line of `quantity`; false with `reason` set.
bool read_fill(std::string_view line, int quantity, std::vector<LogYear>& years,
               std::string& reason) {
    const Quantity& layout = log_format::kQuantities[static_cast<std::size_t>(quantity)];
    const std::string name(layout.name);
    const auto year = int_at(line, kYearColumn, kYearWidth);
    std::array<std::optional<int>, 3> date{};  // month, day, hour
    bool separated = year.has_value();
    for (std::size_t part = 0; part < date.size(); ++part) {
        const std::size_t start = kFirstDateColumn + part * kDatePartWidth;
        date[part] = int_at(line, start, kDatePartWidth);
        // The blank before each part is required, as 123 in the three columns would otherwise pass
        // as a number. date[part] is tested first, so line[start] is looked at only when int_at
        // found the columns within the line.
        separated = separated && date[part] && line[start] == ' ';
    }
    // The line reaches past the hour here, so the blank after the year is within it.
    separated = separated && line[kYearColumn + kYearWidth] == ' ';
    if (!separated)
        return fail(reason, name + " line without year, month, day and hour in " +
                                columns(kYearColumn, kValueColumn - 1));
    const int month = *date[0], day = *date[1], hour = *date[2];
    if (!is_date(*year, month, day) || hour < 1 || hour > 24)
        return fail(reason, name + " line for " + date_text({*year, month, day}) + " hour " +
                                std::to_string(hour) + ", not an hour of the calendar");

    const std::size_t width = layout.value_width;
    const std::string_view value =
        line.size() > kValueColumn ? line.substr(kValueColumn, width) : std::string_view{};
    // The width test comes first, so the column before the value is read only when the line
    // reaches past it. The number is kept scaled by its decimals: 7.00 with two decimals is 700.
    const std::optional<long long> number =
        value.size() != width || line[kValueColumn - 1] != ' ' ? std::nullopt
        : layout.decimals > 0 ? parse_real_field(value, layout.decimals)
                              : parse_int_field(value);
    if (!number)
        return fail(reason,
                    name + " line with '" + std::string(value) + "' in place of the new value");
    const std::optional<int> method = method_at(line, kValueColumn + width);
    if (!method) return fail(reason, name + " line without the method HOUR or DAY after its value");

    // Reached only when every field is valid, so a refused line adds no year. The count and the
    // fill go in together, which keeps substitution_total equal to the number of fills.
    LogYear& entry = year_entry(years, *year);
    ++entry.substitutions[static_cast<std::size_t>(quantity)][static_cast<std::size_t>(*method)];
    const auto small = [](int part) { return static_cast<std::uint8_t>(part); };
    entry.fills.push_back(
        {small(month), small(day), small(hour), small(quantity), small(*method), *number});
    return true;
}

bool read_missing_day(std::string_view line, std::vector<LogYear>& years, std::string& reason) {
    // Trailing blanks are dropped first because the length below is compared exactly; anything but
    // blanks after the day makes the line invalid.
    const std::string_view body = trim_right(line);
    const std::size_t year_column = kMissingDayLabel.size();
    const std::size_t month_column = year_column + kMissingDayYearWidth;
    const std::size_t day_column = month_column + kMissingDayDateWidth;
    const auto year = int_at(body, year_column, kMissingDayYearWidth);
    const auto month = int_at(body, month_column, kMissingDayDateWidth);
    const auto day = int_at(body, day_column, kMissingDayDateWidth);
    if (body.size() != kMissingDayLength || !year || !month || !day)
        return fail(reason, "missing-data line without year, month and day in " +
                                columns(year_column, kMissingDayLength));
    if (!is_date(*year, *month, *day))
        return fail(reason, "missing-data line for " + date_text({*year, *month, *day}) +
                                ", not a day of the calendar");
    year_entry(years, *year).incomplete_days.push_back({*year, *month, *day});
    return true;
}

// A height of a day's mixing-height line, metres: anything its six columns hold (a
// constant setting of 99999.5 m or more is 100000, six digits with no blank before them).
std::optional<int> daily_height_at(std::string_view line, std::size_t index) {
    // These bounds are the widest that six characters can hold: a sign and five digits, or six
    // digits. int_at stops at 99999 and would refuse a height of 100000.
    constexpr long long kLowest = -99999;
    constexpr long long kHighest = 999999;
    const std::size_t start = kMixingHeightColumn + index * kMixingHeightWidth;
    if (start + kMixingHeightWidth > line.size()) return std::nullopt;
    const auto value = parse_int_field(line.substr(start, kMixingHeightWidth));
    if (!value || *value < kLowest || *value > kHighest) return std::nullopt;
    return static_cast<int>(*value);
}

// A day's mixing heights: the date, the source, the sounding (or blanks), the two
// temperatures and the three heights, in their columns.
bool read_mixing_day(std::string_view line, std::vector<LogYear>& years, std::string& reason) {
    const std::size_t year_column = kMixingDayLabel.size();
    const auto year = int_at(line, year_column, kMixingDayYearWidth);
    const auto month = int_at(line, year_column + kMixingDayYearWidth, kMixingDayDateWidth);
    const auto day =
        int_at(line, year_column + kMixingDayYearWidth + kMixingDayDateWidth, kMixingDayDateWidth);
    // The exact length has to be settled here, as the substr calls below start at fixed columns
    // and would throw on a line that ends before them. Trailing blanks count, unlike in
    // read_missing_day.
    if (line.size() != kMixingDayLength || !year || !month || !day)
        return fail(reason, "mixing-height line without year, month and day in " +
                                columns(year_column, kMixingSourceColumn) + ", or not " +
                                std::to_string(kMixingDayLength) + " characters long");
    if (!is_date(*year, *month, *day))
        return fail(reason, "mixing-height line for " + date_text({*year, *month, *day}) +
                                ", not a day of the calendar");
    const std::string_view source_text =
        trim_left(line.substr(kMixingSourceColumn, kMixingSourceWidth));
    // The position found becomes the MixingSource value further down, so the enum and
    // kMixingSources must keep the same order.
    const auto source = std::find(kMixingSources.begin(), kMixingSources.end(), source_text);
    std::array<std::optional<int>, 3> heights{};
    for (std::size_t i = 0; i < heights.size(); ++i) heights[i] = daily_height_at(line, i);
    const std::string_view sounding = line.substr(kMixingSoundingColumn, kMixingSoundingWidth);
    // Position 2 is const: constant heights have no sounding, so the field must be blank. For own
    // and fill it must be a blank followed by digits, as in 2015060300. An unknown source takes
    // the second branch too, but is refused below in either case.
    const bool sounding_read = source == kMixingSources.begin() + 2
                                   ? trim_right(sounding).empty()
                                   : sounding[0] == ' ' && all_digits(sounding.substr(1));
    // The temperatures are only checked for their layout; MixingDayLine does not keep them.
    const bool temperatures_read =
        parse_real_field(line.substr(kMixingTemperatureColumn, kMixingTemperatureWidth), 1) &&
        parse_real_field(line.substr(kMixingTemperatureColumn + kMixingTemperatureWidth,
                                     kMixingTemperatureWidth),
                         1);
    if (source == kMixingSources.end() || !sounding_read || !temperatures_read || !heights[0] ||
        !heights[1] || !heights[2])
        return fail(reason, "mixing-height line for " + date_text({*year, *month, *day}) +
                                " without its source (own, fill, const), sounding, "
                                "temperatures and three heights in their columns");
    year_entry(years, *year)
        .mixing_days.push_back({{*year, *month, *day},
                                static_cast<MixingSource>(source - kMixingSources.begin()),
                                *heights[0],
                                *heights[1],
                                *heights[2]});
    return true;
}

// The settings line: every key=value item read as the option of that name.
bool read_settings(std::string_view line, std::optional<RecordedSettings>& settings,
                   std::string& reason) {
    const auto items = read_settings_line(line);
    if (!items) return fail(reason, "a settings line without key=value items");
    // Starts from a fresh RecordedSettings, so a key that the line leaves out keeps the value it
    // has there.
    settings.emplace();
    for (const auto& [key, value] : *items) {
        std::string why;
        if (!set_setting(*settings, key, value, true, why))
            return fail(reason, "setting " + key + ": " + why);
    }
    return true;
}

// Reads one line after the heading; false with `reason` set.
bool read_line_of_log(std::string_view text, std::size_t number, LogReading& reading,
                      std::string& reason) {
    if (trim_right(text).empty()) return true;
    // Only line kSettingsLineNumber can be the settings line; the same label further down falls
    // through to the tests below. substr cuts at the end of a short line, so these comparisons
    // need no length test.
    if (number == kSettingsLineNumber && text.substr(0, kSettingsLabel.size()) == kSettingsLabel)
        return read_settings(text, reading.settings, reason);
    for (int quantity = 0; quantity < kQuantityCount; ++quantity) {
        if (text.substr(0, kLabelWidth) ==
            log_format::kQuantities[static_cast<std::size_t>(quantity)].label)
            return read_fill(text, quantity, reading.years, reason);
    }
    if (text.substr(0, kMissingDayLabel.size()) == kMissingDayLabel)
        return read_missing_day(text, reading.years, reason);
    if (text.substr(0, kMixingDayLabel.size()) == kMixingDayLabel)
        return read_mixing_day(text, reading.years, reason);
    return fail(reason, "neither a substitution line nor a missing-data line");
}

}  // namespace

std::string_view method_name(int method) {
    return trim_right(change_code[static_cast<std::size_t>(method)]);
}

std::optional<LogReading> read_log(std::istream& in, std::string& reason) {
    LogReading reading;
    LineReader lines(in);
    std::string_view line;
    std::size_t number = 0;
    for (LineRead read; (read = lines.next(line, kLongestLogLine)) != LineRead::end;) {
        ++number;
        if (read == LineRead::too_long) {
            reason = line_error(number, "longer than " + std::to_string(kLongestLogLine) +
                                            " characters: not a line of the log");
            return std::nullopt;
        }
        std::string_view text = line;
        // LineReader leaves the CR of a CRLF ending in place; with it the heading and the exact
        // line lengths would not match.
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        std::string line_reason;
        // fail gives false, so a wrong heading takes the same way out as a bad line. The heading
        // must match in full, with no trailing blanks dropped.
        const bool read_well =
            number == 1
                ? text == kHeading || fail(line_reason, "not the heading of a substitution log")
                : read_line_of_log(text, number, reading, line_reason);
        if (!read_well) {
            reason = line_error(number, line_reason);
            return std::nullopt;
        }
    }
    // No line at all was read. A file holding a single LF does not come here: its first line is
    // empty and fails as a heading.
    if (number == 0) {
        reason = "empty, without the heading of a substitution log";
        return std::nullopt;
    }
    return reading;
}

int substitution_total(const LogYear& year) {
    int total = 0;
    for (const auto& methods : year.substitutions) {
        for (const int count : methods) total += count;
    }
    return total;
}

}  // namespace obs2met::report
