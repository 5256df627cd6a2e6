/*
 * Turns archive times into minutes of UTC and those into local hour numbers, and keeps one winning
 * report per hour number. A report given to add() is rounded to its hour, slot() finds or makes
 * the block of that hour, and the report is then weighed against the one held there. slot() also
 * tracks the lowest and highest block made, which is where first_hour() and last_hour() start
 * their searches. record_time() leads back from an hour number to a date and hour.
 */
#include "import/local_hours.hpp"

#include <algorithm>

#include "import/line_text.hpp"

namespace obs2met::import {

namespace {

// Division rounded toward minus infinity (times before 1970 are negative).
constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    // Integer division truncates toward zero, which is one too high for a negative inexact
    // quotient: -1 / 24 gives 0, and 0 * 24 > -1 corrects it to -1. This holds for a positive b
    // only.
    return q * b > a ? q - 1 : q;
}

// Division rounded toward minus infinity, for the block of an hour.
constexpr std::int64_t block_of(std::int64_t hour, std::int64_t hours) {
    return floor_div(hour, hours);
}

// Minutes from the report's local time to the full hour it belongs to.
std::int64_t distance_to_hour(std::int64_t utc_minutes, std::int64_t hour, int offset_minutes) {
    const std::int64_t from_hour = utc_minutes + offset_minutes - hour * kMinutesPerHour;
    return from_hour < 0 ? -from_hour : from_hour;
}

// True when `candidate`, of another time than `held` in the same hour, takes its place.
bool takes_the_hour(const TimedReport& candidate, const HeldReport& held, std::int64_t hour,
                    int offset_minutes) {
    if (candidate.special != held.special) return !candidate.special;
    if (candidate.rank != held.rank) return candidate.rank < held.rank;
    const std::int64_t a = distance_to_hour(candidate.utc_minutes, hour, offset_minutes);
    const std::int64_t b = distance_to_hour(held.utc_minutes, hour, offset_minutes);
    if (a != b) return a < b;
    return candidate.utc_minutes > held.utc_minutes;  // as near: the later one
}

void hold(HeldReport& slot, const TimedReport& report) {
    // Assigns the report part alone; `present` belongs to HeldReport and is set separately.
    static_cast<TimedReport&>(slot) = report;
    slot.present = true;
}

}  // namespace

std::optional<std::int64_t> minutes_since_epoch(int year, int month, int day, int hour,
                                                int minute) {
    if (!is_date(year, month, day) || hour < 0 || hour >= kHoursPerDay || minute < 0 ||
        minute >= kMinutesPerHour)
        return std::nullopt;
    return days_from_civil({year, month, day}) * kMinutesPerDay + hour * kMinutesPerHour + minute;
}

std::optional<std::int64_t> dashed_time(std::string_view text, char separator) {
    constexpr std::string_view kForm = "YYYY-MM-DD HH:MM";
    // The length is tested first, so that the fixed positions after it exist. Text beyond the
    // minutes, such as seconds, is not looked at.
    if (text.size() < kForm.size() || text[4] != '-' || text[7] != '-' || text[10] != separator ||
        text[13] != ':' || !is_digits(text.substr(0, 4), 4) || !is_digits(text.substr(5, 2), 2) ||
        !is_digits(text.substr(8, 2), 2) || !is_digits(text.substr(11, 2), 2) ||
        !is_digits(text.substr(14, 2), 2))
        return std::nullopt;
    return minutes_since_epoch(digits_value(text.substr(0, 4)), digits_value(text.substr(5, 2)),
                               digits_value(text.substr(8, 2)), digits_value(text.substr(11, 2)),
                               digits_value(text.substr(14, 2)));
}

std::int64_t local_hour(std::int64_t utc_minutes, int offset_minutes) {
    // With offset 0, minute 870 (14:30) gives 900 / 60 = 15, while minute 869 gives 899 / 60,
    // rounded down to 14.
    return floor_div(utc_minutes + offset_minutes + kMinutesPerHour / 2, kMinutesPerHour);
}

RecordTime record_time(std::int64_t hour) {
    std::int64_t days = floor_div(hour, kHoursPerDay);
    int hour_of_day = static_cast<int>(hour - days * kHoursPerDay);
    // Hour 24 splits into day 1, hour 0, and so becomes hour 24 of day 0.
    if (hour_of_day == 0) {
        --days;
        hour_of_day = kHoursPerDay;
    }
    return {civil_from_days(days), hour_of_day};
}

HourTable::HourTable(int offset_minutes) : offset_minutes_(offset_minutes) {}

HeldReport& HourTable::slot(std::int64_t hour) {
    const std::int64_t block = block_of(hour, kBlockHours);
    // Reports in time order mostly stay in one block, so the map is searched only when the block
    // changes. The pointer survives a rehash because the map owns blocks through unique_ptr.
    if (last_ == nullptr || block != last_block_) {
        std::unique_ptr<Block>& found = blocks_[block];
        if (!found) {
            found = std::make_unique<Block>();
            // The new entry is already counted here, so size 1 means the first block. It sets both
            // ends, as their initial 0 would otherwise count as a block made.
            if (blocks_.size() == 1) first_block_ = last_block_made_ = block;
            first_block_ = std::min(first_block_, block);
            last_block_made_ = std::max(last_block_made_, block);
        }
        last_ = found.get();
        last_block_ = block;
    }
    // The floored block keeps the index in 0..511 for negative hours too: hour -1 is in block -1,
    // at index 511.
    return (*last_)[static_cast<std::size_t>(hour - block * kBlockHours)];
}

HourTable::Outcome HourTable::add(const TimedReport& report) {
    const std::int64_t hour = local_hour(report.utc_minutes, offset_minutes_);
    HeldReport& held = slot(hour);
    if (!held.present) {
        hold(held, report);
        ++held_;
        return Outcome::took_new_hour;
    }
    // At the same time rank decides before the correction flag, and distance to the hour plays no
    // part.
    if (held.utc_minutes == report.utc_minutes) {
        if (report.rank != held.rank) {
            if (report.rank > held.rank) return Outcome::dropped;
            hold(held, report);
            return Outcome::replaced;
        }
        if (!report.correction && held.correction) return Outcome::dropped;
        hold(held, report);
        return Outcome::replaced;
    }
    if (!takes_the_hour(report, held, hour, offset_minutes_)) return Outcome::gave_way;
    hold(held, report);
    return Outcome::took_the_hour;
}

std::int64_t HourTable::first_hour() const {
    // The loop has no end test: it stops because a block is made only for a report that add() then
    // holds, so the table must not be empty.
    for (std::int64_t hour = first_block_ * kBlockHours;; ++hour) {
        if (find(hour) != nullptr) return hour;
    }
}

std::int64_t HourTable::last_hour() const {
    // Starts at the last hour of the highest block, for block 0 hour 511, and needs a held report
    // just as first_hour() does.
    for (std::int64_t hour = (last_block_made_ + 1) * kBlockHours - 1;; --hour) {
        if (find(hour) != nullptr) return hour;
    }
}

const HeldReport* HourTable::find(std::int64_t hour) const {
    const std::int64_t block = block_of(hour, kBlockHours);
    const auto it = blocks_.find(block);
    // A lookup makes no block, unlike slot(), so asking for absent hours costs no memory.
    if (it == blocks_.end()) return nullptr;
    const HeldReport& held = (*it->second)[static_cast<std::size_t>(hour - block * kBlockHours)];
    return held.present ? &held : nullptr;
}

}  // namespace obs2met::import
