#include "import/importer.hpp"

#include <algorithm>
#include <charconv>

#include "common/utc_offset.hpp"
#include "common/yearly_format.hpp"
#include "import/metar.hpp"
#include "import/records.hpp"

namespace obs2met::import {

namespace {

// The hours a record can hold: hour 1 of the first year a yearly file can name to hour 24
// of the last.
constexpr std::int64_t kFirstHour =
    days_from_civil({yearly_format::kFirstYear, 1, 1}) * kHoursPerDay + 1;
constexpr std::int64_t kLastHour =
    days_from_civil({yearly_format::kLastYear + 1, 1, 1}) * kHoursPerDay;

// Distinct names of other stations kept for the messages; more are only counted.
constexpr std::size_t kStationNamesKept = 1000;
// Station names a message lists before "and N more".
constexpr std::size_t kStationNamesListed = 10;

void append_count(std::string& text, std::int64_t count) {
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.begin(), digits.end(), count);
    text.append(digits.data(), result.ptr);
}

}  // namespace

std::int64_t ImportCounts::skipped_total() const {
    std::int64_t total = 0;
    for (const std::int64_t count : skipped) total += count;
    return total;
}

Importer::Importer(ImportOptions options)
    : options_(std::move(options)),
      station_(options_.station),
      isd_option_(isd_station_option(options_.station)) {}

void Importer::skip(Skip reason, std::string_view name, std::int64_t line, std::string_view why,
                    std::ostream& diagnostics) {
    ++counts_.skipped[static_cast<std::size_t>(reason)];
    std::string message(name);
    message += ':';
    append_count(message, line);
    message += ": ";
    message.append(why);
    message += '\n';
    diagnostics << message;
}

bool Importer::read_archive(std::istream& in, std::string_view name, std::ostream& diagnostics) {
    ArchiveReader reader(*in.rdbuf());
    ArchiveLine line;
    std::string reason;
    bool reported_in_part = false;
    while (reader.next(line)) {
        if (reader.form() == ArchiveReader::Form::isd_lite) {
            refusal_ = name;
            refusal_ += ':';
            append_count(refusal_, line.number);
            refusal_ +=
                ": an archive of ISD-Lite, which gives the total sky cover only, without cloud "
                "heights, so no ceiling; obs2met needs them: use the full ISD format (the "
                "USAF-WBAN-YEAR.gz files) or its global-hourly CSV";
            return false;
        }
        ++counts_.read;
        if (!line.ok) {
            skip(line.skip, name, line.number, line.reason, diagnostics);
            continue;
        }
        if (reader.form() == ArchiveReader::Form::isd ||
            reader.form() == ArchiveReader::Form::isd_csv) {
            isd_read_ = true;
            read_isd_line(reader, line, name, diagnostics, reported_in_part);
            continue;
        }
        metar_read_ = true;
        const std::optional<Report> report = decode_report(line.report, reason);
        if (!report) {
            skip(Skip::not_a_report, name, line.number, reason, diagnostics);
            continue;
        }
        if (station_.empty()) station_ = report->station;
        if (report->station != station_) {
            ++counts_.skipped[static_cast<std::size_t>(Skip::other_station)];
            const auto known = other_stations_.find(report->station);
            if (known != other_stations_.end()) {
                ++known->second;
            } else if (other_stations_.size() < kStationNamesKept) {
                other_stations_.emplace(report->station, 1);
            }
            continue;
        }
        station_read_ = true;
        if (report->nil) {
            skip(Skip::nil, name, line.number, "NIL", diagnostics);
            continue;
        }
        const std::int64_t hour = local_hour(line.utc_minutes, options_.offset_minutes);
        if (hour < kFirstHour || hour > kLastHour) {
            std::string why = "local time outside the years ";
            why += std::to_string(yearly_format::kFirstYear);
            why += "..";
            why += std::to_string(yearly_format::kLastYear);
            skip(Skip::bad_time, name, line.number, why, diagnostics);
            continue;
        }
        reports_.push_back(
            {line.utc_minutes, sequence_++, report->special, report->correction, report->fields});
    }
    return true;
}

