// Names that are not what they seem: an observation file at a yearly name (by its own
// name, a symbolic link or a hard link), a symbolic link to a directory or a FIFO at a
// yearly name, a FIFO as the observation file, the longest yearly name a file system
// takes, and control bytes in what the report reads. Through the obs2met and
// obs2met-report executables.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <support/run_program.hpp>
#include <support/temp_dir.hpp>

#include "run/run_fixtures.hpp"

namespace obs2met {
namespace {

using testing::observation;
using testing::ProgramResult;
using testing::run_in;
using testing::run_program;
using testing::slurp;
using testing::TempDir;

// The 24 hours of 1 January of `year`.
std::string one_day(int year) {
    std::string file = std::string(testing::kHeading) + "\r\n";
    for (int h = 1; h <= 24; ++h)
        file += observation(year, 1, 1, h, "OVC005", "12.5", "3.5", "270");
    return file;
}

// Bounded: a report that waits on a FIFO is stopped after 20 seconds (exit 124).
ProgramResult run_report(const std::filesystem::path& dir, const std::string& arguments = "") {
    return run_in(dir, "timeout 20 '" OBS2MET_REPORT_EXE "' " + arguments);
}

TEST(UnusualFiles, ObservationFileIsNeverAnOutputNorStale) {
    // Its own name, a symbolic link to it and a hard link to it at the yearly name of 1999:
    // fatal, nothing committed, the observation file as it was.
    struct Case {
        const char* what;
        const char* input;   // as given to --input
        const char* link;    // made at met1999.dat: "" none, "symbolic", "hard"
        const char* stored;  // where the observations are
    };
    const Case fatal_cases[] = {
        {"the input's own name", "met1999.dat", "", "met1999.dat"},
        {"a symbolic link given as the input", "obs-link", "", "met1999.dat"},
        {"a hard link at the yearly name", "obs.txt", "hard", "obs.txt"},
    };
    for (const Case& c : fatal_cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write(c.stored, one_day(1999));
        if (std::string(c.input) == "obs-link")
            std::filesystem::create_symlink("met1999.dat", dir / "obs-link");
        if (std::string(c.link) == "symbolic")
            std::filesystem::create_symlink(c.stored, dir / "met1999.dat");
        if (std::string(c.link) == "hard")
            std::filesystem::create_hard_link(dir / c.stored, dir / "met1999.dat");
        const auto result =
            run_program(dir.path(), std::string("--yearly-names met%Y.dat --input ") + c.input);
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.err, std::string("obs2met: the output met1999.dat would replace the "
                                          "observation file ") +
                                  c.input + ", which it is; nothing is written\n");
        EXPECT_EQ(dir.read(c.stored), one_day(1999));
        EXPECT_FALSE(dir.exists("Dovudivadav_subs.out"));
        EXPECT_FALSE(dir.exists("checkfile.out"));
    }

    // An input whose name the pattern gives for another year is no stale yearly file, nor
    // a link to it under such a name.
    for (const bool through_link : {false, true}) {
        SCOPED_TRACE(through_link ? "a link named met2005.dat" : "met2005.dat");
        TempDir dir;
        dir.write(through_link ? "obs.txt" : "met2005.dat", one_day(1999));
        if (through_link) std::filesystem::create_symlink("obs.txt", dir / "met2005.dat");
        dir.write("met2007.dat", "an earlier run's\n");
        const auto result = run_program(dir.path(), "--yearly-names met%Y.dat --input met2005.dat");
        EXPECT_EQ(result.exit_status, 0) << result.err;
        EXPECT_EQ(result.err,
                  "obs2met: removed met2007.dat: yearly files of an earlier run that this run did "
                  "not write\n"
                  "obs2met: no record of the check year 2000 (--check-year): checkfile.out "
                  "holds no hour\n");
        EXPECT_EQ(dir.read("met2005.dat"), one_day(1999));
        EXPECT_EQ(std::filesystem::is_symlink(dir / "met2005.dat"), through_link);
        EXPECT_TRUE(dir.exists("met1999.dat"));
    }
}

TEST(UnusualFiles, StaleLinkToADirectoryAndStaleFifoAreRemovedNotFollowed) {
    TempDir dir;
    dir.write("Dovudivadav_QUIL_9903.out", one_day(1999));
    std::filesystem::create_directory(dir / "keep");
    dir.write("keep/inside", "untouched\n");
    std::filesystem::create_symlink("keep", dir / "REZ02.dat");
    ASSERT_EQ(::mkfifo((dir / "REZ03.dat").c_str(), 0644), 0);
    std::filesystem::create_directory(dir / "REZ01.dat");  // a directory is never removed
    const auto result = run_program(dir.path());
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err,
              "obs2met: removed REZ02.dat REZ03.dat: yearly files of an earlier run that this "
              "run did not write\n"
              "obs2met: no record of the check year 2000 (--check-year): checkfile.out holds no "
              "hour\n");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "REZ02.dat")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "REZ03.dat")));
    EXPECT_EQ(dir.read("keep/inside"), "untouched\n");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "REZ01.dat"));
    // The report reads what is left: REZ99.dat, and refuses the directory in REZ01.dat.
    std::filesystem::remove(dir / "REZ01.dat");
    EXPECT_EQ(run_report(dir.path()).exit_status, 0);
}

