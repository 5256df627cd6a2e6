// The conventions the three programs share, tried as a new user tries them: --version
// with the copyright and the licence, --help ending with where to report bugs, usage
// errors worded alike, a directory that cannot be opened worded alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <support/run_program.hpp>
#include <support/temp_dir.hpp>

namespace obs2met {
namespace {

using testing::run_in;
using testing::TempDir;

// Each test drives the programs of one table through run(), which starts the executable in a
// temporary directory of its own and hands back exit status, output and error text. The tests then
// compare that text with strings built from the program's name, so one expected wording serves
// every program in the loop. Nothing carries over from one run to the next.
struct Program {
    const char* name;
    const char* executable;
};

// The order matters: two tests below pick programs by index, 0 for the converter and 1 for the
// report.
const Program kPrograms[] = {
    {"obs2met", OBS2MET_EXE},
    {"obs2met-report", OBS2MET_REPORT_EXE},
    {"obs2met-import", OBS2MET_IMPORT_EXE},
};

// getline drops the newline that ends the text, so "a\n\n" gives "a" and "", and empty text gives
// no lines at all.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The quotes keep an executable path with blanks in one piece, while the arguments stay unquoted
// so that "--latitude 91" arrives as two words.
testing::ProgramResult run(const Program& program, const std::string& arguments) {
    const TempDir dir;
    return run_in(dir.path(), std::string("'") + program.executable + "' " + arguments);
}

// The copyright line of the LICENSE file, read here on its own.
std::string licence_copyright() {
    for (const std::string& line :
         lines_of(testing::slurp(std::filesystem::path(OBS2MET_SOURCE_DIR) / "LICENSE"))) {
        if (line.starts_with("Copyright ")) return line;
    }
    // Returned as text so that the comparison with the printed line fails and shows the reason.
    return "no copyright line in LICENSE";
}

TEST(Conventions, VersionGivesTheCopyrightAndTheLicence) {
    for (const Program& program : kPrograms) {
        const testing::ProgramResult result = run(program, "--version");
        EXPECT_EQ(result.exit_status, 0) << program.name;
        EXPECT_EQ(result.err, "") << program.name;
        const std::vector<std::string> lines = lines_of(result.out);
        // Stops the test here, since lines[0] to lines[2] are read below.
        ASSERT_GE(lines.size(), 3u) << program.name << ":\n" << result.out;
        // The version macro has to be a string literal, as it is joined to the " " before it at
        // compile time.
        EXPECT_EQ(lines[0], std::string(program.name) + " " OBS2MET_VERSION);
        EXPECT_EQ(lines[1], licence_copyright()) << program.name;
        EXPECT_TRUE(lines[2].starts_with("Licence: MIT")) << program.name << ": " << lines[2];
        EXPECT_NE(result.out.find("NO WARRANTY"), std::string::npos) << program.name;
    }
}

TEST(Conventions, HelpEndsWithWhereToReportBugs) {
    for (const Program& program : kPrograms) {
        const testing::ProgramResult result = run(program, "--help");
        EXPECT_EQ(result.exit_status, 0) << program.name;
        const std::vector<std::string> lines = lines_of(result.out);
        ASSERT_GE(lines.size(), 2u) << program.name;
        EXPECT_EQ(lines.back(), "Report bugs at " OBS2MET_HOMEPAGE ", the home page of obs2met.")
            << program.name;
        // The line before the last must be empty, setting the bug address apart. The size check
        // above keeps the index from wrapping below zero.
        EXPECT_EQ(lines[lines.size() - 2], "") << program.name;
    }
}

// Each usage error of every program: "PROGRAM: PROBLEM", the pointer to --help, status 2.
TEST(Conventions, UsageErrorsAreWordedAlike) {
    struct Case {
        const char* arguments;
        const char* problem;
        // False leaves obs2met-import out of the case: the seven true cases run three programs and
        // the last one two, 23 runs in all.
        bool importer;  // the importer takes the option too
    };
    const Case cases[] = {
        {"--help=foo", "--help takes no value", true},
        {"--version=2", "--version takes no value", true},
        {"--latitude 91", "--latitude: '91' lies beyond 90 degrees", true},
        {"--latitude=91", "--latitude: '91' lies beyond 90 degrees", true},
        {"--utc-offset +5:20", "--utc-offset: '+5:20' is not a multiple of 15 minutes", true},
        {"--frobnicate", "unknown option '--frobnicate'", true},
        {"--latitude", "--latitude needs a value", true},
        {"--check-year 1899",
         "--check-year: '1899' lies outside 1900..2099, the years a yearly file can hold", false},
    };
    for (const Case& c : cases) {
        for (const Program& program : kPrograms) {
            // The std::string makes this compare the text of the names, not two pointers.
            if (!c.importer && std::string(program.name) == "obs2met-import") continue;
            const testing::ProgramResult result = run(program, c.arguments);
            EXPECT_EQ(result.exit_status, 2) << program.name << " " << c.arguments;
            EXPECT_EQ(result.out, "") << program.name << " " << c.arguments;
            // The whole error text is compared, so an extra line fails too. For "--latitude 91"
            // the report must print "obs2met-report: --latitude: '91' lies beyond 90 degrees",
            // then "Try 'obs2met-report --help' for more information."
            EXPECT_EQ(result.err, std::string(program.name) + ": " + c.problem + "\nTry '" +
                                      program.name + " --help' for more information.\n")
                << c.arguments;
        }
    }
}

TEST(Conventions, AnOperandOfTheConverterPointsToInput) {
    const testing::ProgramResult result = run(kPrograms[0], "obs.txt");
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err,
              "obs2met: unexpected argument 'obs.txt' (the observation file is named with "
              "--input FILE)\nTry 'obs2met --help' for more information.\n");
}

TEST(Conventions, ADirectoryThatCannotBeOpenedIsWordedAlike) {
    for (const Program& program : {kPrograms[0], kPrograms[1]}) {
        const testing::ProgramResult result = run(program, "-C /nonexistent/run");
        // Status 1, not the 2 of a usage error: the command line is well formed and the failure
        // comes from the file system.
        EXPECT_EQ(result.exit_status, 1) << program.name;
        EXPECT_EQ(result.err, std::string(program.name) +
                                  ": cannot open the directory /nonexistent/run: No such file "
                                  "or directory\n");
    }
}

}  // namespace
}  // namespace obs2met
