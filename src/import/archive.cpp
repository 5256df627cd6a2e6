/*
 * Turns a byte stream into decoded lines in two layers. LineReader cuts the stream into views of
 * its own buffer, and ArchiveReader numbers them, passes over empty ones and hands the rest to a
 * decoder chosen from the text itself. That decoder is kept for all later lines, so one reader
 * serves one archive.
 */
#include "import/archive.hpp"

#include <algorithm>
#include <cstring>

#include "common/characters.hpp"
#include "import/line_text.hpp"

namespace obs2met::import {

namespace {

constexpr std::size_t kBlock = 1 << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}  // namespace

// ---- LineReader ----

LineReader::LineReader(std::streambuf& in) : in_(in), buffer_(kLongestLine + 2 + kBlock) {}

LineReader::Result LineReader::skip_long_line() {
    // The rest of the line is read as lines are, its pieces dropped: it ends at an LF, a
    // CR LF or a CR alone.
    BlockLine piece;
    while (find_block_line(buffer_, state_, in_, Take::room, kLongestLine + 2, piece,
                           LineEnds::lf_or_lone_cr) == BlockFound::long_line) {
        // Drops everything held but a final CR, which may be the line's end or half of a CR LF.
        // Dropping it too would lose a lone CR and swallow the next line.
        state_.next = state_.end - (buffer_[state_.end - 1] == '\r' ? 1 : 0);
    }
    return Result::too_long;
}

LineReader::Result LineReader::next(std::string_view& text) {
    // A line is too long once the longest line and its CR hold no LF.
    BlockLine line;
    switch (find_block_line(buffer_, state_, in_, Take::room, kLongestLine + 2, line,
                            LineEnds::lf_or_lone_cr)) {
        case BlockFound::line:
            text = {line.first, line.size};
            // The search limit leaves two characters for CR LF, so a line of 16385 characters and
            // a bare LF fits it; the size decides.
            return text.size() > kLongestLine ? Result::too_long : Result::line;
        case BlockFound::long_line:
            return skip_long_line();
        case BlockFound::end:
            break;
    }
    return Result::end;
}

// ---- ArchiveReader ----

ArchiveReader::ArchiveReader(std::streambuf& in, const DecoderOptions& options)
    : lines_(in), options_(options) {}

bool ArchiveReader::next(DecodedLine& line) {
    for (;;) {
        std::string_view text;
        const LineReader::Result result = lines_.next(text);
        if (result == LineReader::Result::end) return false;
        line.begin(++number_);
        if (result == LineReader::Result::too_long) {
            line.skipped(Skip::too_long,
                         "line longer than " + std::to_string(kLongestLine) + " characters");
            return true;
        }
        if (number_ == 1 && text.starts_with(kByteOrderMark))
            text.remove_prefix(kByteOrderMark.size());
        if (trim_blanks(text).empty()) continue;
        // Until a form is found, each line that is not empty is tried, and one that fits none is
        // given as skipped.
        if (!decoder_) {
            bool header = false;
            decoder_ = open_decoder(text, options_, header);
            if (!decoder_) {
                line.skipped(Skip::unreadable,
                             "neither a CSV header with the columns valid and metar nor a "
                             "12-digit UTC time and a report (nor an ISD record or "
                             "global-hourly CSV header)");
                return true;
            }
            // A header only names the form; without one, the line that revealed the form is itself
            // data and is decoded below.
            if (header) continue;
        }
        decoder_->decode(text, line);
        return true;
    }
}

}  // namespace obs2met::import
