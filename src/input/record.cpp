#include "input/record.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace obs2met {

namespace {

constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t';  // tabs count as blanks, around commas too
}
constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool is_sign(char c) {
    return c == '+' || c == '-';
}
constexpr bool is_quote(char c) {
    return c == '\'' || c == '"';
}
constexpr bool is_exponent_letter(char c) {
    return c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q';
}
// An unquoted field ends at a blank, a tab, a comma or a slash.
constexpr bool ends_unquoted_field(char c) {
    return is_blank(c) || c == ',' || c == '/';
}

// A field of sign characters alone ("-", "--", "+-") reads as zero: this is what lets a
// missing-value marker of dashes stand in a number field.
bool is_sign_only(std::string_view field) {
    for (const char c : field) {
        if (!is_sign(c)) return false;
    }
    return !field.empty();
}

// The first character from p on that is not a blank or a tab. Fixed columns make runs of
// blanks, so eight characters are looked at a time: the first that is not a blank is the
// first nonzero byte of the word XOR eight blanks (the lowest one in a little-endian word).
const char* skip_blanks_and_tabs(const char* p, const char* end) {
    constexpr std::uint64_t kEightBlanks = 0x2020202020202020;
    constexpr bool kLittleEndian = std::endian::native == std::endian::little;
    while (end - p >= 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, p, 8);
        const std::uint64_t not_blank = eight ^ kEightBlanks;
        if (not_blank == 0) {
            p += 8;
            continue;
        }
        p += (kLittleEndian ? std::countr_zero(not_blank) : std::countl_zero(not_blank)) / 8;
        if (*p != '\t') return p;
        ++p;
    }
    while (p != end && is_blank(*p)) ++p;
    return p;
}

// A text field of fixed width: characters beyond the width are dropped, a shorter text is
// padded with blanks.
struct FixedText {
    char* data;
    std::size_t width;
    std::size_t length = 0;

    void put(char c) {
        if (length < width) data[length++] = c;
    }
    void put(std::string_view text) {
        const std::size_t n = std::min(text.size(), width - length);
        std::copy_n(text.begin(), n, data + length);
        length += n;
    }
    void pad() {
        while (length < width) data[length++] = ' ';
    }
};

// The fields of a record line, read from p on.
struct FieldCursor {
    const char* p;
    const char* end;

    void skip_blanks() { p = skip_blanks_and_tabs(p, end); }

    // A field can start here: not at the end (fewer than eight fields), not at a comma (an
    // empty field) and not at a slash (the record ended early).
    bool field_starts() const { return p != end && *p != ',' && *p != '/'; }

    // An unquoted field, up to a blank, a tab, a comma or a slash; false for a repeat
    // count (digits and an asterisk).
    bool take_unquoted(std::string_view& token) {
        const char* const start = p;
        while (p != end && is_digit(*p)) ++p;
        if (p != start && p != end && *p == '*') return false;
        while (p != end && !ends_unquoted_field(*p)) ++p;
        token = std::string_view(start, static_cast<std::size_t>(p - start));
        return true;
    }

    // A quoted text from its opening quote to its closing one, a doubled quote standing
    // for one; false when it is not closed.
    bool take_quoted(FixedText& text) {
        const char quote = *p++;
        for (;;) {
            if (p == end) return false;
            if (*p == quote) {
                ++p;
                if (p == end || *p != quote) return true;
            }
            text.put(*p++);
        }
    }

    // After a field that is not the last: a slash ends the record early; then blanks, or
    // a comma with optional blanks around it.
    bool take_separator() {
        if (p != end && *p == '/') return false;
        skip_blanks();
        if (p != end && *p == ',') {
            ++p;
            skip_blanks();
        }
        return true;
    }
};

// A number field (1-4, 6, 7), kept as written.
bool take_number(FieldCursor& cursor, std::string_view& field) {
    if (!cursor.field_starts() || is_quote(*cursor.p)) return false;  // a quoted number
    return cursor.take_unquoted(field) && cursor.take_separator();
}

