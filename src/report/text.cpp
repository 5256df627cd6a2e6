/*
 * Writes scaled integers, percentages and lists of dates as text, with one integer rounding
 * routine beneath the percentages.
 */
#include "report/text.hpp"

#include <cstdio>

namespace obs2met::report {

// Adds half the divisor to the magnitude and restores the sign afterwards: 5 / 2 gives (10 + 2) /
// 4 = 3, and -5 / 2 gives -3. `count` must not be negative.
long long rounded_mean(long long sum, long long count) {
    if (count == 0) return 0;
    const long long magnitude = ((sum < 0 ? -sum : sum) * 2 + count) / (2 * count);
    return sum < 0 ? -magnitude : magnitude;
}

long long percent_tenths(long long part, long long whole) {
    return rounded_mean(part * 1000, whole);
}

std::string decimal_text(long long scaled, int decimals) {
    long long unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
    const long long magnitude = scaled < 0 ? -scaled : scaled;
    char text[48];
    // The sign is written apart because -5 tenths has a whole part of 0, which would lose it: the
    // result is "-0.5".
    std::snprintf(text, sizeof text, "%s%lld.%0*lld", scaled < 0 ? "-" : "", magnitude / unit,
                  decimals, magnitude % unit);
    return text;
}

std::string tenths_text(long long tenths) {
    return decimal_text(tenths, 1);
}

std::string percent_text(long long part, long long whole) {
    if (whole == 0) return "-";
    return tenths_text(percent_tenths(part, whole));
}

std::string percent_field(long long part, long long whole) {
    return whole == 0 ? std::string() : percent_text(part, whole);
}

std::string date_ranges_text(const std::vector<Date>& dates) {
    if (dates.empty()) return "none";
    std::string text;
    // `i` jumps past each run. Dates must ascend; a repeated date starts a new entry.
    for (std::size_t i = 0; i < dates.size();) {
        std::size_t last = i;
        while (last + 1 < dates.size() && dates[last + 1] == next_day(dates[last])) ++last;
        if (!text.empty()) text += ", ";
        text += date_text(dates[i]);
        if (last > i) text += " to " + date_text(dates[last]);
        i = last + 1;
    }
    return text;
}

}  // namespace obs2met::report