void Importer::read_isd_line(ArchiveReader& reader, const ArchiveLine& line, std::string_view name,
                             std::ostream& diagnostics, bool& reported_in_part) {
    IsdRecord record;
    std::string reason;
    const IsdDecoded decoded =
        reader.form() == ArchiveReader::Form::isd
            ? decode_isd_record(line.report, options_.drop_suspect, record, reason)
            : reader.isd_csv().decode(line.report, options_.drop_suspect, record, reason);
    if (decoded == IsdDecoded::bad_record) {
        skip(Skip::unreadable, name, line.number, reason, diagnostics);
        return;
    }
    if (decoded == IsdDecoded::partial) {
        ++counts_.read_in_part;
        // One line per archive: a file of a newer edition of the format may hold a group
        // in every record.
        if (!reported_in_part) {
            std::string message(name);
            message += ':';
            append_count(message, line.number);
            message += ": ";
            message += reason;
            message += " (later records of this archive read in part are only counted)\n";
            diagnostics << message;
            reported_in_part = true;
        }
    }
    const std::string_view id = record.station_id();
    if (isd_option_.size() == kIsdStationLength && id != isd_option_) {
        ++counts_.skipped[static_cast<std::size_t>(Skip::other_station)];
        const auto known = other_stations_.find(id);
        if (known != other_stations_.end()) {
            ++known->second;
        } else if (other_stations_.size() < kStationNamesKept) {
            other_stations_.emplace(id, 1);
        }
        return;
    }
    auto found = isd_stations_.find(id);
    if (found == isd_stations_.end())
        found = isd_stations_.emplace(std::string(id), IsdStation(options_.offset_minutes)).first;
    IsdStation& station = found->second;
    ++station.records;
    const std::string_view call = record.call_letters();
    if (!call.empty() &&
        std::find(station.calls.begin(), station.calls.end(), call) == station.calls.end())
        station.calls.emplace_back(call);
    if (record.report_class == IsdClass::other) {
        const std::string_view type = record.report_type();
        auto counted = station.skipped_types.find(type);
        if (counted == station.skipped_types.end())
            counted = station.skipped_types.emplace(std::string(type), 0).first;
        ++counted->second;
        return;
    }
    const std::int64_t hour = local_hour(record.utc_minutes, options_.offset_minutes);
    if (hour < kFirstHour || hour > kLastHour) {
        std::string why = "local time outside the years ";
        why += std::to_string(yearly_format::kFirstYear);
        why += "..";
        why += std::to_string(yearly_format::kLastYear);
        skip(Skip::bad_time, name, line.number, why, diagnostics);
        return;
    }
    station.hours.add(record, hour, sequence_++);
}

std::string Importer::stations_found() const {
    std::map<std::string_view, int> names;
    if (station_read_) names.emplace(station_, 0);
    for (const auto& [other, count] : other_stations_) names.emplace(other, 0);
    std::string list;
    std::size_t listed = 0;
    for (const auto& entry : names) {
        if (listed == kStationNamesListed) break;
        if (listed > 0) list += ", ";
        list.append(entry.first);
        ++listed;
    }
    if (names.size() > listed) {
        list += " and ";
        append_count(list, static_cast<std::int64_t>(names.size() - listed));
        list += " more";
    }
    return list;
}

std::string Importer::isd_stations_found() const {
    std::string list;
    std::size_t listed = 0;
    for (const auto& [id, station] : isd_stations_) {
        if (listed == kStationNamesListed) break;
        if (listed > 0) list += ", ";
        list += id;
        if (!station.calls.empty()) {
            list += " (";
            for (std::size_t i = 0; i < station.calls.size(); ++i) {
                if (i > 0) list += ' ';
                list += station.calls[i];
            }
            list += ')';
        }
        ++listed;
    }
    if (isd_stations_.size() > listed) {
        list += " and ";
        append_count(list, static_cast<std::int64_t>(isd_stations_.size() - listed));
        list += " more";
    }
    return list;
}