// The sky condition text (field 5), quoted or not.
bool take_text(FieldCursor& cursor, FixedText text) {
    if (!cursor.field_starts()) return false;
    if (is_quote(*cursor.p)) {
        if (!cursor.take_quoted(text)) return false;
        // Text glued to the closing quote.
        if (cursor.p != cursor.end && !is_blank(*cursor.p) && *cursor.p != ',') return false;
    } else {
        std::string_view token;
        if (!cursor.take_unquoted(token)) return false;
        text.put(token);
    }
    text.pad();
    return cursor.take_separator();
}

// The wind direction text (field 8); everything after it is ignored.
bool take_last_text(FieldCursor& cursor, FixedText text) {
    if (!cursor.field_starts()) return false;
    if (is_quote(*cursor.p)) {
        if (!cursor.take_quoted(text)) return false;
    } else {
        std::string_view token;
        if (!cursor.take_unquoted(token)) return false;
        text.put(token);
    }
    text.pad();
    return true;
}

// The decimal order of magnitude of a mantissa of digits and an optional point: the k with
// 10^(k-1) <= mantissa < 10^k; for a mantissa of zeros, minus the zeros after the point.
std::int64_t decimal_order(std::string_view mantissa) {
    std::int64_t order = 0;
    bool significant = false;
    bool after_point = false;
    for (const char c : mantissa) {
        if (c == '.') {
            after_point = true;
        } else if (!after_point) {
            if (significant || c != '0') {
                significant = true;
                ++order;
            }
        } else if (!significant) {
            if (c == '0') {
                --order;
            } else {
                significant = true;
            }
        }
    }
    return order;
}

// read_real for a value outside the fast conversion's range: from_chars on a copy of the
// field in its syntax (E exponent, no plus sign). A value below the smallest subnormal
// gives a signed zero.
bool read_real_by_from_chars(std::string_view field, std::size_t exponent_letter,
                             std::string_view mantissa, std::int64_t exponent, float& value) {
    std::array<char, kCompactLineCapacity> text;
    if (field.size() > text.size()) return false;  // longer than any field split
    const std::size_t skip = field[0] == '+' ? 1 : 0;
    const std::size_t length = field.size() - skip;
    std::copy(field.begin() + static_cast<std::ptrdiff_t>(skip), field.end(), text.begin());
    if (exponent_letter < field.size()) text[exponent_letter - skip] = 'e';

    const char* const end = text.data() + length;
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (ec == std::errc{}) return ptr == end;
    if (ec == std::errc::result_out_of_range && decimal_order(mantissa) + exponent <= 0) {
        value = field[0] == '-' ? -0.0f : 0.0f;
        return true;
    }
    return false;  // too large for single precision
}

// A decimal significand of a few digits and its power of ten, for the exact fast
// conversion: when the significand is at most 2^24 and the power of ten is within
// 10^-10..10^10, both are exact floats and one correctly rounded multiplication or
// division gives the nearest float to the decimal value, the same as from_chars.
struct SmallDecimal {
    static constexpr std::uint32_t kLargestSignificand = std::uint32_t{1} << 24;
    static constexpr int kLargestPower = 10;
    static constexpr float kPowersOfTen[kLargestPower + 1] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                              1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

    std::uint32_t significand = 0;
    std::int64_t exponent = 0;  // the value is significand * 10^exponent
    bool too_long = false;      // more digits than the significand takes

    // Leading zeros leave the significand at zero; once it is too long, it stays so.
    void add_digit(char c) {
        if (significand > kLargestSignificand / 10) {
            too_long = true;
        } else {
            significand = significand * 10 + static_cast<std::uint32_t>(c - '0');
        }
    }

    // The nearest float to the magnitude with a further power of ten; false outside the
    // exact range.
    bool to_float(std::int64_t power, float& value) const {
        if (too_long || significand > kLargestSignificand) return false;
        const std::int64_t total = exponent + power;
        if (total < -kLargestPower || total > kLargestPower) return false;
        const float s = static_cast<float>(significand);
        const float p = kPowersOfTen[total < 0 ? -total : total];
        value = total < 0 ? s / p : s * p;
        return true;
    }
};

}  // namespace

