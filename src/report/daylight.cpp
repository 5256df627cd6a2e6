#include "report/daylight.hpp"

#include <array>
#include <utility>

#include <common/calendar.hpp>
#include <common/check_format.hpp>
#include <common/getjul.hpp>
#include <common/sun.hpp>

#include "report/fields.hpp"
#include "report/line_reader.hpp"
#include "report/views.hpp"

namespace obs2met::report {

namespace {

using check_format::Field;

std::optional<long long> read_field(std::string_view line, const Field& field) {
    return field.decimals == 0 ? parse_int_field(cut(line, field))
                               : parse_real_field(cut(line, field), field.decimals);
}

// Every field of a line that reads, straight from its columns, into `values`; false for a
// line with a field that does not (read_field then reads them again to name it).
template <std::size_t... I>
bool column_fields(std::string_view line,
                   std::array<long long, check_format::kFields.size()>& values,
                   std::index_sequence<I...>) {
    constexpr std::array<Field, check_format::kFields.size()> kFields = check_format::kFields;
    return (column_number_at<kFields[I].first_column, kFields[I].width, kFields[I].decimals>(
                line, values[I]) &&
            ...);
}

// The fields of a line of 76 columns; false with `reason` naming the first that does not
// read.
bool read_fields(std::string_view line, std::array<long long, check_format::kFields.size()>& values,
                 std::string& reason) {
    using check_format::kFields;
    if (column_fields(line, values, std::make_index_sequence<kFields.size()>())) return true;
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        const std::optional<long long> value = read_field(line, kFields[i]);
        if (!value) {
            reason = bad_field(kFields[i], cut(line, kFields[i]), "a number");
            return false;
        }
        values[i] = *value;
    }
    return true;
}

// Hours from a value in hundredths.
float hours_of(long long hundredths) {
    return static_cast<float>(hundredths) / 100.0f;
}

// True when `exact` written with two decimals gives `rounded` (as read back).
bool rounds_to(float exact, float rounded) {
    constexpr float kHalfHundredth = 0.0051f;  // hours, with room for the float rounding
    const float difference = exact - rounded;
    return difference <= kHalfHundredth && difference >= -kHalfHundredth;
}

// Reads one line of the check file into `reading`; false with `reason` set.
bool read_line_into(std::string_view line, CheckFileReading& reading, std::string& reason) {
    using namespace check_format;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() != kLineLength) {
        reason = std::to_string(line.size()) + " columns, not the " + std::to_string(kLineLength) +
                 " of a check file line";
        return false;
    }
    std::array<long long, kFields.size()> values{};
    if (!read_fields(line, values, reason)) return false;
    const int year = static_cast<int>(values[0]);
    const int month = static_cast<int>(values[1]);
    const int day = static_cast<int>(values[2]);
    if (!is_date(year, month, day)) {
        reason = "the day " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                 std::to_string(day) + " is not a date";
        return false;
    }
    std::vector<std::optional<SunTimes>>& days = reading.days[year];
    if (days.empty()) days.resize(static_cast<std::size_t>(days_in_year(year)));
    days[static_cast<std::size_t>(day_of_year({year, month, day}) - 1)] =
        SunTimes{hours_of(values[10]), hours_of(values[11])};
    return true;
}

}  // namespace

std::optional<CheckFileReading> read_check_file(std::istream& in, std::string& reason) {
    CheckFileReading reading;
    LineReader lines(in);
    std::string_view line;
    for (std::size_t number = 1;; ++number) {
        const LineRead read = lines.next(line, check_format::kLineLength + 1);
        if (read == LineRead::end) break;
        std::string line_reason;
        if (read == LineRead::too_long) {
            line_reason = "longer than the " + std::to_string(check_format::kLineLength) +
                          " columns of a check file line";
        }
        if (!line_reason.empty() || !read_line_into(line, reading, line_reason)) {
            reason = line_error(number, line_reason);
            return std::nullopt;
        }
    }
    return reading;
}

Daylight daylight_of(const YearStats& stats, const CheckFileReading* check,
                     const std::optional<Site>& site) {
    Daylight daylight;
    if (!stats.year) return daylight;
    const int year = *stats.year;
    const std::vector<std::optional<SunTimes>>* from_check = nullptr;
    if (check != nullptr) {
        const auto found = check->days.find(year);
        if (found != check->days.end()) from_check = &found->second;
    }
    // The sun of every day of the year, as far as it is known. The check file's times
    // are rounded to the hundredth: where they are the site's to that rounding, the
    // site's own times are taken, which the classification used, so that an hour within
    // 0.005 h of sunrise or sunset falls on the side it fell on for the classification.
    std::vector<std::optional<SunTimes>> days(static_cast<std::size_t>(days_in_year(year)));
    bool any_check = false, any_site = false;
    for (const Date& date : all_days(year)) {
        const auto at = static_cast<std::size_t>(day_of_year(date) - 1);
        std::optional<SunTimes> computed;
        if (site) {
            // As obs2met does: the day number of a common year, the site's time zone.
            const SunDay day =
                sun_day(getjul(date.month, date.day), site->xlon, site->xlat, zone_hours(*site));
            computed = SunTimes{day.SUNRIS, day.SUNSET};
        }
        if (from_check != nullptr && (*from_check)[at]) {
            const SunTimes& read = *(*from_check)[at];
            const bool same = computed && rounds_to(computed->sunrise, read.sunrise) &&
                              rounds_to(computed->sunset, read.sunset);
            days[at] = same ? computed : read;
            any_check = true;
        } else if (computed) {
            days[at] = computed;
            any_site = true;
        }
    }
    daylight.source = any_check && any_site ? DaylightSource::both
                      : any_check           ? DaylightSource::check_file
                      : any_site            ? DaylightSource::site
                                            : DaylightSource::none;
    for (const WrittenHour& hour : stats.written) {
        const std::optional<SunTimes>& sun =
            days[static_cast<std::size_t>(day_of_year(hour.date(year)) - 1)];
        if (!sun) continue;
        const auto at = static_cast<std::size_t>(hour.hour - 1);
        ++daylight.known[at];
        const bool up = is_daylight(hour.hour, sun->sunrise, sun->sunset);
        if (up) ++daylight.up[at];
        (up ? daylight.day : daylight.night).add(hour.wind());
        if (!up && stability_group_of(hour.class_slot) == 0) ++daylight.unstable_sun_down;
    }
    return daylight;
}

}  // namespace obs2met::report
