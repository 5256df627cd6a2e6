/*
 * Reduces a station's records to the best one for each local hour, and finds the station's
 * position from the records kept. add and merge both go through take, which compares a record only
 * with the last one held; that is enough while hours arrive in order. finish sorts and thins the
 * list if they did not, so it must run before records are read as one per hour. isd_before makes
 * the choice in both places.
 */
#include "import/isd_hours.hpp"

#include <algorithm>
#include <cstdlib>

namespace obs2met::import {

namespace {

// Minutes from the record's local time to the full hour it belongs to.
std::int64_t distance_to_hour(const IsdHourRecord& record, int offset_minutes) {
    // Negative before the full hour: local minute 713 for hour 12 (minute 720) gives -7, a
    // distance of 7.
    const std::int64_t from_hour =
        record.utc_minutes + offset_minutes - record.hour * kMinutesPerHour;
    return from_hour < 0 ? -from_hour : from_hour;
}

}  // namespace

bool isd_before(const IsdHourRecord& a, const IsdHourRecord& b, int offset_minutes) {
    // Class outweighs distance: a routine report 20 minutes off still beats a synoptic one on the
    // hour.
    if (a.report_class != b.report_class) return a.report_class < b.report_class;
    const std::int64_t da = distance_to_hour(a, offset_minutes);
    const std::int64_t db = distance_to_hour(b, offset_minutes);
    if (da != db) return da < db;
    if (a.utc_minutes != b.utc_minutes) return a.utc_minutes > b.utc_minutes;
    // Strict comparisons throughout, as std::sort requires; a record never comes before itself.
    return a.sequence > b.sequence;
}

void IsdHours::add(const IsdRecord& record, std::int64_t hour, std::uint64_t sequence) {
    ++added_;
    // The values follow the member order of IsdHourRecord and must change with it.
    take({hour, record.utc_minutes, sequence, record.report_class, record.has_position,
          record.position, record.quality, record.fields});
}

void IsdHours::take(const IsdHourRecord& candidate) {
    if (!records_.empty() && records_.back().hour == candidate.hour) {
        ++gave_way_;
        if (isd_before(candidate, records_.back(), offset_minutes_)) records_.back() = candidate;
        return;
    }
    // With hours 5, 7, 5 the last record is appended although hour 5 is already held; the flag
    // leaves the duplicate to finish.
    if (!records_.empty() && records_.back().hour > candidate.hour) in_order_ = false;
    records_.push_back(candidate);
}

void IsdHours::merge(IsdHours&& other) {
    added_ += other.added_;
    gave_way_ += other.gave_way_;
    // Calls take, not add, because the other's records are already in its added count. Hour order
    // is checked again here, so the other need not be finished.
    for (const IsdHourRecord& record : other.records_) take(record);
    other.records_ = {};
}

std::int64_t IsdHours::finish() {
    if (!in_order_) {
        // Records of an hour together, the one to keep first; then one per hour.
        std::sort(records_.begin(), records_.end(),
                  [&](const IsdHourRecord& a, const IsdHourRecord& b) {
                      if (a.hour != b.hour) return a.hour < b.hour;
                      return isd_before(a, b, offset_minutes_);
                  });
        std::size_t kept = 0;
        for (std::size_t i = 0; i < records_.size(); ++i) {
            if (kept > 0 && records_[kept - 1].hour == records_[i].hour) {
                ++gave_way_;
            } else {
                // kept never passes i, so no record is overwritten before it has been looked at.
                records_[kept++] = records_[i];
            }
        }
        records_.resize(kept);
        in_order_ = true;
    }
    return gave_way_;
}

std::optional<IsdSite> isd_site(const std::vector<IsdHourRecord>& records) {
    struct Tally {
        std::int64_t count = 0;
        std::int64_t latest = 0;
    };
    std::map<IsdPosition, Tally> tallies;
    for (const IsdHourRecord& record : records) {
        if (!record.has_position) continue;
        Tally& tally = tallies[record.position];
        // The first record sets the time whatever its value, since times before 1970 are negative
        // and would lose to the initial 0.
        if (tally.count == 0 || record.utc_minutes > tally.latest)
            tally.latest = record.utc_minutes;
        ++tally.count;
    }
    if (tallies.empty()) return std::nullopt;
    auto best = tallies.begin();
    for (auto it = tallies.begin(); it != tallies.end(); ++it) {
        // If count and latest time are both equal, the position first in map order stays.
        if (it->second.count > best->second.count ||
            (it->second.count == best->second.count && it->second.latest > best->second.latest))
            best = it;
    }
    IsdSite site;
    site.position = best->first;
    site.records = best->second.count;
    for (const auto& [position, tally] : tallies) {
        const std::int32_t away = std::max(std::abs(position.latitude - site.position.latitude),
                                           std::abs(position.longitude - site.position.longitude));
        site.farthest = std::max(site.farthest, away);
        // A difference of exactly 10 thousandths still counts as the same place; 11 does not.
        if (away > kIsdPositionTolerance) site.elsewhere += tally.count;
    }
    return site;
}

std::string isd_degrees(std::int32_t thousandths, char positive, char negative) {
    const std::int32_t magnitude = thousandths < 0 ? -thousandths : thousandths;
    std::string text = std::to_string(magnitude / 1000);
    text += '.';
    const std::int32_t fraction = magnitude % 1000;
    // Digits are written one by one to keep leading zeros: 5 gives "0.005" and the positive
    // letter, as does zero itself.
    text += static_cast<char>('0' + fraction / 100);
    text += static_cast<char>('0' + fraction / 10 % 10);
    text += static_cast<char>('0' + fraction % 10);
    text += thousandths < 0 ? negative : positive;
    return text;
}

}  // namespace obs2met::import
