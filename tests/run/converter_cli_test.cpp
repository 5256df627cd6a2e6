// The obs2met executable: arguments, exit statuses, and the fixed files of the current
// directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <support/run_program.hpp>
#include <support/temp_dir.hpp>

namespace obs2met {
namespace {

using testing::run_program;
using testing::TempDir;

// Runs the built program in a new temporary directory and compares its exit status and output
// streams with expected text. Status 0 stands for a finished run or a help text, 1 for a run that
// failed and 2 for refused arguments. Where nothing may be written, the test also looks at the
// directory afterwards. The last test builds its own shell command, because it has to send
// standard output to a device.
bool empty_dir(const TempDir& dir) {
    return std::filesystem::is_empty(dir.path());
}

TEST(Cli, EmptyDirectoryIsAFatalErrorNamingTheObservationFile) {
    TempDir dir;
    const auto result = run_program(dir.path());
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "obs2met: cannot open Dovudivadav_QUIL_9903.out: No such file or directory\n");
    EXPECT_TRUE(empty_dir(dir));
}

TEST(Cli, HeadingOnlyFilePrintsTheSummaryAndExitsZero) {
    TempDir dir;
    dir.write("Dovudivadav_QUIL_9903.out", "heading\n");
    const auto result = run_program(dir.path());
    // The note about the missing check year goes to standard error although the run succeeds: text
    // there does not imply a failing status.
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(
        result.err,
        "obs2met: no record of the check year 2000 (--check-year): checkfile.out holds no hour\n");
    EXPECT_EQ(result.out,
              " icalm =  0\n imiss =  0\n wd comp  0\n cover comp  0\n height comp  0\n"
              " ws comp  0\n");
}

TEST(Cli, HelpAndVersionTouchNoFile) {
    for (const char* argument : {"--help", "-h", "--version"}) {
        // No observation file is written here, and a plain run in such a directory ends with
        // status 1. Status 0 therefore shows that the argument is answered before the input is
        // opened.
        TempDir dir;
        const auto result = run_program(dir.path(), argument);
        EXPECT_EQ(result.exit_status, 0) << argument;
        EXPECT_EQ(result.err, "") << argument;
        EXPECT_FALSE(result.out.empty()) << argument;
        EXPECT_TRUE(empty_dir(dir)) << argument;
    }
    TempDir dir;
    EXPECT_TRUE(
        run_program(dir.path(), "--version").out.starts_with("obs2met " OBS2MET_VERSION "\n"));
    EXPECT_NE(run_program(dir.path(), "--help").out.find("Exit status"), std::string::npos);
    EXPECT_EQ(run_program(dir.path(), "-h").out, run_program(dir.path(), "--help").out);
}

// A usage error is one line naming the problem and one pointing to --help, exit status 2,
// and no file touched; every option is checked before the run starts.
TEST(Cli, UsageErrorsNameTheProblem) {
    struct Case {
        const char* arguments;
        const char* problem;
    };
    // Numbers sit just past their limits, such as 91 for 90 degrees or 1899 for 1900. -90.5S is
    // out of range too, but the clash of sign and letter is what gets reported. The repeated
    // options mix two spellings: --latitude 35N and --latitude=36N count as one option, and -C is
    // reported under its long name.
    const Case cases[] = {
        {"input.txt",
         "unexpected argument 'input.txt' (the observation file is named with --input FILE)"},
        {"-v", "unknown option '-v'"},
        {"--frobnicate", "unknown option '--frobnicate'"},
        {"--latitude", "--latitude needs a value"},
        {"--latitude 35N --latitude=36N", "--latitude is given twice"},
        {"-C . --directory .", "--directory is given twice"},
        {"--latitude 91", "--latitude: '91' lies beyond 90 degrees"},
        {"--latitude -90.5S", "--latitude: '-90.5S' has both a sign and a hemisphere letter"},
        {"--latitude north",
         "--latitude: 'north' is not a number of degrees (for example 12.5N, 12.5S or -12.5)"},
        {"--longitude 180.1W", "--longitude: '180.1W' lies beyond 180 degrees"},
        {"--utc-offset 15", "--utc-offset: '15' lies beyond 14 hours from UTC"},
        {"--utc-offset +5:20", "--utc-offset: '+5:20' is not a multiple of 15 minutes"},
        {"--utc-offset 8h",
         "--utc-offset: '8h' is not an offset H or H:MM (for example -8 or +5:30)"},
        {"--mixing-heights -1,300", "--mixing-heights: '-1,300' holds a negative height"},
        {"--mixing-heights 300",
         "--mixing-heights: '300' is not two heights RURAL,URBAN in metres (for example 300,300)"},
        {"--mixing-heights 100000,300",
         "--mixing-heights: '100000,300' holds a height above 99999.9 m, too wide for the yearly "
         "record"},
        {"--yearly-names met.dat", "--yearly-names: 'met.dat' holds neither %y nor %Y"},
        {"--yearly-names out/met%Y.dat",
         "--yearly-names: 'out/met%Y.dat' holds a slash: it names a file, not a path"},
        {"--yearly-names met%d.dat",
         "--yearly-names: 'met%d.dat' holds '%d': only %y, %Y and %% are known"},
        {"--check-year 1899",
         "--check-year: '1899' lies outside 1900..2099, the years a yearly file can hold"},
        {"--input ''", "--input: names no file"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // With this file in place a run without arguments finishes with status 0, so status 2 has
        // to come from the arguments.
        dir.write("Dovudivadav_QUIL_9903.out", "heading\n");
        const auto result = run_program(dir.path(), c.arguments);
        EXPECT_EQ(result.exit_status, 2) << c.arguments;
        EXPECT_EQ(result.out, "") << c.arguments;
        EXPECT_EQ(result.err, std::string("obs2met: ") + c.problem +
                                  "\nTry 'obs2met --help' for more information.\n")
            << c.arguments;
        // Counts the directory's entries: the observation file makes 1, and a log or check file
        // created before the refusal would make it 2 or more.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1)
            << "no file touched: " << c.arguments;
    }
}

TEST(Cli, StandardOutputOnAFullDiskIsAnError) {
    // /dev/full can be opened for writing, but writes to it fail as on a full disk.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    TempDir dir;
    dir.write("Dovudivadav_QUIL_9903.out", "heading\n");
    // The redirection to err takes effect after the cd, so the file lands in the test directory,
    // where dir.read looks for it.
    const std::string command =
        "cd '" + dir.path().string() + "' && '" OBS2MET_EXE "' >/dev/full 2>err";
    // std::system returns a wait status, not the exit status: on Linux an exit with 1 comes back
    // as 256. WIFEXITED has to hold before WEXITSTATUS means anything.
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(dir.read("err").find("standard output"), std::string::npos);
}

}  // namespace
}  // namespace obs2met
