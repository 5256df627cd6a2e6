// One import: the reports of the archives, read in turn, of one station; then one report
// per local hour, and the observation file with a record for every hour from the first to
// the last. Diagnostics name the archive and the line ("NAME:LINE: reason"); a summary
// counts what was read, used, written and skipped.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/utc_offset.hpp"
#include "import/archive.hpp"
#include "import/hours.hpp"

namespace obs2met::import {

struct ImportOptions {
    std::string station;  // empty: the only station of the archives
    int offset_minutes = kDefaultOffsetMinutes;
};

struct ImportCounts {
    std::int64_t read = 0;  // lines of the archives that are not empty nor a CSV header
    std::array<std::int64_t, kSkipReasons> skipped{};  // by Skip
    std::int64_t used = 0;                             // reports written, one per hour
    std::int64_t hours_written = 0;
    std::int64_t hours_without_report = 0;

    std::int64_t skipped_total() const;
};

class Importer {
  public:
    enum class Outcome { ready, several_stations, no_report };

    explicit Importer(ImportOptions options);

    // Reads one archive; each line skipped is reported on `diagnostics` as
    // "NAME:LINE: reason". Reports of stations not chosen are only counted.
    void read_archive(std::istream& in, std::string_view name, std::ostream& diagnostics);

    // After the last archive: the station and the hours. Gives several_stations when no
    // station was chosen and the archives hold more than one, no_report when there is no
    // report of the station to write; `problem` then says so, naming the stations found.
    Outcome finish(std::string& problem);

    // The heading and the records (after finish gave ready).
    void write(std::ostream& out) const;

    // "obs2met-import: station KATL, UTC-8: 8790 reports read, 8760 used; ..."
    std::string summary() const;

    const std::string& station() const { return station_; }
    const ImportCounts& counts() const { return counts_; }
    const std::vector<HourRecord>& hours() const { return hours_; }

  private:
    void skip(Skip reason, std::string_view name, std::int64_t line, std::string_view why,
              std::ostream& diagnostics);
    std::string stations_found() const;

    ImportOptions options_;
    std::string station_;        // chosen, or the first one read
    bool station_read_ = false;  // a report of station_ was read (a skipped one too)
    std::map<std::string, std::int64_t, std::less<>> other_stations_;  // reports by station
    std::uint64_t sequence_ = 0;
    std::vector<TimedReport> reports_;
    std::vector<HourRecord> hours_;
    ImportCounts counts_;
};

}  // namespace obs2met::import
