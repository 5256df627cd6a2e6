// What a record line reads as, for comparing two lines: whether it is a record (it splits
// and every number reads), and then its texts and each number's value with what the
// reader looks at for the missing markers. And a line as the reader's compactor reduces
// it, given in pieces.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "input/record.hpp"

namespace obs2met::testing {

// What a line reads as: whether it is a record (it splits and every number reads), and
// then its texts and each number's value with what the reader looks at for the missing
// markers: whether its first or its second character is a dash.
struct Reading {
    bool splits = false;
    std::string sky;
    std::string awd;
    std::vector<std::string> numbers;  // "<value bits> <dash first> <dash second>", or "x"

    friend bool operator==(const Reading&, const Reading&) = default;
    friend void PrintTo(const Reading& r, std::ostream* os) {
        *os << (r.splits ? "splits" : "does not split") << " sky '" << r.sky << "' wd '" << r.awd
            << "'";
        for (const std::string& n : r.numbers) *os << " [" << n << "]";
    }
};

inline Reading reading_of(std::string_view line) {
    Reading reading;
    RecordFields fields;
    reading.splits = split_record(line, fields);
    if (!reading.splits) return reading;
    reading.sky.assign(fields.sky.data(), fields.sky.size());
    reading.awd.assign(fields.awd.data(), fields.awd.size());
    const auto integer = [&](std::string_view field) {
        int value = 0;
        reading.numbers.push_back(read_integer(field, value) ? std::to_string(value) : "x");
    };
    const auto real = [&](std::string_view field) {
        float value = 0.0f;
        if (!read_real(field, value)) {
            reading.numbers.push_back("x");
            return;
        }
        const bool dash_first = field[0] == '-';
        const bool dash_second = field.size() >= 2 && field[1] == '-';
        reading.numbers.push_back(std::to_string(std::bit_cast<std::uint32_t>(value)) + " " +
                                  std::to_string(dash_first) + " " + std::to_string(dash_second));
    };
    integer(fields.iyr);
    integer(fields.imon);
    real(fields.rday);
    real(fields.rhr);
    real(fields.temp);
    real(fields.ws);
    // A line that splits but whose numbers do not all read is no record either.
    if (std::find(reading.numbers.begin(), reading.numbers.end(), "x") != reading.numbers.end())
        return {};
    return reading;
}

inline std::string compacted(std::string_view line, std::size_t piece) {
    LineCompactor compactor;
    compactor.start();
    for (std::size_t at = 0; at < line.size(); at += piece) compactor.add(line.substr(at, piece));
    return std::string(compactor.finish());
}

}  // namespace obs2met::testing
