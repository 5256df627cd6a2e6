// The records of one ISD station kept for its hours: of the records of one local hour only
// the one the hour's choice keeps, so that memory follows the hours, not the records read.
//
// The choice in an hour: the report class first (routine airways and METAR reports, then
// SYNOP reports, then specials), then the record nearest to the full hour, then the later
// one, then the one read later. It does not depend on the order the records come in.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/hours.hpp"
#include "import/isd.hpp"

namespace obs2met::import {

// A record kept for its hour.
struct IsdHourRecord {
    std::int64_t hour = 0;  // see local_hour
    std::int64_t utc_minutes = 0;
    std::uint64_t sequence = 0;  // order of reading, over all archives
    IsdClass report_class = IsdClass::other;
    bool has_position = false;
    IsdPosition position;
    IsdQualityCounts quality;
    Fields fields;
};

class IsdHours {
  public:
    explicit IsdHours(int offset_minutes) : offset_minutes_(offset_minutes) {}

    // Takes a record of a used class for its hour (hour and sequence as the caller counts
    // them).
    void add(const IsdRecord& record, std::int64_t hour, std::uint64_t sequence);
    // Takes the records another station's hours kept.
    void merge(IsdHours&& other);
    // After the last record: one record per hour, in time order. Gives the records that
    // gave way to a better one of their hour, over all the adds.
    std::int64_t finish();

    const std::vector<IsdHourRecord>& records() const { return records_; }
    std::int64_t records_added() const { return added_; }

  private:
    void take(const IsdHourRecord& candidate);

    int offset_minutes_ = 0;
    std::vector<IsdHourRecord> records_;
    bool in_order_ = true;  // records_ is in hour order, one per hour
    std::int64_t added_ = 0;
    std::int64_t gave_way_ = 0;
};

// True when `a` is to be kept before `b`, a record of the same hour.
bool isd_before(const IsdHourRecord& a, const IsdHourRecord& b, int offset_minutes);

// The position of a station from the records used: the one most of them carry, on a tie
// the one of the latest record; and how far, in thousandths of a degree of latitude or
// longitude, the used record farthest from it lies. Nothing when no record carries one.
struct IsdSite {
    IsdPosition position;
    std::int64_t records = 0;  // used records that carry it
    std::int32_t farthest = 0;
    std::int64_t elsewhere = 0;  // used records more than the tolerance away
};
// The tolerance before the records' positions are said to differ: 0.01 degree.
inline constexpr std::int32_t kIsdPositionTolerance = 10;
std::optional<IsdSite> isd_site(const std::vector<IsdHourRecord>& records);

// "25.788N", "80.317W": thousandths of a degree as degrees and a hemisphere.
std::string isd_degrees(std::int32_t thousandths, char positive, char negative);

}  // namespace obs2met::import
