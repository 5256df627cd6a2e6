// libFuzzer target of obs2met-import: arbitrary bytes as one or two archives (split at the
// first NUL byte; either form, detected from its first line), imported as the program does,
// and every line alone through the METAR decoder. Besides crashes and sanitizer reports it
// traps when
//   - a decoded report has a field out of range or a sky that is not one of its forms;
//   - a diagnostic is not "NAME:LINE: reason", or the counts do not add up (every line
//     read is used or skipped for a reason, every hour from the first to the last is
//     written once);
//   - the file written is not a heading and then one record per consecutive hour that
//     the converter's reader takes without a complaint, every field in its range.
#include <array>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <common/calendar.hpp>
#include <common/observation_format.hpp>
#include <common/yearly_format.hpp>
#include <import/importer.hpp>
#include <import/metar.hpp>
#include <import/records.hpp>
#include <input/record.hpp>

#include "import_harness.hpp"

namespace {

namespace format = obs2met::observation_format;
using obs2met::fuzz::check;
using obs2met::fuzz::is_digit;

// Tenths of a degree, as a report gives them.
constexpr obs2met::fuzz::TemperatureRange kTemperatures{-999, 999};

void check_fields(const obs2met::import::Fields& fields) {
    obs2met::fuzz::check_fields(fields, kTemperatures);
}

// The diagnostics: one "NAME:LINE: reason" per line, LINE a positive number; as many as
// `expected_lines`, and up to `more` beside them.
void check_diagnostics(const std::string& text, std::int64_t expected_lines, std::int64_t more) {
    std::int64_t lines = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        check(end != std::string::npos);
        const std::string_view line(text.data() + start, end - start);
        check(line.starts_with("a:") || line.starts_with("b:"));
        std::size_t i = 2;
        check(i < line.size() && is_digit(line[i]) && line[i] != '0');
        while (i < line.size() && is_digit(line[i])) ++i;
        check(line.substr(i).starts_with(": ") && line.size() > i + 2);
        start = end + 1;
        ++lines;
    }
    check(lines >= expected_lines && lines <= expected_lines + more);
}

// One record line as written: the raw sky field shows its quotes.
void check_record_text(std::string_view line) {
    check(line.size() > 14 && line[13] == ' ');
    const std::string_view rest = line.substr(14);
    if (rest[0] == format::kSkyQuote) {
        const std::size_t close = rest.find(format::kSkyQuote, 1);
        check(close != std::string_view::npos);
        const std::string_view sky = rest.substr(1, close - 1);
        check(sky.find(' ') != std::string_view::npos);  // two or three layers
    }
}

// A record line alone: its eight fields read as the converter reads them.
void check_record_reads(const std::string& line) {
    check(line.ends_with('\n'));
    obs2met::RecordFields fields;
    check(obs2met::read_record(std::string_view(line).substr(0, line.size() - 1), fields) ==
          obs2met::LineKind::record);
    const int year = fields.year;
    const int month = fields.month;
    const float day = fields.day;
    const float hour = fields.hour;
    check(year >= obs2met::yearly_format::kFirstYear && year <= obs2met::yearly_format::kLastYear);
    check(month >= 1 && month <= 12 && day >= 1.0f &&
          day <= static_cast<float>(obs2met::days_in_month(year, month)) && hour >= 1.0f &&
          hour <= 24.0f);
    check_record_text(line.substr(0, line.size() - 1));
}

// The file written: the heading, then consecutive hours that the converter reads cleanly.
void check_file(const std::string& file, std::int64_t first_hour, std::int64_t hours) {
    check(file.starts_with("Station "));
    std::int64_t hour = first_hour;
    const std::string console = obs2met::fuzz::read_written_file(
        file, [&](const obs2met::Observation& record, const obs2met::Grid& grid) {
            const obs2met::import::RecordTime want = obs2met::import::record_time(hour++);
            check(record.iyr == want.date.year && record.imon == want.date.month &&
                  record.iday == want.date.day && record.ihr == want.hour);
            check(record.iyr >= obs2met::yearly_format::kFirstYear &&
                  record.iyr <= obs2met::yearly_format::kLastYear);
            check(record.temp_tmp == obs2met::kMissingReal ||
                  (record.temp_tmp >= -99.95f && record.temp_tmp <= 99.95f));
            check(record.ws_tmp == obs2met::kMissingReal ||
                  (record.ws_tmp >= 0.0f && record.ws_tmp < 998.0f));
            check(record.wd_tmp >= 0 &&
                  (record.wd_tmp <= 360 || record.wd_tmp == obs2met::kMissingInt));
            const float cover = grid.cover(record.imon, record.iday, record.ihr);
            check(cover == obs2met::kMissingReal || (cover >= 0.0f && cover <= 1.0f));
        });
    check(hour == first_hour + hours);
    // The reader's only possible remark: a first layer at height 000 under further layers.
    constexpr std::string_view kZeroHeight = "  Zero height\n";
    std::string remarks = console;
    for (std::size_t at; (at = remarks.find(kZeroHeight)) != std::string::npos;)
        remarks.erase(at, kZeroHeight.size());
    check(remarks.empty());

    std::size_t start = file.find('\n') + 1;
    while (start < file.size()) {
        const std::size_t end = file.find('\n', start);
        check(end != std::string::npos);
        check_record_text(std::string_view(file).substr(start, end - start));
        start = end + 1;
    }
}

