#include "import/importer.hpp"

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
    : options_(std::move(options)), station_(options_.station) {}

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

void Importer::read_archive(std::istream& in, std::string_view name, std::ostream& diagnostics) {
    ArchiveReader reader(*in.rdbuf());
    ArchiveLine line;
    std::string reason;
    while (reader.next(line)) {
        ++counts_.read;
        if (!line.ok) {
            skip(line.skip, name, line.number, line.reason, diagnostics);
            continue;
        }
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

Importer::Outcome Importer::finish(std::string& problem) {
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
    std::string text = "obs2met-import: station ";
    text += station_;
    text += ", ";
    text += utc_offset_text(options_.offset_minutes);
    text += ": ";
    append_count(text, counts_.read);
    text += counts_.read == 1 ? " report read, " : " reports read, ";
    append_count(text, counts_.used);
    text += " used; ";
    append_count(text, counts_.hours_written);
    text += counts_.hours_written == 1 ? " hour written, " : " hours written, ";
    append_count(text, counts_.hours_without_report);
    text += " without a report; skipped: ";
    bool any = false;
    for (std::size_t i = 0; i < kSkipReasons; ++i) {
        if (counts_.skipped[i] == 0) continue;
        if (any) text += ", ";
        append_count(text, counts_.skipped[i]);
        text += ' ';
        text += skip_label(static_cast<Skip>(i));
        any = true;
    }
    if (!any) text += "none";
    text += '\n';
    return text;
}

}  // namespace obs2met::import
