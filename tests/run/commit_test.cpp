// The outputs of a run are committed whole: written under temporary names, renamed onto
// their final names when the run succeeds, never written through a symbolic link; a run
// that fails or is killed leaves the earlier set as it was; yearly files of an earlier run
// that this run did not write are removed; one run at a time in a directory. All through
// the obs2met executable.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <common/names.hpp>
#include <support/run_program.hpp>
#include <support/temp_dir.hpp>

#include "run/run_fixtures.hpp"

extern char** environ;

namespace obs2met {
namespace {

using testing::observation;
using testing::run_program;
using testing::slurp;
using testing::TempDir;

constexpr const char* kObservations = "Dovudivadav_QUIL_9903.out";

// 1 January of each year from `first` on, every hour; each record `repeat` times in a row
// (the later copy wins, so the outputs are those of one copy, only the run takes longer).
std::string years(int first, int count, int repeat = 1) {
    std::string file = std::string(testing::kHeading) + "\r\n";
    for (int year = first; year < first + count; ++year) {
        for (int h = 1; h <= 24; ++h) {
            const std::string line = observation(year, 1, 1, h, "OVC005", "12.5", "3.5", "270");
            for (int r = 0; r < repeat; ++r) file += line;
        }
    }
    return file;
}

// Every entry of the directory but the observation file, with its content; a symbolic
// link as "-> target".
std::map<std::string, std::string> outputs_of(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name == kObservations) continue;
        files[name] = entry.is_symlink() ? "-> " + std::filesystem::read_symlink(entry).string()
                                         : slurp(entry.path());
    }
    return files;
}

// Temporaries and commit records are hidden names beginning ".obs2met-".
int hidden_files(const std::filesystem::path& dir) {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind(".obs2met-", 0) == 0) ++n;
    }
    return n;
}

bool has_temporaries(const std::filesystem::path& dir) {
    return hidden_files(dir) > 0;
}

// `program` (obs2met) started in `dir` with its output streams to /dev/null; gives its
// process.
pid_t start_program(const std::filesystem::path& dir, const char* program = OBS2MET_EXE) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string command = "cd '" + dir.string() + "' && exec '" + program + "'";
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                    const_cast<char*>(command.c_str()), nullptr};
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int wait_for(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits until `done` holds, or 20 seconds have passed.
template <typename Done>
bool wait_until(Done done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(Commit, SymbolicLinkAtAnOutputNameIsReplacedNotFollowed) {
    TempDir dir;
    TempDir elsewhere;
    elsewhere.write("victim", "the victim's own content\n");
    dir.write(kObservations, years(1999, 1));
    std::filesystem::create_symlink(elsewhere / "victim", dir / "REZ99.dat");
    std::filesystem::create_symlink(elsewhere / "not-there", dir / "Dovudivadav_subs.out");
    const auto result = run_program(dir.path());
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(elsewhere.read("victim"), "the victim's own content\n");
    EXPECT_FALSE(elsewhere.exists("not-there"));
    for (const char* name : {"REZ99.dat", "Dovudivadav_subs.out"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / name)))
            << name;
    }
    EXPECT_EQ(slurp(dir / "REZ99.dat").size(), 24u * 49u);
}

TEST(Commit, KilledRunLeavesTheEarlierSetAndTheNextRunTidiesUp) {
    TempDir dir;
    dir.write(kObservations, years(1999, 2));
    ASSERT_EQ(run_program(dir.path()).exit_status, 0);
    const auto earlier = outputs_of(dir.path());
    ASSERT_EQ(earlier.size(), 4u);  // the log, the check file, REZ99.dat, REZ00.dat

    // A large file of five years: killed once its first year is written (the log, the
    // check file and two yearly files started).
    dir.write(kObservations, years(1999, 5, 20000));
    const pid_t pid = start_program(dir.path());
    ASSERT_TRUE(wait_until([&] { return hidden_files(dir.path()) >= 4; }));
    kill(pid, SIGKILL);
    wait_for(pid);
    EXPECT_TRUE(has_temporaries(dir.path()));
    for (const auto& [name, content] : earlier) {
        EXPECT_EQ(slurp(dir / name), content) << name << " changed by the killed run";
    }
    EXPECT_FALSE(dir.exists("REZ01.dat"));

    // The next run removes what the killed one left, and what a killed report left.
    dir.write(".obs2met-Ab3dE9", "a page cut short");
    dir.write(kObservations, years(1999, 2));
    ASSERT_EQ(run_program(dir.path()).exit_status, 0);
    EXPECT_FALSE(has_temporaries(dir.path()));
    EXPECT_EQ(outputs_of(dir.path()), earlier);
}

