// The free-format syntax of one observation record: eight fields separated by blanks,
// tabs, or a comma with optional blanks around it; texts unquoted or between apostrophes
// or quotation marks; integers and reals in free format. Only what this file format needs
// is accepted; everything else makes the line unreadable.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "common/observation_format.hpp"

namespace obs2met {

using observation_format::kDirectionWidth;  // wind direction text
using observation_format::kSkyWidth;        // sky condition text

// The eight fields of a record line, not yet converted. Number fields are views into the
// line; the two text fields are padded with blanks or cut to their width. A split_record
// that succeeds sets every field, so the texts have no initializer (a record is split for
// every line read).
struct RecordFields {
    std::string_view iyr;   // 1: year, integer
    std::string_view imon;  // 2: month, integer
    std::string_view rday;  // 3: day, real
    std::string_view rhr;   // 4: hour, real
    std::array<char, kSkyWidth> sky;
    std::string_view temp;  // 6: temperature, real
    std::string_view ws;    // 7: wind speed, real
    std::array<char, kDirectionWidth> awd;
};

// Splits a line (line end removed) into its eight fields; false when the line does not
// have eight well-formed fields: fewer fields, an empty field, an unterminated quote, a
// quoted number, a slash or text glued to a closing quote before the eighth field, a
// repeat count. The syntax of the numbers is checked by read_integer and read_real.
bool split_record(std::string_view line, RecordFields& fields);

// An integer field: optional sign and decimal digits, or sign characters alone (zero).
// False on any other character or a value outside 32 bits.
bool read_integer(std::string_view field, int& value);

// A real field: optional sign, digits with an optional decimal point (one digit at least),
// optional exponent (E, D or Q in either case, optional sign, digits); or sign characters
// alone (zero). Gives the nearest single-precision value; an underflow gives 0 or a
// subnormal. False on any other form or a value too large for single precision.
bool read_real(std::string_view field, float& value);

// Longest line that LineCompactor makes: eight fields, each at its longest, with one
// separator of a blank and a comma between them.
inline constexpr std::size_t kCompactLineCapacity = 2048;
// Number fields up to this length are kept as written by LineCompactor; longer ones are
// rewritten with the same value.
inline constexpr std::size_t kNumberKeptAsWritten = 256;

// A line of any length, given in pieces, reduced to a short line that splits into the
// same fields with the same values (or fails to split alike): a run of blanks and tabs
// between fields becomes one blank, a text keeps the characters its width takes, a long
// number is rewritten with its significant digits and its power of ten, and nothing after
// the eighth field is kept. The line end is not part of the line. No allocation: the
// reduced line lives in the compactor.
class LineCompactor {
  public:
    void start();
    void add(std::string_view piece);
    // Ends the line; gives the reduced line, valid until the next start().
    std::string_view finish();

  private:
    enum class Mode { between, unquoted, quoted, done };

    // The state of a long number field read a character at a time, for its value.
    struct LongNumber {
        enum class Part {
            start,
            sign,
            whole,
            fraction,
            exponent_letter,
            exponent_sign,
            exponent_digits,
            invalid
        };
        static constexpr std::size_t kSignificantDigits = 200;

        bool integer = false;   // an integer field (year, month), not a real one
        bool all_signs = true;  // every character so far a sign
        Part part = Part::start;
        bool negative = false;
        std::array<char, 2> first{};  // the first two characters, for a field of signs
        std::size_t length = 0;
        std::array<char, kSignificantDigits> digits{};
        std::size_t significant = 0;      // digits kept, from the first nonzero one on
        std::size_t mantissa_digits = 0;  // digits of the mantissa, zeros included
        bool sticky = false;              // a nonzero digit beyond the kept ones
        long long shift = 0;              // the value is 0.digits x 10^(shift + exponent)
        long long exponent = 0;           // saturates
        bool exponent_negative = false;

        void reset(bool integer_field);
        void add(char c);
        // Writes the number with the same value (or an unreadable text for an invalid one).
        void write(LineCompactor& out) const;
    };

    void put(char c);
    void put(std::string_view text);
    void process(char c);
    void between(char c);
    void unquoted(char c);
    void quoted(char c);
    void end_token();
    void start_field(char c);
    bool is_number_field() const { return field_ != 4 && field_ != 7; }
    std::size_t text_width() const;

    std::array<char, kCompactLineCapacity> line_{};
    std::size_t size_ = 0;
    Mode mode_ = Mode::between;
    int field_ = 0;                // 0..7, the field being read or the next one
    int commas_ = 0;               // commas in the separator being read
    bool after_quote_ = false;     // right after the closing quote of the sky text
    bool failed_ = false;          // the line cannot split: nothing more is kept
    char quote_ = '\0';            // the quote of a quoted text
    bool quote_pending_ = false;   // a quote read inside a quoted text: closing or doubled
    std::size_t kept_ = 0;         // characters of the current text kept
    bool leading_digits_ = false;  // the text so far is digits only (a repeat count?)
    std::array<char, kNumberKeptAsWritten> number_{};  // a number field's first characters
    std::size_t number_length_ = 0;
    LongNumber long_number_;
    bool held_ = false;  // a CR held back: it may end the line
};

}  // namespace obs2met
