// Reading a text file line by line in bounded memory: a line longer than the reader
// allows is reported as soon as it passes the bound, without reading the rest of it.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace obs2met::report {

enum class LineRead {
    line,      // `line` holds the next line, without its LF
    end,       // no character left
    too_long,  // the line has more than `most` characters before its LF
};

// Reads the next line into `line`. The last line of a file needs no LF. On too_long
// `line` holds the first `most` characters and the stream stands after them.
LineRead read_line(std::istream& in, std::string& line, std::size_t most);

}  // namespace obs2met::report
