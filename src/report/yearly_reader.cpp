/*
 * Reads a yearly file into YearStats, or gives the line and reason of the first thing wrong.
 * read_yearly hands each line to parse_yearly_record, which tries the direct column_fields and
 * falls back on read_fields to name a faulty field. A FileReader then holds the record against the
 * file so far through take_year, take_heights and take_hour, and count adds it once all three
 * agree. find_days runs after the last record, because a day left out shows only then.
 * year_of_records settles the century from the file's name, the log years or the century rule, in
 * that order.
 */
#include "report/yearly_reader.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include <common/characters.hpp>
#include <common/missing.hpp>
#include <common/yearly_format.hpp>

#include "report/fields.hpp"
#include "report/line_reader.hpp"
#include "report/number_text.hpp"

namespace obs2met::report {

namespace {

using yearly_format::Field;

// Fields are read with the decimals of the layout but compared with limits built on these scales.
// If one changed alone, the limits would be off by a power of ten, so the build stops instead.
static_assert(power_of_ten(yearly_format::kVector.decimals) == kVectorScale);
static_assert(power_of_ten(yearly_format::kSpeed.decimals) == kSpeedScale);
static_assert(power_of_ten(yearly_format::kTemperature.decimals) == kTenthsScale);
static_assert(power_of_ten(yearly_format::kRuralHeight.decimals) == kTenthsScale);
static_assert(power_of_ten(yearly_format::kUrbanHeight.decimals) == kTenthsScale);
// A written hour's fields: nine columns at most (eight digits and a point, or a sign and
// seven) fit 32 bits, and the slots, sectors and speed classes their bit-fields.
static_assert(yearly_format::kVector.width <= 9 && yearly_format::kSpeed.width <= 9 &&
              yearly_format::kTemperature.width <= 9);
// count masks slots and sectors to 4 bits and speed classes to 3, so a larger range would be cut
// without notice.
static_assert(kClassSlots <= 16 && kSectors <= 16 && kSpeedClasses <= 8);
// One is kept for every hour, so the size matters: the 8784 hours of a leap year take about 140
// kB.
static_assert(sizeof(WrittenHour) == 16);

// Hours of the year in the month x day x hour table.
constexpr std::size_t kHourSlots = 12 * 31 * 24;
// Month weighs most, then day, then hour, so a larger index is a later time; take_hour relies on
// that. 31 December hour 24 gives (11 * 31 + 30) * 24 + 23 = 8927, the last slot.
std::size_t hour_index(int month, int day, int hour) {
    return (static_cast<std::size_t>(month - 1) * 31 + static_cast<std::size_t>(day - 1)) * 24 +
           static_cast<std::size_t>(hour - 1);
}

// The month, day and hour of a slot of that table.
struct SlotHour {
    int month = 0;
    int day = 0;
    int hour = 0;
};
// Undoes hour_index. Slot 744 gives 744 / 744 = 1, month 2; 744 / 24 % 31 = 0, day 1; and 744 % 24
// = 0, hour 1.
SlotHour hour_of_slot(std::size_t slot) {
    const auto part = [](std::size_t value) { return static_cast<int>(value) + 1; };
    return {part(slot / (31 * 24)), part(slot / 24 % 31), part(slot % 24)};
}

// Takes 0..99 and keeps the leading zero: 7 gives "07".
std::string two_digit_text(int value) {
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// A two-digit date field as the I2 edit reads it: two digits, or a digit after a blank
// (" 1" is 1, as other tools write it). A field without a digit, or with a blank after
// its digit, is refused: it is no date anyone wrote.
std::optional<int> two_digits(std::string_view text) {
    if (text.size() != 2 || !is_digit(text[1]) || !(is_digit(text[0]) || text[0] == ' '))
        return std::nullopt;
    return (text[0] == ' ' ? 0 : (text[0] - '0') * 10) + (text[1] - '0');
}

std::string decimals_wanted(const Field& field) {
    return "a number with " + std::to_string(field.decimals) +
           (field.decimals == 1 ? " decimal" : " decimals");
}

bool is_class(long long kst) {
    return (kst >= 1 && kst <= kLetterClasses) || kst == kDeclinedClass || kst == kNoClass;
}

// The state of one file's reading.
struct FileReader {
    // Both references must outlive the reader. The counts go straight into the stats that
    // read_yearly returns.
    const YearlyContext& context;
    YearStats& stats;
    // -1 until take_year accepts the first record; 0 cannot be the mark, as "00" is a valid year
    // of the century.
    int year_of_century = -1;
    std::size_t first_line = 0;
    // The line on which each hour was met. Lines count from 1, which leaves 0 free for an hour not
    // met yet.
    std::vector<std::size_t> line_of_hour = std::vector<std::size_t>(kHourSlots, 0);
    std::size_t last_slot = 0;  // the hour of the record before, in the month x day x hour table
    std::size_t last_line = 0;  // 0 before the first record
    // Hours met, indexed by month and day as written; row 0 and column 0 stay unused.
    std::array<std::array<int, 32>, 13> hours_of_day{};

    // The three take_ checks return an empty text when the record fits and the reason when it does
    // not. take_year has to run first: it sets the first_line that take_heights may name and the
    // stats.year that take_hour reads.
    std::string take_year(const HourRecord& record, std::size_t number);
    std::string take_heights(const HourRecord& record);
    std::string take_hour(const HourRecord& record, std::size_t number);
    void count(const HourRecord& record);
    void find_days();
};

std::string FileReader::take_year(const HourRecord& record, std::size_t number) {
    // The century is settled once, by the first record. Later records need only the same two
    // digits.
    if (year_of_century >= 0) {
        if (record.year_of_century == year_of_century) return {};
        return "the year " + two_digit_text(record.year_of_century) + " differs from the year " +
               two_digit_text(year_of_century) + " of line " + std::to_string(first_line);
    }
    const auto year = year_of_records(record.year_of_century, context);
    if (!year) {
        std::string reason =
            "the year " + two_digit_text(record.year_of_century) + " is not the year of its name (";
        for (std::size_t i = 0; i < context.years_of_name.size(); ++i)
            reason += (i > 0 ? " or " : "") + std::to_string(context.years_of_name[i]);
        return reason + ")";
    }
    year_of_century = record.year_of_century;
    first_line = number;
    stats.year = year->first;
    stats.year_source = year->second;
    return {};
}

std::string FileReader::take_heights(const HourRecord& record) {
    if (context.heights_vary) return {};
    const Heights found{record.rural_height, record.urban_height};
    // Heights from the settings take precedence. Without them the first record's heights become
    // the rule for all later ones.
    const std::optional<Heights> wanted = context.heights ? context.heights : stats.heights;
    if (!wanted) {
        stats.heights = found;
        return {};
    }
    const bool rural = found.first == wanted->first;
    if (rural && found.second == wanted->second) {
        stats.heights = found;
        return {};
    }
    // When both heights differ, the message names the rural one.
    const Field& field = rural ? yearly_format::kUrbanHeight : yearly_format::kRuralHeight;
    const long long value = rural ? wanted->second : wanted->first;
    const long long text = rural ? found.second : found.first;
    return columns(field) + " (" + std::string(field.name) + ") hold " + tenths_text(text) +
           ", not the " + tenths_text(value) +
           (context.heights ? " of the settings" : " of line " + std::to_string(first_line));
}

std::string FileReader::take_hour(const HourRecord& record, std::size_t number) {
    const int year = *stats.year;
    const Date date{year, record.month, record.day};
    // Must pass before hour_index is used, since a day or hour out of range would reach another
    // hour's slot or leave the table.
    if (!is_date(year, record.month, record.day) || record.hour < 1 || record.hour > 24)
        return "day " + date_text(date) + " hour " + std::to_string(record.hour) +
               " is not an hour of the calendar";
    // Looked up before the time order is tested, so a repeated hour is reported with the line that
    // already holds it and not as out of order.
    std::size_t& seen = line_of_hour[hour_index(record.month, record.day, record.hour)];
    if (seen != 0)
        return "day " + date_text(date) + " hour " + std::to_string(record.hour) +
               " is already on line " + std::to_string(seen);
    // The table runs in time order: a record of an earlier hour than the one before it is
    // out of order, as obs2met writes the hours of a year one after the other.
    const std::size_t slot = hour_index(record.month, record.day, record.hour);
    // Only a step back is refused. Gaps are allowed, and find_days lists the days they touch.
    if (last_line != 0 && slot < last_slot) {
        const SlotHour before = hour_of_slot(last_slot);
        return "day " + date_text(date) + " hour " + std::to_string(record.hour) +
               " comes after day " + date_text({year, before.month, before.day}) + " hour " +
               std::to_string(before.hour) + " of line " + std::to_string(last_line) +
               ": the records are out of time order";
    }
    // State changes only after every check has passed.
    last_slot = slot;
    last_line = number;
    seen = number;
    ++hours_of_day[static_cast<std::size_t>(record.month)][static_cast<std::size_t>(record.day)];
    return {};
}

void FileReader::count(const HourRecord& record) {
    // For example 2881 tenths of a kelvin less 2730 gives 151, which is 15.1 degrees Celsius.
    const long long celsius = record.temp - kKelvinOffsetTenths;
    const auto field = [](long long value) { return static_cast<std::int32_t>(value); };
    const Wind wind = wind_of(record.vector, record.speed);
    // Each value within its bit-field's width: months 1..12, days 1..31, hours 1..24,
    // slots 0..8, sectors 0..15, speed classes 0..5.
    WrittenHour hour;
    hour.month = static_cast<std::uint32_t>(record.month) & 0xFu;
    hour.day = static_cast<std::uint32_t>(record.day) & 0x1Fu;
    hour.hour = static_cast<std::uint32_t>(record.hour) & 0x1Fu;
    hour.class_slot = static_cast<std::uint32_t>(class_slot(record.kst)) & 0xFu;
    hour.stand_in = celsius == kStandInTenths;
    hour.wind_kind = static_cast<std::uint32_t>(wind.kind) & 0x3u;
    // Sector and speed class are 0 for an hour that is not drawn, and 0 is also north and the
    // lowest class, so wind_kind must be looked at before either.
    hour.sector = wind.sector & 0xFu;
    hour.speed_class = wind.speed_class & 0x7u;
    hour.speed = field(record.speed);
    hour.temperature = field(celsius);
    hour.vector = field(record.vector);
    stats.written.push_back(hour);
    // Pushed in step with written, so entry i of both lists belongs to the same hour.
    if (context.heights_vary)
        stats.hour_heights.push_back({field(record.rural_height), field(record.urban_height)});
    ++stats.hours_written;
    ++stats.class_hours[static_cast<std::size_t>(hour.class_slot)];
    stats.rose.add(wind);
    // Kept apart from the wind kind: a calm hour with a vector of 999.0 counts as calm in the rose
    // and still gets an entry here. The temperature is compared in kelvin, before the offset comes
    // off. One entry holds all the missing fields of an hour as bits.
    unsigned fields = 0;
    if (record.vector > kMissingAboveVector) fields |= kMissingVectorBit;
    if (record.speed > kMissingAboveSpeed) fields |= kMissingSpeedBit;
    if (record.temp > kMissingAboveKelvin) fields |= kMissingTemperatureBit;
    if (fields != 0) stats.missing_codes.push_back({record.month, record.day, record.hour, fields});
}

void FileReader::find_days() {
    // No year means no record was read, so there is no calendar to compare with.
    if (!stats.year) return;
    for (const Date& date : all_days(*stats.year)) {
        const int hours =
            hours_of_day[static_cast<std::size_t>(date.month)][static_cast<std::size_t>(date.day)];
        if (hours == 0) stats.days_left_out.push_back(date);
        if (hours > 0 && hours < 24) stats.partial_days.push_back(date);
    }
}

// The two-digit date fields of a record, each with its place in the layout.
std::array<std::pair<const yearly_format::Field*, int*>, 4> date_fields(HourRecord& record) {
    using namespace yearly_format;
    // The pointers lead into the caller's record, so the array must not be used after that record
    // is gone.
    return {{{&kYear, &record.year_of_century},
             {&kMonth, &record.month},
             {&kDay, &record.day},
             {&kHour, &record.hour}}};
}

// The fields of a 48-column record by their layout; false with `reason` on the first
// that does not read.
bool read_fields(std::string_view line, HourRecord& record, std::string& reason) {
    using namespace yearly_format;
    for (const auto& [field, value] : date_fields(record)) {
        const auto digits = two_digits(cut(line, *field));
        if (!digits) {
            reason = bad_field(*field, cut(line, *field), "two digits (or a blank and a digit)");
            return false;
        }
        *value = *digits;
    }
    // The heights are read before the class, though the class stands before them in the line: with
    // both wrong, the message names the height.
    const std::pair<const Field*, long long*> reals[] = {{&kVector, &record.vector},
                                                         {&kSpeed, &record.speed},
                                                         {&kTemperature, &record.temp},
                                                         {&kRuralHeight, &record.rural_height},
                                                         {&kUrbanHeight, &record.urban_height}};
    for (const auto& [field, value] : reals) {
        const auto number = parse_real_field(cut(line, *field), field->decimals);
        if (!number) {
            reason = bad_field(*field, cut(line, *field), decimals_wanted(*field));
            return false;
        }
        *value = *number;
    }
    const auto kst = parse_int_field(cut(line, kClass));
    if (!kst || !is_class(*kst)) {
        reason = bad_field(kClass, cut(line, kClass), "a class 1..7, 9 or -9");
        return false;
    }
    record.kst = static_cast<int>(*kst);
    return true;
}

// The fields of a record whose every field reads, straight from their columns; false for
// a record with a field that does not (read_fields then says which).
bool column_fields(std::string_view line, HourRecord& record) {
    using namespace yearly_format;
    // Reads through the raw pointer with no length check, so the caller must have made sure of the
    // full record length.
    for (const auto& [field, value] : date_fields(record)) {
        const char* const text = line.data() + field->first_column - 1;
        if (!is_digit(text[1]) || !(is_digit(text[0]) || text[0] == ' ')) return false;
        *value = (text[0] == ' ' ? 0 : (text[0] - '0') * 10) + (text[1] - '0');
    }
    long long kst = 0;
    // The first failure ends the chain and leaves the fields before it already written.
    // read_fields starts over from the year and writes them again.
    if (!column_number<kVector>(line, record.vector) ||
        !column_number<kSpeed>(line, record.speed) ||
        !column_number<kTemperature>(line, record.temp) ||
        !column_number<kRuralHeight>(line, record.rural_height) ||
        !column_number<kUrbanHeight>(line, record.urban_height) ||
        !column_number<kClass>(line, kst) || !is_class(kst))
        return false;
    record.kst = static_cast<int>(kst);
    return true;
}

}  // namespace

// Checks what one line can tell by itself; year, calendar and order are left to FileReader. Each
// way out without a record sets reason, and read_yearly depends on that.
std::optional<HourRecord> parse_yearly_record(std::string_view line, std::string& reason) {
    using namespace yearly_format;
    // A CR left from a CR LF ending would otherwise count as one column too many.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() != kRecordLength) {
        reason = std::to_string(line.size()) + " columns, not the " +
                 std::to_string(kRecordLength) + " of a yearly record";
        return std::nullopt;
    }
    HourRecord record;
    // read_fields runs only when column_fields fails. It mostly serves to find the reason, but a
    // record that it can read is still accepted.
    if (!column_fields(line, record) && !read_fields(line, record, reason)) return std::nullopt;
    // A negative speed reads well as a number, but wind_of would take it for a light wind.
    if (record.speed < 0) {
        reason = bad_field(kSpeed, cut(line, kSpeed), "a speed of 0 or more");
        return std::nullopt;
    }
    for (const auto& [field, value] :
         {std::pair{&kRuralHeight, record.rural_height}, {&kUrbanHeight, record.urban_height}}) {
        if (value < 0) {
            reason = bad_field(*field, cut(line, *field), "a height of 0 or more");
            return std::nullopt;
        }
    }
    return record;
}

// Needs a class that is_class has accepted: 1..7 give slots 0..6, and any other number would give
// a slot that is wrong or outside the table.
int class_slot(int kst) {
    if (kst == kDeclinedClass) return kDeclinedSlot;
    if (kst == kNoClass) return kUnclassifiedSlot;
    return kst - 1;
}

Heights heights_in_tenths(const MixingHeights& metres) {
    // Goes through the text with one decimal, so the height is rounded to a tenth and read by the
    // same parser as the records: 300 becomes "300.0" and then 3000. A text that does not read
    // gives -1, which matches no record, as negative heights are refused there.
    const auto tenths = [](float value) {
        char text[32];
        const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                          std::chars_format::fixed, 1);
        return parse_real_field(std::string_view(text, result.ptr), 1).value_or(-1);
    };
    return {tenths(metres.rural), tenths(metres.urban)};
}

