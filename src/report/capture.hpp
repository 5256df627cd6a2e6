// Data capture: what became of every hour of a year (written as observed, written after
// a fill, not written), from the yearly file and the log's fill lines, and the capture of
// each calendar quarter.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "report/log.hpp"
#include "report/yearly_reader.hpp"

namespace obs2met::report {

// The states of an hour, in the order of the legend.
enum class HourState {
    observed,     // written, nothing filled
    filled_one,   // written after one quantity was filled
    filled_two,   // two quantities
    filled_more,  // three or four
    not_written,  // in a day left out, or missing from a day with only some hours
};
inline constexpr int kHourStates = 5;

// Every hour of one year, day by day.
struct CaptureCalendar {
    int year = 0;
    // [day of year - 1][hour - 1]: bit q set when quantity q (log order) was filled at that
    // hour; kWrittenBit when the hour is in the yearly file.
    std::vector<std::array<unsigned char, 24>> cells;
    std::array<int, kHourStates> hours{};  // hours in each state
    int days_left_out = 0;                 // days without any hour written
    int fills_not_written = 0;             // fill lines for hours not written

    HourState state(int day_of_year, int hour) const;
};
inline constexpr unsigned char kWrittenBit = 1u << kQuantityCount;
// Set for a written hour without a temperature: at the 25.0 C that stands in for a missing
// one (a measured 25.0 C cannot be told from it), or holding the missing code.
inline constexpr unsigned char kNoTemperatureBit = 1u << (kQuantityCount + 1);

// The name of the temperature in the tables of quarters, beside the log's quantities.
inline constexpr std::string_view kTemperatureName = "TEMP";

// The calendar of a year that is known; `log` may be null (no log, or no line of the year).
CaptureCalendar capture_calendar(int year, const YearStats& stats, const LogYear* log);

// One calendar quarter: hours in it, written, and of the written hours those where each
// quantity was filled and those without a temperature (never filled: present before
// substitution is present after it).
struct QuarterCapture {
    int quarter = 0;  // 1..4
    int hours = 0;
    int written = 0;
    std::array<int, kQuantityCount> filled{};
    int no_temperature = 0;

    int temperature_present() const { return written - no_temperature; }
};
std::array<QuarterCapture, 4> quarterly_capture(const CaptureCalendar& calendar);

// The mark reviewers check: a part under 90 % of the whole (exactly, before rounding).
constexpr bool under_ninety_percent(long long part, long long whole) {
    return whole > 0 && part * 10 < whole * 9;
}

// A part that leaves more than a quarter of the whole out: a season or a quarter built on
// under 75 % of its hours (exactly, before rounding).
constexpr bool under_three_quarters(long long part, long long whole) {
    return whole > 0 && part * 4 < whole * 3;
}

// The quarter's figures that fall under 90 %: the hours written, the temperature present,
// or, when the fills are known (`fills_known`: a log was read), a quantity present before
// substitution (written less filled).
bool quarter_flagged(const QuarterCapture& quarter, bool fills_known);

}  // namespace obs2met::report
