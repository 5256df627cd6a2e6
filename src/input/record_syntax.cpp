// The one pass over a record line: separators, texts, and the number fields scanned by
// record_numbers.hpp. Written once over a cursor, and used with two: a line held whole in
// a buffer with an end mark after it, and a line given in pieces.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "input/record.hpp"
#include "input/record_numbers.hpp"

namespace obs2met {

namespace {

using record_numbers::in_field;
using record_numbers::is_quote;

// The first character from p on that is not a blank or a tab. Fixed columns make runs of
// blanks, so eight characters are looked at a time: the first that is not a blank is the
// lowest nonzero byte of the word XOR eight blanks.
const char* skip_blanks_and_tabs(const char* p, const char* end) {
    using common_record::kEightBlanks;
    while (end - p >= 8) {
        const std::uint64_t not_blank = common_record::word_at(p) ^ kEightBlanks;
        if (not_blank == 0) {
            p += 8;
            continue;
        }
        p += std::countr_zero(not_blank) / 8;
        if (*p != '\t') return p;
        ++p;
    }
    while (p != end && is_blank(*p)) ++p;
    return p;
}

// A line held whole in a buffer whose character after the line is an LF, which no line
// holds: every test of a character stops there, so only the end of a quoted text needs to
// be looked for.
struct MarkedLine {
    const char* p;
    const char* end;  // *end is an LF

    bool at_end() const { return p == end; }
    char peek() const { return *p; }
    void advance() { ++p; }
    // No blank, or one alone, as most separators are, is passed over without the word scan
    // (a blank is not the end mark, so the character after it is on the line or the mark).
    void skip_blanks() {
        if (!is_blank(*p)) return;
        if (!is_blank(p[1])) {
            ++p;
            return;
        }
        p = skip_blanks_and_tabs(p, end);
    }
    bool in_field() const { return !ends_field(*p); }
    static bool ends_field(char c) { return kEndsFieldOrLine[static_cast<unsigned char>(c)]; }
    bool at_digit() const { return is_digit(*p); }
    bool at(char c) const { return *p == c; }

    static constexpr std::array<bool, 256> kEndsFieldOrLine = [] {
        std::array<bool, 256> ends = record_numbers::kEndsUnquotedField;
        ends['\n'] = true;
        return ends;
    }();
};

// A line given in pieces: the next piece is asked for when the current one is used up.
class PiecedLine : public record_numbers::CheckedCursor<PiecedLine> {
  public:
    explicit PiecedLine(LinePieces& pieces) : pieces_(&pieces) {}

    bool at_end() { return p_ == end_ && !next_piece(); }
    char peek() const { return *p_; }
    void advance() { ++p_; }
    void skip_blanks() {
        do {
            p_ = skip_blanks_and_tabs(p_, end_);
        } while (p_ == end_ && next_piece());
    }

  private:
    [[gnu::noinline]] bool next_piece() {
        std::string_view piece;
        while (!ended_ && pieces_->next(piece)) {
            if (piece.empty()) continue;
            p_ = piece.data();
            end_ = p_ + piece.size();
            return true;
        }
        ended_ = true;
        return false;
    }

    LinePieces* pieces_;
    const char* p_ = nullptr;
    const char* end_ = nullptr;
    bool ended_ = false;
};

// A text field of fixed width: characters beyond the width are dropped, a shorter text is
// padded with blanks.
struct FixedText {
    FixedText(char* text, std::size_t text_width) : data(text), width(text_width) {
        std::memset(data, ' ', width);
    }
    void put(char c) {
        if (length < width) data[length++] = c;
    }
    // The characters of a whole text, as many as the width holds: copied in two pieces of
    // a fixed size that overlap (or one character), so that no copy of a length only known
    // here is called for.
    void put(const char* characters, std::size_t count) {
        length = count < width ? count : width;
        if (length >= 8) {
            for (std::size_t at = 0; at + 8 < length; at += 8)
                std::memcpy(data + at, characters + at, 8);
            std::memcpy(data + length - 8, characters + length - 8, 8);
        } else if (length >= 4) {
            copy_ends<4>(characters);
        } else if (length >= 2) {
            copy_ends<2>(characters);
        } else if (length == 1) {
            data[0] = characters[0];
        }
    }
    // The first and the last `size` characters of a text of `size` to twice `size`.
    template <std::size_t size>
    void copy_ends(const char* characters) {
        std::memcpy(data, characters, size);
        std::memcpy(data + length - size, characters + length - size, size);
    }

