// Times of the importer: archive times in minutes of UTC, the local standard hour a report
// belongs to, the date and hour (1..24) of a record, and the choice of one report per hour.
//
// Hours are counted as whole hours of local standard time since 1970-01-01 00:00 local, so
// consecutive hours are consecutive numbers across midnights, month ends and years.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/calendar.hpp"
#include "import/metar.hpp"

namespace obs2met::import {

inline constexpr int kMinutesPerHour = 60;
inline constexpr int kHoursPerDay = 24;

// Minutes since 1970-01-01 00:00 of a date and time (UTC); nothing when the date is not one
// of the calendar, the hour is not 0..23 or the minute not 0..59.
std::optional<std::int64_t> minutes_since_epoch(int year, int month, int day, int hour, int minute);

// The local standard hour of a UTC time: UTC + offset, rounded to the nearest whole hour
// (minute 30 rounds up).
std::int64_t local_hour(std::int64_t utc_minutes, int offset_minutes);

// The date and hour of a record: a local hour on the full hour 00:00 is hour 24 of the day
// before.
struct RecordTime {
    Date date;
    int hour = 0;  // 1..24

    friend bool operator==(const RecordTime&, const RecordTime&) = default;
};
RecordTime record_time(std::int64_t hour);

// A report of the chosen station, as read.
struct TimedReport {
    std::int64_t utc_minutes = 0;  // the archive's time
    std::uint64_t sequence = 0;    // order of reading, over all archives
    bool special = false;          // SPECI
    bool correction = false;       // COR
    Fields fields;
};

// The report chosen for one local hour.
struct HourRecord {
    std::int64_t hour = 0;  // see local_hour
    Fields fields;
};

struct Choice {
    std::vector<HourRecord> hours;  // in time order, only the hours with a report
    std::int64_t same_time = 0;     // reports that gave way to one of the same archive time
    std::int64_t not_chosen = 0;    // reports that gave way to a better one in their hour
};

// One report per hour. Reports of one archive time come down to one: a correction replaces
// the report read before it, and of two reports that are not corrections the later read
// counts (a report that is not a correction does not replace a correction). Then, in each
// hour: a routine report before a SPECI, then the one nearest to the full hour, then the
// later one. The reports may come in any order.
Choice choose_hours(std::vector<TimedReport> reports, int offset_minutes);

}  // namespace obs2met::import
