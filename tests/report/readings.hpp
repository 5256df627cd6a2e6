// The report's readers for tests that look at what was read and at the reason a file
// does not read, side by side: the reading (empty when it failed) and the error.
#pragma once

#include <istream>
#include <string>

#include "report/daylight.hpp"
#include "report/log.hpp"
#include "report/yearly_reader.hpp"

namespace obs2met::report::testing {

struct LogRead : LogReading {
    std::string error;  // empty when the log read
};

struct YearlyRead {
    YearStats stats;
    std::string error;  // empty when the file read
};

struct CheckRead : CheckFileReading {
    std::string error;  // empty when the file read
};

inline LogRead log_read(std::istream& in) {
    LogRead read;
    if (auto reading = read_log(in, read.error)) static_cast<LogReading&>(read) = *reading;
    return read;
}

inline YearlyRead yearly_read(std::istream& in, const YearlyContext& context) {
    YearlyRead read;
    if (auto stats = read_yearly(in, context, read.error)) read.stats = *stats;
    return read;
}

inline CheckRead check_read(std::istream& in) {
    CheckRead read;
    if (auto reading = read_check_file(in, read.error))
        static_cast<CheckFileReading&>(read) = *reading;
    return read;
}

}  // namespace obs2met::report::testing
