// The importer's stations: which one a report is of and whether it is imported, the
// station list, the choice by call letters (the stations carrying them joined into one)
// and the site of the records used.
#include <algorithm>

#include <common/settings.hpp>

#include "import/importer.hpp"
#include "import/line_text.hpp"

namespace obs2met::import {

namespace {

// Distinct stations kept (their counts and times); the reports of more are only counted.
constexpr std::size_t kStationsKept = 100000;
// Station names a message lists before "and N more".
constexpr std::size_t kStationNamesListed = 10;

}  // namespace

Position degrees_of(const IsdPosition& position) {
    constexpr float kThousandths = 1000.0f;
    // Latitude 33630 becomes 33.63, and longitude -84442, which is west, becomes +84.442. The sign
    // change is what turns east positive into west positive.
    return Position{static_cast<float>(position.latitude) / kThousandths,
                    -static_cast<float>(position.longitude) / kThousandths};
}

std::optional<Position> position_of(const TimedReport& report) {
    if (!report.has_position) return std::nullopt;
    return degrees_of(report.position);
}

StationSeen* Importer::see(std::string_view station, std::int64_t utc_minutes) {
    // Without a station asked for, the first one read becomes the choice for good, as station_ is
    // then no longer empty.
    if (station_.empty() && !options_.every_station) station_ = std::string(station);
    // Archives tend to hold runs of one station, so the entry of the last report is tried before
    // the map.
    if (last_seen_ != nullptr && station == last_id_) {
        ++last_seen_->reports;
        last_seen_->first_utc = std::min(last_seen_->first_utc, utc_minutes);
        last_seen_->last_utc = std::max(last_seen_->last_utc, utc_minutes);
        return last_seen_;
    }
    auto it = seen_.find(station);
    if (it == seen_.end()) {
        // The limit stops new stations only; those already recorded go on being counted. The last_
        // members keep pointing at the earlier station, so a caller that gets null must not use
        // them for this one.
        if (seen_.size() >= kStationsKept) {
            ++stations_not_kept_;
            return nullptr;
        }
        it = seen_.emplace(std::string(station), StationSeen{}).first;
        it->second.id = std::string(station);
        // Both times start at this report: left at zero, first_utc would win each min against
        // times after 1970.
        it->second.first_utc = utc_minutes;
        it->second.last_utc = utc_minutes;
    }
    StationSeen& seen = it->second;
    ++seen.reports;
    seen.first_utc = std::min(seen.first_utc, utc_minutes);
    seen.last_utc = std::max(seen.last_utc, utc_minutes);
    last_id_ = std::string(station);
    last_seen_ = &seen;
    // The three last_ members change together. This one is null while the station is seen but not
    // kept, and add_report takes that as the sign to call keep.
    last_imported_ = imported(station);
    return &seen;
}

// Ask only after see, which may just have set station_ from this report.
bool Importer::imports(std::string_view station) const {
    if (options_.every_station) return true;
    // Call letters: every ISD station, until the archives are read.
    if (by_call_letters_ && station.size() == kIsdStationLength) return true;
    return station == station_;
}

// Looks up without making an entry, unlike keep, so a question about an unknown station leaves
// imported_ as it was.
Importer::Imported* Importer::imported(std::string_view station) {
    const auto it = imported_.find(station);
    return it == imported_.end() ? nullptr : it->second.get();
}

const Importer::Imported* Importer::imported(std::string_view station) const {
    const auto it = imported_.find(station);
    return it == imported_.end() ? nullptr : it->second.get();
}

Importer::Imported& Importer::keep(std::string_view station) {
    // Only last_imported_ is updated, not last_id_, so the station must be the one that see has
    // just recorded; otherwise the next report of the earlier station would land in this entry.
    auto& slot = imported_[std::string(station)];
    if (!slot) slot = std::make_unique<Imported>();
    last_imported_ = slot.get();
    return *slot;
}

// The station's call letters and, for the list of stations, its latest position (the
// heading takes the one most records used carry).
void Importer::note_isd_station(std::string_view id, std::string_view call,
                                const TimedReport& record) {
    StationSeen* seen = last_seen_;
    // The last entry may be of another station when see refused this one at the limit; the search
    // then finds nothing, and the record's call letters and position are dropped.
    if (seen == nullptr || id != last_id_) {
        const auto found = seen_.find(id);
        if (found == seen_.end()) return;
        seen = &found->second;
    }
    if (record.has_position) seen->position = latest_degrees(record.position);
    if (call.empty()) return;
    std::vector<std::string>& calls = seen->calls;
    // Call letters are kept once each, in the order they were met; the summary shows the first.
    if (std::find(calls.begin(), calls.end(), call) == calls.end()) calls.emplace_back(call);
}

const Position& Importer::latest_degrees(const IsdPosition& position) {
    // Converts only when the position differs from the last one. The result refers to a member
    // that the next call may overwrite, so a caller has to copy it, as note_isd_station does.
    if (!latest_position_ || *latest_position_ != position) {
        latest_position_ = position;
        latest_degrees_ = degrees_of(position);
    }
    return latest_degrees_;
}

// A record of a report type that is not imported: counted by its type for its station.
void Importer::count_other_type(const DecodedLine& line) {
    const std::string_view id = line.station;
    const bool seen = see(id, line.report.utc_minutes) != nullptr;
    // Done before the test below, so that call letters are known even from a station whose records
    // are all of other types or that is not imported.
    note_isd_station(id, line.call_letters, line.report);
    if (!seen || !imports(id)) {
        ++lines_.skipped[static_cast<std::size_t>(Skip::other_station)];
        return;
    }
    ImportCounts& kept = keep(id).counts;
    ++kept.skipped[static_cast<std::size_t>(Skip::report_type)];
    const std::string_view type = line.report_type;
    // The type is looked up as a view first, and a string is made only for a type not met before.
    auto counted = kept.skipped_types.find(type);
    if (counted == kept.skipped_types.end())
        counted = kept.skipped_types.emplace(std::string(type), 0).first;
    ++counted->second;
}

std::string Importer::stations_found() const {
    std::string list;
    std::size_t listed = 0;
    for (const auto& entry : seen_) {
        if (listed == kStationNamesListed) break;
        if (listed > 0) list += ", ";
        list += entry.first;
        if (!entry.second.calls.empty()) {
            list += " (";
            for (std::size_t i = 0; i < entry.second.calls.size(); ++i) {
                if (i > 0) list += ' ';
                list += entry.second.calls[i];
            }
            list += ')';
        }
        ++listed;
    }
    // With 13 stations, ten are named and "and 3 more" follows; with ten or fewer, listed equals
    // the size and nothing is added.
    if (seen_.size() > listed) {
        list += " and ";
        append_count(list, static_cast<std::int64_t>(seen_.size() - listed));
        list += " more";
    }
    return list;
}

// The counts and the held reports of `other`, a station with the same call letters, into
// `target`: a report of an hour that `target` holds already is counted as not chosen.
void Importer::join_station(Imported& target, const Imported& other) {
    // The skip counts are joined before the tables are looked at, so a station with nothing but
    // skipped records still adds to the total.
    for (std::size_t i = 0; i < kSkipReasons; ++i)
        target.counts.skipped[i] += other.counts.skipped[i];
    for (const auto& [type, count] : other.counts.skipped_types)
        target.counts.skipped_types[type] += count;
    if (!other.table || other.table->empty()) return;
    // A target without a table takes the offset of the other, so the hours keep the numbers they
    // had.
    if (!target.table) target.table = std::make_unique<HourTable>(other.table->offset_minutes());
    const std::int64_t last = other.table->last_hour();
    for (std::int64_t hour = other.table->first_hour(); hour <= last; ++hour) {
        const HeldReport* held = other.table->find(hour);
        if (held == nullptr) continue;
        // HourTable::add decides between the two reports as it does while reading, so the joined
        // station's report can take the hour. Whichever loses, one report is counted.
        if (target.table->add(*held) != HourTable::Outcome::took_new_hour)
            ++target.counts.skipped[static_cast<std::size_t>(Skip::not_chosen)];
    }
}

std::string Importer::no_report_of(std::string_view station) const {
    std::string problem = "no report of station ";
    problem += station;
    problem += " in the archives";
    if (!seen_.empty()) {
        problem += " (they hold ";
        problem += stations_found();
        problem += ')';
    }
    return problem;
}

bool Importer::choose_by_call_letters(std::string& reason) {
    // The stations whose records carry the call letters, joined under the one of most
    // records; the others only counted.
    std::string chosen;
    // Starts below any count, so the first match is always taken. Only a larger count replaces it,
    // so a tie goes to the lower id: of 500, 800 and 800 reports, the second station wins.
    std::int64_t most = -1;
    for (const auto& [id, seen] : seen_) {
        if (std::find(seen.calls.begin(), seen.calls.end(), isd_option_) == seen.calls.end())
            continue;
        if (seen.reports > most) {
            most = seen.reports;
            chosen = id;
        }
    }
    if (chosen.empty()) {
        reason = no_report_of(isd_option_);
        return false;
    }
    Imported& target = *imported_[chosen];
    for (auto it = imported_.begin(); it != imported_.end();) {
        if (it->first == chosen) {
            ++it;
            continue;
        }
        const StationSeen& seen = seen_.find(it->first)->second;
        Imported& other = *it->second;
        if (std::find(seen.calls.begin(), seen.calls.end(), isd_option_) == seen.calls.end()) {
            // Its own counts go away with its entry, so all its reports, skipped ones included,
            // are counted as of another station instead.
            lines_.skipped[static_cast<std::size_t>(Skip::other_station)] += seen.reports;
        } else {
            join_station(target, other);
        }
        // erase gives the next entry; the iterator of the erased one could not be advanced.
        it = imported_.erase(it);
    }
    // It may point to an entry just erased. last_seen_ can stay, since seen_ has not been changed.
    last_imported_ = nullptr;
    // From here the import is of a plain station id, and the rest of finish treats it as one asked
    // for by id.
    station_ = chosen;
    return true;
}

void Importer::take_site(std::string_view id, Imported& station) {
    const HourTable& table = *station.table;
    IsdPositions positions;
    const std::int64_t last = table.last_hour();
    for (std::int64_t hour = table.first_hour(); hour <= last; ++hour) {
        const HeldReport* held = table.find(hour);
        if (held == nullptr) continue;
        // Quality is counted over the reports that hold an hour at the end, so values of reports
        // that lost their hour do not appear in the summary.
        station.counts.erroneous += held->quality.erroneous;
        station.counts.suspect_dropped += held->quality.suspect_dropped;
        station.counts.suspect_kept += held->quality.suspect_kept;
        if (held->has_position) positions.add(held->position, held->utc_minutes);
    }
    station.site = positions.site();
    // Only the records used give the heading its position: not those of a type skipped.
    const auto seen = seen_.find(id);
    if (seen == seen_.end()) return;
    // Replaces the latest position noted while reading, and clears it when none of the reports
    // used has one. A heading thus gets no position that came only from a skipped record.
    seen->second.position =
        station.site ? std::optional<Position>(degrees_of(station.site->position)) : std::nullopt;
}

std::string Importer::station_list() const {
    std::string text;
    for (const auto& [id, seen] : seen_) {
        text += id;
        text += ' ';
        for (const std::string& call : seen.calls) {
            text += call;
            text += ' ';
        }
        append_counted(text, seen.reports, "report", "reports");
        text += ' ';
        text += utc_text(seen.first_utc);
        text += " to ";
        text += utc_text(seen.last_utc);
        text += " UTC";
        // Before finish this is the latest position read; after it, an imported station shows the
        // one of its reports used.
        if (seen.position) {
            text += ' ';
            text += latitude_text(seen.position->xlat);
            text += ' ';
            text += longitude_text(seen.position->xlon);
        }
        text += '\n';
    }
    if (stations_not_kept_ > 0) {
        text += "(";
        append_count(text, stations_not_kept_);
        text += " reports of further stations not listed)\n";
    }
    return text;
}

}  // namespace obs2met::import
