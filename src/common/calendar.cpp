/*
 * Zero-pads date fields, so texts sort chronologically for years 0 to 9999.
 */
#include "common/calendar.hpp"

#include <cstdio>

namespace obs2met {

std::string date_text(const Date& date) {
    // Three 11-character ints, two dashes and the terminator need 36.
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

}  // namespace obs2met