Importer::Outcome Importer::finish_isd(std::string& problem) {
    if (metar_read_) {
        problem = "the archives mix METAR reports and ISD records; import them separately";
        return Outcome::several_stations;
    }
    // The stations chosen: the only one; the one named; or those whose records carry the
    // call letters named (a station whose id changed over the years keeps its letters).
    std::vector<std::string_view> chosen;
    if (isd_option_.empty()) {
        if (isd_stations_.size() > 1) {
            problem = "the archives hold records of several stations (";
            problem += isd_stations_found();
            problem += "); choose one with --station";
            return Outcome::several_stations;
        }
        if (!isd_stations_.empty()) chosen.push_back(isd_stations_.begin()->first);
    } else {
        for (const auto& [id, station] : isd_stations_) {
            if (id == isd_option_ || std::find(station.calls.begin(), station.calls.end(),
                                               isd_option_) != station.calls.end())
                chosen.push_back(id);
        }
    }
    if (chosen.empty()) {
        problem = "no record of station ";
        problem += options_.station.empty() ? std::string_view("any") : options_.station;
        problem += " in the archives";
        if (!isd_stations_.empty() || !other_stations_.empty()) {
            problem += " (they hold ";
            problem += isd_stations_.empty() ? stations_found() : isd_stations_found();
            problem += ')';
        }
        return Outcome::no_report;
    }

    // The chosen stations' records as one; those of the others only counted.
    IsdHours hours(options_.offset_minutes);
    std::int64_t most_records = -1;
    for (auto& [id, station] : isd_stations_) {
        if (std::find(chosen.begin(), chosen.end(), id) == chosen.end()) {
            counts_.skipped[static_cast<std::size_t>(Skip::other_station)] += station.records;
            continue;
        }
        if (station.hours.records_added() > most_records) {
            most_records = station.hours.records_added();
            station_ = id;
            call_letters_ = station.calls.empty() ? std::string() : station.calls.front();
        }
        for (const auto& [type, count] : station.skipped_types) {
            counts_.skipped_types[type] += count;
            counts_.skipped[static_cast<std::size_t>(Skip::report_type)] += count;
        }
        hours.merge(std::move(station.hours));
    }
    isd_stations_.clear();
    counts_.skipped[static_cast<std::size_t>(Skip::not_chosen)] = hours.finish();
    const std::vector<IsdHourRecord>& records = hours.records();
    if (records.empty()) {
        problem = "no record of station ";
        problem += station_;
        problem += " to write: every one was skipped";
        return Outcome::no_report;
    }
    hours_.clear();
    hours_.reserve(records.size());
    for (const IsdHourRecord& record : records) {
        hours_.push_back({record.hour, record.fields});
        counts_.erroneous += record.quality.erroneous;
        counts_.suspect_dropped += record.quality.suspect_dropped;
        counts_.suspect_kept += record.quality.suspect_kept;
    }
    site_ = isd_site(records);
    counts_.used = static_cast<std::int64_t>(hours_.size());
    counts_.hours_written = hours_.back().hour - hours_.front().hour + 1;
    counts_.hours_without_report = counts_.hours_written - counts_.used;
    return Outcome::ready;
}