    char* data;
    std::size_t width;
    std::size_t length = 0;
};

// A number field starts here: not at the end (fewer than eight fields), a comma (an empty
// field), a slash (the record ended early) or a quote (a quoted number).
template <class Cursor>
bool number_starts(Cursor& in) {
    if (in.at_end()) return false;
    const char c = in.peek();
    return c != ',' && c != '/' && !is_quote(c);
}

// A text field starts here: as a number field, but a quote opens a quoted text.
template <class Cursor>
bool text_starts(Cursor& in) {
    if (in.at_end()) return false;
    const char c = in.peek();
    return c != ',' && c != '/';
}

// After a field that is not the last: a slash ends the record early; then blanks, or a
// comma with optional blanks around it.
template <class Cursor>
bool take_separator(Cursor& in) {
    if (in.at('/')) return false;
    in.skip_blanks();
    if (in.at(',')) {
        in.advance();
        in.skip_blanks();
    }
    return true;
}

// A quoted text from its opening quote to its closing one, a doubled quote standing for
// one; false when it is not closed.
template <class Cursor>
bool take_quoted(Cursor& in, FixedText& text) {
    const char quote = in.peek();
    in.advance();
    for (;;) {
        if (in.at_end()) return false;
        const char c = in.peek();
        in.advance();
        if (c == quote && (in.at_end() || in.peek() != quote)) return true;
        if (c == quote) in.advance();  // the second of a doubled quote
        text.put(c);
    }
}

// An unquoted text up to a blank, a tab, a comma or a slash; false for a repeat count
// (digits and an asterisk).
template <class Cursor>
bool take_unquoted(Cursor& in, FixedText& text) {
    bool leading_digits = false;
    while (in.at_digit()) {
        text.put(in.peek());
        in.advance();
        leading_digits = true;
    }
    if (leading_digits && in.at('*')) return false;
    while (in_field(in)) {
        text.put(in.peek());
        in.advance();
    }
    return true;
}

// The same on a line held whole: the text's end found first, then its characters copied
// at once.
template <record_numbers::MarkedCursor Cursor>
bool take_unquoted(Cursor& in, FixedText& text) {
    const char* const first = in.p;
    const char* p = first;
    while (is_digit(*p)) ++p;
    if (p != first && *p == '*') return false;
    while (!Cursor::ends_field(*p)) ++p;
    text.put(first, static_cast<std::size_t>(p - first));
    in.p = p;
    return true;
}

// A text field, quoted or not, padded or cut to its width. The sky condition (not the last
// field) may not have text glued to its closing quote.
template <class Cursor>
bool take_text(Cursor& in, char* data, std::size_t width, bool last) {
    if (!text_starts(in)) return false;
    FixedText text(data, width);
    if (is_quote(in.peek())) {
        if (!take_quoted(in, text)) return false;
        if (!last && !in.at_end() && !is_blank(in.peek()) && in.peek() != ',') return false;
    } else if (!take_unquoted(in, text)) {
        return false;
    }
    return true;
}

// A number field and its separator. On a line held whole the short forms are read first,
// straight from the line (each starts with a digit or a minus: a number field starts there).
template <class Cursor>
bool take_integer(Cursor& in, RecordFields& fields, Field field, int& value) {
    Dashes& dashes = fields.dashes[index_of(field)];
    if constexpr (record_numbers::MarkedCursor<Cursor>) {
        if (const char* after = record_numbers::short_integer<Cursor>(in.p, value, dashes)) {
            in.p = after;
            return take_separator(in);
        }
    }
    return number_starts(in) && record_numbers::scan_integer(in, value, dashes) &&
           take_separator(in);
}

template <class Cursor>
bool take_real(Cursor& in, RecordFields& fields, Field field, float& value) {
    Dashes& dashes = fields.dashes[index_of(field)];
    if constexpr (record_numbers::MarkedCursor<Cursor>) {
        if (const char* after = record_numbers::short_real<Cursor>(in.p, value, dashes)) {
            in.p = after;
            return take_separator(in);
        }
    }
    return number_starts(in) && record_numbers::scan_real(in, value, dashes) && take_separator(in);
}

// The eight fields in their order; everything after the eighth is ignored.
template <class Cursor>
LineKind read_fields(Cursor& in, RecordFields& fields) {
    in.skip_blanks();
    if (in.at_end()) return LineKind::blank;
    const bool read = take_integer(in, fields, Field::year, fields.year) &&
                      take_integer(in, fields, Field::month, fields.month) &&
                      take_real(in, fields, Field::day, fields.day) &&
                      take_real(in, fields, Field::hour, fields.hour) &&
                      take_text(in, fields.sky.data(), kSkyWidth, false) && take_separator(in) &&
                      take_real(in, fields, Field::temperature, fields.temperature) &&
                      take_real(in, fields, Field::speed, fields.speed) &&
                      take_text(in, fields.direction.data(), kDirectionWidth, true);
    return read ? LineKind::record : LineKind::unreadable;
}

// The general pass over a line in a buffer, made one function (its slow paths aside) so
// that the cursor stays in a register, and out of line: the common record line does not
// pay for its registers.
[[gnu::flatten, gnu::noinline]] LineKind read_marked_line(char* line, std::size_t size,
                                                          RecordFields& fields) {
    char* const end = line + size;
    const char after = *end;
    *end = '\n';
    MarkedLine in{line, end};
    const LineKind kind = read_fields(in, fields);
    *end = after;
    return kind;
}

// Lines of plain fields separated by blanks or tabs, however many: what most files made by
// hand or exported hold. Read straight from the reader's block, the line's end found as its
// last field ends: numbers in their short forms or as the missing markers (one or two
// dashes), texts of letters, digits, dashes, plus signs and points (the sky also between
// apostrophes, blanks in it), each field but the last ended by blanks or tabs. Any other
// line (a comma, a slash, a quotation mark, an asterisk, any other form of a number or a
// text, fewer than eight fields) is refused and left to the general pass; what is taken
// reads as the general pass reads it.
namespace blank_separated {

using common_record::is_plain;
using common_record::kPlain;
using common_record::kQuotedPlain;

// What ends a field here, for the short forms of the numbers: a blank, a tab, an LF.
struct Ends {
    static bool ends_field(char c) { return kEnds[static_cast<unsigned char>(c)]; }

