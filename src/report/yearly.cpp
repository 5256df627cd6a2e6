/*
 * Reads a yearly file record by record, checks each one and adds it to the counts in YearStats.
 * parse_record judges a line by itself; read_yearly then holds it against the calendar, the year
 * of the first record and the hours already met. The first fault ends the reading with its text in
 * error, and the counts gathered until then stay in the result. Two tables carry state between
 * lines: the line each hour was met on, and the number of hours met on each day, from which the
 * missing and partial days are found at the end.
 */
#include "report/yearly.hpp"

#include <algorithm>
#include <bitset>
#include <string>

#include "report/fields.hpp"

namespace obs2met::report {

namespace {

constexpr std::size_t kRecordLength = 48;
// Compared as text, blanks included, so the same height written as " 300.00" is refused.
constexpr std::string_view kMixingHeight = "  300.0";
constexpr long long kFullCircle = 360 * kVectorScale;
constexpr long long kHalfCircle = 180 * kVectorScale;
constexpr long long kHalfSector = 112500;   // 11.25 degrees
constexpr long long kSectorWidth = 225000;  // 22.5 degrees

struct Field {
    std::size_t first_column;  // 1-based, as the layout counts
    std::size_t width;
    std::string_view name;
};

constexpr Field kYearField{1, 2, "year"};
constexpr Field kMonthField{3, 2, "month"};
constexpr Field kDayField{5, 2, "day"};
constexpr Field kHourField{7, 2, "hour"};
constexpr Field kVectorField{9, 9, "flow vector"};
constexpr Field kSpeedField{18, 9, "wind speed"};
constexpr Field kTempField{27, 6, "temperature"};
constexpr Field kClassField{33, 2, "stability class"};
constexpr Field kRuralField{35, 7, "rural mixing height"};
constexpr Field kUrbanField{42, 7, "urban mixing height"};

std::string_view cut(std::string_view line, const Field& field) {
    // Columns count from 1 and substr from 0. substr throws when the start lies past the end of
    // the line, so parse_record checks the length before the first cut.
    return line.substr(field.first_column - 1, field.width);
}

std::string columns(const Field& field) {
    // Both ends are included: the rural height, 7 wide from column 35, gives "columns 35-41".
    return "columns " + std::to_string(field.first_column) + "-" +
           std::to_string(field.first_column + field.width - 1);
}

std::string bad_field(const Field& field, std::string_view text, std::string_view wanted) {
    return columns(field) + " (" + std::string(field.name) + ") hold '" + std::string(text) +
           "', not " + std::string(wanted);
}

// A two-digit date field: exactly two digits, leading zero included.
std::optional<int> two_digits(std::string_view text) {
    if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
        return std::nullopt;
    return (text[0] - '0') * 10 + (text[1] - '0');
}

// 0 and 8 have to be refused before class_slot sees them: 0 would give slot -1, and 8 would give
// 7, the slot of class 9.
bool is_class(long long kst) {
    return (kst >= 1 && kst <= 7) || kst == 9 || kst == -9;
}

int class_slot(int kst) {
    if (kst == 9) return kDeclinedSlot;
    if (kst == -9) return kUnclassifiedSlot;
    return kst - 1;
}

// Index of an hour of the year in the month x day x hour table.
std::size_t hour_index(int month, int day, int hour) {
    // Every month gets room for 31 days, so no month lengths are needed: 1 February hour 1 is (31
    // + 0) * 24 + 0 = 744. The parts must be in range first, as a month of 0 would wrap round in
    // the unsigned type.
    return (static_cast<std::size_t>(month - 1) * 31 + static_cast<std::size_t>(day - 1)) * 24 +
           static_cast<std::size_t>(hour - 1);
}

constexpr std::size_t kHourSlots = 12 * 31 * 24;

std::string line_error(std::size_t number, const std::string& reason) {
    return "line " + std::to_string(number) + ": " + reason;
}

}  // namespace

// Stops at the first field that does not read, so reason names one field even when several are
// wrong. A month of 13 passes here, since read_yearly does the calendar check.
std::optional<HourRecord> parse_record(std::string_view line, std::string& reason) {
    // getline leaves the CR of a CR LF ending in place, and it would count as a 49th column.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() != kRecordLength) {
        reason = std::to_string(line.size()) + " columns, not the 48 of a yearly record";
        return std::nullopt;
    }
    HourRecord record;
    // Runs in parallel with date_layout: the field at entry i there is read into the member at
    // entry i here.
    int* const date_fields[] = {&record.year_of_century, &record.month, &record.day, &record.hour};
    const Field* const date_layout[] = {&kYearField, &kMonthField, &kDayField, &kHourField};
    for (int i = 0; i < 4; ++i) {
        const std::string_view text = cut(line, *date_layout[i]);
        const auto value = two_digits(text);
        if (!value) {
            reason = bad_field(*date_layout[i], text, "two digits");
            return std::nullopt;
        }
        *date_fields[i] = *value;
    }
    struct RealField {
        const Field* field;
        int decimals;
        long long* value;
        std::string_view wanted;
    };
    // The decimals must agree with the scales: with 4 of them a speed of 5.7 m/s is held as 57000,
    // the unit of the speed class edges.
    const RealField reals[] = {
        {&kVectorField, 4, &record.vector, "a number with 4 decimals"},
        {&kSpeedField, 4, &record.speed, "a number with 4 decimals"},
        {&kTempField, 1, &record.temp, "a number with 1 decimal"},
    };
    for (const RealField& real : reals) {
        const std::string_view text = cut(line, *real.field);
        const auto value = parse_real_field(text, real.decimals);
        if (!value) {
            reason = bad_field(*real.field, text, real.wanted);
            return std::nullopt;
        }
        *real.value = *value;
    }
    const std::string_view class_text = cut(line, kClassField);
    const auto kst = parse_int_field(class_text);
    if (!kst || !is_class(*kst)) {
        reason = bad_field(kClassField, class_text, "a class 1..7, 9 or -9");
        return std::nullopt;
    }
    record.kst = static_cast<int>(*kst);
    for (const Field* field : {&kRuralField, &kUrbanField}) {
        const std::string_view text = cut(line, *field);
        if (text != kMixingHeight) {
            reason = bad_field(*field, text, "'  300.0'");
            return std::nullopt;
        }
    }
    // A negative speed would otherwise fall below the first edge and be counted as a light wind.
    if (record.speed < 0) {
        reason = bad_field(kSpeedField, cut(line, kSpeedField), "a speed of 0 or more");
        return std::nullopt;
    }
    return record;
}

