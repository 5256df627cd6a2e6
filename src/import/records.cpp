/*
 * Turns the hourly weather table into fixed-column text: a heading line, then one line for each
 * hour of a range. Records are laid out field by field in a small stack buffer, and the
 * single-record and range writers share that layout, so both give the same text for the same hour.
 * The range writer walks the hours in order, looks each up in the table, gathers the lines in a
 * block and hands full blocks straight to the stream's buffer. A failed write shows only in the
 * stream's state, not in the returned count.
 */
#include "import/records.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include <common/observation_format.hpp>
#include <common/settings.hpp>
#include <common/utc_offset.hpp>

namespace obs2met::import {

namespace {

namespace format = observation_format;

// Columns of the fields, each right-aligned but the sky (left-aligned after one blank).
using format::kDateWidth;
using format::kSkyColumns;
using format::kSpeedWidth;
using format::kTemperatureWidth;
using format::kYearWidth;
// Columns the direction takes with its leading blanks; `format::kDirectionWidth` is the number of
// its digits.
constexpr std::size_t kDirectionWidth = format::kDirectionColumns;
// Must hold the widest record with its LF, because `Line` writes without a bounds check. The usual
// record takes 54: 4 + 3 * 3 + 1 + 22 + 6 + 6 + 5 + 1.
constexpr std::size_t kLongestRecord = 64;

// A record built in place.
class Line {
  public:
    // Right-aligned in its width; a text that fills it still gets one blank before it, so
    // that no field runs into the one before.
    void right(std::string_view text, std::size_t width) {
        for (std::size_t n = text.size(); n < width; ++n) put(' ');
        // In width 6, "31.1" gets two blanks from the loop, while "-100.0" gets this one and moves
        // the rest of the line right by a column. At the start of the line there is nothing to
        // separate, so a four-digit year begins in the first column.
        if (text.size() >= width && length_ > 0) put(' ');
        put(text);
    }
    void integer(int value, std::size_t width) {
        std::array<char, 12> digits{};
        const auto result = std::to_chars(digits.begin(), digits.end(), value);
        right({digits.data(), static_cast<std::size_t>(result.ptr - digits.data())}, width);
    }
    // Tenths as a number with one decimal; a zero is 0.0, never -0.0.
    void tenths(int value, std::size_t width) {
        std::array<char, 16> text{};
        char* p = text.data();
        // The sign is written apart because the whole part can lose it: -5 / 10 is 0, yet -5 must
        // read "-0.5".
        if (value < 0) *p++ = '-';
        const int magnitude = value < 0 ? -value : value;
        p = std::to_chars(p, text.data() + text.size(), magnitude / 10).ptr;
        *p++ = '.';
        *p++ = static_cast<char>('0' + magnitude % 10);
        right({text.data(), static_cast<std::size_t>(p - text.data())}, width);
    }
    void put(std::string_view text) {
        std::copy(text.begin(), text.end(), data_.begin() + length_);
        length_ += text.size();
    }
    void put(char c) { data_[length_++] = c; }
    // `column` counts from the start of the line; a line already past it is left as it is.
    void pad_to(std::size_t column) {
        while (length_ < column) put(' ');
    }
    std::size_t length() const { return length_; }
    std::string_view text() const { return {data_.data(), length_}; }

