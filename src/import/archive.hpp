// The reader of an archive: its physical lines (LF, CR LF or a lone CR as line ends; a
// line longer than kLongestLine skipped whole; a UTF-8 byte order mark before the first
// line dropped), its form found from the first line that is not empty, and each line
// handed to the form's decoder (forms.hpp), which makes a report or a reason of it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include <common/block_lines.hpp>

#include "import/forms.hpp"

namespace obs2met::import {

// Longest line read, line end excluded; a longer one is skipped whole.
inline constexpr std::size_t kLongestLine = 16384;

// Physical lines of a stream, one at a time, without their line ends.
class LineReader {
  public:
    enum class Result { line, too_long, end };

    explicit LineReader(std::streambuf& in);
    // The next line; a line longer than kLongestLine is read past up to its end and gives
    // too_long without text.
    Result next(std::string_view& text);

  private:
    Result skip_long_line();

    std::streambuf& in_;
    std::vector<char> buffer_;
    BlockState state_;  // buffer_[next, end) is read and not yet given
};

// Decoded lines of an archive, one at a time.
class DecodedLines {
  public:
    virtual ~DecodedLines() = default;
    // The next line, valid until the one after is asked for; null at the end.
    virtual const DecodedLine* next() = 0;
};

// The lines of one archive: its form found from the first line that is not empty (see
// forms.hpp), then every line handed to the form's decoder. Empty lines (nothing, or
// blanks and tabs) are passed over.
class ArchiveReader {
  public:
    ArchiveReader(std::streambuf& in, const DecoderOptions& options);
    // The next line that is not empty nor a header, decoded (skipped when it is too long,
    // or when no form starts with it before the form is known); false at the end of the
    // stream.
    bool next(DecodedLine& line);

  private:
    LineReader lines_;
    DecoderOptions options_;
    std::unique_ptr<LineDecoder> decoder_;  // of the archive's form, once found
    std::int64_t number_ = 0;
};

}  // namespace obs2met::import
