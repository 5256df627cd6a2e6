// One import: the reports of the archives, read in turn; for each station imported the
// report that wins each local hour (a reduction: memory follows the hours, not the
// reports); then its observation file with a record for every hour from the first to the
// last (or of the whole years asked for). Diagnostics name the archive and the line
// ("NAME:LINE: reason"); a summary counts what was read, used, written and skipped.
//
// Every archive form feeds the import through add_report(): a decoded report with its
// station, its UTC time, its priority class (routine or SPECI, COR) and its fields, and
// the station's position when the archive gives it.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <common/utc_offset.hpp>

#include "import/archive.hpp"
#include "import/diagnostics.hpp"
#include "import/local_hours.hpp"
#include "import/records.hpp"
#include "import/time_zone.hpp"

namespace obs2met::import {

// Whole local years FROM..TO.
struct YearRange {
    int first = 0;
    int last = 0;
};

struct ImportOptions {
    std::string station;                // empty: the only station of the archives; for
                                        // ISD also USAF-WBAN or call letters (see
                                        // isd_station_option)
    std::optional<int> offset_minutes;  // --utc-offset
    const TimeZone* zone = nullptr;     // --time-zone: its standard offset
    std::optional<float> xlat;          // --latitude, degrees north
    std::optional<float> xlon;          // --longitude, degrees WEST
    std::optional<YearRange> years;     // --years
    bool every_station = false;         // -o with %s: each station its own file
    bool drop_suspect = false;          // ISD: suspect values missing too
};

// A station's position as an archive gives it.
struct Position {
    float xlat = 0.0f;  // degrees north
    float xlon = 0.0f;  // degrees WEST
};

// What the archives hold of one station.
struct StationSeen {
    std::string id;
    std::int64_t reports = 0;  // decoded reports of it, NIL ones too
    std::int64_t first_utc = 0;
    std::int64_t last_utc = 0;  // minutes since 1970, UTC, of those reports
    std::optional<Position> position;
    std::vector<std::string> calls;  // ISD: the call letters its records carry
};

// A position in thousandths of a degree, east positive, to degrees with west positive.
Position degrees_of(const IsdPosition& position);
// The station's position as a report gives it, if it gives one.
std::optional<Position> position_of(const TimedReport& report);

class Importer {
  public:
    explicit Importer(ImportOptions options);
    ~Importer();
    Importer(const Importer&) = delete;
    Importer& operator=(const Importer&) = delete;

    // Reads one archive, of a METAR or an ISD form; each line skipped is reported on
    // `diagnostics` as "NAME:LINE: reason". Reports of stations not imported are only
    // counted. False with `reason` saying why ("NAME:LINE: reason") for an archive that
    // cannot be used (ISD-Lite), which ends the import.
    bool read_archive(std::istream& in, std::string_view name, std::ostream& diagnostics,
                      std::string& reason);
    // The same of an archive's lines decoded elsewhere (archive_ahead.hpp).
    bool read_archive(DecodedLines& lines, std::string_view name, std::ostream& diagnostics,
                      std::string& reason);

    // One decoded report of `station` (not NIL), from any archive form: reduced into the
    // report that wins its local hour. `position` is the station's as the archive gives
    // it (the heading's latitude and longitude unless options give them).
    enum class Added {
        taken,             // reduced into its hour (it may have given way)
        other_station,     // of a station not imported
        outside_calendar,  // a local time outside the years a record can hold
        outside_years,     // outside --years
    };
    Added add_report(std::string_view station, const TimedReport& report,
                     const std::optional<Position>& position = std::nullopt);
    // A NIL report of `station`: counted, and the station seen.
    void add_nil_report(std::string_view station, std::int64_t utc_minutes);

    // After the last archive: the stations and their hours. False with `reason` saying
    // why when no station was chosen, one file is written and the archives hold more than
    // one (or both METAR reports and ISD records), when there is no report to write, or
    // when the time zone's standard offset changes within a station's period.
    bool finish(std::string& reason);

