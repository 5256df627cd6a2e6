#include "common/calendar.hpp"

#include <cstddef>
#include <cstdio>

namespace obs2met {

std::string date_text(const Date& date) {
    // Three 11-character ints, two dashes and the terminator need 36.
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string date_hour_text(const Date& date, int hour) {
    const auto two = [](int value) { return value >= 0 && value <= 99; };
    if (date.year >= 0 && date.year <= 9999 && two(date.month) && two(date.day) && two(hour)) {
        // The usual dates digit by digit, as the format below writes them: the report
        // writes one for every hour of its tables.
        std::string text = "0000-00-00 00";
        const auto put = [&](std::size_t end, int value, int digits) {
            for (int d = 0; d < digits; ++d, value /= 10)
                text[end - static_cast<std::size_t>(d)] = static_cast<char>('0' + value % 10);
        };
        put(3, date.year, 4);
        put(6, date.month, 2);
        put(9, date.day, 2);
        put(12, hour, 2);
        return text;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d", date.year, date.month, date.day, hour);
    return text;
}

}  // namespace obs2met
