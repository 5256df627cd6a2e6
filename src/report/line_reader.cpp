/*
 * Hands out the lines of a stream as views into one block: next looks for an LF among the
 * characters held, and only when these cannot settle the line refills the block and looks again.
 */
#include "report/line_reader.hpp"

#include <algorithm>
#include <cstring>

namespace obs2met::report {

LineReader::LineReader(std::istream& in) : in_(in.rdbuf()), block_(kBlockSize) {}

LineRead LineReader::next(std::string_view& line, std::size_t most) {
    if (in_ == nullptr) return LineRead::end;
    for (;;) {
        const char* const first = block_.data() + state_.next;
        const std::size_t held = state_.end - state_.next;
        // An LF among the first most + 1 characters ends a line of at most `most`.
        const std::size_t looked = std::min(held, most + 1);
        if (const void* lf = std::memchr(first, '\n', looked)) {
            const auto length = static_cast<std::size_t>(static_cast<const char*>(lf) - first);
            line = std::string_view(first, length);
            state_.next += length + 1;
            return LineRead::line;
        }
        // No LF stands among the first most + 1 characters. With most = 4 and abcdef held, the
        // caller gets abcd and the next call starts at e.
        if (held > most) {
            line = std::string_view(first, most);
            state_.next += most;
            return LineRead::too_long;
        }
        if (!refill_block(block_, state_, *in_, Take::room)) {
            // The last line, without an LF.
            if (state_.end == state_.next) return LineRead::end;
            line = std::string_view(block_.data() + state_.next, state_.end - state_.next);
            state_.next = state_.end;
            return LineRead::line;
        }
    }
}

}  // namespace obs2met::report
