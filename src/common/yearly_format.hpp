// The layout of a yearly meteorological file, shared by its writer (the converter) and
// its reader (the report). No heading; one record of exactly 48 columns per hour of
// every complete day, read by the consumer as (4I2,2F9.4,F6.1,I2,2F7.1):
//   1-2   year of the century, 3-4 month, 5-6 day, 7-8 hour (two digits, leading zeros)
//   9-17  flow vector, degrees (the direction the air moves toward), F9.4
//   18-26 wind speed, m/s, F9.4
//   27-32 temperature, kelvin, F6.1
//   33-34 stability class, I2: 1..7 (A..G), 9 declined, -9 never classified
//   35-41 rural mixing height, m, F7.1
//   42-48 urban mixing height, m, F7.1
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace obs2met::yearly_format {

struct Field {
    std::size_t first_column;  // 1-based, as the layout counts
    std::size_t width;
    int decimals;  // of a real; 0 for an integer
    std::string_view name;
};

inline constexpr Field kYear{1, 2, 0, "year"};
inline constexpr Field kMonth{3, 2, 0, "month"};
inline constexpr Field kDay{5, 2, 0, "day"};
inline constexpr Field kHour{7, 2, 0, "hour"};
inline constexpr Field kVector{9, 9, 4, "flow vector"};
inline constexpr Field kSpeed{18, 9, 4, "wind speed"};
inline constexpr Field kTemperature{27, 6, 1, "temperature"};
inline constexpr Field kClass{33, 2, 0, "stability class"};
inline constexpr Field kRuralHeight{35, 7, 1, "rural mixing height"};
inline constexpr Field kUrbanHeight{42, 7, 1, "urban mixing height"};

// The fields in record order.
inline constexpr std::array<Field, 10> kFields{
    kYear, kMonth, kDay, kHour, kVector, kSpeed, kTemperature, kClass, kRuralHeight, kUrbanHeight};

inline constexpr std::size_t kRecordLength = 48;

// The fields lie left to right from column 1, each after `gap` blanks, the last ending at
// column `length`: writing every field and the blanks between them writes the whole line.
template <std::size_t N>
constexpr bool laid_out(const std::array<Field, N>& fields, std::size_t gap, std::size_t length) {
    std::size_t column = 1;  // the first column after the fields so far
    for (const Field& field : fields) {
        if (field.first_column != column + gap) return false;
        column = field.first_column + field.width;
    }
    return column - 1 == length;
}
static_assert(laid_out(kFields, 0, kRecordLength));  // no blank between fields

// Kelvin from degrees Celsius: 273.0, not 273.15, on purpose (the consumer expects it).
inline constexpr float kKelvinOffset = 273.0f;

// The mixing heights of every record unless set otherwise, metres.
inline constexpr float kDefaultMixingHeight = 300.0f;

// The years a two-digit year field can hold.
inline constexpr int kFirstYear = 1900;
inline constexpr int kLastYear = 2099;

// Two-digit year of a record: year - 2000 from 2000 on, year - 1900 before (1999 gives
// 99, 2000 gives 0).
constexpr int year_of_century(int year) {
    return year > 1999 ? year - 2000 : year - 1900;
}

}  // namespace obs2met::yearly_format
