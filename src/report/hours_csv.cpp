/*
 * Writes the written hours of each known year as CSV rows, gathered in a block of 64 KiB so that
 * the stream gets many rows at a time. For each section write_hours builds a table of fills, then
 * puts the key and write_hour's fields into Rows for each hour. The field methods append at the
 * shared position size_, each leaving a comma that end_row turns into the line end. Rows can
 * remain in the block after end_row, so a last write has to follow the loop.
 */
#include "report/hours_csv.hpp"

#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "report/csv_tables.hpp"
#include "report/number_text.hpp"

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
// Kept apart from the two fill bits so that write_hour can tell an hour not filled from one whose
// fills are not known.
constexpr unsigned kFillsUnknown = 4u;
// Room for 31 days in each month, which keeps slot_of free of month lengths; slots of dates that
// do not exist are not used.
constexpr std::size_t kSlots = static_cast<std::size_t>(kMonthsInYear) * 31 * 24;

std::size_t slot_of(int month, int day, int hour) {
    // Hour 1 of 1 January is slot 0 and hour 1 of 1 February is 31 * 24 = 744. The arguments must
    // be in range, as nothing is checked here.
    return (static_cast<std::size_t>(month - 1) * 31 + static_cast<std::size_t>(day - 1)) * 24 +
           static_cast<std::size_t>(hour - 1);
}

std::vector<unsigned char> fills_of(const YearSection& section, bool log_read) {
    // log_read settles the starting value for the whole table: without it the unknown bit stays
    // set beside any fill bits added below.
    std::vector<unsigned char> fills(kSlots, log_read ? 0 : kFillsUnknown);
    if (!section.log) return fills;
    constexpr int kWindSpeed = 0;  // log_format::kQuantities: WS, COVER, HEIGHT, WD
    constexpr int kDirection = 3;
    for (const Fill& fill : section.log->fills) {
        // A date or hour out of range would mark another hour's slot or write past the table, so
        // such a fill is passed over.
        if (!is_date(section.log->year, fill.month, fill.day) || fill.hour < 1 || fill.hour > 24)
            continue;
        auto& bits = fills[slot_of(fill.month, fill.day, fill.hour)];
        if (fill.quantity == kWindSpeed) bits |= kSpeedFilled;
        if (fill.quantity == kDirection) bits |= kDirectionFilled;
    }
    return fills;
}