std::optional<std::pair<int, YearSource>> year_of_records(int yy, const YearlyContext& context) {
    const auto ends_in_yy = [&](int year) { return year % 100 == yy; };
    if (!context.years_of_name.empty()) {
        // One year in the name that does not end in yy is enough to refuse the record, even when
        // another one does.
        if (!std::all_of(context.years_of_name.begin(), context.years_of_name.end(), ends_in_yy))
            return std::nullopt;
        if (context.years_of_name.size() == 1)
            return std::pair{context.years_of_name.front(), YearSource::name};
    }
    // Different log years that end in yy, each kept once, so a year logged twice is still a single
    // answer. With yy 5 and log years 2005, 2005 and 2010 the list holds just 2005.
    std::vector<int> named;
    for (const int year : context.log_years) {
        if (ends_in_yy(year) && std::find(named.begin(), named.end(), year) == named.end())
            named.push_back(year);
    }
    if (named.size() == 1) return std::pair{named.front(), YearSource::log};
    // Reached when the log gives no matching year or several, as 1905 and 2005 would for yy 5.
    return std::pair{year_by_century(yy), YearSource::century};
}

std::vector<Date> all_days(int year) {
    std::vector<Date> days;
    // Stops when next_day moves on to 1 January of the following year.
    for (Date date{year, 1, 1}; date.year == year; date = next_day(date)) days.push_back(date);
    return days;
}

