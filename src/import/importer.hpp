// One import: the reports of the archives, read in turn, of one station; then one report
// per local hour, and the observation file with a record for every hour from the first to
// the last. Diagnostics name the archive and the line ("NAME:LINE: reason"); a summary
// counts what was read, used, written and skipped.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/utc_offset.hpp"
#include "import/archive.hpp"
#include "import/hours.hpp"
#include "import/isd.hpp"
#include "import/isd_hours.hpp"

namespace obs2met::import {

struct ImportOptions {
    std::string station;  // empty: the only station of the archives; for ISD also USAF-WBAN
                          // or call letters (see isd_station_option)
    int offset_minutes = kDefaultOffsetMinutes;
    bool drop_suspect = false;  // ISD: suspect values missing too
};

struct ImportCounts {
    std::int64_t read = 0;  // lines of the archives that are not empty nor a CSV header
    std::array<std::int64_t, kSkipReasons> skipped{};  // by Skip
    std::int64_t used = 0;                             // reports written, one per hour
    std::int64_t hours_written = 0;
    std::int64_t hours_without_report = 0;
    // ISD: records skipped by report type, values of the records used that their quality
    // codes made missing or that were suspect and kept, and records read in part.
    std::map<std::string, std::int64_t, std::less<>> skipped_types;
    std::int64_t erroneous = 0;
    std::int64_t suspect_dropped = 0;
    std::int64_t suspect_kept = 0;
    std::int64_t read_in_part = 0;

    std::int64_t skipped_total() const;
};

class Importer {
  public:
    enum class Outcome { ready, several_stations, no_report };

    explicit Importer(ImportOptions options);

    // Reads one archive, of a METAR or an ISD form; each line skipped is reported on
    // `diagnostics` as "NAME:LINE: reason". Reports of stations not chosen are only counted.
    // False for an archive that cannot be used (ISD-Lite); `refusal` then says why.
    bool read_archive(std::istream& in, std::string_view name, std::ostream& diagnostics);
    const std::string& refusal() const { return refusal_; }

    // After the last archive: the station and the hours. Gives several_stations when no
    // station was chosen and the archives hold more than one, no_report when there is no
    // report of the station to write; `problem` then says so, naming the stations found.
    Outcome finish(std::string& problem);

    // The heading and the records (after finish gave ready).
    void write(std::ostream& out) const;

    // "obs2met-import: station KATL, UTC-8: 8790 reports read, 8760 used; ..." (for ISD
    // after a line saying when the records used lie apart from the station's position)
    std::string summary() const;

    // ISD: the station's position from its records, when they carry one.
    const std::optional<IsdSite>& site() const { return site_; }

    const std::string& station() const { return station_; }
    const ImportCounts& counts() const { return counts_; }
    const std::vector<HourRecord>& hours() const { return hours_; }

  private:
    // A station of ISD records and what was read of it.
    struct IsdStation {
        explicit IsdStation(int offset_minutes) : hours(offset_minutes) {}
        IsdHours hours;
        std::int64_t records = 0;
        std::vector<std::string> calls;  // call letters its records carry
        std::map<std::string, std::int64_t, std::less<>> skipped_types;
    };

    void skip(Skip reason, std::string_view name, std::int64_t line, std::string_view why,
              std::ostream& diagnostics);
    void read_isd_line(ArchiveReader& reader, const ArchiveLine& line, std::string_view name,
                       std::ostream& diagnostics, bool& reported_in_part);
    Outcome finish_isd(std::string& problem);
    std::string stations_found() const;
    std::string isd_stations_found() const;

    ImportOptions options_;
    std::string station_;        // chosen, or the first one read
    bool station_read_ = false;  // a report of station_ was read (a skipped one too)
    std::map<std::string, std::int64_t, std::less<>> other_stations_;  // reports by station
    std::uint64_t sequence_ = 0;
    std::vector<TimedReport> reports_;
    std::vector<HourRecord> hours_;
    ImportCounts counts_;
    std::string refusal_;

    bool metar_read_ = false;  // an archive of a METAR form was read
    bool isd_read_ = false;    // an archive of an ISD form was read
    std::string isd_option_;   // the station chosen, as isd_station_option gives it
    std::map<std::string, IsdStation, std::less<>> isd_stations_;
    std::string call_letters_;  // of the ISD station written, when its records carry them
    std::optional<IsdSite> site_;
};

}  // namespace obs2met::import
