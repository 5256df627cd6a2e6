// Reading the substitution log: its heading, one line per filled hour
// (" WS     replaced at 2000   3 10  4    7.00 HOUR ") and one line per day left out
// (" *** Missing data for : 2001  3  3"), grouped by the year that each line names.
#pragma once

#include <array>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "report/calendar.hpp"

namespace obs2met::report {

inline constexpr std::string_view kLogHeading = " Missing Data Substitutions by EPA methods,";

// The filled quantities, in the order the log labels them, and the two methods.
inline constexpr int kVariables = 4;
inline constexpr std::array<std::string_view, kVariables> kVariableNames{"WS", "COVER", "HEIGHT",
                                                                         "WD"};
inline constexpr int kMethods = 2;
inline constexpr std::array<std::string_view, kMethods> kMethodNames{"HOUR", "DAY"};

struct LogYear {
    int year = 0;
    // substitutions[variable][method], variables and methods as named above
    std::array<std::array<int, kMethods>, kVariables> substitutions{};
    std::vector<Date> incomplete_days;  // the days the log reports missing data for
};

struct LogReading {
    std::vector<LogYear> years;  // in the order their first line appears
    std::string error;           // "line N: reason"; empty when the log was read
};

LogReading read_log(std::istream& in);

// Total substitutions of a year.
int substitution_total(const LogYear& year);

}  // namespace obs2met::report
