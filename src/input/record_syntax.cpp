// The one pass over a record line: separators, texts, and the number fields scanned by
// record_numbers.hpp. Written once over a cursor, and used with two: a line held whole in
// a buffer with an end mark after it, and a line given in pieces.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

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
    void skip_blanks() { p = skip_blanks_and_tabs(p, end); }
    bool in_field() const { return !kEndsFieldOrLine[static_cast<unsigned char>(*p)]; }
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

template <class Cursor>
bool take_integer(Cursor& in, RecordFields& fields, Field field, int& value) {
    return number_starts(in) &&
           record_numbers::scan_integer(in, value, fields.dashes[index_of(field)]) &&
           take_separator(in);
}

template <class Cursor>
bool take_real(Cursor& in, RecordFields& fields, Field field, float& value) {
    return number_starts(in) &&
           record_numbers::scan_real(in, value, fields.dashes[index_of(field)]) &&
           take_separator(in);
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

LineKind read_record(LinePieces& line, RecordFields& fields) {
    PiecedLine in(line);
    return read_fields(in, fields);
}

}  // namespace obs2met
