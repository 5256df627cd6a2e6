// What the importer tells of an import: the line of an archive it skips or refuses
// ("NAME:LINE: reason"), why lines and reports are not used, and the summary lines of the
// counts (one per station, and one of the archives' lines when there are several
// stations). The texts are built here from the counts; the importer only keeps them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "import/isd.hpp"

namespace obs2met::import {

// Why a line or a report is not used, as the summary counts them.
enum class Skip : std::uint8_t {
    too_long,       // a line longer than the longest line read
    unreadable,     // not a line of the archive's form
    bad_time,       // a time that is not a date and time of the calendar, or out of range
    not_a_report,   // no report, or one without station or day-time group
    nil,            // a report whose body is NIL
    other_station,  // a report of a station not chosen
    same_time,      // gave way to a report of the same station and archive time
    not_chosen,     // gave way to a better report for its hour
    outside_years,  // a report of a local hour outside --years
    report_type,    // an ISD record of a report type not used (summaries, ships, ...)
};
inline constexpr std::size_t kSkipReasons = 10;

// The summary's words for a reason: "NIL", "of other stations", ...
std::string_view skip_label(Skip reason);

// "NAME:LINE: reason": a line of an archive, for every message about one.
std::string line_diagnostic(std::string_view name, std::int64_t line, std::string_view reason);

// "2024-07-19 11:52" of minutes since 1970, UTC.
std::string utc_text(std::int64_t utc_minutes);

// "1 hour" or "2 hours": the count and the word that goes with it, appended to `text`.
void append_counted(std::string& text, std::int64_t count, std::string_view one,
                    std::string_view many);

struct ImportCounts {
    std::int64_t read = 0;  // lines of the archives that are not empty nor a CSV header
    std::array<std::int64_t, kSkipReasons> skipped{};  // by Skip
    std::int64_t used = 0;                             // reports written, one per hour
    std::int64_t hours_written = 0;
    std::int64_t hours_without_report = 0;
    // ISD: records skipped by report type; values of the records used that their quality
    // codes made missing or that were suspect and kept; records read in part.
    std::map<std::string, std::int64_t, std::less<>> skipped_types;
    std::int64_t erroneous = 0;
    std::int64_t suspect_dropped = 0;
    std::int64_t suspect_kept = 0;
    std::int64_t read_in_part = 0;

    std::int64_t skipped_total() const;
};

// What the summary of one station says.
struct StationSummary {
    std::string_view station;
    std::string_view call_letters;  // ISD: the first its records carry; empty for none
    int offset_minutes = 0;
    bool isd = false;       // records of ISD, not METAR reports
    std::int64_t read = 0;  // reports (records) read
    ImportCounts counts;    // of the station
    bool drop_suspect = false;
    std::int64_t read_in_part = 0;  // ISD records of the archives read in part
    std::optional<IsdSite> site;    // ISD: the position of the records used
};

// "obs2met-import: station KATL, UTC-8: 8790 reports read, 8760 used; ..." (for ISD after
// a line saying when the records used lie apart from the station's position).
std::string station_summary(const StationSummary& summary);

// "obs2met-import: 12 lines read, 2 stations; skipped: ..." of the archives' lines (those
// of other stations are not said: every station is someone's).
std::string lines_summary(const ImportCounts& lines, std::size_t stations);

}  // namespace obs2met::import
