#include "output/yearly_writer.hpp"

#include <array>
#include <cstddef>
#include <ios>

#include "common/yearly_format.hpp"
#include "lines/fixed_width.hpp"
#include "output/reports.hpp"

namespace obs2met {

namespace {

using namespace yearly_format;

// Every column of a record belongs to a field (yearly_format.hpp asserts it), so writing
// the fields writes the record; its LF follows.
constexpr std::size_t kLineLength = kRecordLength + 1;  // with its LF

// The columns of a field in a record.
template <const Field& F>
char* columns(char* record) {
    return record + (F.first_column - 1);
}

template <const Field& F>
void put_field(char* record, int value) {
    put_int_field<F.width>(columns<F>(record), value);
}
template <const Field& F>
void put_date_field(char* record, int value) {
    static_assert(F.width == 2);
    put_two_digit_field(columns<F>(record), value);
}
template <const Field& F>
void put_field(char* record, float value) {
    put_real_field<F.width, F.decimals>(columns<F>(record), value);
}

// The records of one day, written to the file together. The year, the hour, the mixing
// heights and the line ends are the same every day: laid out once.
struct DayLines {
    std::array<char, kHours * kLineLength> text;

    DayLines(int year, const MixingHeights& heights) {
        for (int hour = 1; hour <= kHours; ++hour) {
            char* const record = line(hour);
            put_date_field<kYear>(record, year_of_century(year));
            put_date_field<kHour>(record, hour);
            put_field<kRuralHeight>(record, heights.rural);
            put_field<kUrbanHeight>(record, heights.urban);
            record[kRecordLength] = '\n';
        }
    }
    char* line(int hour) { return text.data() + static_cast<std::size_t>(hour - 1) * kLineLength; }
};

}  // namespace

void write_year(const Grid& grid, int lyr, const MixingHeights& heights, int& imiss,
                std::ostream& yearly, std::ostream& log, std::ostream& console,
                const MixingHours* hours) {
    DayLines lines(lyr, heights);
    for (int month = 1; month <= kMonths; ++month) {
        for (int day = 1; day <= days_in_month(grid, month); ++day) {
            if (grid.complete(month, day) == 0) {
                report_incomplete_day(console, log, lyr, month, day);
                ++imiss;
                continue;
            }
            for (int hour = 1; hour <= kHours; ++hour) {
                // The temperature in kelvin, single precision, K.
                const float kelvin = grid.temp(month, day, hour) + kKelvinOffset;
                const int kst = grid.kst(month, day, hour);
                if (kst == kNoClass) {
                    report_missing_stability(
                        console, lyr, month, day, hour, grid.ws(month, day, hour),
                        grid.cover_int(month, day, hour), grid.height(month, day, hour));
                }

                char* const record = lines.line(hour);
                put_date_field<kMonth>(record, month);
                put_date_field<kDay>(record, day);
                put_field<kVector>(record, grid.vector(month, day, hour));
                put_field<kSpeed>(record, grid.ws(month, day, hour));
                put_field<kTemperature>(record, kelvin);
                put_field<kClass>(record, kst);
                if (hours != nullptr) {
                    put_field<kRuralHeight>(record, hours->rural(month, day, hour));
                    put_field<kUrbanHeight>(record, hours->urban(month, day, hour));
                }
            }
            write_all(yearly, lines.text.data(), lines.text.size());
        }
    }
}

}  // namespace obs2met
