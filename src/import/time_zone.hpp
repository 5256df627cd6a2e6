// The standard-time offset of a time zone of the system's time-zone database (the TZif
// files of /usr/share/zoneinfo, Debian's tzdata), read here so that no library is needed.
// Only the standard offset counts: the offset of a daylight-saving type is never used,
// and a zone whose daylight type lies behind its standard one (negative daylight saving,
// as Europe/Dublin is recorded) has that type as its standard time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace obs2met::import {

inline constexpr std::string_view kTimeZoneDatabase = "/usr/share/zoneinfo";

class TimeZone {
  public:
    // The zone `name` (an IANA name such as Europe/Berlin) from the database at
    // `database`; nothing, with `reason` set, when the name is not one or its file cannot
    // be read or is not a TZif file.
    static std::optional<TimeZone> load(std::string_view name,
                                        const std::filesystem::path& database, std::string& reason);
    // The same from the bytes of a TZif file.
    static std::optional<TimeZone> from_tzif(std::string_view name, std::string_view bytes,
                                             std::string& reason);

    const std::string& name() const { return name_; }

    // The standard offset, in seconds east of UTC, in force at a UTC time (seconds since
    // 1970).
    std::int64_t standard_offset_at(std::int64_t utc_seconds) const;

    // The first change of the standard offset after `first` up to `last` (UTC seconds).
    struct Change {
        std::int64_t utc_seconds = 0;
        std::int64_t from = 0;  // seconds east of UTC
        std::int64_t to = 0;
    };
    std::optional<Change> standard_change(std::int64_t first, std::int64_t last) const;

  private:
    struct Period {
        std::int64_t from = 0;    // UTC seconds; the first period holds from the beginning
        std::int64_t offset = 0;  // standard offset, seconds east of UTC
    };

    std::string name_;
    std::vector<Period> periods_;  // in time order, consecutive ones differing
};

// "UTC+5:45", or with seconds "UTC+0:19:32", for a message.
std::string offset_seconds_text(std::int64_t seconds);

}  // namespace obs2met::import
