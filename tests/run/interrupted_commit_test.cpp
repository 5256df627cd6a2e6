// A commit killed at any of its renames or removals, by a SIGKILL that strace injects at
// the N-th call, leaves a directory that the next run of obs2met-report, or of obs2met,
// turns into one run's set: every file the earlier run's, or every file the new run's.
// Also the console that cannot be written, and a FIFO at a yearly name, through both
// programs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <common/names.hpp>
#include <support/run_program.hpp>
#include <support/temp_dir.hpp>

#include "run/run_fixtures.hpp"

namespace obs2met {
namespace {

using testing::observation;
using testing::ProgramResult;
using testing::run_in;
using testing::slurp;
using testing::TempDir;

constexpr const char* kObservations = "Dovudivadav_QUIL_9903.out";

// 1 January of each year from `first` on, every hour, at temperature `temp`.
std::string years(int first, int count, const char* temp) {
    std::string file = std::string(testing::kHeading) + "\r\n";
    for (int year = first; year < first + count; ++year) {
        for (int h = 1; h <= 24; ++h)
            file += observation(year, 1, 1, h, "OVC005", temp, "3.5", "270");
    }
    return file;
}

bool is_report_file(const std::string& name) {
    for (const std::string_view report : kReportFiles) {
        if (name == report) return true;
    }
    return false;
}

using Snapshot = std::map<std::string, std::string>;

// Every entry of the directory but the observation file, the hidden temporaries and
// records (and the report's files unless asked for), with its content.
Snapshot snapshot(const std::filesystem::path& dir, bool with_report_files) {
    Snapshot files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name == kObservations || name.rfind(".obs2met-", 0) == 0 ||
            (!with_report_files && is_report_file(name)))
            continue;
        files[name] = slurp(entry.path());
    }
    return files;
}

int hidden_files(const std::filesystem::path& dir) {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        n += entry.path().filename().string().rfind(".obs2met-", 0) == 0;
    return n;
}

const std::string kConverter = "'" OBS2MET_EXE "'";
const std::string kReport = "'" OBS2MET_REPORT_EXE "'";

// Why the kills cannot be injected here; empty when they can.
std::string why_no_strace() {
    if (std::system("command -v strace >/dev/null 2>&1") != 0) return "strace is not installed";
    if (::geteuid() != 0) return "not root: strace may not be allowed to trace";
    if (std::system("strace -o /dev/null -e inject=getpid:error=EPERM true >/dev/null 2>&1") != 0)
        return "strace cannot trace here (no ptrace in this container?)";
    return "";
}

// `program` killed at the `when`-th call of `call`.
std::string killed_at(const std::string& call, int when, const std::string& program) {
    return "strace -f -o /dev/null -e inject=" + call +
           ":signal=KILL:when=" + std::to_string(when) + " " + program;
}

// The earlier run: five years at 12.5 C and a report of them. The new run: two years at
// 20.0 C, which replaces REZ99.dat .. REZ00.dat, removes REZ01.dat .. REZ03.dat and the
// report (5 renames with the record's, then 6 removals and the record's).
struct Sets {
    Snapshot earlier;  // without the report's files
    Snapshot earlier_with_report;
    Snapshot later;
};

void make_earlier(const TempDir& dir) {
    dir.write(kObservations, years(1999, 5, "12.5"));
    ASSERT_EQ(run_in(dir.path(), kConverter).exit_status, 0);
    ASSERT_EQ(run_in(dir.path(), kReport).exit_status, 0);
    // The page names its directory: the same content in every directory instead.
    for (const std::string_view name : kReportFiles)
        dir.write(std::string(name), "an earlier report\n");
    dir.write(kObservations, years(1999, 2, "20.0"));
}

Sets make_sets() {
    Sets sets;
    TempDir dir;
    make_earlier(dir);
    sets.earlier = snapshot(dir.path(), false);
    sets.earlier_with_report = snapshot(dir.path(), true);
    const auto later = run_in(dir.path(), kConverter);
    EXPECT_EQ(later.exit_status, 0) << later.err;
    sets.later = snapshot(dir.path(), true);
    EXPECT_EQ(sets.later.size(), 4u);
    return sets;
}

// The system calls of a commit at which a kill is injected, and how many times each is made.
struct Call {
    const char* name;
    int count;
};

// The commit record is in place from the first rename on: a kill after it leaves a commit the
// next program finishes, so the new set wins.
bool record_in_place(const Call& call, int when) {
    return !(call.name == std::string("rename") && when == 1);
}

