// Reading a text file line by line in bounded memory: a block of it at a time, each line
// found in place (the file is copied once, into the block); a line longer than the reader
// allows is reported as soon as it passes the bound, without reading the rest of it.
#pragma once

#include <cstddef>
#include <istream>
#include <string_view>
#include <vector>

#include "common/block_lines.hpp"

namespace obs2met::report {

enum class LineRead {
    line,      // `line` holds the next line, without its LF
    end,       // no character left
    too_long,  // the line has more than `most` characters before its LF
};

class LineReader {
  public:
    explicit LineReader(std::istream& in);

    // Reads the next line into `line`, valid until the next call. The last line of a file
    // needs no LF; a CR before an LF stays in the line. On too_long `line` holds the first
    // `most` characters (`most` is less than kBlockSize).
    LineRead next(std::string_view& line, std::size_t most);

    static constexpr std::size_t kBlockSize = std::size_t{1} << 16;

  private:
    std::streambuf* in_;
    std::vector<char> block_;
    BlockState state_;
};

}  // namespace obs2met::report
