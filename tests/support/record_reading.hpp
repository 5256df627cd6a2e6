// What a record line reads as, for comparing two lines: whether it is a record (it splits
// and every number reads), and then its texts and each number's value with what the
// reader looks at for the missing markers. Read whole, or given in pieces as a line
// longer than the reader's block is.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <input/record.hpp>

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

inline Reading reading_of(LineKind kind, const RecordFields& fields) {
    Reading reading;
    reading.splits = kind == LineKind::record;
    if (!reading.splits) return reading;
    reading.sky.assign(fields.sky.data(), fields.sky.size());
    reading.awd.assign(fields.direction.data(), fields.direction.size());
    const auto integer = [&](int value) { reading.numbers.push_back(std::to_string(value)); };
    const auto real = [&](float value, Field field) {
        const Dashes dashes = fields.dashes[index_of(field)];
        reading.numbers.push_back(std::to_string(std::bit_cast<std::uint32_t>(value)) + " " +
                                  std::to_string(dashes.first) + " " +
                                  std::to_string(dashes.second));
    };
    integer(fields.year);
    integer(fields.month);
    real(fields.day, Field::day);
    real(fields.hour, Field::hour);
    real(fields.temperature, Field::temperature);
    real(fields.speed, Field::speed);
    return reading;
}

inline Reading reading_of(std::string_view line) {
    RecordFields fields;
    const LineKind kind = read_record(line, fields);
    return reading_of(kind, fields);
}

// A line given in pieces of a fixed size.
class PiecesOf final : public LinePieces {
  public:
    PiecesOf(std::string_view line, std::size_t piece) : line_(line), piece_(piece) {}
    bool next(std::string_view& piece) override {
        if (at_ == line_.size()) return false;
        piece = line_.substr(at_, piece_);
        at_ += piece.size();
        return true;
    }

  private:
    std::string_view line_;
    std::size_t piece_;
    std::size_t at_ = 0;
};

inline Reading reading_in_pieces(std::string_view line, std::size_t piece) {
    PiecesOf pieces(line, piece);
    RecordFields fields;
    const LineKind kind = read_record(pieces, fields);
    return reading_of(kind, fields);
}

}  // namespace obs2met::testing