// hours is a vector handed over for its memory: its contents are dropped, and clear keeps the
// capacity for this file's records.
std::optional<YearStats> read_yearly(std::istream& in, const YearlyContext& context,
                                     std::string& reason, std::vector<WrittenHour> hours) {
    YearStats stats;
    stats.written = std::move(hours);
    stats.written.clear();
    // Room for every hour a year can hold (each at most once), and the rest let go at the
    // end: the hours of many years then leave no gaps of grown copies behind.
    constexpr auto kMostHours = static_cast<std::size_t>(hours_in_year(2000));
    // With room for all 8784 hours of a leap year, push_back in count does not have to move the
    // list as it grows.
    stats.written.reserve(kMostHours);
    if (context.heights_vary) stats.hour_heights.reserve(kMostHours);
    FileReader reader{context, stats};
    LineReader lines(in);
    std::string_view line;
    for (std::size_t number = 1;; ++number) {
        // One column more than a record leaves room for the CR that parse_yearly_record takes off.
        const LineRead read = lines.next(line, yearly_format::kRecordLength + 1);
        if (read == LineRead::end) break;
        std::string line_reason;
        std::optional<HourRecord> record;
        if (read == LineRead::too_long) {
            line_reason = "longer than the " + std::to_string(yearly_format::kRecordLength) +
                          " columns of a yearly record";
        } else {
            record = parse_yearly_record(line, line_reason);
        }
        // Each check runs only while line_reason is still empty, so the first objection is the one
        // reported and a refused record goes no further.
        if (record) line_reason = reader.take_year(*record, number);
        if (line_reason.empty() && record) line_reason = reader.take_heights(*record);
        if (line_reason.empty() && record) line_reason = reader.take_hour(*record, number);
        // An empty line_reason has to mean that record holds a value, because it is dereferenced
        // below.
        if (!line_reason.empty()) {
            reason = line_error(number, line_reason);
            return std::nullopt;
        }
        reader.count(*record);
    }
    // Has to wait for the last line, as a day counts as partial until its 24th hour is met.
    reader.find_days();
    // Gives back the room reserved for hours that the file did not hold.
    stats.written.shrink_to_fit();
    stats.hour_heights.shrink_to_fit();
    return stats;
}

}  // namespace obs2met::report
