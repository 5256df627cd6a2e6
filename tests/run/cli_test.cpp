// The obs2met executable: arguments, exit statuses, and the fixed files of the current
// directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

namespace obs2met {
namespace {

using testing::run_program;
using testing::TempDir;

// Directory iteration skips only "." and "..", so a hidden leftover such as a ".obs2met-"
// temporary also makes this false.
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
    // With a heading and no record, no year is ever finished: the expected output has no "Finished
    // with" line, only the six counters at zero.
    dir.write("Dovudivadav_QUIL_9903.out", "heading\n");
    const auto result = run_program(dir.path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              " icalm =  0\n imiss =  0\n wd comp  0\n cover comp  0\n height comp  0\n"
              " ws comp  0\n");
}

TEST(Cli, HelpAndVersionTouchNoFile) {
    for (const char* argument : {"--help", "--version"}) {
        // The directory holds no observation file, which makes a plain run exit with 1; status 0
        // here shows that the option is answered without opening the input.
        TempDir dir;
        const auto result = run_program(dir.path(), argument);
        EXPECT_EQ(result.exit_status, 0) << argument;
        EXPECT_EQ(result.err, "") << argument;
        EXPECT_FALSE(result.out.empty()) << argument;
        EXPECT_TRUE(empty_dir(dir)) << argument;
    }
    TempDir dir;
    EXPECT_EQ(run_program(dir.path(), "--version").out, "obs2met " OBS2MET_VERSION "\n");
    EXPECT_NE(run_program(dir.path(), "--help").out.find("Exit status"), std::string::npos);
}

TEST(Cli, AnyOtherArgumentIsAUsageError) {
    for (const char* arguments : {"input.txt", "-v", "--help extra", "--frobnicate"}) {
        TempDir dir;
        // The input is valid, so a program that ignored the argument would exit with 0 and print
        // the summary instead of failing with 2.
        dir.write("Dovudivadav_QUIL_9903.out", "heading\n");
        const auto result = run_program(dir.path(), arguments);
        EXPECT_EQ(result.exit_status, 2) << arguments;
        EXPECT_EQ(result.out, "") << arguments;
        EXPECT_NE(result.err.find("usage: obs2met"), std::string::npos) << arguments;
        // The one entry left is the observation file written above; an output or a temporary would
        // make it 2.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1)
            << "no file touched: " << arguments;
    }
}

TEST(Cli, StandardOutputOnAFullDiskIsAnError) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    TempDir dir;
    dir.write("Dovudivadav_QUIL_9903.out", "heading\n");
    // Every write to /dev/full fails with "no space left". The shell changes directory before it
    // opens err, so the message lands in the temporary directory, where dir.read finds it.
    const std::string command =
        "cd '" + dir.path().string() + "' && '" OBS2MET_EXE "' >/dev/full 2>err";
    // system() gives a wait status, not an exit code, hence the macros below.
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(dir.read("err").find("standard output"), std::string::npos);
}

}  // namespace
}  // namespace obs2met
