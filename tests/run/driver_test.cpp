// The run driver with no records: start-up order, fatal file errors and the summary.
#include "run/driver.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <support/small_disk.hpp>
#include <support/temp_dir.hpp>

#include "run/driver_run.hpp"

namespace obs2met {
namespace {

using testing::TempDir;

// Calls the driver inside the test process and checks the returned status, the captured console
// text, the error lines and the files left in the directory. A missing, unreadable or empty
// observation file has to fail before an output appears, while a heading alone is enough to
// finish. The summary belongs to finished runs, so failed ones must leave the console empty. The
// text below is that summary with its six counters at zero.
constexpr const char* kSummaryOfZeros =
    " icalm =  0\n"
    " imiss =  0\n"
    " wd comp  0\n"
    " cover comp  0\n"
    " height comp  0\n"
    " ws comp  0\n";

using Outcome = testing::DriverRun;
using testing::RunStatus;

// Takes the overload for a path, which turns the directory into Settings through in_directory; the
// check year therefore stays at its default, 2000.
Outcome run_in(const TempDir& dir) {
    return testing::run_driver(dir.path());
}

// Counts entries of any kind without descending: a subdirectory counts as 1, and so does a hidden
// temporary file left behind by a run.
int files_in(const TempDir& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++n;
    return n;
}

TEST(Driver, MissingObservationFileStopsBeforeAnyOutput) {
    TempDir dir;
    const Outcome outcome = run_in(dir);
    EXPECT_EQ(outcome.status, RunStatus::fatal_error);
    // The driver returns the failure text without a program name; run_driver adds the "obs2met: "
    // prefix and the line end.
    EXPECT_EQ(outcome.errors,
              "obs2met: cannot open Dovudivadav_QUIL_9903.out: No such file or directory\n");
    EXPECT_EQ(outcome.console, "");
    EXPECT_EQ(files_in(dir), 0);
}

TEST(Driver, EmptyObservationFileHasNoHeading) {
    TempDir dir;
    dir.write("Dovudivadav_QUIL_9903.out", "");
    const Outcome outcome = run_in(dir);
    EXPECT_EQ(outcome.status, RunStatus::fatal_error);
    EXPECT_NE(outcome.errors.find("Dovudivadav_QUIL_9903.out"), std::string::npos);
    EXPECT_NE(outcome.errors.find("no heading line"), std::string::npos);
    EXPECT_EQ(outcome.console, "");
    EXPECT_EQ(files_in(dir), 1);  // the observation file is the only file opened
}

TEST(Driver, ObservationFileThatIsADirectoryCannotBeRead) {
    TempDir dir;
    // On Linux a directory can be opened for reading and fails at the first read, hence "cannot
    // read" here and not "cannot open" as for a missing file.
    std::filesystem::create_directory(dir / "Dovudivadav_QUIL_9903.out");
    const Outcome outcome = run_in(dir);
    EXPECT_EQ(outcome.status, RunStatus::fatal_error);
    EXPECT_EQ(outcome.errors, "obs2met: cannot read Dovudivadav_QUIL_9903.out: Is a directory\n");
    EXPECT_EQ(files_in(dir), 1);
}

TEST(Driver, HeadingOnlyFileFinishesNoYear) {
    TempDir dir;
    dir.write("Dovudivadav_QUIL_9903.out", "year month day hour sky temp ws wd\r\n");
    const Outcome outcome = run_in(dir);
    EXPECT_EQ(outcome.status, RunStatus::finished);
    // No record reaches the check year: said, the run still finishes.
    EXPECT_EQ(
        outcome.errors,
        "obs2met: no record of the check year 2000 (--check-year): checkfile.out holds no hour\n");
    EXPECT_EQ(outcome.console, kSummaryOfZeros);
    EXPECT_EQ(dir.read("Dovudivadav_subs.out"),
              " Missing Data Substitutions by EPA methods,\n\n\n");
    EXPECT_TRUE(dir.exists("checkfile.out"));
    EXPECT_EQ(dir.read("checkfile.out"), "");
    // Without a record there is no year to write, so no yearly file may be created in advance.
    for (std::string_view name : kFixedYearlyNames) EXPECT_FALSE(dir.exists(std::string(name)));
}

TEST(Driver, HeadingWithoutLineEndIsAHeading) {
    TempDir dir;
    // Seven characters and no line end still make a heading; the file of zero bytes above does
    // not.
    dir.write("Dovudivadav_QUIL_9903.out", "heading");
    EXPECT_EQ(run_in(dir).status, RunStatus::finished);
}

TEST(Driver, OutputThatCannotBeCreatedIsFatal) {
    for (const char* name : {"Dovudivadav_subs.out", "checkfile.out"}) {
        TempDir dir;
        dir.write("Dovudivadav_QUIL_9903.out", "heading\n");
        // A directory under the output's name blocks its creation even for root, whom file
        // permissions would not stop.
        std::filesystem::create_directory(dir / name);
        const Outcome outcome = run_in(dir);
        EXPECT_EQ(outcome.status, RunStatus::fatal_error) << name;
        EXPECT_EQ(outcome.errors,
                  std::string("obs2met: cannot create ") + name + ": Is a directory\n");
        EXPECT_EQ(outcome.console, "") << "no success summary after a fatal error";
    }
}

TEST(Driver, FullDiskIsFatalAndPrintsNoSummary) {
    testing::SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    // The unnamed stream is flushed and closed at the end of this statement. That has to happen
    // before the disk is filled, or the heading itself might not fit.
    std::ofstream(disk.path() / "Dovudivadav_QUIL_9903.out") << "heading\n";
    disk.leave_free(0);
    const Outcome outcome = testing::run_driver(disk.path());
    EXPECT_EQ(outcome.status, RunStatus::fatal_error);
    EXPECT_EQ(outcome.errors,
              "obs2met: cannot write Dovudivadav_subs.out: No space left on device\n");
    EXPECT_EQ(outcome.console, "");
    // Nothing but the observation file: no output, no temporary.
    int files = 0;
    // files_in takes a TempDir, so the entries of the small disk are counted here.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(disk.path()))
        ++files;
    EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace obs2met
