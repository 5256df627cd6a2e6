// Lines found in a block: every line end, a last line without one, lines as long as the
// block allows and longer, whichever way the stream hands out its characters.
#include "common/block_lines.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace obs2met {
namespace {

// A stream that holds `piece` characters at a time.
class Pieces final : public std::streambuf {
  public:
    Pieces(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}
    int reads() const { return reads_; }

  protected:
    int_type underflow() override {
        if (at_ == text_.size()) return traits_type::eof();
        const std::size_t n = std::min(piece_, text_.size() - at_);
        setg(text_.data() + at_, text_.data() + at_, text_.data() + at_ + n);
        at_ += n;
        ++reads_;
        return traits_type::to_int_type(*gptr());
    }

  private:
    std::string text_;
    std::size_t piece_;
    std::size_t at_ = 0;
    int reads_ = 0;
};

// The lines found, "<long>" for a line of more than `cap` characters, as the importer
// reads them: a line is long once its first cap + 2 characters (the cap and a CR) hold no
// LF, and it is then passed over up to its LF; a line found whole is long by its size.
std::vector<std::string> lines_of(std::streambuf& in, std::size_t block_size, Take take,
                                  std::size_t cap, LineEnds ends = LineEnds::lf) {
    const std::size_t longest = cap + 2;
    std::vector<char> block(block_size);
    BlockState state;
    std::vector<std::string> lines;
    BlockLine line;
    for (;;) {
        const BlockFound found = find_block_line(block, state, in, take, longest, line, ends);
        if (found == BlockFound::end) break;
        if (found == BlockFound::line) {
            lines.emplace_back(line.size > cap ? "<long>" : std::string(line.first, line.size));
            continue;
        }
        lines.emplace_back("<long>");
        if (ends == LineEnds::lf_or_lone_cr) {
            // Passed over piece by piece, a CR last of a piece kept to see what follows it.
            do {
                state.next = state.end - (block[state.end - 1] == '\r' ? 1 : 0);
            } while (find_block_line(block, state, in, take, longest, line, ends) ==
                     BlockFound::long_line);
            continue;
        }
        for (;;) {
            const auto first = block.begin() + static_cast<std::ptrdiff_t>(state.next);
            const auto last = block.begin() + static_cast<std::ptrdiff_t>(state.end);
            const auto lf = std::find(first, last, '\n');
            if (lf != last) {
                state.next = static_cast<std::size_t>(lf - block.begin()) + 1;
                break;
            }
            state.next = state.end;
            if (!refill_block(block, state, in, take)) break;
        }
    }
    return lines;
}

TEST(BlockLines, LineEndsAndLongLines) {
    const std::string text = "a\nb\r\nc\r\r\n\n\rd\n" + std::string(15, 'x') + "\n" +
                             std::string(16, 'y') + "\r\n" + std::string(16, 'z') + "\n" +
                             std::string(40, 'w') + "\r\n" + std::string(15, 'v') + "\r\nlast\r";
    const std::vector<std::string> want = {"a",      "b",
                                           "c\r",    "",
                                           "\rd",    std::string(15, 'x'),
                                           "<long>", "<long>",
                                           "<long>", std::string(15, 'v'),
                                           "last"};
    for (const Take take : {Take::held, Take::room}) {
        for (const std::size_t piece : std::initializer_list<std::size_t>{1, 3, 16, 17, 1000}) {
            SCOPED_TRACE(piece);
            Pieces in(text, piece);
            EXPECT_EQ(lines_of(in, 32, take, 15), want);
        }
    }
}

TEST(BlockLines, LoneCarriageReturnsEndLinesWhereAsked) {
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        // CR LF is one line end, a CR alone another; a CR ending the stream is no line.
        {"a\nb\r\nc\r\r\n\n\rd\n" + std::string(15, 'x') + "\r" + std::string(16, 'y') + "\r" +
             std::string(40, 'w') + "\r\n" + std::string(15, 'v') + "\r\nlast\r",
         {"a", "b", "c", "", "", "", "d", std::string(15, 'x'), "<long>", "<long>",
          std::string(15, 'v'), "last"}},
        // Old Mac line ends throughout, a long line among them.
        {"one\rtwo\r\rthree\r" + std::string(40, 'w') + "\rfour",
         {"one", "two", "", "three", "<long>", "four"}},
        // A long line that ends with a CR LF split between two pieces.
        {std::string(31, 'w') + "\r\nnext\r\n", {"<long>", "next"}},
    };
    for (const auto& c : cases) {
        for (const Take take : {Take::held, Take::room}) {
            for (const std::size_t piece : std::initializer_list<std::size_t>{1, 3, 16, 17, 1000}) {
                SCOPED_TRACE(c.text.substr(0, 12) + " " + std::to_string(piece));
                Pieces in(c.text, piece);
                EXPECT_EQ(lines_of(in, 32, take, 15, LineEnds::lf_or_lone_cr), c.lines);
            }
        }
    }
}

// Taking only what the stream holds reads it no further than the lines need.
TEST(BlockLines, HeldTakesOnlyWhatALineNeeds) {
    Pieces in("one\ntwo\nthree\n", 4);
    std::vector<char> block(64);
    BlockState state;
    BlockLine line;
    ASSERT_EQ(find_block_line(block, state, in, Take::held, 64, line), BlockFound::line);
    EXPECT_EQ(std::string(line.first, line.size), "one");
    EXPECT_EQ(in.reads(), 1);
    ASSERT_EQ(find_block_line(block, state, in, Take::held, 64, line), BlockFound::line);
    EXPECT_EQ(std::string(line.first, line.size), "two");
    EXPECT_EQ(in.reads(), 2);
}

}  // namespace
}  // namespace obs2met