    static constexpr std::array<bool, 256> kEnds = [] {
        std::array<bool, 256> ends{};
        for (const char c : {' ', '\t', '\n'}) ends[static_cast<unsigned char>(c)] = true;
        return ends;
    }();
};

// A blank or a tab, looked up.
inline constexpr std::array<bool, 256> kBlanks = [] {
    std::array<bool, 256> blanks{};
    blanks[' '] = true;
    blanks['\t'] = true;
    return blanks;
}();
[[gnu::always_inline]] inline bool blank_at(const char* p) {
    return kBlanks[static_cast<unsigned char>(*p)];
}

// Past the blanks and tabs that end a field (one blank alone without the word scan); nullptr
// when the field is not ended by one.
[[gnu::always_inline]] inline const char* separator(const char* p, const char* mark) {
    if (!blank_at(p)) return nullptr;
    if (!blank_at(p + 1)) return p + 1;
    return skip_blanks_and_tabs(p, mark);
}

// One or two dashes alone, the missing markers: zero, as sign characters alone read.
[[gnu::always_inline]] inline const char* missing_marker(const char* p, float& value,
                                                         Dashes& dashes) {
    if (*p != '-') return nullptr;
    const bool second = p[1] == '-';
    const char* const after = p + (second ? 2 : 1);
    if (!Ends::ends_field(*after)) return nullptr;
    value = 0.0f;
    dashes = {true, second};
    return after;
}

[[gnu::always_inline]] inline const char* integer(const char* p, const char* mark, int& value,
                                                  Dashes& dashes) {
    const char* const after = record_numbers::short_integer<Ends>(p, value, dashes);
    return after == nullptr ? nullptr : separator(after, mark);
}

[[gnu::always_inline]] inline const char* real(const char* p, const char* mark, float& value,
                                               Dashes& dashes) {
    const char* after = record_numbers::short_real<Ends>(p, value, dashes);
    if (after == nullptr) after = missing_marker(p, value, dashes);
    return after == nullptr ? nullptr : separator(after, mark);
}

// The year: four digits looked at first.
[[gnu::always_inline]] inline const char* year_field(const char* p, const char* mark, int& value,
                                                     Dashes& dashes) {
    const char* after = nullptr;
    if (const int year = record_numbers::four_digits<Ends>(p, after); year >= 0) {
        value = year;
        dashes = {};
        return separator(after, mark);
    }
    return integer(p, mark, value, dashes);
}

// A temperature or a wind speed: tenths looked at first.
[[gnu::always_inline]] inline const char* tenths_field(const char* p, const char* mark,
                                                       float& value, Dashes& dashes) {
    if (const char* after = record_numbers::short_tenths<Ends>(p, value, dashes))
        return separator(after, mark);
    return real(p, mark, value, dashes);
}

// A month, a day or an hour: one or two digits looked at first.
template <class Number>
[[gnu::always_inline]] inline const char* date_field(const char* p, const char* mark, Number& value,
                                                     Dashes& dashes) {
    const char* after = nullptr;
    if (const int small = record_numbers::one_or_two_digits<Ends>(p, after); small >= 0) {
        value = static_cast<Number>(small);  // a real's is exact: a significand alone
        dashes = {};
        return separator(after, mark);
    }
    if constexpr (std::is_same_v<Number, int>) {
        return integer(p, mark, value, dashes);
    } else {
        return real(p, mark, value, dashes);
    }
}

// The plain characters of a text from `p` on: the place after them.
[[gnu::always_inline]] inline const char* plain_run(const char* p,
                                                    const std::array<bool, 256>& plain) {
    while (is_plain(plain, *p)) ++p;
    return p;
}

// The sky: plain characters up to a blank or a tab, or plain characters and blanks between
// apostrophes; padded or cut to its width. The place after it, nullptr for any other text.
[[gnu::always_inline]] inline const char* sky_field(const char* p, RecordFields& fields) {
    const char* first = p;
    const char* last = nullptr;
    if (*p == '\'') {
        first = p + 1;
        last = plain_run(first, kQuotedPlain);
        if (*last != '\'') return nullptr;
        p = last + 1;
    } else {
        last = plain_run(first, kPlain);
        if (last == first) return nullptr;
        p = last;
    }
    FixedText(fields.sky.data(), kSkyWidth).put(first, static_cast<std::size_t>(last - first));
    return p;
}

// The direction, plain characters cut or padded to its width, and the line end: the place
// after the line's LF, found after the direction (a CR before it is the line end's), past
// anything after a blank or a tab. nullptr when the line ends otherwise or its LF is the
// mark.
[[gnu::always_inline]] inline const char* direction_and_line_end(const char* p, const char* mark,
                                                                 RecordFields& fields) {
    const char* const last = plain_run(p, kPlain);
    if (last == p) return nullptr;
    const char* lf = last;
    if (*last == '\r') {
        ++lf;  // the CR right before the LF: the line end's
    } else if (is_blank(*last)) {
        lf = static_cast<const char*>(
            std::memchr(last, '\n', static_cast<std::size_t>(mark - last)));
        if (lf == nullptr) return nullptr;
    }
    if (*lf != '\n' || lf == mark) return nullptr;
    FixedText(fields.direction.data(), kDirectionWidth).put(p, static_cast<std::size_t>(last - p));
    return lf + 1;
}

}  // namespace blank_separated

}  // namespace

LineKind read_record(std::string_view line, RecordFields& fields) {
    // A copy with the place of the end mark after it, read by the pass that reads the lines
    // of the observation file.
    std::string marked(line.size() + 1, '\n');
    std::memcpy(marked.data(), line.data(), line.size());
    return read_marked_line(marked.data(), line.size(), fields);
}

LineKind read_record_in_buffer(char* line, std::size_t size, RecordFields& fields) {
    if (read_common_record(std::string_view(line, size), fields)) return LineKind::record;
    return read_marked_line(line, size, fields);
}

const char* read_blank_separated_line(const char* first, const char* mark, RecordFields& fields) {
    using namespace blank_separated;
    auto& dashes = fields.dashes;
    const char* p = first;
    if (is_blank(*p)) p = skip_blanks_and_tabs(p, mark);
    if ((p = year_field(p, mark, fields.year, dashes[index_of(Field::year)])) &&
        (p = date_field(p, mark, fields.month, dashes[index_of(Field::month)])) &&
        (p = date_field(p, mark, fields.day, dashes[index_of(Field::day)])) &&
        (p = date_field(p, mark, fields.hour, dashes[index_of(Field::hour)])) &&
        (p = sky_field(p, fields)) && (p = separator(p, mark)) &&
        (p = tenths_field(p, mark, fields.temperature, dashes[index_of(Field::temperature)])) &&
        (p = tenths_field(p, mark, fields.speed, dashes[index_of(Field::speed)]))) {
        return direction_and_line_end(p, mark, fields);
    }
    return nullptr;
}

LineKind read_record(LinePieces& line, RecordFields& fields) {
    PiecedLine in(line);
    return read_fields(in, fields);
}

}  // namespace obs2met
