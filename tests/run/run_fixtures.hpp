// Helpers for the whole-run tests: observation lines, the calendar, and the day-by-day
// lines that a run prints and logs for every day it leaves out.
#pragma once

#include <array>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace obs2met::testing {

constexpr std::string_view kHeading = "year month day hour sky temp ws wd";

// One observation line with its CRLF line end, eight fields separated by blanks.
inline std::string observation(int year, int month, int day, int hour, std::string_view sky,
                               std::string_view temp, std::string_view ws, std::string_view wd,
                               std::string_view end = "\r\n") {
    std::string line = std::to_string(year) + " " + std::to_string(month) + " " +
                       std::to_string(day) + " " + std::to_string(hour) + " " + std::string(sky) +
                       " " + std::string(temp) + " " + std::string(ws) + " " + std::string(wd);
    return line + std::string(end);
}

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Days of each month in the Gregorian calendar.
inline std::array<int, 12> month_lengths(int year) {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
}

using Day = std::pair<int, int>;  // month, day

// Every day of the year's calendar that is not among `complete`, in calendar order.
inline std::vector<Day> days_left_out(int year, const std::set<Day>& complete) {
    std::vector<Day> days;
    const std::array<int, 12> lengths = month_lengths(year);
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= lengths[static_cast<std::size_t>(m - 1)]; ++d) {
            if (complete.count({m, d}) == 0) days.emplace_back(m, d);
        }
    }
    return days;
}

// The console line of a day left out: " Missing data for : 2001 3 3".
inline std::vector<std::string> console_days_left_out(int year, const std::set<Day>& complete) {
    std::vector<std::string> lines;
    for (const auto& [m, d] : days_left_out(year, complete)) {
        lines.push_back(" Missing data for : " + std::to_string(year) + " " + std::to_string(m) +
                        " " + std::to_string(d));
    }
    return lines;
}

// The log line of a day left out: " *** Missing data for : 2001  3  3".
inline std::vector<std::string> log_days_left_out(int year, const std::set<Day>& complete) {
    std::vector<std::string> lines;
    for (const auto& [m, d] : days_left_out(year, complete)) {
        char line[64];
        std::snprintf(line, sizeof line, " *** Missing data for : %4d%3d%3d", year, m, d);
        lines.emplace_back(line);
    }
    return lines;
}

inline void append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
}

}  // namespace obs2met::testing