bool split_record(std::string_view line, RecordFields& fields) {
    // Fields 5 and 8 are texts; the others are numbers, kept as written.
    FieldCursor cursor{line.data(), line.data() + line.size()};
    cursor.skip_blanks();
    return take_number(cursor, fields.iyr) && take_number(cursor, fields.imon) &&
           take_number(cursor, fields.rday) && take_number(cursor, fields.rhr) &&
           take_text(cursor, {fields.sky.data(), kSkyWidth}) && take_number(cursor, fields.temp) &&
           take_number(cursor, fields.ws) &&
           take_last_text(cursor, {fields.awd.data(), kDirectionWidth});
}

bool read_integer(std::string_view field, int& value) {
    if (is_sign_only(field)) {
        value = 0;
        return true;
    }
    const bool negative = !field.empty() && field[0] == '-';
    const std::size_t first_digit = !field.empty() && is_sign(field[0]) ? 1 : 0;
    if (first_digit == field.size()) return false;
    // The magnitude in 64 bits, given up as soon as it leaves the 32-bit range.
    constexpr std::int64_t kLargestMagnitude = std::int64_t{1} << 31;  // of -2^31
    std::int64_t magnitude = 0;
    for (std::size_t i = first_digit; i < field.size(); ++i) {
        if (!is_digit(field[i])) return false;
        magnitude = magnitude * 10 + (field[i] - '0');
        if (magnitude > kLargestMagnitude) return false;
    }
    if (!negative && magnitude == kLargestMagnitude) return false;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

bool read_real(std::string_view field, float& value) {
    if (is_sign_only(field)) {
        value = 0.0f;
        return true;
    }
    const std::size_t n = field.size();
    std::size_t i = 0;
    bool negative = false;
    if (i < n && is_sign(field[i])) {
        negative = field[i] == '-';
        ++i;
    }

    // Mantissa: digits with an optional decimal point, one digit at least; collected in
    // `decimal` for the fast conversion below.
    const std::size_t mantissa_start = i;
    SmallDecimal decimal;
    std::size_t digits = 0;
    for (; i < n && is_digit(field[i]); ++i, ++digits) decimal.add_digit(field[i]);
    if (i < n && field[i] == '.') {
        for (++i; i < n && is_digit(field[i]); ++i, ++digits) {
            decimal.add_digit(field[i]);
            --decimal.exponent;
        }
    }
    if (digits == 0) return false;  // ".", "+.", "--5"
    const std::string_view mantissa = field.substr(mantissa_start, i - mantissa_start);

    // Exponent: a letter, an optional sign, digits. The value is kept only to tell an
    // underflow from an overflow, so it saturates.
    std::size_t exponent_letter = n;
    std::int64_t exponent = 0;
    if (i < n) {
        if (!is_exponent_letter(field[i])) return false;  // "5-", "2.5+0", "1.2.3"
        exponent_letter = i++;
        bool exponent_negative = false;
        if (i < n && is_sign(field[i])) exponent_negative = field[i++] == '-';
        std::size_t exponent_digits = 0;
        for (; i < n && is_digit(field[i]); ++i, ++exponent_digits) {
            exponent = std::min<std::int64_t>(exponent * 10 + (field[i] - '0'), 1000000);
        }
        if (exponent_digits == 0 || i != n) return false;  // "1.5E", "1E2.5"
        if (exponent_negative) exponent = -exponent;
    }
    if (decimal.to_float(exponent, value)) {
        if (negative) value = -value;
        return true;
    }

    return read_real_by_from_chars(field, exponent_letter, mantissa, exponent, value);
}

// ---- LineCompactor ----
//
// It follows split_record's syntax: between fields it keeps what decides the split (one
// blank for a run of blanks and tabs, the commas, a slash or a quote where no field may
// start); in a text it keeps the characters of its width and a repeat count's asterisk; a
// number field is kept as written when short and rewritten when long.

void LineCompactor::start() {
    size_ = 0;
    mode_ = Mode::between;
    field_ = 0;
    commas_ = 0;
    after_quote_ = false;
    failed_ = false;
    held_ = false;
}

void LineCompactor::put(char c) {
    if (size_ < line_.size()) line_[size_++] = c;
}

void LineCompactor::put(std::string_view text) {
    for (const char c : text) put(c);
}

std::size_t LineCompactor::text_width() const {
    return field_ == 4 ? kSkyWidth : kDirectionWidth;
}

void LineCompactor::add(std::string_view piece) {
    if (piece.empty()) return;
    // A CR is held back until the next character shows that it does not end the line.
    if (held_) {
        held_ = false;
        process('\r');
    }
    const std::size_t last = piece.size() - 1;
    for (std::size_t i = 0; i < last; ++i) process(piece[i]);
    if (piece[last] == '\r') {
        held_ = true;
    } else {
        process(piece[last]);
    }
}

void LineCompactor::process(char c) {
    if (failed_) return;
    switch (mode_) {
        case Mode::between:
            between(c);
            break;
        case Mode::unquoted:
            unquoted(c);
            break;
        case Mode::quoted:
            quoted(c);
            break;
        case Mode::done:
            break;
    }
}

std::string_view LineCompactor::finish() {
    held_ = false;  // a CR ending the line is its line end
    if (!failed_) {
        if (mode_ == Mode::unquoted && is_number_field()) end_token();
        if (mode_ == Mode::quoted && quote_pending_) put(quote_);  // closed at the line end
    }
    return {line_.data(), size_};
}

void LineCompactor::between(char c) {
    const bool after_quote = after_quote_;
    after_quote_ = false;
    if (is_blank(c)) {
        if (size_ == 0 || line_[size_ - 1] != ' ') put(' ');
        return;
    }
    if (c == ',') {
        put(c);
        if (++commas_ > 1) failed_ = true;  // an empty field
        return;
    }
    // Text glued to the closing quote of the sky text, a slash, a quoted number: the line
    // does not split, whatever follows.
    if (after_quote || c == '/' || (is_quote(c) && is_number_field())) {
        put(c);
        failed_ = true;
        return;
    }
    start_field(c);
}

void LineCompactor::start_field(char c) {
    commas_ = 0;
    if (is_quote(c)) {
        mode_ = Mode::quoted;
        quote_ = c;
        quote_pending_ = false;
        kept_ = 0;
        put(c);
        return;
    }
    mode_ = Mode::unquoted;
    kept_ = 0;
    leading_digits_ = true;
    number_length_ = 0;
    if (is_number_field()) long_number_.reset(field_ <= 1);
    unquoted(c);
}

void LineCompactor::end_token() {
    if (is_number_field()) {
        if (long_number_.length <= kNumberKeptAsWritten) {
            put(std::string_view(number_.data(), number_length_));
        } else {
            long_number_.write(*this);
        }
    }
    ++field_;
    mode_ = field_ == 8 ? Mode::done : Mode::between;
}

void LineCompactor::unquoted(char c) {
    if (ends_unquoted_field(c)) {
        end_token();
        if (mode_ == Mode::between) between(c);
        return;
    }
    if (is_number_field()) {
        if (number_length_ < number_.size()) number_[number_length_++] = c;
        long_number_.add(c);
        return;
    }
    // A text: its first characters, and an asterisk right after leading digits (a repeat
    // count, which does not split).
    if (leading_digits_ && is_digit(c)) {
        if (kept_ < text_width()) {
            put(c);
            ++kept_;
        }
        return;
    }
    if (leading_digits_ && c == '*' && kept_ > 0) {
        put(c);
        failed_ = true;
        return;
    }
    leading_digits_ = false;
    if (kept_ < text_width()) {
        put(c);
        ++kept_;
    }
}

void LineCompactor::quoted(char c) {
    if (quote_pending_) {
        quote_pending_ = false;
        if (c == quote_) {
            // A doubled quote: one character of the text.
            if (kept_ < text_width()) {
                put(quote_);
                put(quote_);
                ++kept_;
            }
            return;
        }
        // The quote before closed the text.
        put(quote_);
        ++field_;
        if (field_ == 8) {
            mode_ = Mode::done;
            return;
        }
        mode_ = Mode::between;
        after_quote_ = true;
        between(c);
        return;
    }
    if (c == quote_) {
        quote_pending_ = true;
        return;
    }
    if (kept_ < text_width()) {
        put(c);
        ++kept_;
    }
}

void LineCompactor::LongNumber::reset(bool integer_field) {
    integer = integer_field;
    all_signs = true;
    part = Part::start;
    negative = false;
    length = 0;
    significant = 0;
    mantissa_digits = 0;
    sticky = false;
    shift = 0;
    exponent = 0;
    exponent_negative = false;
}

void LineCompactor::LongNumber::add(char c) {
    if (length < first.size()) first[length] = c;
    ++length;
    if (!is_sign(c)) all_signs = false;
    const auto mantissa_digit = [&](bool whole) {
        ++mantissa_digits;
        if (significant == 0 && c == '0') {
            if (!whole) --shift;  // a zero after the point, before any other digit
            return;
        }
        if (significant < digits.size()) {
            digits[significant++] = c;
        } else if (c != '0') {
            sticky = true;
        }
        if (whole) ++shift;
    };
    constexpr long long kSaturated = 1000000000000LL;
    switch (part) {
        case Part::start:
            if (is_sign(c)) {
                negative = c == '-';
                part = Part::sign;
                return;
            }
            [[fallthrough]];
        case Part::sign:
        case Part::whole:
            if (is_digit(c)) {
                part = Part::whole;
                mantissa_digit(true);
            } else if (c == '.' && !integer) {
                part = Part::fraction;
            } else if (part == Part::whole && is_exponent_letter(c) && !integer) {
                part = Part::exponent_letter;
            } else {
                part = Part::invalid;
            }
            return;
        case Part::fraction:
            if (is_digit(c)) {
                mantissa_digit(false);
            } else if (is_exponent_letter(c) && mantissa_digits > 0) {
                part = Part::exponent_letter;
            } else {
                part = Part::invalid;
            }
            return;
        case Part::exponent_letter:
            if (is_sign(c)) {
                exponent_negative = c == '-';
                part = Part::exponent_sign;
                return;
            }
            [[fallthrough]];
        case Part::exponent_sign:
        case Part::exponent_digits:
            if (is_digit(c)) {
                part = Part::exponent_digits;
                exponent = std::min(exponent * 10 + (c - '0'), kSaturated);
            } else {
                part = Part::invalid;
            }
            return;
        case Part::invalid:
            return;
    }
}

void LineCompactor::LongNumber::write(LineCompactor& out) const {
    if (all_signs) {
        // Signs alone read as zero; the first two tell a missing temperature or speed.
        out.put(std::string_view(first.data(), first.size()));
        return;
    }
    const bool complete =
        integer ? part == Part::whole
                : (part == Part::whole || (part == Part::fraction && mantissa_digits > 0) ||
                   part == Part::exponent_digits);
    if (!complete) {
        out.put('?');  // not a number: the line does not read
        return;
    }
    if (negative) out.put('-');
    if (significant == 0) {
        out.put('0');
        return;
    }
    if (integer) {
        // More than ten significant digits do not fit 32 bits: eleven keep that so.
        out.put(std::string_view(digits.data(), std::min<std::size_t>(significant, 11)));
        return;
    }
    out.put("0.");
    out.put(std::string_view(digits.data(), significant));
    if (sticky) out.put('1');
    const long long power = shift + (exponent_negative ? -exponent : exponent);
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, power);
    out.put('E');
    out.put(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

}  // namespace obs2met
