// Physical lines of a stream, found in place in a block of its characters: the
// observation file's reader and the importer's archive reader both read their lines so.
// A line ends at an LF; a CR right before the LF, or ending the stream, is part of the
// line end; any other CR is data, or, where lone CRs end lines too (the line ends of old
// Mac tools), a line end of its own. The stream's characters are copied once, into the
// block.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <streambuf>

namespace obs2met {

// How much a refill asks of the stream.
enum class Take {
    held,  // only what the stream already holds (one character at least): the stream then
           // reads from its file exactly when a line needs more characters
    room,  // as much as the block has room for (a pipe or a decompressor is read until
           // the room is full or the stream ends)
};

// The characters of the block read from the stream and not yet given: [next, end).
struct BlockState {
    std::size_t next = 0;
    std::size_t end = 0;
};

// Moves the unread characters to the front of the block and appends what the stream
// gives; false when it gives none.
bool refill_block(std::span<char> block, BlockState& state, std::streambuf& in, Take take);

// A line in the block, its line end removed: [first, first + size).
struct BlockLine {
    char* first = nullptr;
    std::size_t size = 0;
};

enum class BlockFound {
    line,       // `line` holds it; the block's next characters follow its line end
    long_line,  // no LF among the first `longest` unread characters, which stay unread
                // (a line found whole may be longer when the block is: its size tells)
    end,        // the stream has no character left
};

// What ends a line: an LF (a CR before it part of the line end), or also a CR alone.
enum class LineEnds { lf, lf_or_lone_cr };

// Where lone CRs end lines: the first CR among the `count` characters at `from` that ends
// a line before any LF there, or null. A CR that is the last character held waits for the
// next one (`undecided`).
inline char* lone_cr(char* from, std::size_t count, const char* held_end, bool& undecided) {
    char* cr = static_cast<char*>(std::memchr(from, '\r', count));
    undecided = cr != nullptr && cr + 1 == held_end;
    if (cr == nullptr || undecided || cr[1] == '\n') return nullptr;
    return cr;
}

// Finds the next line; `longest` is at most the block's size. The line stays valid until
// the block is refilled. Inline: it runs once a line.
inline BlockFound find_block_line(std::span<char> block, BlockState& state, std::streambuf& in,
                                  Take take, std::size_t longest, BlockLine& line,
                                  LineEnds ends = LineEnds::lf) {
    std::size_t scanned = 0;  // unread characters known to hold no line end
    char* first = nullptr;
    char* last = nullptr;  // the line is [first, last)
    for (;;) {
        first = block.data() + state.next;
        const std::size_t held = state.end - state.next;
        char* lf = static_cast<char*>(std::memchr(first + scanned, '\n', held - scanned));
        bool undecided = false;
        if (ends == LineEnds::lf_or_lone_cr) {
            const std::size_t upto = lf != nullptr ? static_cast<std::size_t>(lf - first) : held;
            const std::size_t before_lf = upto - scanned;
            if (char* cr = lone_cr(first + scanned, before_lf, first + held, undecided)) {
                state.next += static_cast<std::size_t>(cr - first) + 1;
                line = {first, static_cast<std::size_t>(cr - first)};
                return BlockFound::line;
            }
        }
        if (lf != nullptr && !undecided) {
            last = lf;
            state.next += static_cast<std::size_t>(last - first) + 1;
            break;
        }
        // A CR that is the last character held is looked at again once more is read.
        scanned = undecided ? held - 1 : held;
        if (held >= longest) return BlockFound::long_line;
        if (!refill_block(block, state, in, take)) {
            if (state.end == 0) return BlockFound::end;
            first = block.data();
            last = first + state.end;  // the last line, without a line end
            state.next = state.end;
            break;
        }
    }
    if (last != first && *(last - 1) == '\r') --last;
    line = {first, static_cast<std::size_t>(last - first)};
    return BlockFound::line;
}

}  // namespace obs2met
