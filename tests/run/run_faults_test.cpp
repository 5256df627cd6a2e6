// Fatal file errors over a whole run of the obs2met executable: an observation file that
// cannot be read, an output name that cannot be created, a disk that is full. Each ends
// the run with exit status 1 and one line on standard error naming the file and the
// system's reason, and never with the summary of a finished run. The tests run as root on
// the CI machines, where permission bits stop nothing; a directory in a file's place, or
// a link to /dev/full, fails for root too.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "run/run_fixtures.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

namespace obs2met {
namespace {

using testing::lines_of;
using testing::observation;
using testing::run_program;
using testing::TempDir;

constexpr const char* kObservations = "Dovudivadav_QUIL_9903.out";

// Two years: 1999, 1 January, and 2000, 1 January to 29 February, every hour. 2000 gives
// 1440 yearly records of 49 bytes and 1440 check lines of 77 bytes, more than the 64 KiB an
// output file buffers, so its failures show while the year is written; 1999's yearly
// file and the whole log (under 24 KiB) fail only when they are closed.
std::string two_years() {
    std::string file = std::string(testing::kHeading) + "\r\n";
    for (int h = 1; h <= 24; ++h)
        file += observation(1999, 1, 1, h, "OVC005", "12.5", "3.5", "270");
    for (int m = 1; m <= 2; ++m) {
        for (int d = 1; d <= (m == 1 ? 31 : 29); ++d) {
            for (int h = 1; h <= 24; ++h) {
                file += observation(2000, m, d, h, "OVC005", "12.5", "3.5", "270");
            }
        }
    }
    return file;
}

bool is_summary_line(std::string_view line) {
    constexpr std::array<std::string_view, 6> labels{" icalm = ",    " imiss = ",     " wd comp ",
                                                     " cover comp ", " height comp ", " ws comp "};
    for (const std::string_view label : labels) {
        if (line.substr(0, label.size()) == label) return true;
    }
    return false;
}

std::vector<std::string> finished_lines(const std::string& out) {
    std::vector<std::string> finished;
    for (const std::string& line : lines_of(out)) {
        EXPECT_FALSE(is_summary_line(line)) << "a summary after a fatal error: " << line;
        if (line.rfind(" Finished with ", 0) == 0) finished.push_back(line);
    }
    return finished;
}

enum class Blocker { directory, full_disk };

struct Fault {
    const char* name;  // the file that fails
    Blocker blocker;
    const char* error;                    // the whole standard error
    std::vector<std::string> finished;    // the years reported finished before the failure
    std::vector<const char*> never_made;  // files the run stops before creating
};

const std::vector<Fault>& output_faults() {
    static const std::vector<Fault> faults{
        // Created at start: the run stops before the check file or any yearly file.
        {"Dovudivadav_subs.out",
         Blocker::directory,
         "obs2met: cannot create Dovudivadav_subs.out: Is a directory\n",
         {},
         {"checkfile.out", "REZ99.dat"}},
        {"checkfile.out",
         Blocker::directory,
         "obs2met: cannot create checkfile.out: Is a directory\n",
         {},
         {"REZ99.dat"}},
        // The first yearly file, then the second one with 1999 already written.
        {"REZ99.dat",
         Blocker::directory,
         "obs2met: cannot create REZ99.dat: Is a directory\n",
         {},
         {"REZ00.dat"}},
        {"REZ00.dat",
         Blocker::directory,
         "obs2met: cannot create REZ00.dat: Is a directory\n",
         {" Finished with  1999"},
         {"REZ01.dat"}},
        // A full disk: 1999's yearly file fails when it is closed, 2000's and the check
        // file while 2000 is written, the log when the run closes it at the end.
        {"REZ99.dat",
         Blocker::full_disk,
         "obs2met: cannot write REZ99.dat: No space left on device\n",
         {},
         {"REZ00.dat"}},
        {"REZ00.dat",
         Blocker::full_disk,
         "obs2met: cannot write REZ00.dat: No space left on device\n",
         {" Finished with  1999"},
         {}},
        {"checkfile.out",
         Blocker::full_disk,
         "obs2met: cannot write checkfile.out: No space left on device\n",
         {" Finished with  1999"},
         {}},
        {"Dovudivadav_subs.out",
         Blocker::full_disk,
         "obs2met: cannot write Dovudivadav_subs.out: No space left on device\n",
         {" Finished with  1999", " Finished with  2000"},
         {}},
    };
    return faults;
}

void expect_fatal(Blocker blocker) {
    for (const Fault& fault : output_faults()) {
        if (fault.blocker != blocker) continue;
        const bool full = blocker == Blocker::full_disk;
        SCOPED_TRACE(std::string(fault.name) + (full ? " on a full disk" : " a directory"));
        TempDir dir;
        dir.write(kObservations, two_years());
        if (full) {
            std::filesystem::create_symlink("/dev/full", dir / fault.name);
        } else {
            std::filesystem::create_directory(dir / fault.name);
        }
        const auto result = run_program(dir.path());
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.err, fault.error);
        EXPECT_EQ(finished_lines(result.out), fault.finished);
        for (const char* name : fault.never_made) EXPECT_FALSE(dir.exists(name)) << name;
    }
}

TEST(RunFaults, OutputNameTakenByADirectory) {
    expect_fatal(Blocker::directory);
}

TEST(RunFaults, FullDisk) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    expect_fatal(Blocker::full_disk);
}

TEST(RunFaults, YearWrittenBeforeTheFailureIsComplete) {
    // The second yearly file cannot be created; the first was written and closed in full.
    TempDir dir;
    dir.write(kObservations, two_years());
    std::filesystem::create_directory(dir / "REZ00.dat");
    const auto result = run_program(dir.path());
    EXPECT_EQ(result.exit_status, 1);
    const std::vector<std::string> rez99 = lines_of(dir.read("REZ99.dat"));
    ASSERT_EQ(rez99.size(), 24u);
    EXPECT_EQ(rez99.front(), "99010101  91.0000   3.5000 285.5 4  300.0  300.0");  // digit 5
    EXPECT_EQ(rez99.back(), "99010124  90.0000   3.5000 285.5 4  300.0  300.0");   // digit 4
}

TEST(RunFaults, ObservationFileThatCannotBeRead) {
    struct Case {
        const char* what;
        bool directory;
        const char* content;
        const char* error;
    };
    const Case cases[] = {
        {"a directory in its place", true, "",
         "obs2met: cannot read Dovudivadav_QUIL_9903.out: Is a directory\n"},
        {"empty, not even a heading", false, "",
         "obs2met: cannot read Dovudivadav_QUIL_9903.out: the file is empty: no heading line\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (c.directory) {
            std::filesystem::create_directory(dir / kObservations);
        } else {
            dir.write(kObservations, c.content);
        }
        const auto result = run_program(dir.path());
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.err, c.error);
        EXPECT_EQ(result.out, "");
        // The observation file is the only file opened: no output is created.
        EXPECT_FALSE(dir.exists("Dovudivadav_subs.out"));
        EXPECT_FALSE(dir.exists("checkfile.out"));
    }
}

}  // namespace
}  // namespace obs2met