TEST(Commit, YearlyFilesThatThisRunDidNotWriteAreRemoved) {
    TempDir dir;
    dir.write(kObservations, years(1999, 5));
    ASSERT_EQ(run_program(dir.path()).exit_status, 0);
    dir.write(kObservations, years(1999, 2));
    dir.write("REZ04.dat", "not a name of the set\n");
    const auto result = run_program(dir.path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err,
              "obs2met: removed REZ01.dat REZ02.dat REZ03.dat: yearly files of an earlier run "
              "that this run did not write\n");
    EXPECT_TRUE(dir.exists("REZ99.dat"));
    EXPECT_TRUE(dir.exists("REZ00.dat"));
    for (const char* name : {"REZ01.dat", "REZ02.dat", "REZ03.dat"}) EXPECT_FALSE(dir.exists(name));
    EXPECT_EQ(dir.read("REZ04.dat"), "not a name of the set\n");
    // With nothing left over, nothing is said.
    EXPECT_EQ(run_program(dir.path()).err, "");
}

TEST(Commit, TheReportOfTheSetReplacedGoesWithItsPagesOfYears) {
    TempDir dir;
    dir.write(kObservations, years(1999, 2));
    for (const char* name : {"obs2met-report.html", "obs2met-gaps.csv", "obs2met-years.csv",
                             "obs2met-report-1999.html", "obs2met-report-2000.html"})
        dir.write(name, "of an earlier report\n");
    dir.write("obs2met-report-99.html", "no page of a year\n");
    const auto result = run_program(dir.path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err,
              "obs2met: removed obs2met-gaps.csv obs2met-report-1999.html "
              "obs2met-report-2000.html obs2met-report.html obs2met-years.csv: the report of an "
              "earlier run, which describes files this run replaced\n");
    EXPECT_EQ(dir.read("obs2met-report-99.html"), "no page of a year\n");
}

TEST(Commit, DirectoryInUseIsAnErrorThatTouchesNothing) {
    TempDir dir;
    dir.write(kObservations, years(1999, 1));
    // Another process holds the directory's lock.
    const int held = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const auto result = run_program(dir.path());
    close(held);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "obs2met: the directory . is in use by another run of obs2met\n");
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(outputs_of(dir.path()).empty());
}

// True while a process other than this one holds the lock of `dir`.
bool directory_held(const std::filesystem::path& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return held;
}

TEST(Commit, TheLockMessageNamesTheReportThatHoldsIt) {
    TempDir dir;
    std::string file = std::string(testing::kHeading) + "\r\n";
    for (int year = 1999; year <= 2001; ++year) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= testing::month_lengths(year)[static_cast<std::size_t>(m - 1)];
                 ++d) {
                for (int h = 1; h <= 24; ++h)
                    file += observation(year, m, d, h, "OVC005", "12.5", "3.5", "270");
            }
        }
    }
    dir.write(kObservations, file);
    ASSERT_EQ(run_program(dir.path()).exit_status, 0);
    const auto before = outputs_of(dir.path());
    // The report is stopped while it holds its lock (a shared one, as it reads the run's
    // files); a report that let go before it stopped is let finish and tried again.
    bool caught = false;
    for (int attempt = 0; attempt < 50 && !caught; ++attempt) {
        const pid_t report = start_program(dir.path(), OBS2MET_REPORT_EXE);
        int status = 0;
        bool exited = false;
        while (!directory_held(dir.path()) && !exited)
            exited = waitpid(report, &status, WNOHANG) == report;
        if (exited) continue;  // done before it was seen holding the lock
        kill(report, SIGSTOP);
        waitpid(report, &status, WUNTRACED);
        caught = WIFSTOPPED(status) && directory_held(dir.path());
        if (caught) {
            const auto run = run_program(dir.path());
            EXPECT_EQ(run.exit_status, 1);
            EXPECT_EQ(run.err,
                      "obs2met: the directory . is in use by obs2met-report, which is reading the "
                      "run's files\n");
        }
        kill(report, SIGCONT);
        if (WIFSTOPPED(status)) {
            EXPECT_EQ(wait_for(report), 0);
        }
    }
    EXPECT_TRUE(caught) << "the report never was stopped holding its lock";
    for (const std::string_view report : kReportFiles) EXPECT_TRUE(dir.exists(std::string(report)));
    auto after = outputs_of(dir.path());
    for (const std::string_view report : kReportFiles) after.erase(std::string(report));
    EXPECT_EQ(after, before);
}

TEST(Commit, SecondRunDuringAFirstExitsAndTheFirstIsAsIfAlone) {
    TempDir alone;
    alone.write(kObservations, years(1999, 3, 20000));
    ASSERT_EQ(run_program(alone.path()).exit_status, 0);

    TempDir dir;
    dir.write(kObservations, years(1999, 3, 20000));
    const pid_t first = start_program(dir.path());
    ASSERT_TRUE(wait_until([&] { return has_temporaries(dir.path()); }));
    const auto second = run_program(dir.path());
    EXPECT_EQ(second.exit_status, 1);
    EXPECT_EQ(second.err, "obs2met: the directory . is in use by another run of obs2met\n");
    EXPECT_EQ(wait_for(first), 0);
    EXPECT_EQ(outputs_of(dir.path()), outputs_of(alone.path()));
}

}  // namespace
}  // namespace obs2met
