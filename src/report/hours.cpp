/*
 * Writes a CSV row for each written hour of the years that are known, with the source of its
 * speed, direction and temperature. For each section fills_of spreads the log's fills over a table
 * indexed by slot_of, and write_hour reads the hour's entry from it. One Row is used throughout:
 * its field methods append at a shared position and leave a comma behind, and write ends the row
 * and resets the position for the next.
 */
#include "report/hours.hpp"

#include <array>
#include <charconv>
#include <string_view>
#include <vector>

#include "report/csv.hpp"

namespace obs2met::report {

namespace {

constexpr std::string_view kObserved = "observed";
constexpr std::string_view kFilled = "filled";
constexpr std::string_view kStandIn = "stand-in";
constexpr std::string_view kMissing = "missing";
constexpr std::string_view kUnknown = "unknown";

// The log's fills of one year by hour slot: a bit per quantity; without a log (none, or
// another run's, left out) the fills are not known.
constexpr unsigned kSpeedFilled = 1u;
constexpr unsigned kDirectionFilled = 2u;
// A bit of its own, so that an hour with no known fills is not mistaken for one that was not
// filled.
constexpr unsigned kFillsUnknown = 4u;
// Each month gets 31 days, so a slot needs no month lengths or leap years; the slots of days that
// do not exist stay unused.
constexpr std::size_t kSlots = static_cast<std::size_t>(kMonthsInYear) * 31 * 24;

std::size_t slot_of(int month, int day, int hour) {
    // All three count from 1: month 3, day 2, hour 5 is (2 * 31 + 1) * 24 + 4 = 1516. Values
    // outside their ranges would give another hour's slot or one beyond the table.
    return (static_cast<std::size_t>(month - 1) * 31 + static_cast<std::size_t>(day - 1)) * 24 +
           static_cast<std::size_t>(hour - 1);
}

std::vector<unsigned char> fills_of(const YearSection& section, bool log_read) {
    // When a log was read but this section has none, the bits stay zero and its hours count as not
    // filled.
    std::vector<unsigned char> fills(kSlots, log_read ? 0 : kFillsUnknown);
    if (!section.log) return fills;
    constexpr int kWindSpeed = 0;  // log_format::kQuantities: WS, COVER, HEIGHT, WD
    constexpr int kDirection = 3;
    for (const Fill& fill : section.log->fills) {
        // Checked before slot_of is called: hour 25 of 1 January would otherwise mark hour 1 of 2
        // January.
        if (!is_date(section.log->year, fill.month, fill.day) || fill.hour < 1 || fill.hour > 24)
            continue;
        // Bits are added with or, so an hour with both quantities filled keeps both, and a
        // repeated fill changes nothing.
        auto& bits = fills[slot_of(fill.month, fill.day, fill.hour)];
        if (fill.quantity == kWindSpeed) bits |= kSpeedFilled;
        if (fill.quantity == kDirection) bits |= kDirectionFilled;
    }
    return fills;
}

// A row built in place, field by field.
class Row {
  public:
    void text(std::string_view field) {
        for (const char c : field) line_[size_++] = c;
        line_[size_++] = ',';
    }
    void integer(long long value) {
        size_ = static_cast<std::size_t>(
            std::to_chars(line_.data() + size_, line_.data() + kWidth, value).ptr - line_.data());
        line_[size_++] = ',';
    }
    // `value` scaled by 10^decimals, written with its decimals ("-3.0000").
    void scaled(long long value, int decimals) {
        long long scale = 1;
        for (int d = 0; d < decimals; ++d) scale *= 10;
        // The sign is written apart because the whole part can be zero: -5000 with 4 decimals has
        // the whole part 0, which would lose it.
        if (value < 0) line_[size_++] = '-';
        const long long magnitude = value < 0 ? -value : value;
        integer(magnitude / scale);
        // integer has just left a comma here; the point replaces it, and size_ then stands at the
        // first decimal.
        line_[size_ - 1] = '.';
        long long fraction = magnitude % scale;
        // Filling from the last decimal back keeps the leading zeros: 500 with 4 decimals is
        // written as 0.0500.
        for (int d = decimals - 1; d >= 0; --d) {
            line_[size_ + static_cast<std::size_t>(d)] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        // Moved only after the loop, which places its digits relative to the old position.
        size_ += static_cast<std::size_t>(decimals);
        line_[size_++] = ',';
    }
    void empty() { line_[size_++] = ','; }
    // Ends the row (its last comma becomes the line end) and writes it.
    void write(std::ostream& csv) {
        // Needs at least one field in the row, since the character before size_ is overwritten.
        line_[size_ - 1] = '\n';
        csv.write(line_.data(), static_cast<std::streamsize>(size_));
        size_ = 0;
    }
    void clear() { size_ = 0; }

  private:
    static constexpr std::size_t kWidth = 512;
    std::array<char, kWidth> line_{};
    std::size_t size_ = 0;
};

// The class as the record holds it: 1..7, 9 or -9.
int class_of(int slot) {
    if (slot < kLetterClasses) return slot + 1;
    return slot == kDeclinedSlot ? 9 : -9;
}

void write_hour(Row& row, const WrittenHour& hour, const Heights& heights, unsigned fills) {
    row.integer(hour.month);
    row.integer(hour.day);
    row.integer(hour.hour);
    // A missing vector is still written as it stands; only the direction derived from it is left
    // empty, which keeps the columns in place.
    const bool vector_missing = hour.vector > kMissingAboveVector;
    row.scaled(hour.vector, 4);
    if (vector_missing) {
        row.empty();
    } else {
        row.scaled(direction_from(hour.vector), 4);
    }
    row.scaled(hour.speed, 4);
    // The offset is in tenths like the temperature, so the sum is exact in integers.
    row.scaled(hour.temperature + kKelvinOffsetTenths, 1);
    row.integer(class_of(hour.class_slot));
    row.scaled(heights.first, 1);
    row.scaled(heights.second, 1);
    const bool unknown = (fills & kFillsUnknown) != 0;
    // The order of the tests matters: a value above the limit is missing even if the log filled it
    // or no log is known, and the fill bit counts only when the fills are known.
    row.text(hour.speed > kMissingAboveSpeed ? kMissing
             : unknown                       ? kUnknown
             : (fills & kSpeedFilled) != 0   ? kFilled
                                             : kObserved);
    row.text(vector_missing                    ? kMissing
             : unknown                         ? kUnknown
             : (fills & kDirectionFilled) != 0 ? kFilled
                                               : kObserved);
    // The temperature's source comes from the hour itself, not from the fill bits, so it is not
    // unknown when there is no log.
    row.text(hour.temperature > kMissingAboveCelsius ? kMissing
             : hour.stand_in                         ? kStandIn
                                                     : kObserved);
}

}  // namespace

void write_hours(std::ostream& csv, const Report& report) {
    // The column order must match the rows: file and year from the key, then the fields in the
    // order write_hour adds them.
    csv << "file,year,month,day,hour,flow_vector,wind_from,speed,temperature_k,class,"
           "rural_mixing_height,urban_mixing_height,speed_source,direction_source,"
           "temperature_source\n";
    Row row;
    for (const YearSection& section : report.years) {
        if (!section.stats.year) continue;  // a file without records
        const std::vector<unsigned char> fills = fills_of(section, report.log_read);
        // Two columns joined once for the whole section; text adds only the comma after them, so
        // they can go in as one field.
        const std::string key = csv_field(section.file) + "," + std::to_string(*section.stats.year);
        const std::vector<WrittenHour>& written = section.stats.written;
        for (std::size_t i = 0; i < written.size(); ++i) {
            const WrittenHour& hour = written[i];
            row.text(key);
            write_hour(row, hour, section.stats.heights_of(i),
                       fills[slot_of(hour.month, hour.day, hour.hour)]);
            row.write(csv);
        }
    }
}

}  // namespace obs2met::report
