#include "import/hours.hpp"

#include <algorithm>

namespace obs2met::import {

namespace {

constexpr std::int64_t kMinutesPerDay = std::int64_t{kMinutesPerHour} * kHoursPerDay;

// Division rounded toward minus infinity (times before 1970 are negative).
constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    // Integer division rounds toward zero, so a negative quotient with a remainder is one too
    // high: -1 / 60 gives 0, and as 0 > -1 the result becomes -1. This holds for a positive
    // divisor only.
    const std::int64_t q = a / b;
    return q * b > a ? q - 1 : q;
}

bool read_before(const TimedReport& a, const TimedReport& b) {
    return a.utc_minutes != b.utc_minutes ? a.utc_minutes < b.utc_minutes : a.sequence < b.sequence;
}

// Minutes from the report's local time to the full hour it belongs to.
std::int64_t distance_to_hour(const TimedReport& report, std::int64_t hour, int offset_minutes) {
    const std::int64_t from_hour = report.utc_minutes + offset_minutes - hour * kMinutesPerHour;
    return from_hour < 0 ? -from_hour : from_hour;
}

// True when `candidate`, later in time than `chosen` and in the same hour, takes its place.
bool takes_the_hour(const TimedReport& candidate, const TimedReport& chosen, std::int64_t hour,
                    int offset_minutes) {
    if (candidate.special != chosen.special) return !candidate.special;
    const std::int64_t a = distance_to_hour(candidate, hour, offset_minutes);
    const std::int64_t b = distance_to_hour(chosen, hour, offset_minutes);
    return a <= b;  // on a tie the later one
}

}  // namespace

std::optional<std::int64_t> minutes_since_epoch(int year, int month, int day, int hour,
                                                int minute) {
    if (!is_date(year, month, day) || hour < 0 || hour >= kHoursPerDay || minute < 0 ||
        minute >= kMinutesPerHour)
        return std::nullopt;
    return days_from_civil({year, month, day}) * kMinutesPerDay + hour * kMinutesPerHour + minute;
}

std::int64_t local_hour(std::int64_t utc_minutes, int offset_minutes) {
    // Adding half an hour before rounding down gives the nearest hour: 11:52 UTC on the first day
    // is minute 712, and with offset -480 it becomes (712 - 480 + 30) / 60 = 4.
    return floor_div(utc_minutes + offset_minutes + kMinutesPerHour / 2, kMinutesPerHour);
}

RecordTime record_time(std::int64_t hour) {
    std::int64_t days = floor_div(hour, kHoursPerDay);
    int hour_of_day = static_cast<int>(hour - days * kHoursPerDay);
    // Hour number 24 is midnight after the first day, so it becomes 1 January 1970, hour 24, not 2
    // January, hour 0.
    if (hour_of_day == 0) {
        --days;
        hour_of_day = kHoursPerDay;
    }
    return {civil_from_days(days), hour_of_day};
}

Choice choose_hours(std::vector<TimedReport> reports, int offset_minutes) {
    if (!std::is_sorted(reports.begin(), reports.end(), read_before))
        std::sort(reports.begin(), reports.end(), read_before);

    Choice choice;
    // One report per archive time, kept in place.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        if (kept > 0 && reports[kept - 1].utc_minutes == reports[i].utc_minutes) {
            ++choice.same_time;
            if (reports[i].correction || !reports[kept - 1].correction)
                reports[kept - 1] = reports[i];
        } else {
            reports[kept++] = reports[i];
        }
    }
    reports.resize(kept);

    // One report per hour; the reports are in time order, so an hour's are together.
    const TimedReport* chosen = nullptr;
    for (const TimedReport& report : reports) {
        const std::int64_t hour = local_hour(report.utc_minutes, offset_minutes);
        if (chosen != nullptr && choice.hours.back().hour == hour) {
            ++choice.not_chosen;
            if (takes_the_hour(report, *chosen, hour, offset_minutes)) {
                chosen = &report;
                choice.hours.back().fields = report.fields;
            }
        } else {
            chosen = &report;
            choice.hours.push_back({hour, report.fields});
        }
    }
    return choice;
}

}  // namespace obs2met::import