// Imports the archives; gives the first station read when there were several.
std::string import(const std::vector<std::string_view>& archives, int offset,
                   const std::string& station) {
    obs2met::import::ImportOptions options;
    options.station = station;
    options.offset_minutes = offset;
    obs2met::import::Importer importer(options);
    std::ostringstream diagnostics;
    std::string refusal;
    for (std::size_t i = 0; i < archives.size(); ++i)
        obs2met::fuzz::read_archive(importer, archives[i], i, diagnostics, refusal);
    std::string problem;
    const bool ready = importer.finish(problem);
    check(ready || !problem.empty());
    const obs2met::import::ImportCounts counts = importer.counts();
    if (!ready) {
        check(counts.used == 0);
        return problem.starts_with("the archives hold reports of several stations")
                   ? importer.station()
                   : std::string();
    }
    // Diagnostics for the lines skipped as they were read (not for other stations, nor for
    // reports that gave way).
    using obs2met::import::Skip;
    const auto count = [&](Skip reason) {
        return counts.skipped[static_cast<std::size_t>(reason)];
    };
    // (none for ISD records of report types not used; one for the first ISD record of an
    // archive read in part)
    check_diagnostics(diagnostics.str(),
                      counts.skipped_total() - count(Skip::other_station) - count(Skip::same_time) -
                          count(Skip::not_chosen) - count(Skip::outside_years) -
                          count(Skip::report_type),
                      counts.read_in_part > 0 ? static_cast<std::int64_t>(archives.size()) : 0);
    check(counts.read == counts.used + counts.skipped_total());

    const obs2met::import::HourTable* table = importer.table(importer.station());
    obs2met::fuzz::check_hours_held(table, counts, kTemperatures);
    const std::int64_t first_hour = table->first_hour();
    const std::int64_t last_hour = table->last_hour();
    check(counts.hours_without_report == counts.hours_written - counts.used);

    // The whole file when it is short enough for a fuzzer's run; else its first hours, and
    // the record of every hour with a report on its own.
    constexpr std::int64_t kHoursChecked = 2000;
    std::ostringstream out;
    if (counts.hours_written <= kHoursChecked) {
        importer.write(out, importer.station());
        check_file(out.str(), first_hour, counts.hours_written);
        return {};
    }
    obs2met::import::HeadingSite site;
    site.station = importer.station();
    site.offset_minutes = offset;
    out << obs2met::import::heading_line(site);
    obs2met::import::write_records(out, *table, first_hour, first_hour + kHoursChecked - 1);
    check_file(out.str(), first_hour, kHoursChecked);
    for (std::int64_t hour = first_hour; hour <= last_hour; ++hour) {
        if (const obs2met::import::HeldReport* report = table->find(hour)) {
            const std::string line =
                obs2met::import::record_line(obs2met::import::record_time(hour), &report->fields);
            check_record_reads(line);
        }
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The decoder alone on every line.
    std::string reason;
    obs2met::fuzz::for_each_line(bytes, [&](std::string_view line, std::size_t) {
        const auto report = obs2met::import::decode_report(line, reason);
        if (report) {
            check(report->station.size() == 4);
            if (!report->nil) check_fields(report->fields);
        }
    });

    // One or two archives, with an offset picked by the size.
    const std::vector<std::string_view> archives = obs2met::fuzz::archives_of(bytes);
    constexpr std::array<int, 6> kOffsets{-8 * 60, 0, 5 * 60 + 30, 9 * 60, -14 * 60, 14 * 60};
    const int offset = kOffsets[size % kOffsets.size()];
    const std::string first_station = import(archives, offset, "");
    if (!first_station.empty()) import(archives, offset, first_station);
    return 0;
}