TEST(UnusualFiles, ReportRefusesAFifoAtAYearlyNameAtOnce) {
    TempDir dir;
    dir.write("Dovudivadav_QUIL_9903.out", one_day(1999));
    ASSERT_EQ(run_program(dir.path()).exit_status, 0);
    for (const char* name : {"REZ00.dat", "Dovudivadav_subs.out"}) {
        SCOPED_TRACE(name);
        const std::string kept = dir.read(name);
        std::filesystem::remove(dir / name);
        ASSERT_EQ(::mkfifo((dir / name).c_str(), 0644), 0);
        const auto result = run_report(dir.path());
        EXPECT_EQ(result.exit_status, 1) << "124: waited on the FIFO";
        EXPECT_EQ(result.err, std::string("obs2met-report: cannot open ") + name +
                                  ": not a regular file but a FIFO\n");
        EXPECT_FALSE(dir.exists("obs2met-report.html"));
        std::filesystem::remove(dir / name);
        if (std::string(name) != "REZ00.dat") dir.write(name, kept);
    }
    // A character device is refused alike.
    std::filesystem::create_symlink("/dev/zero", dir / "REZ01.dat");
    const auto device = run_report(dir.path());
    EXPECT_EQ(device.exit_status, 1);
    EXPECT_EQ(device.err,
              "obs2met-report: cannot open REZ01.dat: not a regular file but a character device\n");
}

TEST(UnusualFiles, ObservationsFromAFifoAreReadAsAStream) {
    TempDir dir;
    dir.write("observations.txt", one_day(1999));
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    const std::string command =
        "cd '" + dir.path().string() +
        "' && { timeout 20 '" OBS2MET_EXE
        "' --input fifo >/dev/null & cat observations.txt >fifo; wait $!; }";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(slurp(dir / "REZ99.dat").size(), 24u * 49u);
}

TEST(UnusualFiles, LongestYearlyNameTheFileSystemTakes) {
    TempDir dir;
    dir.write("Dovudivadav_QUIL_9903.out", one_day(1999));
    const std::string pattern = std::string(247, 'y') + "%Y.dat";  // 255 characters named
    const std::string name = std::string(247, 'y') + "1999.dat";
    ASSERT_EQ(name.size(), 255u);
    const auto run = run_program(dir.path(), "--yearly-names " + pattern);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(slurp(dir / name).size(), 24u * 49u);
    const auto report = run_report(dir.path(), "--yearly-names " + pattern);
    EXPECT_EQ(report.exit_status, 0) << report.err;
}

// No byte of a file read, nor of a command line, reaches the terminal raw.
TEST(UnusualFiles, ReportWritesControlBytesAsQuestionMarks) {
    TempDir dir;
    dir.write("Dovudivadav_QUIL_9903.out", one_day(1999));
    ASSERT_EQ(run_program(dir.path()).exit_status, 0);
    const std::string yearly = dir.read("REZ99.dat");
    const std::string log = dir.read("Dovudivadav_subs.out");
    struct Case {
        const char* what;
        const char* file;
        std::string content;
        const char* arguments;
    };
    const Case cases[] = {
        {"an escape in a yearly line's speed", "REZ99.dat",
         yearly.substr(0, 49) + std::string(yearly.substr(49, 48)).replace(17, 9, "\x1b[ 3.6000") +
             yearly.substr(97),
         ""},
        {"an OSC sequence in the log's settings line", "Dovudivadav_subs.out",
         log.substr(0, log.find('\n') + 1) + " Settings: latitude=\x1b]0;title\x07\n" +
             log.substr(log.find('\n', log.find('\n') + 1) + 1),
         ""},
        {"an escape in an option", "", "", "--latitude \"$(printf '\\033[2J')\""},
        {"an escape in the directory", "", "", "-C \"$(printf 'no\\033[2Jsuch')\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.file != '\0') dir.write(c.file, c.content);
        const auto result = run_report(dir.path(), c.arguments);
        EXPECT_NE(result.exit_status, 0);
        EXPECT_NE(result.err, "");
        for (const char byte : result.err + result.out) {
            EXPECT_TRUE(byte == '\n' || (byte >= ' ' && byte <= '~'))
                << "byte " << static_cast<int>(static_cast<unsigned char>(byte)) << " in "
                << result.err;
        }
        EXPECT_NE(result.err.find('?'), std::string::npos) << result.err;
        if (*c.file != '\0') dir.write(c.file, std::string(c.file) == "REZ99.dat" ? yearly : log);
    }
}

}  // namespace
}  // namespace obs2met
