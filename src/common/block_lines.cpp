/*
 * Keeps a line that straddles two reads contiguous, so find_block_line can give it out in place.
 */
#include "common/block_lines.hpp"

#include <algorithm>
#include <cstring>
#include <ios>

namespace obs2met {

bool refill_block(std::span<char> block, BlockState& state, std::streambuf& in, Take take) {
    const std::size_t unread = state.end - state.next;
    std::memmove(block.data(), block.data() + state.next, unread);
    state.next = 0;
    state.end = unread;
    const auto room = static_cast<std::streamsize>(block.size() - unread);
    // in_avail() may be 0 or -1; asking for 1 still makes the stream read on. The clamp needs room
    // >= 1, which holds because find_block_line refills only while held < longest.
    const std::streamsize wanted =
        take == Take::held ? std::clamp<std::streamsize>(in.in_avail(), 1, room) : room;
    const std::streamsize taken = in.sgetn(block.data() + unread, wanted);
    // state already covers the moved characters, so the caller can still give them as the last
    // line.
    if (taken <= 0) return false;
    state.end += static_cast<std::size_t>(taken);
    return true;
}

}  // namespace obs2met
