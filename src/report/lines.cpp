/*
 * Reads lines straight from the stream's buffer, one character at a time.
 */
#include "report/lines.hpp"

namespace obs2met::report {

LineRead read_line(std::istream& in, std::string& line, std::size_t most) {
    line.clear();
    std::streambuf* const buffer = in.rdbuf();
    if (buffer == nullptr) return LineRead::end;
    using traits = std::char_traits<char>;
    // `any` separates a last line without LF from the true end: after "a\n" the next call gives
    // end, not an empty line.
    for (bool any = false;; any = true) {
        const traits::int_type c = buffer->sbumpc();
        if (traits::eq_int_type(c, traits::eof())) {
            in.setstate(std::ios::eofbit);
            return any ? LineRead::line : LineRead::end;
        }
        if (traits::to_char_type(c) == '\n') return LineRead::line;
        // Tested after the LF, so a line of exactly `most` characters still passes.
        if (line.size() == most) return LineRead::too_long;
        line.push_back(traits::to_char_type(c));
    }
}

}  // namespace obs2met::report
