/*
 * Cuts fixed columns out of a line, parses them into exact integers and words the errors for those
 * that do not read. Both parsers move one index over the field, past blanks and sign and then the
 * digits, and accept the field only when the index ends at its end.
 */
#include "report/fields.hpp"

#include "common/characters.hpp"

namespace obs2met::report {

namespace {

// Reads the digits from `at` on into `value`; false when there is none.
bool read_digits(std::string_view field, std::size_t& at, long long& value) {
    const std::size_t start = at;
    while (at < field.size() && is_digit(field[at])) {
        // Adds to what `value` already holds, which lets parse_real_field run the fraction on from
        // the whole part: "3.6000" goes from 3 to 36000.
        value = value * 10 + (field[at] - '0');
        ++at;
    }
    return at > start;
}

// Skips the leading blanks and a minus sign; true when there was a minus sign.
bool skip_blanks_and_sign(std::string_view field, std::size_t& at) {
    while (at < field.size() && field[at] == ' ') ++at;
    // Only a minus is taken: a plus, or a blank after the sign, is left for read_digits, which
    // then finds no digit.
    const bool negative = at < field.size() && field[at] == '-';
    if (negative) ++at;
    return negative;
}

}  // namespace

std::string_view cut(std::string_view line, const yearly_format::Field& field) {
    // Columns count from 1. The line's length must be checked beforehand, as substr throws when
    // the start lies past the end.
    return line.substr(field.first_column - 1, field.width);
}

std::string columns(const yearly_format::Field& field) {
    return "columns " + std::to_string(field.first_column) + "-" +
           std::to_string(field.first_column + field.width - 1);
}

std::string bad_field(const yearly_format::Field& field, std::string_view text,
                      std::string_view wanted) {
    std::string reason = columns(field) + " (" + std::string(field.name) + ") hold '";
    reason.append(text);
    reason += "', not ";
    reason.append(wanted);
    return reason;
}

std::string line_error(std::size_t number, const std::string& reason) {
    return "line " + std::to_string(number) + ": " + reason;
}

// No field we read is wider than this, and its digits then fit a long long.
constexpr std::size_t kMaxFieldWidth = 18;

std::optional<long long> parse_int_field(std::string_view field) {
    // Eighteen nines are still below the long long limit of about 9.2e18, so the digits cannot
    // overflow.
    if (field.size() > kMaxFieldWidth) return std::nullopt;
    std::size_t at = 0;
    const bool negative = skip_blanks_and_sign(field, at);
    long long value = 0;
    if (!read_digits(field, at, value) || at != field.size()) return std::nullopt;
    return negative ? -value : value;
}

std::optional<long long> parse_real_field(std::string_view field, int decimals) {
    if (field.size() > kMaxFieldWidth) return std::nullopt;
    std::size_t at = 0;
    const bool negative = skip_blanks_and_sign(field, at);
    long long value = 0;
    if (!read_digits(field, at, value)) return std::nullopt;
    if (at >= field.size() || field[at] != '.') return std::nullopt;
    ++at;
    const std::size_t fraction_start = at;
    // With no decimals wanted, nothing needs to follow the point, so "12." reads as 12.
    if (!read_digits(field, at, value) && decimals > 0) return std::nullopt;
    // The exact count fixes the scale: "3.60" is refused where 4 decimals are wanted, instead of
    // coming back as 360.
    if (at != field.size() || at - fraction_start != static_cast<std::size_t>(decimals))
        return std::nullopt;
    return negative ? -value : value;
}

}  // namespace obs2met::report
