// Reading one yearly meteorological file (its layout: common/yearly_format.hpp) and
// keeping what a data-completeness report needs: every hour written with its class and
// wind, the days left out, the temperature range and the mixing heights.
//
// Every record of a file carries the same year and, unless the run took them from
// soundings, the same two mixing heights; each
// hour appears at most once and must be a real hour of the Gregorian calendar. A line
// longer than a record (48 columns and a CR) is malformed as soon as it passes that
// length, so that any file is read in bounded memory.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <common/calendar.hpp>
#include <common/missing.hpp>
#include <common/settings.hpp>
#include <common/yearly_format.hpp>

#include "report/wind.hpp"

namespace obs2met::report {

// Temperature and mixing heights in tenths (F6.1, F7.1).
inline constexpr long long kTenthsScale = 10;

// The 25.0 C that obs2met writes for a missing temperature, in tenths.
inline constexpr long long kStandInTenths =
    static_cast<long long>(kDefaultTemperature * kTenthsScale);

// Stability class counts: slots 0..6 for the classes 1..7 (A..G), then 9 and -9.
inline constexpr int kClassSlots = 9;
inline constexpr int kLetterClasses = 7;     // A..G
inline constexpr int kDeclinedSlot = 7;      // class 9
inline constexpr int kUnclassifiedSlot = 8;  // class -9
// The name of each slot on the page and in the tables.
inline constexpr std::array<std::string_view, kClassSlots> kClassNames{"A", "B", "C", "D", "E",
                                                                       "F", "G", "9", "-9"};

struct HourRecord {
    int year_of_century = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    long long vector = 0;  // 1e-4 degrees
    long long speed = 0;   // 1e-4 m/s
    long long temp = 0;    // tenths of a kelvin
    int kst = 0;
    long long rural_height = 0;  // tenths of a metre
    long long urban_height = 0;
};

// Reads one record by its 48-column layout (a CR after it is allowed); on failure
// `reason` says which field is wrong and how.
std::optional<HourRecord> parse_yearly_record(std::string_view line, std::string& reason);

// The slot 0..8 of a class 1..7, 9 or -9.
int class_slot(int kst);

// Mixing heights in tenths of a metre, rural and urban.
using Heights = std::pair<long long, long long>;

// The heights that obs2met writes for a setting: each rounded to F7.1 as the writer
// rounds it (the exact binary value, ties to even).
Heights heights_in_tenths(const MixingHeights& metres);

// Where the four-digit year of a file came from.
enum class YearSource {
    name,          // the file name, made by a pattern with %Y
    log,           // the log names a year with the records' two last digits
    century,       // the two digits alone: 50..99 are 19xx, 00..49 are 20xx
    log_left_out,  // a file without records: the log's year whose every day was left out
    unknown,       // a file without records that nothing names
};

// What is known of a file before it is read.
struct YearlyContext {
    std::vector<int> years_of_name;  // the years whose yearly name the file has; empty
                                     // for the fixed names, one year for a pattern with
                                     // %Y, two (19yy, 20yy) for one with %y alone
    std::vector<int> log_years;      // the years the log names
    std::optional<Heights> heights;  // the settings' heights, when they are known
    bool heights_vary = false;       // the run took the heights from soundings: any hour's
};

// The year of records whose year field holds `yy`: the name's year when the name names
// one, else the log's year ending in yy when the log names exactly one, else by the
// digits. Nothing when the name names years that do not end in yy.
std::optional<std::pair<int, YearSource>> year_of_records(int yy, const YearlyContext& context);

// The year nearest to 2000 that ends in `yy`: 50..99 are 19xx, 00..49 are 20xx.
constexpr int year_by_century(int yy) {
    return yy >= 50 ? 1900 + yy : 2000 + yy;
}

// An hour as the page counts it, in 16 bytes, as every hour of every year is kept for the
// tables (its mixing heights are the year's: YearStats::heights_of): its date, class and
// wind in bit-fields of one word. The fields of a record are at most nine columns with a
// point, so that their values scaled by their decimals stay within 10^8, well inside 32
// bits.
struct WrittenHour {
    std::uint32_t month : 4 = 0;
    std::uint32_t day : 5 = 0;
    std::uint32_t hour : 5 = 0;  // 1..24
    std::uint32_t class_slot : 4 = 0;
    // At the 25.0 C that obs2met writes for a missing temperature, and taken for it: every
    // such hour when the file is read, then only those whose observed temperature was
    // missing once the observation file is read.
    bool stand_in : 1 = false;
    std::uint32_t wind_kind : 2 = 0;    // WindKind
    std::uint32_t sector : 4 = 0;       // 0..15 when drawn
    std::uint32_t speed_class : 3 = 0;  // 0..5 when drawn
    std::int32_t speed = 0;             // 1e-4 m/s, as written (the missing code included)
    std::int32_t temperature = 0;       // tenths of a degree Celsius (kelvin less 273.0)
    std::int32_t vector = 0;            // 1e-4 degrees, as written (the missing code included)

