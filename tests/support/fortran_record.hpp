// Reads a yearly meteorological record the way its consumer does, by the Fortran format
// (4I2,2F9.4,F6.1,I2,2F7.1): fixed column widths, each field a right-aligned number.
#pragma once

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace obs2met::testing {

struct MetRecord {
    int year = 0, month = 0, day = 0, hour = 0;
    double vector = 0.0, ws = 0.0, temp = 0.0;
    int kst = 0;
    double rural = 0.0, urban = 0.0;
};

// An Iw field: blanks, an optional minus sign, then at least one digit to the end.
inline std::optional<int> read_iw(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    const std::size_t start = i;
    if (i < field.size() && field[i] == '-') ++i;
    if (i == field.size()) return std::nullopt;
    for (std::size_t j = i; j < field.size(); ++j) {
        if (!std::isdigit(static_cast<unsigned char>(field[j]))) return std::nullopt;
    }
    return std::atoi(std::string(field.substr(start)).c_str());
}

// An Fw.d field as written: blanks, an optional minus sign, digits, a point, d digits.
inline std::optional<double> read_fwd(std::string_view field, int d) {
    std::size_t i = 0;
    while (i < field.size() && field[i] == ' ') ++i;
    const std::size_t start = i;
    if (i < field.size() && field[i] == '-') ++i;
    const std::size_t point = field.find('.', i);
    if (point == std::string_view::npos || point == i) return std::nullopt;
    if (field.size() - point - 1 != static_cast<std::size_t>(d)) return std::nullopt;
    for (std::size_t j = i; j < field.size(); ++j) {
        if (j != point && !std::isdigit(static_cast<unsigned char>(field[j]))) return std::nullopt;
    }
    return std::strtod(std::string(field.substr(start)).c_str(), nullptr);
}

// Splits one 48-column record into its fields; nullopt when any field is malformed.
inline std::optional<MetRecord> read_met_record(std::string_view line) {
    if (line.size() != 48) return std::nullopt;
    MetRecord r;
    const auto year = read_iw(line.substr(0, 2));
    const auto month = read_iw(line.substr(2, 2));
    const auto day = read_iw(line.substr(4, 2));
    const auto hour = read_iw(line.substr(6, 2));
    const auto vector = read_fwd(line.substr(8, 9), 4);
    const auto ws = read_fwd(line.substr(17, 9), 4);
    const auto temp = read_fwd(line.substr(26, 6), 1);
    const auto kst = read_iw(line.substr(32, 2));
    const auto rural = read_fwd(line.substr(34, 7), 1);
    const auto urban = read_fwd(line.substr(41, 7), 1);
    if (!year || !month || !day || !hour || !vector || !ws || !temp || !kst || !rural || !urban) {
        return std::nullopt;
    }
    r.year = *year;
    r.month = *month;
    r.day = *day;
    r.hour = *hour;
    r.vector = *vector;
    r.ws = *ws;
    r.temp = *temp;
    r.kst = *kst;
    r.rural = *rural;
    r.urban = *urban;
    return r;
}

}  // namespace obs2met::testing
