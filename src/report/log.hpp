// Reading the substitution log (its layout: common/log_format.hpp): the heading, the
// settings line that obs2met writes in line 2 when a setting differs from its default,
// one line per filled hour (" WS     replaced at 2000   3 10  4    7.00 HOUR "), one
// line per day's mixing heights in a run with soundings (" Mixing heights for : 2015  6
// 3   own 2015060300   19.0   29.6    50   141  2592") and one line per day left out
// (" *** Missing data for : 2001  3  3"), grouped by the year that each line names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include <common/calendar.hpp>
#include <common/log_format.hpp>

#include "report/run_settings.hpp"

namespace obs2met::report {

// The filled quantities in the log's order (WS, COVER, HEIGHT, WD) and the two methods
// (HOUR, DAY), as log_format::kQuantities and log_format::change_code number them.
inline constexpr int kQuantityCount = static_cast<int>(log_format::kQuantities.size());
inline constexpr int kMethodCount = static_cast<int>(log_format::change_code.size());

// A log line is far shorter than this; a longer one is not a log line.
inline constexpr std::size_t kLongestLogLine = 4096;

// One filled hour.
// In 16 bytes, as a long run's log holds a fill for many of its hours.
struct Fill {
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t quantity = 0;  // index into log_format::kQuantities
    std::uint8_t method = 0;    // index into log_format::change_code
    long long value = 0;        // the new value, scaled by 10^decimals of its quantity
};

// Where a day's mixing heights came from, as the log's daily line names it (the order of
// log_format::kMixingSources).
enum class MixingSource { own, fill, constant };
inline constexpr int kMixingSourceCount = static_cast<int>(log_format::kMixingSources.size());

// One day's mixing heights (a run with soundings writes a line for every day of a year).
struct MixingDayLine {
    Date date;
    MixingSource source = MixingSource::constant;
    int rural_morning = 0;  // metres
    int urban_morning = 0;
    int afternoon = 0;
};

struct LogYear {
    int year = 0;
    // substitutions[quantity][method]
    std::array<std::array<int, kMethodCount>, kQuantityCount> substitutions{};
    std::vector<Fill> fills;                 // in the log's order
    std::vector<Date> incomplete_days;       // the days the log reports missing data for
    std::vector<MixingDayLine> mixing_days;  // with soundings: one per day, in the log's order
};

struct LogReading {
    std::vector<LogYear> years;                // in the order their first line appears
    std::optional<RecordedSettings> settings;  // line 2, when it is a settings line
};

// Reads a whole log; nothing, with `reason` set ("line N: reason"), when it is none.
std::optional<LogReading> read_log(std::istream& in, std::string& reason);

// Total substitutions of a year.
int substitution_total(const LogYear& year);

// "HOUR", "DAY": a method's label without its trailing blanks.
std::string_view method_name(int method);

}  // namespace obs2met::report