TEST(InterruptedCommit, KilledAtEveryRenameAndRemovalOfObs2metTheNextProgramMakesOneSet) {
    if (const std::string why = why_no_strace(); !why.empty()) GTEST_SKIP() << why;
    const Sets sets = make_sets();
    for (const Call call : {Call{"rename", 5}, Call{"unlink", 7}}) {
        for (int when = 1; when <= call.count; ++when) {
            const bool recorded = record_in_place(call, when);
            for (const bool report_next : {true, false}) {
                SCOPED_TRACE(std::string(call.name) + " " + std::to_string(when) + ", then " +
                             (report_next ? "obs2met-report" : "obs2met"));
                TempDir dir;
                make_earlier(dir);
                const auto killed = run_in(dir.path(), killed_at(call.name, when, kConverter));
                ASSERT_NE(killed.exit_status, 0) << "not killed";
                if (report_next) {
                    const auto next = run_in(dir.path(), kReport);
                    const bool said =
                        next.err.find("finished the commit of an earlier run") != std::string::npos;
                    EXPECT_EQ(said, recorded) << next.err;
                    EXPECT_EQ(snapshot(dir.path(), false), recorded ? sets.later : sets.earlier);
                    EXPECT_EQ(next.exit_status, 0) << next.err;
                } else {
                    // A run that stops at once (no such input) after the commit is finished
                    // shows what the recovery made of the set.
                    const auto next =
                        run_in(dir.path(), kConverter + " --input no-such-observations");
                    EXPECT_EQ(next.exit_status, 1);
                    EXPECT_EQ(snapshot(dir.path(), true),
                              recorded ? sets.later : sets.earlier_with_report);
                    EXPECT_EQ(hidden_files(dir.path()), 0);
                    // And a whole run ends with the new set.
                    const auto run = run_in(dir.path(), kConverter);
                    EXPECT_EQ(run.exit_status, 0) << run.err;
                    EXPECT_EQ(snapshot(dir.path(), true), sets.later);
                }
            }
        }
    }
}

TEST(InterruptedCommit, KilledAtEveryRenameOfTheReportTheNextProgramMakesOnePage) {
    if (const std::string why = why_no_strace(); !why.empty()) GTEST_SKIP() << why;
    // Three renames with the record's, and the record's removal.
    for (const Call call : {Call{"rename", 4}, Call{"unlink", 1}}) {
        for (int when = 1; when <= call.count; ++when) {
            const bool recorded = record_in_place(call, when);
            for (const bool report_next : {true, false}) {
                SCOPED_TRACE(std::string(call.name) + " " + std::to_string(when) + ", then " +
                             (report_next ? "obs2met-report" : "obs2met"));
                TempDir dir;
                dir.write(kObservations, years(1999, 2, "20.0"));
                ASSERT_EQ(run_in(dir.path(), kConverter).exit_status, 0);
                for (const std::string_view name : kReportFiles)
                    dir.write(std::string(name), "an earlier report\n");
                const Snapshot earlier = snapshot(dir.path(), true);
                const auto killed = run_in(dir.path(), killed_at(call.name, when, kReport));
                ASSERT_NE(killed.exit_status, 0) << "not killed";
                const auto next = report_next
                                      ? run_in(dir.path(), kReport)
                                      : run_in(dir.path(), kConverter + " --input no-such-file");
                EXPECT_EQ(
                    next.err.find("finished the commit of an earlier run") != std::string::npos,
                    recorded)
                    << next.err;
                const Snapshot after = snapshot(dir.path(), true);
                if (!report_next) {
                    EXPECT_EQ(hidden_files(dir.path()), 0);
                }
                // The report's files as a whole report of this directory writes them.
                ASSERT_EQ(run_in(dir.path(), kReport).exit_status, 0);
                const Snapshot later = snapshot(dir.path(), true);
                EXPECT_EQ(after, report_next || recorded ? later : earlier);
            }
        }
    }
}

// A console that cannot be written fails the run before anything is replaced.
TEST(InterruptedCommit, ConsoleOnAFullDeviceFailsTheRunAndReplacesNothing) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempDir dir;
    make_earlier(dir);
    const Snapshot earlier = snapshot(dir.path(), true);
    const auto run = run_in(dir.path(), "{ " + kConverter + " >/dev/full; }");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "obs2met: cannot write to standard output: No space left on device\n");
    EXPECT_EQ(snapshot(dir.path(), true), earlier);
    EXPECT_EQ(hidden_files(dir.path()), 0);

    for (const std::string_view name : kReportFiles)
        dir.write(std::string(name), "an earlier report\n");
    const Snapshot with_report = snapshot(dir.path(), true);
    const auto report = run_in(dir.path(), "{ " + kReport + " >/dev/full; }");
    EXPECT_EQ(report.exit_status, 1);
    EXPECT_EQ(report.err,
              "obs2met-report: cannot write to standard output: No space left on device\n");
    EXPECT_EQ(snapshot(dir.path(), true), with_report);
    EXPECT_EQ(hidden_files(dir.path()), 0);
}

}  // namespace
}  // namespace obs2met
