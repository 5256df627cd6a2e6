/*
 * Takes decoded archive lines one at a time, sorts each into a count or an hour table, and writes
 * the winning report of each hour once reading is over. read_archive passes a line to take_decoded
 * and take_line, which hand it to add_report, add_nil_report or the count of other types. These
 * record the station first, since that may settle which one is imported, and then keep its hour
 * table and counts in imported_. finish must follow the last archive: it checks the whole set and
 * fills in the hour counts and site that summary and heading_site show.
 */
#include "import/importer.hpp"

#include <algorithm>
#include <limits>
#include <tuple>

#include <common/calendar.hpp>
#include <common/settings.hpp>
#include <common/utc_offset.hpp>
#include <common/yearly_format.hpp>

#include "import/forms.hpp"
#include "import/line_text.hpp"
#include "import/records.hpp"

namespace obs2met::import {

namespace {

// The hours a record can hold: hour 1 of the first year a yearly file can name to hour 24
// of the last.
constexpr std::int64_t kFirstHour =
    days_from_civil({yearly_format::kFirstYear, 1, 1}) * kHoursPerDay + 1;
// Hours are numbered from 1 within a day, so day d covers d * 24 + 1 to d * 24 + 24. Hour 24 of 31
// December therefore equals the next 1 January's day number times 24, with nothing added.
constexpr std::int64_t kLastHour =
    days_from_civil({yearly_format::kLastYear + 1, 1, 1}) * kHoursPerDay;

constexpr std::int64_t kSecondsPerMinute = 60;

// The first and last hour of whole local years.
std::int64_t first_hour_of(int year) {
    // Day 0 is 1 January 1970, so 1970 begins at hour 1 and 1971 at 365 * 24 + 1 = 8761.
    return days_from_civil({year, 1, 1}) * kHoursPerDay + 1;
}
std::int64_t last_hour_of(int year) {
    // For 1970 this is 365 * 24 = 8760, one below the first hour of 1971, so neighbouring years
    // neither overlap nor leave a gap.
    return days_from_civil({year + 1, 1, 1}) * kHoursPerDay;
}

// Why a report whose local hour no record can hold is skipped.
std::string outside_calendar_reason() {
    std::string reason = "local time outside the years ";
    append_count(reason, yearly_format::kFirstYear);
    reason += "..";
    append_count(reason, yearly_format::kLastYear);
    return reason;
}

}  // namespace

// The members are set up in the order the class declares them: options_ takes over the argument
// first, and the others read options_, not the moved-from parameter. isd_option_ must likewise
// stay declared before by_call_letters_, which is derived from it. An option that is not empty but
// has another length than a station id is taken as call letters.
Importer::Importer(ImportOptions options)
    : options_(std::move(options)),
      station_(options_.station),
      isd_option_(isd_station_option(options_.station)),
      by_call_letters_(!isd_option_.empty() && isd_option_.size() != kIsdStationLength) {
    // An ISD station asked for by its 11 characters is known by USAF-WBAN.
    if (isd_option_.size() == kIsdStationLength) station_ = isd_option_;
}

Importer::~Importer() = default;

// For a line that is tied to no station: the count goes to lines_, not to the counts of an
// imported station.
void Importer::skip(Skip reason, std::string_view name, std::int64_t line, std::string_view why,
                    std::ostream& diagnostics) {
    ++lines_.skipped[static_cast<std::size_t>(reason)];
    diagnose(name, line, why, diagnostics);
}

// The newline is joined on before output, so a message reaches the stream as one insertion.
void Importer::diagnose(std::string_view name, std::int64_t line, std::string_view why,
                        std::ostream& diagnostics) {
    std::string message = line_diagnostic(name, line, why);
    message += '\n';
    diagnostics << message;
}

void Importer::count(Skip reason, std::string_view station) {
    if (Imported* target = imported(station)) {
        ++target->counts.skipped[static_cast<std::size_t>(reason)];
    } else {
        ++lines_.skipped[static_cast<std::size_t>(reason)];
    }
}

void Importer::add_nil_report(std::string_view station, std::int64_t utc_minutes) {
    // see has to run before imports: when no station was chosen, it makes this one the choice, and
    // imports compares with that choice. It returns null for a new station beyond the limit of
    // those kept.
    if (see(station, utc_minutes) == nullptr || !imports(station)) {
        ++lines_.skipped[static_cast<std::size_t>(Skip::other_station)];
        return;
    }
    // keep may make an entry that has no hour table yet, so code that reads an entry has to expect
    // a null table.
    ++keep(station).counts.skipped[static_cast<std::size_t>(Skip::nil)];
}

Importer::Added Importer::add_report(std::string_view station, const TimedReport& report,
                                     const std::optional<Position>& position) {
    // As for a NIL report, the station is recorded before it is tested, so a station that is not
    // imported still shows up in seen_ with its count and times.
    StationSeen* seen = see(station, report.utc_minutes);
    if (seen == nullptr || !imports(station)) {
        ++lines_.skipped[static_cast<std::size_t>(Skip::other_station)];
        return Added::other_station;
    }
    // A report without a position leaves the earlier one standing.
    if (position) seen->position = position;
    // After a successful see, last_imported_ belongs to this station or is null. A run of reports
    // from one station thus skips the lookup, and keep makes the entry at the first of them.
    Imported& target = last_imported_ != nullptr ? *last_imported_ : keep(station);
    // The offset is fixed when the table is made and holds for all later reports of the station.
    // An explicit offset goes before the time zone, and the default serves when neither is given.
    if (!target.table) {
        int offset = kDefaultOffsetMinutes;
        if (options_.offset_minutes) {
            offset = *options_.offset_minutes;
        } else if (options_.zone != nullptr) {
            // The zone's standard offset at the start of the period written (checked to
            // hold over the whole of it when the import finishes).
            const std::int64_t start =
                options_.years ? days_from_civil({options_.years->first, 1, 1}) * kMinutesPerDay
                               : report.utc_minutes;
            const std::int64_t seconds =
                options_.zone->standard_offset_at(start * kSecondsPerMinute);
            // For example, -28800 seconds become -480 minutes. The division drops a rest of less
            // than a minute, but offset_holds later refuses an offset that is not a whole quarter
            // hour.
            offset = static_cast<int>(seconds / kSecondsPerMinute);
        }
        target.table = std::make_unique<HourTable>(offset);
    }
    HourTable& table = *target.table;
    const std::int64_t hour = local_hour(report.utc_minutes, table.offset_minutes());
    ImportCounts& counts = target.counts;
    // This test comes before the one on the years asked for, so an hour no record can hold is
    // counted as a bad time even when it also lies outside those years.
    if (hour < kFirstHour || hour > kLastHour) {
        ++counts.skipped[static_cast<std::size_t>(Skip::bad_time)];
        return Added::outside_calendar;
    }
    // The limits are local hours, both included: a report belongs to the year of its local time,
    // which near New Year can differ from its UTC year.
    if (options_.years && (hour < first_hour_of(options_.years->first) ||
                           hour > last_hour_of(options_.years->last))) {
        ++counts.skipped[static_cast<std::size_t>(Skip::outside_years)];
        return Added::outside_years;
    }
    // An hour keeps one report, so each report after the first adds one to a skip count, whether
    // the newcomer or the holder lost. Three reports of one hour leave one used and two counted as
    // not chosen or of the same time.
    switch (table.add(report)) {
        case HourTable::Outcome::took_new_hour:
            break;
        case HourTable::Outcome::took_the_hour:
        case HourTable::Outcome::gave_way:
            ++counts.skipped[static_cast<std::size_t>(Skip::not_chosen)];
            break;
        case HourTable::Outcome::replaced:
        case HourTable::Outcome::dropped:
            ++counts.skipped[static_cast<std::size_t>(Skip::same_time)];
            break;
    }
    return Added::taken;
}

bool Importer::read_archive(std::istream& in, std::string_view name, std::ostream& diagnostics,
                            std::string& reason) {
    // The reader works on the stream's buffer directly, so the stream must have one.
    ArchiveReader reader(*in.rdbuf(), DecoderOptions{.drop_suspect = options_.drop_suspect});
    DecodedLine line;
    // Made anew for each archive, so the notice about records read in part can appear once in
    // each.
    LineTaking taking;
    while (reader.next(line)) {
        if (!take_decoded(line, name, diagnostics, taking, reason)) return false;
    }
    return true;
}

bool Importer::read_archive(DecodedLines& lines, std::string_view name, std::ostream& diagnostics,
                            std::string& reason) {
    LineTaking taking;
    // A null pointer marks the end of the lines, not a failure; an archive that cannot be used
    // arrives as a line of kind refused.
    while (const DecodedLine* line = lines.next()) {
        if (!take_decoded(*line, name, diagnostics, taking, reason)) return false;
    }
    return true;
}

bool Importer::take_decoded(const DecodedLine& line, std::string_view name,
                            std::ostream& diagnostics, LineTaking& taking, std::string& reason) {
    // Tested before anything is counted: a refused line does not add to the lines read, and its
    // reason goes to the caller instead of to the diagnostics.
    if (line.kind == DecodedLine::Kind::refused) {
        reason = line_diagnostic(name, line.number, line.reason);
        return false;
    }
    ++lines_.read;
    // The conditional picks which of the two flags is set. finish compares them to find a mix of
    // METAR and ISD, so lines without a report must not set either.
    if (line.holds_report) (line.isd ? isd_read_ : metar_read_) = true;
    if (line.read_in_part) {
        // Such a record is still used: it is counted here and then goes on to take_line like any
        // other.
        ++lines_.read_in_part;
        // One line per archive: a file of a newer edition of the format may hold a group
        // in every record.
        if (!taking.reported_in_part) {
            diagnose(name, line.number,
                     line.reason + " (later records of this archive read in part are only counted)",
                     diagnostics);
            taking.reported_in_part = true;
        }
    }
    take_line(line, name, diagnostics);
    return true;
}

// One decoded line: skipped, a NIL report, a record of a type not used, or a report added.
void Importer::take_line(const DecodedLine& line, std::string_view name,
                         std::ostream& diagnostics) {
    switch (line.kind) {
        case DecodedLine::Kind::skipped:
            skip(line.skip, name, line.number, line.reason, diagnostics);
            return;
        case DecodedLine::Kind::nil: {
            // An empty station_ means that none is chosen yet. The call below then makes this
            // station the choice, so its NIL is worth a message, while NILs of stations not
            // imported are only counted.
            const bool ours =
                options_.every_station || station_.empty() || line.station == station_;
            add_nil_report(line.station, line.report.utc_minutes);
            if (ours) diagnose(name, line.number, "NIL", diagnostics);
            return;
        }
        case DecodedLine::Kind::other_type:
            count_other_type(line);
            return;
        case DecodedLine::Kind::report:
        // take_decoded returns at a refused line, so this kind does not get here; it is listed to
        // make the switch complete.
        case DecodedLine::Kind::refused:
            break;
    }
    Added added = Added::taken;
    if (line.isd) {
        // The position of the records used gives the heading's (take_site); the latest
        // one is for the list of stations.
        added = add_report(line.station, line.report);
        // Called after add_report, whose call of see has just set last_seen_ for this station. It
        // runs whatever add_report returned, because call letters are needed for stations that are
        // not imported too.
        note_isd_station(line.station, line.call_letters, line.report);
    } else {
        added = add_report(line.station, line.report, position_of(line.report));
    }
    // The other outcomes stay silent: reports of other stations or outside the years asked for are
    // expected in an archive and appear only in the counts.
    if (added == Added::outside_calendar)
        diagnose(name, line.number, outside_calendar_reason(), diagnostics);
}

// The table's own offset is the one its hours were numbered with. The time zone is not asked for a
// station without a table, which has no hours to convert.
int Importer::offset_of(const Imported& station) const {
    return station.table ? station.table->offset_minutes()
                         : options_.offset_minutes.value_or(kDefaultOffsetMinutes);
}

// Whether the standard offset of the time zone is one whole quarter hour all through the
// period written of station `id`; false with `reason` saying where it is not.
bool Importer::offset_holds(const std::string& id, std::string& reason) const {
    // The period written: the station's reports, or the years asked for.
    const StationSeen& seen = seen_.find(id)->second;
    // The entry is there for each id finish passes: a station is kept for import only after see
    // has recorded it.
    std::int64_t first_utc = seen.first_utc;
    std::int64_t last_utc = seen.last_utc;
    std::string period = "the reports of " + id;
    if (options_.years) {
        first_utc = days_from_civil({options_.years->first, 1, 1}) * kMinutesPerDay;
        // The end is the last minute before the following 1 January. Years 2019 to 2020 run from
        // 00:00 on 1 January 2019 to 23:59 on 31 December 2020, both UTC.
        last_utc = days_from_civil({options_.years->last + 1, 1, 1}) * kMinutesPerDay - 1;
        period = "the years asked for";
    }
    const auto change =
        options_.zone->standard_change(first_utc * kSecondsPerMinute, last_utc * kSecondsPerMinute);
    // With no change in the period, the offset at its start is the offset of all of it, so one
    // value is enough for the test below.
    const std::int64_t in_force = options_.zone->standard_offset_at(first_utc * kSecondsPerMinute);
    // A table has a single offset, so a change inside the period would put the reports on one side
    // of it into wrong local hours.
    if (change) {
        reason = "--time-zone " + options_.zone->name() + ": the standard offset changes from " +
                 offset_seconds_text(change->from) + " to " + offset_seconds_text(change->to) +
                 " on " + utc_text(change->utc_seconds / kSecondsPerMinute) + " UTC, within " +
                 period + " (" + utc_text(first_utc) + " to " + utc_text(last_utc) +
                 "); give --utc-offset or fewer years";
        return false;
    }
    // An offset of 20700 seconds (5:45) is 23 quarter hours and passes; 1172 seconds leave 272
    // over and are refused. A negative offset leaves a negative rest, which is why the test is for
    // not zero.
    if (in_force % (kOffsetStepMinutes * kSecondsPerMinute) != 0) {
        reason = "--time-zone " + options_.zone->name() + ": its standard offset " +
                 offset_seconds_text(in_force) + " at " + utc_text(first_utc) +
                 " UTC is not a whole quarter hour; give --utc-offset";
        return false;
    }
    return true;
}

// The hours written of a station, those with a report and those without.
void Importer::count_hours(Imported& station) const {
    // The table must exist and hold a report; finish makes sure of both before the call.
    const HourTable& table = *station.table;
    ImportCounts& counts = station.counts;
    const std::int64_t first =
        options_.years ? first_hour_of(options_.years->first) : table.first_hour();
    const std::int64_t last =
        options_.years ? last_hour_of(options_.years->last) : table.last_hour();
    counts.used = table.hours_held();
    // Both ends count, hence the + 1: hours 8761 to 8784 make 24 records, and with 20 hours held 4
    // are without a report. add_report lets no hour outside the years into the table, so the last
    // difference cannot fall below zero.
    counts.hours_written = last - first + 1;
    counts.hours_without_report = counts.hours_written - counts.used;
}

// The checks run from the archives as a whole down to the single station, and the first that fails
// gives the reason. Call it once: take_site adds to the counts, so a second run would count the
// same quality flags again.
bool Importer::finish(std::string& reason) {
    if (isd_read_ && metar_read_) {
        reason = "the archives mix METAR reports and ISD records; import them separately";
        return false;
    }
    // This has to come before the checks on station_, which still holds the call letters and
    // matches no id in seen_ until the choice replaces it.
    if (by_call_letters_ && isd_read_ && !options_.every_station) {
        if (!choose_by_call_letters(reason)) return false;
    }
    // options_.station is tested here, not station_, since see has filled station_ with the first
    // station read even when the user chose none.
    if (!options_.every_station && options_.station.empty() && seen_.size() > 1) {
        reason = "the archives hold reports of several stations (";
        reason += stations_found();
        reason += "); choose one with --station";
        return false;
    }
    if (seen_.empty() && station_.empty()) {
        reason = "no report in the archives";
        return false;
    }
    if (!options_.every_station && seen_.find(station_) == seen_.end()) {
        reason = no_report_of(station_);
        return false;
    }
    if (imported_.empty()) {
        reason = "no report in the archives to write: every one was skipped";
        return false;
    }
    for (auto& [id, station] : imported_) {
        // The table is missing when only NIL reports or records of other types were met, and empty
        // when all its reports fell outside the calendar or the years asked for.
        if (!station->table || station->table->empty()) {
            reason = "no report of station ";
            reason += id;
            reason += " to write: ";
            if (options_.years) {
                reason += "none in the years ";
                reason += std::to_string(options_.years->first);
                reason += '-';
                reason += std::to_string(options_.years->last);
            } else {
                reason += "every one was skipped";
            }
            return false;
        }
        // From here on the table holds at least one hour, which count_hours and take_site rely on
        // when they ask for its first and last.
        if (options_.zone != nullptr && !offset_holds(id, reason)) return false;
        count_hours(*station);
        take_site(id, *station);
    }
    return true;
}

std::vector<std::string> Importer::stations() const {
    std::vector<std::string> ids;
    for (const auto& [id, station] : imported_) {
        // Gives the ids in ascending order, as the map holds them.
        if (station->table && !station->table->empty()) ids.push_back(id);
    }
    return ids;
}

// Works on the span of the file, not on the reports in it: hours without a report count as well.
std::string Importer::stray_years(std::string_view station) const {
    const Imported* target = imported(station);
    // Years asked for are written whole, so they cannot leave a part of a day at either end.
    if (options_.years || target == nullptr || !target->table || target->table->empty()) return {};
    const HourTable& table = *target->table;
    const std::int64_t first = table.first_hour();
    const std::int64_t last = table.last_hour();
    const int first_year = record_time(first).date.year;
    const int last_year = record_time(last).date.year;
    if (first_year == last_year) return {};
    // the hours of the file in its first and in its last local year
    const std::int64_t first_year_hours = last_hour_of(first_year) - first + 1;
    // Both ends count. A file that starts 7 hours before the last hour of 2019 holds 8 hours of
    // that year, below 24, so 2019 is stray.
    const std::int64_t last_year_hours = last - first_hour_of(last_year) + 1;
    const bool first_stray = first_year_hours < kHoursPerDay;
    const bool last_stray = last_year_hours < kHoursPerDay;
    if (!first_stray && !last_stray) return {};
    // Each stray year moves its end of the range inwards. A stray 2019 before a full 2020 gives
    // 2020 to 2020; if both are stray, the range is 2020 to 2019, which is empty and gets the
    // other advice.
    const int from = first_year + (first_stray ? 1 : 0);
    const int to = last_year - (last_stray ? 1 : 0);
    // Two stray years side by side: no year between them, so no --years helps.
    std::string advice = "no local year of the archives holds a whole day";
    if (from <= to) {
        advice = "give --years " + std::to_string(from);
        if (to != from) advice += '-' + std::to_string(to);
        advice += " for whole local years";
    }
    std::string text;
    // Both tuples must have the same element types to stand in one list, so the two hour counts
    // have to stay of one type.
    for (const auto& [stray, year, hours] : {std::tuple{first_stray, first_year, first_year_hours},
                                             std::tuple{last_stray, last_year, last_year_hours}}) {
        if (!stray) continue;
        text += "obs2met-import: station ";
        text.append(station);
        text += ": the local year " + std::to_string(year) + " holds only ";
        append_counted(text, hours, "hour", "hours");
        text += ", less than one whole day, so its yearly file would be empty: " + advice + "\n";
    }
    return text;
}

HeadingSite Importer::heading_site(std::string_view station) const {
    HeadingSite site;
    site.station = station;
    const Imported* target = imported(station);
    site.offset_minutes = target != nullptr ? offset_of(*target) : kDefaultOffsetMinutes;
    // The zone is named only when it really set the offset: an explicit offset goes before it here
    // as in add_report.
    if (options_.zone != nullptr && !options_.offset_minutes) site.zone = options_.zone->name();
    const auto seen = seen_.find(station);
    const std::optional<Position> position =
        seen != seen_.end() ? seen->second.position : std::nullopt;
    site.xlat = options_.xlat;
    site.xlon = options_.xlon;
    if (position) {
        // Each coordinate is filled by itself, so giving only the latitude as an option still
        // takes the longitude from the archive.
        if (!site.xlat) site.xlat = position->xlat;
        if (!site.xlon) site.xlon = position->xlon;
    }
    return site;
}

void Importer::write(std::ostream& out, std::string_view station) const {
    const Imported* target = imported(station);
    if (target == nullptr || !target->table) return;
    const HourTable& table = *target->table;
    out << heading_line(heading_site(station));
    // The range must stay the same as in count_hours, or the summary would tell of another number
    // of records than the file has.
    const std::int64_t first =
        options_.years ? first_hour_of(options_.years->first) : table.first_hour();
    const std::int64_t last =
        options_.years ? last_hour_of(options_.years->last) : table.last_hour();
    write_records(out, table, first, last);
}

const HourTable* Importer::table(std::string_view station) const {
    const Imported* target = imported(station);
    return target != nullptr ? target->table.get() : nullptr;
}

ImportCounts Importer::counts() const {
    ImportCounts total = lines_;
    if (const Imported* target = imported(station_)) {
        // Skips are added because both sides hold some: 2 lines skipped before a station was known
        // and 3 of its own reports make 5. The fields below are assigned, since lines_ keeps none
        // of them; the numbers read and read in part come from lines_ alone.
        for (std::size_t i = 0; i < kSkipReasons; ++i)
            total.skipped[i] += target->counts.skipped[i];
        total.used = target->counts.used;
        total.hours_written = target->counts.hours_written;
        total.hours_without_report = target->counts.hours_without_report;
        total.skipped_types = target->counts.skipped_types;
        total.erroneous = target->counts.erroneous;
        total.suspect_dropped = target->counts.suspect_dropped;
        total.suspect_kept = target->counts.suspect_kept;
    }
    return total;
}

std::string Importer::summary(std::string_view station) const {
    const Imported* target = imported(station);
    StationSummary summary;
    summary.station = station;
    // With several stations, the lines read cannot be told apart by station in lines_, so the
    // reports recorded by see stand in for them.
    if (options_.every_station) {
        if (target != nullptr) summary.counts = target->counts;
        const auto seen = seen_.find(station);
        summary.read = seen != seen_.end() ? seen->second.reports : 0;
    } else {
        summary.counts = counts();
        summary.read = summary.counts.read;
    }
    const auto seen = seen_.find(station);
    if (seen != seen_.end() && !seen->second.calls.empty())
        summary.call_letters = seen->second.calls.front();
    summary.offset_minutes = target != nullptr ? offset_of(*target) : kDefaultOffsetMinutes;
    summary.isd = isd_read_;
    summary.drop_suspect = options_.drop_suspect;
    // This is the number for all archives together, also when the summary is of one station among
    // several.
    summary.read_in_part = lines_.read_in_part;
    if (target != nullptr) summary.site = target->site;
    return station_summary(summary);
}

std::string Importer::lines_summary() const {
    // The namespace is needed: inside the class, the plain name would find this member instead of
    // the free function.
    return import::lines_summary(lines_, seen_.size());
}

}  // namespace obs2met::import
