/*
 * Fills an ObservationFile from a stream of records: each record lands in the hour slot of its
 * year, a later record of the same hour replacing the earlier one. When the stream ends, the years
 * are put in order and their counts and marks are derived from the hours. Opening a path wraps
 * this and turns failures into a problem text. The hours may be let go only after that derivation,
 * which reads them; the counts and marks stay usable.
 */
#include "report/observations.hpp"

#include <algorithm>
#include <memory>
#include <system_error>

#include "common/files.hpp"
#include "common/messages.hpp"
#include "grid/grid.hpp"
#include "input/reader.hpp"
#include "input/sky.hpp"

namespace obs2met::report {

namespace {

// A stream that writes nowhere: the reader's and the sky decoder's console lines are
// obs2met's to print, not the report's.
class NoOutput final : public std::streambuf {
  protected:
    // Any result but eof tells the stream that the character was taken, so it stays good.
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Finds the year or adds it. The reference holds only until the next year is added, since the
// vector may then move its entries.
ObservedYear& year_of(std::vector<ObservedYear>& years, int year) {
    const auto found = std::find_if(years.begin(), years.end(),
                                    [&](const ObservedYear& entry) { return entry.year == year; });
    if (found != years.end()) return *found;
    ObservedYear& entry = years.emplace_back();
    entry.year = year;
    // 12 x 31 x 24 = 8928 slots, all missing at first. Days that do not exist, such as 31 April,
    // have slots too, which keeps the slot arithmetic free of month lengths.
    entry.hours.resize(static_cast<std::size_t>(kMonthsInYear * kDaySlotsOfMonth * 24));
    return entry;
}

// The counts of a year from its hours.
void count(ObservedYear& year) {
    year.counts = {};
    for (int month = 1; month <= kMonthsInYear; ++month) {
        // Goes by the real month lengths, so 29 February is counted in leap years only.
        for (int day = 1; day <= days_in_month(year.year, month); ++day) {
            for (int hour = 1; hour <= 24; ++hour) {
                const ObservedHour& observed = year.at(month, day, hour);
                auto& cell = year.counts[static_cast<std::size_t>(month - 1)]
                                        [static_cast<std::size_t>(hour - 1)];
                const auto add = [&](Observed kind, bool present) {
                    if (present) ++cell[static_cast<std::size_t>(kind)];
                };
                add(Observed::records, observed.record);
                add(Observed::speed, observed.speed != kMissingReal);
                add(Observed::direction, observed.direction != kMissingInt);
                add(Observed::temperature, observed.temperature != kMissingReal);
                add(Observed::sky, observed.sky);
                const std::size_t slot = ObservedYear::hour_slot(month, day, hour);
                year.with_record[slot] = observed.record;
                year.with_temperature[slot] = observed.temperature != kMissingReal;
            }
        }
    }
}

}  // namespace

void read_observations(std::istream& in, ObservationFile& file) {
    NoOutput nowhere;
    std::ostream console(&nowhere);
    // The reader's block and a grid for the sky decoder: too large for the stack.
    const auto reader = std::make_unique<ObservationReader>();
    const auto grid = std::make_unique<Grid>();
    reset(*grid);
    // Without a heading the file keeps its zero records and no years.
    if (skip_heading(*reader, in) == HeadingStatus::missing) return;
    Observation record;
    while (read_observation(*reader, in, record, console) == ReadStatus::record) {
        // Counts repeats of an hour too, so this can exceed the number of hours with a record.
        ++file.records;
        ObservedYear& year = year_of(file.years, record.iyr);
        ObservedHour& hour =
            year.hours[ObservedYear::hour_slot(record.imon, record.iday, record.ihr)];
        hour.record = true;
        hour.speed = record.ws_tmp;
        hour.temperature = record.temp_tmp;
        hour.direction = record.wd_tmp;
        hour.variable = record.variable;
        // The cover as obs2met decodes it, from a cell cleared for this record.
        const std::size_t cell = HourlyReal::index(record.imon, record.iday, record.ihr);
        // The cell index has no year in it: without this clearing, a cover left by an earlier
        // record of the same month, day and hour, even of another year, could pass for this
        // record's.
        grid->cover.cells[cell] = kMissingReal;
        decode_sky(*grid, record, console);
        hour.sky = grid->cover.cells[cell] != kMissingReal;
    }
    std::sort(file.years.begin(), file.years.end(),
              [](const ObservedYear& a, const ObservedYear& b) { return a.year < b.year; });
    for (ObservedYear& year : file.years) count(year);
}

void read_observation_file(const std::filesystem::path& path, ObservationFile& file) {
    std::error_code failure;
    // Only the default name may be absent without a problem. The error_code form does not throw; a
    // failed check gives false and counts as absent.
    if (file.source == ObservationSource::fallback && !std::filesystem::exists(path, failure))
        return;
    file.found = true;
    InputFile input;
    if (!input.open(path)) {
        file.problem = file_problem("cannot open", file.name, input.error());
        return;
    }
    std::istream in(&input);
    read_observations(in, file);
    // A failed read also ends the record loop, so the error is asked for afterwards. What was read
    // until then is dropped, lest part of a file pass for the whole.
    if (!input.error().empty()) {
        file.problem = file_problem("cannot read", file.name, input.error());
        file.years.clear();
        file.records = 0;
        return;
    }
    file.read_through = true;
    // The one case where a problem stands beside read_through.
    if (file.records == 0) file.problem = file.name + " holds no observation record";
}

void let_hours_go(ObservationFile& file) {
    // Swapping with an empty vector releases the memory, which clear() would keep. After this at()
    // must not be called.
    for (ObservedYear& year : file.years) std::vector<ObservedHour>().swap(year.hours);
}

// The pointer goes into `file.years` and lasts only while that vector is unchanged.
const ObservedYear* observed_year(const ObservationFile& file, int year) {
    for (const ObservedYear& entry : file.years) {
        if (entry.year == year) return &entry;
    }
    return nullptr;
}

}  // namespace obs2met::report