long long direction_from(long long vector) {
    // The remainder of a negative sum is negative: -270 degrees gives -90, and one full circle
    // more makes it 270.
    const long long turned = (vector + kHalfCircle) % kFullCircle;
    return turned < 0 ? turned + kFullCircle : turned;
}

int sector_of(long long direction) {
    // From 348.75 degrees on the division gives 16, one past the last sector, and the last % sends
    // it back to north.
    return static_cast<int>(((direction + kHalfSector) / kSectorWidth) % kSectors);
}

int speed_class_of(long long speed) {
    int speed_class = -1;
    for (int i = 0; i < kSpeedClasses; ++i) {
        if (speed >= kSpeedClassLowerEdge[static_cast<std::size_t>(i)]) speed_class = i;
    }
    return speed_class;
}

std::vector<Date> all_days(int year) {
    std::vector<Date> days;
    // The loop ends when next_day steps from 31 December into the next year.
    for (Date date{year, 1, 1}; date.year == year; date = next_day(date)) days.push_back(date);
    return days;
}

YearlyReading read_yearly(std::istream& in) {
    YearlyReading reading;
    YearStats& stats = reading.stats;
    std::vector<std::size_t> line_of_hour(kHourSlots, 0);  // 0: not met yet
    // Indexed by month and day as written, so row 0 and column 0 stay unused.
    std::array<std::array<int, 32>, 13> hours_of_day{};
    std::size_t first_line = 0;
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        std::string reason;
        const auto record = parse_record(line, reason);
        if (!record) {
            reading.error = line_error(number, reason);
            return reading;
        }
        const int year = year_from_century(record->year_of_century);
        // The first record sets the year for the whole file; first_line is kept for the message
        // about a later record that differs.
        if (!stats.year) {
            stats.year = year;
            first_line = number;
        } else if (year != *stats.year) {
            reading.error = line_error(
                number, "the year " + std::to_string(year) + " differs from the year " +
                            std::to_string(*stats.year) + " of line " + std::to_string(first_line));
            return reading;
        }
        // Must come before hour_index and the day table, which index by these values. The month is
        // tested first because days_in_month is asked about it.
        if (record->month < 1 || record->month > 12 || record->day < 1 ||
            record->day > days_in_month(year, record->month) || record->hour < 1 ||
            record->hour > 24) {
            reading.error = line_error(
                number, "day " + date_text({year, record->month, record->day}) + " hour " +
                            std::to_string(record->hour) + " is not an hour of the calendar");
            return reading;
        }
        // A reference into the table: the line number stored through it below is what a second
        // record of the same hour finds and reports.
        std::size_t& seen = line_of_hour[hour_index(record->month, record->day, record->hour)];
        if (seen != 0) {
            reading.error =
                line_error(number, "day " + date_text({year, record->month, record->day}) +
                                       " hour " + std::to_string(record->hour) +
                                       " is already on line " + std::to_string(seen));
            return reading;
        }
        seen = number;
        ++hours_of_day[static_cast<std::size_t>(record->month)]
                      [static_cast<std::size_t>(record->day)];

        ++stats.hours_written;
        ++stats.class_hours[static_cast<std::size_t>(class_slot(record->kst))];
        const long long celsius = record->temp - kKelvinOffsetTenths;
        // hours_written was raised just above, so 1 means the first record. That one sets both
        // ends of the range; the starting 0 would otherwise stay the minimum of a file that never
        // froze.
        stats.temp_min = stats.hours_written == 1 ? celsius : std::min(stats.temp_min, celsius);
        stats.temp_max = stats.hours_written == 1 ? celsius : std::max(stats.temp_max, celsius);
        stats.temp_sum += celsius;

        const int speed_class = speed_class_of(record->speed);
        // The order decides the kind: a calm or light hour is counted as such even when its vector
        // holds the missing code, and each hour raises one of the four counts.
        if (record->speed == 0) {
            ++stats.calm_hours;
        } else if (speed_class < 0) {
            ++stats.light_hours;
        } else if (record->speed > kMissingAbove * kSpeedScale ||
                   record->vector > kMissingAbove * kVectorScale) {
            ++stats.missing_wind_hours;
        } else {
            const int sector = sector_of(direction_from(record->vector));
            ++stats.rose[static_cast<std::size_t>(sector)][static_cast<std::size_t>(speed_class)];
        }
    }
    // getline also stops at a plain end of file, so only bad() tells a failed read. This error has
    // no line number, unlike the others.
    if (in.bad()) {
        reading.error = "cannot be read";
        return reading;
    }
    // A file without records has no year and so no calendar to compare with: both day lists stay
    // empty and no error is set.
    if (stats.year) {
        for (const Date& date : all_days(*stats.year)) {
            const int hours = hours_of_day[static_cast<std::size_t>(date.month)]
                                          [static_cast<std::size_t>(date.day)];
            if (hours == 0) stats.days_left_out.push_back(date);
            if (hours > 0 && hours < 24) stats.partial_days.push_back(date);
        }
    }
    return reading;
}

}  // namespace obs2met::report