    Date date(int year) const { return {year, static_cast<int>(month), static_cast<int>(day)}; }
    Wind wind() const {
        return {static_cast<WindKind>(wind_kind), static_cast<std::uint8_t>(sector),
                static_cast<std::uint8_t>(speed_class)};
    }
};

// Kelvin less 273.0 (not 273.15, as obs2met adds it), in tenths.
inline constexpr long long kKelvinOffsetTenths =
    static_cast<long long>(yearly_format::kKelvinOffset * kTenthsScale);

// A kelvin field above the missing limit (998) holds the missing code (999.0), in tenths;
// as degrees Celsius (kelvin less 273.0), in tenths, above kMissingAboveCelsius.
inline constexpr long long kMissingAboveKelvin = kMissingLimitInt * kTenthsScale;
inline constexpr long long kMissingAboveCelsius = kMissingAboveKelvin - kKelvinOffsetTenths;

// The fields of a written hour that hold the missing code, as bits.
inline constexpr unsigned kMissingVectorBit = 1u;
inline constexpr unsigned kMissingSpeedBit = 2u;
inline constexpr unsigned kMissingTemperatureBit = 4u;

// A written hour with the missing code in one field or more: the file says it is written,
// yet it lacks what the model needs.
struct MissingCodeHour {
    int month = 0;
    int day = 0;
    int hour = 0;         // 1..24
    unsigned fields = 0;  // kMissing..Bit
};

struct YearStats {
    std::optional<int> year;  // empty for a file without records that nothing names
    YearSource year_source = YearSource::unknown;
    std::vector<WrittenHour> written;  // in the file's order
    int hours_written = 0;
    std::vector<Date> days_left_out;  // days of the year without any record
    std::vector<Date> partial_days;   // days with some but not all of their 24 hours
    std::array<int, kClassSlots> class_hours{};
    Rose rose;
    std::optional<Heights> heights;              // as on every record; empty without records
    std::vector<MissingCodeHour> missing_codes;  // in the file's order
    // The mixing heights of each hour written, rural and urban in tenths of a metre, in
    // the order of `written`, only when the run took them from soundings; else every hour
    // holds `heights`.
    std::vector<std::array<std::int32_t, 2>> hour_heights;

    // The mixing heights of written[i].
    Heights heights_of(std::size_t i) const {
        if (hour_heights.empty()) return *heights;
        return {hour_heights[i][0], hour_heights[i][1]};
    }
};

// Reads a whole yearly file and counts it; nothing, with `reason` set ("line N: reason"),
// when a line is not a yearly record of the file. The hours go into `hours` (emptied
// first), so that the memory of another year's may serve again.
std::optional<YearStats> read_yearly(std::istream& in, const YearlyContext& context,
                                     std::string& reason, std::vector<WrittenHour> hours = {});

// Every day of a year.
std::vector<Date> all_days(int year);

}  // namespace obs2met::report
