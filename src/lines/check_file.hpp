// The check file: one 76-column line per classified hour, echoing the inputs and the
// result of the stability classification.
#pragma once

#include <array>
#include <cstddef>
#include <ostream>

#include "common/check_format.hpp"

namespace obs2met {

// One hour's values at the moment its class is stored.
struct CheckLine {
    int year = 0;             // four digits
    int month = 0;            // 1..12
    int day = 0;              // 1..31
    int hour = 0;             // 1..24
    float ws = 0.0f;          // wind speed, m/s, before the calm rule
    int wd = 0;               // wind direction, degrees
    int height = 0;           // ceiling height, hundreds of feet
    int cover_int = 0;        // sky cover, tenths
    float temp = 0.0f;        // temperature, deg C, before the default
    float solarangle = 0.0f;  // solar elevation, degrees
    float sunris = 0.0f;      // sunrise, decimal hours
    float sunset = 0.0f;      // sunset, decimal hours
    int kst = 0;              // stability class
};

// The line with its LF, in the columns of its layout (common/check_format.hpp).
inline constexpr std::size_t kCheckLineBytes = check_format::kLineLength + 1;
void format_check_line(char* text, const CheckLine& line);

// The lines of one day (at most one an hour), gathered so that the day goes to the
// file in one write.
struct CheckDay {
    static constexpr std::size_t kMaxLines = 24;
    std::array<char, kMaxLines * kCheckLineBytes> text;
    std::size_t lines = 0;

    void add(const CheckLine& line) {
        format_check_line(text.data() + lines++ * kCheckLineBytes, line);
    }
    // Writes the gathered lines and starts the next day.
    void flush(std::ostream& check_file);
};

}  // namespace obs2met
