#include "report/log.hpp"

#include <algorithm>
#include <optional>

#include "report/fields.hpp"

namespace obs2met::report {

namespace {

// A substitution line: label (20 columns), year (I4), blank, month, day and hour (each a
// blank and I2), blank, the new value in its variable's width, blank, the method.
struct Label {
    std::string_view text;
    std::size_t value_width;  // F7.2 for WS and COVER, I4 for HEIGHT, I5 for WD
};
constexpr std::array<Label, kVariables> kLabels{{
    {" WS     replaced at ", 7},
    {" COVER  replaced at ", 7},
    {" HEIGHT replaced at ", 4},
    {" WD     replaced at ", 5},
}};
constexpr std::size_t kLabelWidth = 20;
constexpr std::size_t kValueColumn = 35;  // 0-based start of the value field

// " *** Missing data for : " then the year (I4), the month and the day (I3 each).
constexpr std::string_view kMissingLabel = " *** Missing data for : ";
constexpr std::size_t kMissingLength = 34;

std::string line_error(std::size_t number, const std::string& reason) {
    return "line " + std::to_string(number) + ": " + reason;
}

std::string_view trim_right(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

bool valid_date(int year, int month, int day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(year, month);
}

LogYear& year_entry(std::vector<LogYear>& years, int year) {
    const auto found =
        std::find_if(years.begin(), years.end(), [&](const LogYear& y) { return y.year == year; });
    if (found != years.end()) return *found;
    years.push_back({});
    years.back().year = year;
    return years.back();
}

std::optional<int> int_at(std::string_view line, std::size_t start, std::size_t width) {
    if (start + width > line.size()) return std::nullopt;
    const auto value = parse_int_field(line.substr(start, width));
    if (!value || *value < -99999 || *value > 99999) return std::nullopt;
    return static_cast<int>(*value);
}

// Reads a substitution line of `variable`; empty on success, else the reason.
std::string read_substitution(std::string_view line, int variable, std::vector<LogYear>& years) {
    const std::string_view name = kVariableNames[static_cast<std::size_t>(variable)];
    const std::size_t width = kLabels[static_cast<std::size_t>(variable)].value_width;
    const auto year = int_at(line, 20, 4);
    const auto month = int_at(line, 25, 3);
    const auto day = int_at(line, 28, 3);
    const auto hour = int_at(line, 31, 3);
    if (!year || !month || !day || !hour || line[24] != ' ' || line[25] != ' ' || line[28] != ' ' ||
        line[31] != ' ')
        return std::string(name) + " line without year, month, day and hour in columns 21-34";
    if (!valid_date(*year, *month, *day) || *hour < 1 || *hour > 24)
        return std::string(name) + " line for " + date_text({*year, *month, *day}) + " hour " +
               std::to_string(*hour) + ", not an hour of the calendar";
    const std::string_view value =
        line.size() > kValueColumn ? line.substr(kValueColumn, width) : std::string_view{};
    const bool readable = line.size() > kValueColumn && line[kValueColumn - 1] == ' ' &&
                          value.size() == width &&
                          (variable <= 1 ? parse_real_field(value, 2).has_value()
                                         : parse_int_field(value).has_value());
    if (!readable)
        return std::string(name) + " line with '" + std::string(value) +
               "' in place of the new value";
    const std::string_view rest = line.substr(kValueColumn + width);
    const std::string_view method = rest.empty() ? rest : trim_right(rest.substr(1));
    const auto found = std::find(kMethodNames.begin(), kMethodNames.end(), method);
    if (rest.empty() || rest[0] != ' ' || found == kMethodNames.end())
        return std::string(name) + " line without the method HOUR or DAY after its value";
    ++year_entry(years, *year)
          .substitutions[static_cast<std::size_t>(variable)]
                        [static_cast<std::size_t>(found - kMethodNames.begin())];
    return {};
}

std::string read_missing(std::string_view line, std::vector<LogYear>& years) {
    const std::string_view body = trim_right(line);
    const auto year = int_at(body, 24, 4);
    const auto month = int_at(body, 28, 3);
    const auto day = int_at(body, 31, 3);
    if (body.size() != kMissingLength || !year || !month || !day)
        return "missing-data line without year, month and day in columns 25-34";
    if (!valid_date(*year, *month, *day))
        return "missing-data line for " + date_text({*year, *month, *day}) +
               ", not a day of the calendar";
    year_entry(years, *year).incomplete_days.push_back({*year, *month, *day});
    return {};
}

}  // namespace

LogReading read_log(std::istream& in) {
    LogReading reading;
    std::string line;
    std::size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string_view text = line;
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        if (number == 1) {
            if (text != kLogHeading) {
                reading.error = line_error(number, "not the heading of a substitution log");
                return reading;
            }
            continue;
        }
        if (trim_right(text).empty()) continue;
        std::string reason = "neither a substitution line nor a missing-data line";
        for (int variable = 0; variable < kVariables; ++variable) {
            if (text.substr(0, kLabelWidth) == kLabels[static_cast<std::size_t>(variable)].text) {
                reason = read_substitution(text, variable, reading.years);
                break;
            }
        }
        if (text.substr(0, kMissingLabel.size()) == kMissingLabel)
            reason = read_missing(text, reading.years);
        if (!reason.empty()) {
            reading.error = line_error(number, reason);
            return reading;
        }
    }
    if (in.bad()) {
        reading.error = "cannot be read";
    } else if (number == 0) {
        reading.error = "empty, without the heading of a substitution log";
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