    // The stations to write (after finish gave ready), in the order of their ids.
    std::vector<std::string> stations() const;
    // What the heading of one of them says of the site: the options' latitude and
    // longitude, else the position most of its reports used carry (ISD, METAR CSV).
    HeadingSite heading_site(std::string_view station) const;
    // Without --years, a line for each of its first and last local years that holds less
    // than one whole day (UTC years at an offset: their first or last hours), naming the
    // year and the --years that leaves it out; empty when there is none.
    std::string stray_years(std::string_view station) const;
    // The heading and the records of one of them.
    void write(std::ostream& out, std::string_view station) const;
    // "obs2met-import: station KATL, UTC-8: 8790 reports read, 8760 used; ..." (for ISD
    // after a line saying when the records used lie apart from the station's position)
    std::string summary(std::string_view station) const;
    // With several stations: the lines of the archives and those skipped.
    std::string lines_summary() const;

    // Every station found, one line each: id, reports, first and last UTC time, and the
    // position when known.
    std::string station_list() const;

    // The winning reports of a station imported (null for another).
    const HourTable* table(std::string_view station) const;

    // The station of a one-station import (after finish gave ready).
    const std::string& station() const { return station_; }
    // The counts of a one-station import (the lines' and the station's).
    ImportCounts counts() const;

  private:
    // A station being imported: its winning report per hour and its counts.
    struct Imported {
        std::unique_ptr<HourTable> table;  // made at its first report, when its offset is
                                           // known
        ImportCounts counts;               // of its reports
        std::optional<IsdSite> site;       // ISD: the position of its records used
    };

    void skip(Skip reason, std::string_view name, std::int64_t line, std::string_view why,
              std::ostream& diagnostics);
    void diagnose(std::string_view name, std::int64_t line, std::string_view why,
                  std::ostream& diagnostics);
    void count(Skip reason, std::string_view station);
    // A report of `station` met (the first station read is the one imported when none
    // is chosen); nothing when the station is beyond the ones kept.
    StationSeen* see(std::string_view station, std::int64_t utc_minutes);
    // What is kept of `station`, made at its first report; the last station from now on.
    Imported& keep(std::string_view station);
    bool imports(std::string_view station) const;
    Imported* imported(std::string_view station);
    const Imported* imported(std::string_view station) const;
    std::string stations_found() const;
    int offset_of(const Imported& station) const;
    // What reading one archive keeps from line to line.
    struct LineTaking {
        bool reported_in_part = false;  // a record read in part has been reported
    };
    // One line of an archive: false, with `reason`, at a line that refuses the archive.
    bool take_decoded(const DecodedLine& line, std::string_view name, std::ostream& diagnostics,
                      LineTaking& taking, std::string& reason);
    void take_line(const DecodedLine& line, std::string_view name, std::ostream& diagnostics);
    void note_isd_station(std::string_view id, std::string_view call, const TimedReport& record);
    // degrees_of the position, kept from the last call: a station's records mostly carry
    // the same one.
    const Position& latest_degrees(const IsdPosition& position);
    void count_other_type(const DecodedLine& line);
    bool choose_by_call_letters(std::string& reason);
    std::string no_report_of(std::string_view station) const;
    bool offset_holds(const std::string& id, std::string& reason) const;
    void count_hours(Imported& station) const;
    static void join_station(Imported& target, const Imported& other);
    void take_site(std::string_view id, Imported& station);

    ImportOptions options_;
    std::string station_;  // chosen, or the first one read
    std::map<std::string, StationSeen, std::less<>> seen_;
    std::int64_t stations_not_kept_ = 0;  // reports of stations beyond the ones kept
    std::map<std::string, std::unique_ptr<Imported>, std::less<>> imported_;
    ImportCounts lines_;  // the archives' lines and those skipped before a station is known
    // The station of the last report and what is kept of it (map nodes do not move).
    std::string last_id_;
    StationSeen* last_seen_ = nullptr;
    std::optional<IsdPosition> latest_position_;  // and its degrees, for latest_degrees
    Position latest_degrees_;
    Imported* last_imported_ = nullptr;

    bool metar_read_ = false;  // an archive of a METAR form was read
    bool isd_read_ = false;    // an archive of an ISD form was read
    std::string isd_option_;   // --station as isd_station_option gives it
    // --station names call letters: every ISD station is read, and those whose records
    // carry them are joined when the archives are read
    bool by_call_letters_ = false;
};

}  // namespace obs2met::import