  private:
    std::array<char, kLongestRecord> data_{};
    std::size_t length_ = 0;
};

void build_record(Line& line, const RecordTime& time, const Fields* fields) {
    line.integer(time.date.year, kYearWidth);
    line.integer(time.date.month, kDateWidth);
    line.integer(time.date.day, kDateWidth);
    line.integer(time.hour, kDateWidth);
    // The sky is left-aligned and so brings no leading blank of its own.
    line.put(' ');
    const std::size_t sky_start = line.length();
    if (fields == nullptr) {
        line.put(format::kMissingSky);
        line.pad_to(sky_start + kSkyColumns);
        line.right(format::kMissingTemperature, kTemperatureWidth);
        line.right(format::kMissingSpeed, kSpeedWidth);
        line.right(format::kMissingDirection, kDirectionWidth);
    } else {
        // Two or three layers have blanks between them, which would otherwise read as separate
        // fields.
        const bool quoted = fields->layers > 1;
        if (quoted) line.put(format::kSkyQuote);
        line.put(fields->sky_text());
        if (quoted) line.put(format::kSkyQuote);
        line.pad_to(sky_start + kSkyColumns);
        // The marker has to be caught before formatting, or it would print as the number -3276.8.
        if (fields->temperature == kNoValue) {
            line.right(format::kMissingTemperature, kTemperatureWidth);
        } else {
            line.tenths(fields->temperature, kTemperatureWidth);
        }
        if (fields->speed == kNoValue) {
            line.right(format::kMissingSpeed, kSpeedWidth);
        } else {
            line.tenths(fields->speed, kSpeedWidth);
        }
        if (fields->direction == kNoValue) {
            line.right(format::kMissingDirection, kDirectionWidth);
        } else if (fields->direction == kVariable) {
            line.right(format::kVariableDirection, kDirectionWidth);
        } else {
            const int d = fields->direction;
            // Three digits with leading zeros, 50 as "050". Both negative codes are handled above,
            // since this arithmetic gives digits only for 0 to 999.
            const std::array<char, format::kDirectionWidth> digits{
                static_cast<char>('0' + d / 100), static_cast<char>('0' + d / 10 % 10),
                static_cast<char>('0' + d % 10)};
            line.right({digits.data(), digits.size()}, kDirectionWidth);
        }
    }
    line.put('\n');
}

}  // namespace

std::string heading_line(const HeadingSite& site) {
    std::string line = "Station ";
    line.append(site.station);
    line += ", local standard time ";
    line += utc_offset_text(site.offset_minutes);
    if (!site.zone.empty()) {
        line += " (";
        line.append(site.zone);
        line += ')';
    }
    line += ": year month day hour(1-24) sky temp_C ws_m/s wd";
    line += kSettingsLabel;
    append_setting(line, kStationKey, site.station);
    if (site.xlat) append_setting(line, kLatitudeKey, latitude_text(*site.xlat));
    if (site.xlon) append_setting(line, kLongitudeKey, longitude_text(*site.xlon));
    append_setting(line, kUtcOffsetKey, utc_offset_setting_text(site.offset_minutes));
    line += '\n';
    return line;
}

std::string record_line(const RecordTime& time, const Fields* fields) {
    Line line;
    build_record(line, time, fields);
    return std::string(line.text());
}

std::int64_t write_records(std::ostream& out, const HourTable& table, std::int64_t first,
                           std::int64_t last) {
    if (last < first) return 0;
    std::streambuf& buffer = *out.rdbuf();
    std::string block;
    constexpr std::size_t kFlushAt = 1 << 16;
    // A block is below `kFlushAt` before each append, so one more record fits without
    // reallocating.
    block.reserve(kFlushAt + kLongestRecord);
    bool failed = false;
    const auto flush = [&] {
        const auto size = static_cast<std::streamsize>(block.size());
        // After the first failure nothing more is sent, but the block is still emptied, so it
        // stays bounded while the loop runs on.
        if (!failed && buffer.sputn(block.data(), size) != size) failed = true;
        block.clear();
    };

    std::int64_t written = 0;
    // Converted once and then stepped along with `hour`; the first pass must not step it.
    RecordTime time = record_time(first);
    for (std::int64_t hour = first; hour <= last; ++hour, ++written) {
        if (hour != first) {
            // The next hour: hour 24 is followed by hour 1 of the next day.
            if (time.hour == observation_format::kLastHour) {
                time = {next_day(time.date), observation_format::kFirstHour};
            } else {
                ++time.hour;
            }
        }
        const HeldReport* held = table.find(hour);
        Line line;
        build_record(line, time, held != nullptr ? &held->fields : nullptr);
        block.append(line.text());
        if (block.size() >= kFlushAt) flush();
    }
    flush();
    if (failed) out.setstate(std::ios::badbit);
    return written;
}

}  // namespace obs2met::import
