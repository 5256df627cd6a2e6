// The command line of the three programs.
#include "common/options.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace obs2met {
namespace {

// Checks the command-line reader against a small table of option forms. Test words go through
// read, which passes them with this table to read_command_line; what comes back is a CommandLine,
// or nothing and a message in error. The order here matters, because the form of a parsed option
// is an index into the table: 0 is latitude, 2 is quiet. The false marks quiet as taking no value.
constexpr std::array<OptionForm, 3> kForms{
    {{"latitude"}, {"directory", 'C'}, {"quiet", 'q', false}}};

// The words come by value, so argv can point into their own storage. The program name goes in
// first, since an insert may move the strings and leave earlier pointers dangling.
std::optional<CommandLine> read(std::vector<std::string> words, std::string& error) {
    words.insert(words.begin(), "program");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    return read_command_line(static_cast<int>(argv.size()), argv.data(), kForms, error);
}

TEST(Options, ValuesOperandsAndErrors) {
    std::string error;
    // After "--" a dash no longer marks an option, so "-x" ends up an operand here, though it is
    // an unknown option in the table below.
    const auto line = read({"--latitude", "-35", "-Cdir", "file", "-q", "--", "-x"}, error);
    ASSERT_TRUE(line) << error;
    ASSERT_EQ(line->options.size(), 3u);
    EXPECT_EQ(line->options[0].form, 0u);
    EXPECT_EQ(line->options[0].value, "-35");  // a value may start with a dash
    EXPECT_EQ(line->options[1].value, "dir");
    EXPECT_EQ(line->options[1].spelled, "-C");
    EXPECT_EQ(line->options[2].form, 2u);
    EXPECT_EQ(line->operands, (std::vector<std::string>{"file", "-x"}));
    EXPECT_FALSE(line->help);

    // The first "=" ends the option's name and later ones belong to the value.
    const auto equals = read({"--latitude=1", "--directory=a=b", "-", "--help"}, error);
    ASSERT_TRUE(equals);
    EXPECT_EQ(equals->options[1].value, "a=b");
    EXPECT_EQ(equals->operands, (std::vector<std::string>{"-"}));  // "-" is standard input
    EXPECT_TRUE(equals->help);
    const auto short_help = read({"-h"}, error);
    ASSERT_TRUE(short_help);
    EXPECT_TRUE(short_help->help);

    struct Bad {
        std::vector<std::string> words;
        const char* error;
    };
    // Repeats are counted by form, not by spelling: "-C" and then "--directory" clash, and the
    // message names the second spelling.
    const Bad bad[] = {
        {{"--longitude", "1"}, "unknown option '--longitude'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--latitude"}, "--latitude needs a value"},
        {{"-C"}, "-C needs a value"},
        {{"--quiet=yes"}, "--quiet takes no value"},
        {{"-C", "a", "--directory", "b"}, "--directory is given twice"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(read(b.words, error));
        EXPECT_EQ(error, b.error);
    }
}

}  // namespace
}  // namespace obs2met