Importer::Outcome Importer::finish(std::string& problem) {
    if (isd_read_) return finish_isd(problem);
    if (options_.station.empty() && !other_stations_.empty()) {
        problem = "the archives hold reports of several stations (";
        problem += stations_found();
        problem += "); choose one with --station";
        return Outcome::several_stations;
    }
    if (reports_.empty()) {
        if (station_.empty()) {
            problem = "no report in the archives";
        } else if (!station_read_) {
            problem = "no report of station ";
            problem += station_;
            problem += " in the archives";
            if (!other_stations_.empty()) {
                problem += " (they hold ";
                problem += stations_found();
                problem += ')';
            }
        } else {
            problem = "no report of station ";
            problem += station_;
            problem += " to write: every one was skipped";
        }
        return Outcome::no_report;
    }

    Choice choice = choose_hours(std::move(reports_), options_.offset_minutes);
    reports_ = {};
    hours_ = std::move(choice.hours);
    counts_.skipped[static_cast<std::size_t>(Skip::same_time)] = choice.same_time;
    counts_.skipped[static_cast<std::size_t>(Skip::not_chosen)] = choice.not_chosen;
    counts_.used = static_cast<std::int64_t>(hours_.size());
    counts_.hours_written = hours_.back().hour - hours_.front().hour + 1;
    counts_.hours_without_report = counts_.hours_written - counts_.used;
    return Outcome::ready;
}

void Importer::write(std::ostream& out) const {
    out << heading_line(station_, options_.offset_minutes);
    write_records(out, hours_);
}

std::string Importer::summary() const {
    std::string text;
    if (site_ && site_->farthest > kIsdPositionTolerance) {
        text = "obs2met-import: station ";
        text += station_;
        text += ": ";
        append_count(text, site_->elsewhere);
        text += site_->elsewhere == 1 ? " record used lies" : " records used lie";
        text += " more than 0.01 degree from the position most of them carry, ";
        text += isd_degrees(site_->position.latitude, 'N', 'S');
        text += ' ';
        text += isd_degrees(site_->position.longitude, 'E', 'W');
        text += " (the farthest ";
        text += isd_degrees(site_->farthest, ' ', ' ');
        text.pop_back();
        text += " degree away), as when a neighbouring site's reports are merged in\n";
    }
    text += "obs2met-import: station ";
    text += station_;
    if (!call_letters_.empty()) {
        text += " (";
        text += call_letters_;
        text += ')';
    }
    if (site_) {
        text += " at ";
        text += isd_degrees(site_->position.latitude, 'N', 'S');
        text += ' ';
        text += isd_degrees(site_->position.longitude, 'E', 'W');
    }
    text += ", ";
    text += utc_offset_text(options_.offset_minutes);
    text += ": ";
    const std::string_view report = isd_read_ ? "record" : "report";
    append_count(text, counts_.read);
    text += ' ';
    text += report;
    text += counts_.read == 1 ? " read, " : "s read, ";
    append_count(text, counts_.used);
    text += " used; ";
    append_count(text, counts_.hours_written);
    text += counts_.hours_written == 1 ? " hour written, " : " hours written, ";
    append_count(text, counts_.hours_without_report);
    text += " without a ";
    text += report;
    text += "; skipped: ";
    bool any = false;
    for (std::size_t i = 0; i < kSkipReasons; ++i) {
        if (counts_.skipped[i] == 0) continue;
        if (any) text += ", ";
        append_count(text, counts_.skipped[i]);
        text += ' ';
        text += skip_label(static_cast<Skip>(i));
        if (static_cast<Skip>(i) == Skip::report_type) {
            text += " (";
            bool first = true;
            for (const auto& [type, count] : counts_.skipped_types) {
                if (!first) text += ", ";
                append_count(text, count);
                text += ' ';
                text += type.empty() ? std::string_view("without a type") : type;
                first = false;
            }
            text += ')';
        }
        any = true;
    }
    if (!any) text += "none";
    if (isd_read_) {
        text += "; values made missing by their quality code: ";
        append_count(text, counts_.erroneous);
        text += " erroneous";
        if (options_.drop_suspect) {
            text += ", ";
            append_count(text, counts_.suspect_dropped);
            text += " suspect";
        } else {
            text += "; suspect values kept: ";
            append_count(text, counts_.suspect_kept);
        }
        if (counts_.read_in_part > 0) {
            text += "; ";
            append_count(text, counts_.read_in_part);
            text += counts_.read_in_part == 1 ? " record read in part" : " records read in part";
        }
    }
    text += '\n';
    return text;
}

}  // namespace obs2met::import
