// The check file: one 76-column line per classified hour, echoing the inputs and the
// result of the stability classification.
#pragma once

#include <ostream>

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

// Writes the line by its layout (common/check_format.hpp).
void write_check_line(std::ostream& check_file, const CheckLine& line);

}  // namespace obs2met