// Rows built in place, field by field, many to a block that is written out whole.
class Rows {
  public:
    void text(std::string_view field) {
        // Copies without looking at the space left: it relies on end_row having kept kRowRoom
        // bytes free, which must hold the whole row.
        std::memcpy(block_.data() + size_, field.data(), field.size());
        size_ += field.size();
        block_[size_++] = ',';
    }
    void integer(long long value) {
        // to_chars returns a pointer just past the last digit, so its distance from the block's
        // start is the new size_.
        size_ = static_cast<std::size_t>(
            std::to_chars(block_.data() + size_, block_.data() + kSize, value).ptr - block_.data());
        block_[size_++] = ',';
    }
    // `value` scaled by 10^kDecimals, written with its decimals ("-3.0000", "0.0500").
    template <int kDecimals>
    void scaled(long long value) {
        static_assert(kDecimals >= 1 && kDecimals <= 8);
        constexpr auto kUnit = static_cast<unsigned long long>(power_of_ten(kDecimals));
        char* p = block_.data() + size_;
        // Written before the division, as the whole part of a value such as -0.5 is 0 and carries
        // no sign.
        if (value < 0) *p++ = '-';
        // Negated as unsigned because the magnitude of the lowest long long does not fit a long
        // long.
        const auto magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                         : static_cast<unsigned long long>(value);
        p = std::to_chars(p, block_.data() + kSize, magnitude / kUnit).ptr;
        *p = '.';
        // The decimals from the last up, with their leading zeros.
        unsigned long long rest = magnitude % kUnit;
        // p stays on the point, so p[d] is decimal d: 500 with 4 decimals puts 0, 0, 5, 0 into
        // p[4] down to p[1], giving 0.0500.
        for (int d = kDecimals; d > 0; --d) {
            p[d] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        p[kDecimals + 1] = ',';
        // From the point on come the point itself, the decimals and the comma, hence kDecimals +
        // 2.
        size_ = static_cast<std::size_t>(p + kDecimals + 2 - block_.data());
    }
    void empty() { block_[size_++] = ','; }
    // Ends the row (its last comma becomes the line end); writes the block out when
    // another row might not fit.
    void end_row(std::ostream& csv) {
        // At least one field must have been added, or there is no comma to replace.
        block_[size_ - 1] = '\n';
        // With 65536 bytes and 4096 kept free, the block goes out once size_ passes 61440; a row
        // is thus not split between two writes.
        if (size_ + kRowRoom > kSize) write(csv);
    }
    void write(std::ostream& csv) {
        csv.write(block_.data(), static_cast<std::streamsize>(size_));
        size_ = 0;
    }

  private:
    static constexpr std::size_t kSize = 1u << 16;
    static constexpr std::size_t kRowRoom = 4096;  // far more than a row takes
    std::array<char, kSize> block_{};
    std::size_t size_ = 0;
};

// The class as the record holds it: 1..7, 9 or -9.
int class_of(int slot) {
    // Slots count from 0 and classes from 1, so slot 0 is written as 1.
    if (slot < kLetterClasses) return slot + 1;
    return slot == kDeclinedSlot ? 9 : -9;
}

void write_hour(Rows& row, const WrittenHour& hour, const Heights& heights, unsigned fills) {
    row.integer(hour.month);
    row.integer(hour.day);
    row.integer(hour.hour);
    // Decided once for two columns: it leaves the direction empty here and names its source as
    // missing below.
    const bool vector_missing = hour.vector > kMissingAboveVector;
    row.scaled<4>(hour.vector);
    if (vector_missing) {
        row.empty();
    } else {
        row.scaled<4>(direction_from(hour.vector));
    }
    row.scaled<4>(hour.speed);
    // Both terms are in tenths, so the conversion is an integer sum without rounding.
    row.scaled<1>(hour.temperature + kKelvinOffsetTenths);
    row.integer(class_of(hour.class_slot));
    row.scaled<1>(heights.first);
    row.scaled<1>(heights.second);
    const bool unknown = (fills & kFillsUnknown) != 0;
    // Missing is tested first, so it shows even where the log filled the hour or the fills are
    // unknown; the unknown bit comes next, before the fill bit is relied on.
    row.text(hour.speed > kMissingAboveSpeed ? kMissing
             : unknown                       ? kUnknown
             : (fills & kSpeedFilled) != 0   ? kFilled
                                             : kObserved);
    row.text(vector_missing                    ? kMissing
             : unknown                         ? kUnknown
             : (fills & kDirectionFilled) != 0 ? kFilled
                                               : kObserved);
    row.text(hour.temperature > kMissingAboveCelsius ? kMissing
             : hour.stand_in                         ? kStandIn
                                                     : kObserved);
}

}  // namespace

void write_hours(std::ostream& csv, const Report& report) {
    // Goes straight to the stream while the block is still empty, so it comes before the rows. Its
    // names must keep the order of the key and of write_hour's fields.
    csv << "file,year,month,day,hour,flow_vector,wind_from,speed,temperature_k,class,"
           "rural_mixing_height,urban_mixing_height,speed_source,direction_source,"
           "temperature_source\n";
    const auto rows = std::make_unique<Rows>();  // a block too large for the stack
    Rows& row = *rows;
    for (const YearSection& section : report.years) {
        if (!section.stats.year) continue;  // a file without records
        const std::vector<unsigned char> fills = fills_of(section, report.log_read);
        // File and year do not change within a section, so they are joined once and added to each
        // row as one piece.
        const std::string key = csv_field(section.file) + "," + std::to_string(*section.stats.year);
        const std::vector<WrittenHour>& written = section.stats.written;
        for (std::size_t i = 0; i < written.size(); ++i) {
            const WrittenHour& hour = written[i];
            row.text(key);
            write_hour(row, hour, section.stats.heights_of(i),
                       fills[slot_of(hour.month, hour.day, hour.hour)]);
            row.end_row(csv);
        }
    }
    // Writes the rows left since the block last went out; without it the end of the table would be
    // lost. With no rows left, size_ is 0 and nothing is added.
    row.write(csv);
}

}  // namespace obs2met::report
