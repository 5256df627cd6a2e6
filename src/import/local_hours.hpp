// Times of the importer: archive times in minutes of UTC, the local standard hour a report
// belongs to, the date and hour (1..24) of a record, and the choice of one report per hour.
//
// Hours are counted as whole hours of local standard time since 1970-01-01 00:00 local, so
// consecutive hours are consecutive numbers across midnights, month ends and years.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "common/calendar.hpp"
#include "import/isd.hpp"
#include "import/metar.hpp"

namespace obs2met::import {

// Minutes since 1970-01-01 00:00 of a date and time (UTC); nothing when the date is not one
// of the calendar, the hour is not 0..23 or the minute not 0..59.
std::optional<std::int64_t> minutes_since_epoch(int year, int month, int day, int hour, int minute);

// The UTC time "YYYY-MM-DD?HH:MM" that `text` starts with, `separator` (' ' or 'T') between
// the date and the time, in minutes as minutes_since_epoch gives them; nothing when `text`
// does not start with one.
std::optional<std::int64_t> dashed_time(std::string_view text, char separator);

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

// One decoded report, as every archive form hands it to the import: its time in UTC,
// its priority class and its fields. The reduction below keeps, for each local hour,
// only the report that wins the hour so far, so the memory of an import follows the
// hours, never the number of reports.
struct TimedReport {
    std::int64_t utc_minutes = 0;  // the observation time: minutes since 1970, UTC
    bool special = false;          // SPECI: gives way to a routine report of its hour
    bool correction = false;       // COR: replaces the held report of the same time
    Fields fields;
    // ISD: the report class (IsdClass: routine 0, SYNOP 1, special 2, with `special` set
    // for the last); a lower one wins, also at the same time. 0 for METAR.
    std::uint8_t rank = 0;
    // ISD: the record's position, and the values its quality codes made missing or kept
    // suspect, for the heading and the summary of the records used.
    bool has_position = false;
    IsdPosition position;
    IsdQualityCounts quality;
};

// The report holding one hour.
struct HeldReport : TimedReport {
    bool present = false;  // false: the hour has no report
};

// The winning report of every local hour, as a reduction over the reports in the order
// read. A report of the same archive time as the held one replaces it when it is of a
// lower rank (ISD's report classes); of the same rank when it is a correction or the held
// one is not (of two, the one read later counts; a report that is
// not a correction does not replace a correction). A report of another time takes the
// hour when it is routine and the held one a SPECI, or of a lower rank, or, of the same
// class and rank, when it is nearer to the full hour, or as near and later. The hours are kept in
// blocks of consecutive hours, allocated as reports reach them (std::bad_alloc when memory runs
// out).
class HourTable {
  public:
    explicit HourTable(int offset_minutes);

    enum class Outcome {
        took_new_hour,  // the first report of its hour
        took_the_hour,  // it replaced the held report of another time (given way)
        gave_way,       // the held report of another time stays
        replaced,       // it replaced the held report of the same time
        dropped,        // the held report of the same time stays
    };
    Outcome add(const TimedReport& report);

    int offset_minutes() const { return offset_minutes_; }
    std::int64_t hours_held() const { return held_; }
    bool empty() const { return held_ == 0; }
    // The first and last hour holding a report (see local_hour); only when not empty.
    std::int64_t first_hour() const;
    std::int64_t last_hour() const;
    // The report of an hour, or null.
    const HeldReport* find(std::int64_t hour) const;

  private:
    static constexpr std::int64_t kBlockHours = 512;
    using Block = std::array<HeldReport, kBlockHours>;

    HeldReport& slot(std::int64_t hour);

    int offset_minutes_;
    std::unordered_map<std::int64_t, std::unique_ptr<Block>> blocks_;  // by hour / kBlockHours
    std::int64_t first_block_ = 0;  // the first and last block made, when any
    std::int64_t last_block_made_ = 0;
    std::int64_t last_block_ = 0;  // the block reached last
    Block* last_ = nullptr;
    std::int64_t held_ = 0;
};

}  // namespace obs2met::import
