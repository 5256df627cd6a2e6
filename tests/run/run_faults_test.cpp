// Fatal file errors over a whole run of the obs2met executable: an observation file that
// cannot be read, an output name that cannot be created, a disk that is full. Each ends
// the run with exit status 1 and one line on standard error naming the file and the
// system's reason, never with the summary of a finished run, and leaves the files of the
// earlier run exactly as they were, without a temporary file beside them. The tests run
// as root on the CI machines, where permission bits stop nothing; a directory in a file's
// place, or a full disk (a small tmpfs), fails for root too.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <support/run_program.hpp>
#include <support/small_disk.hpp>
#include <support/temp_dir.hpp>

#include "run/run_fixtures.hpp"

namespace obs2met {
namespace {

using testing::lines_of;
using testing::observation;
using testing::run_program;
using testing::SmallDisk;
using testing::TempDir;

constexpr const char* kObservations = "Dovudivadav_QUIL_9903.out";
constexpr std::array<const char*, 7> kOutputs{"Dovudivadav_subs.out",
                                              "checkfile.out",
                                              "REZ99.dat",
                                              "REZ00.dat",
                                              "REZ01.dat",
                                              "REZ02.dat",
                                              "REZ03.dat"};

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

// Every entry of the directory with its content ("<dir>" for a directory).
std::map<std::string, std::string> contents(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        files[name] = entry.is_directory() ? "<dir>" : testing::slurp(entry.path());
    }
    return files;
}

// An earlier run's outputs: each output name holds a line naming it.
void write_earlier_set(const std::filesystem::path& dir, std::string_view except) {
    for (const char* name : kOutputs) {
        if (name == except) continue;
        std::ofstream(dir / name) << "earlier " << name << "\n";
    }
}

TEST(RunFaults, OutputNameTakenByADirectory) {
    struct Case {
        const char* name;
        const char* error;
        std::vector<std::string> finished;  // the years reported finished before the failure
    };
    const Case cases[] = {
        // Created at start: the run stops before the check file or any yearly file.
        {"Dovudivadav_subs.out",
         "obs2met: cannot create Dovudivadav_subs.out: Is a directory\n",
         {}},
        {"checkfile.out", "obs2met: cannot create checkfile.out: Is a directory\n", {}},
        // The first yearly file, then the second one with 1999 already finished.
        {"REZ99.dat", "obs2met: cannot create REZ99.dat: Is a directory\n", {}},
        {"REZ00.dat",
         "obs2met: cannot create REZ00.dat: Is a directory\n",
         {" Finished with  1999"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write(kObservations, two_years());
        write_earlier_set(dir.path(), c.name);
        std::filesystem::create_directory(dir / c.name);
        const auto before = contents(dir.path());
        const auto result = run_program(dir.path());
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.err, c.error);
        EXPECT_EQ(finished_lines(result.out), c.finished);
        EXPECT_EQ(contents(dir.path()), before) << "the earlier set is changed";
    }
}

// The pages of the outputs, and one for the commit record.
constexpr long kPagesOfTheRun = 54;

TEST(RunFaults, FullDiskLeavesTheEarlierSetAsItWas) {
    // Pages of 4 KiB that the outputs of two_years() take: REZ99.dat 1, checkfile.out 28
    // (the first 64 KiB written while 2000 is derived), REZ00.dat 18 (the first 64 KiB
    // while 2000 is written), the log 6 (its days left out). A yearly file that fails is named
    // before the check file that fails in the same year.
    struct Case {
        long free_pages;
        const char* error;
        std::vector<std::string> finished;
    };
    const Case cases[] = {
        {0, "obs2met: cannot write REZ99.dat: No space left on device\n", {}},
        {17,
         "obs2met: cannot write REZ00.dat: No space left on device\n",
         {" Finished with  1999"}},
        {47,
         "obs2met: cannot write Dovudivadav_subs.out: No space left on device\n",
         {" Finished with  1999", " Finished with  2000"}},
        {kPagesOfTheRun - 1,
         "obs2met: cannot write the commit record of the set: No space left on device\n",
         {" Finished with  1999", " Finished with  2000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.free_pages) + " pages free");
        TempDir outside;
        outside.write(kObservations, two_years());
        SmallDisk disk;
        if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
        // The earlier set first, then the disk filled up to the pages of the case.
        std::filesystem::create_symlink(outside / kObservations, disk.path() / kObservations);
        write_earlier_set(disk.path(), "");
        const auto before = contents(disk.path());
        disk.leave_free(c.free_pages);
        ASSERT_EQ(disk.free_pages(), c.free_pages);
        const auto result = run_program(disk.path());
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.err, c.error);
        EXPECT_EQ(finished_lines(result.out), c.finished);
        EXPECT_EQ(contents(disk.path()), before) << "the earlier set is changed";
    }
}

TEST(RunFaults, EnoughRoomFinishesTheRun) {
    // The pages counted above are all that the run needs.
    TempDir outside;
    outside.write(kObservations, two_years());
    SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    std::filesystem::create_symlink(outside / kObservations, disk.path() / kObservations);
    disk.leave_free(kPagesOfTheRun);
    const auto result = run_program(disk.path());
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(lines_of(testing::slurp(disk.path() / "REZ00.dat")).size(), 1440u);
}

TEST(RunFaults, LogWriteErrorInTheMiddleOfTheRun) {
    // 1999 with every third hour missing, each filled from its neighbouring hours: four
    // fill lines of about 49 bytes for each, so the log (about 560 KB) outgrows the yearly
    // file (8760 records of 49 bytes, 428 KB) while the year is substituted. A file size limit
    // between the two fails the log's write in the middle of the first year, while the yearly file
    // of that year is still written whole: the run names the log once, finishes no year and leaves
    // the earlier set.
    std::string file = std::string(testing::kHeading) + "\r\n";
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= testing::month_lengths(1999)[static_cast<std::size_t>(m - 1)]; ++d) {
            for (int h = 1; h <= 24; ++h) {
                file += h % 3 == 0 ? observation(1999, m, d, h, "-", "--", "-", "-")
                                   : observation(1999, m, d, h, "OVC005", "12.5", "3.5", "270");
            }
        }
    }
    file += observation(2000, 1, 1, 1, "OVC005", "12.5", "3.5", "270");
    TempDir dir;
    dir.write(kObservations, file);
    write_earlier_set(dir.path(), "");
    const auto before = contents(dir.path());
    // 500 KiB in blocks of 512 bytes; a write beyond it fails with EFBIG once SIGXFSZ is
    // ignored.
    const auto run =
        testing::run_in(dir.path(), "trap '' XFSZ && ulimit -f 1000 && '" OBS2MET_EXE "'");
    ASSERT_NE(run.exit_status, -1);  // it exited
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, "obs2met: cannot write Dovudivadav_subs.out: File too large\n");
    EXPECT_EQ(finished_lines(run.out), std::vector<std::string>{});
    EXPECT_EQ(contents(dir.path()), before) << "the earlier set is changed";
}

TEST(RunFaults, ObservationFileThatCannotBeRead) {
    struct Case {
        const char* what;
        bool directory;
        std::string content;
        std::string error;
    };
    // Lines ended with CR alone: read by LF, the whole file is one long heading.
    const auto cr_ends = [](int days) {
        std::string file = std::string(testing::kHeading) + "\r";
        for (int d = 1; d <= days; ++d) {
            for (int h = 1; h <= 24; ++h)
                file += observation(1999, 1, d, h, "OVC005", "12.5", "3.5", "270", "\r");
        }
        return file;
    };
    const std::string cr_alone =
        "obs2met: Dovudivadav_QUIL_9903.out:1: the heading line holds a carriage return that "
        "ends no line: the file's lines end with CR alone; convert them to LF or CR LF line "
        "ends; nothing is written\n";
    // The same lines under a heading ended with CR LF: read as one line, the records after
    // the first would be lost without a word.
    const auto records_after_cr = [](int line) {
        return "obs2met: Dovudivadav_QUIL_9903.out:" + std::to_string(line) +
               ": the line holds a carriage return that ends no line, with a record after it: "
               "read as one line, its records after the first would be lost; end the lines "
               "with LF or CR LF; nothing is written\n";
    };
    const auto under_crlf_heading = [&](int days) {
        return std::string(testing::kHeading) + "\r\n" +
               cr_ends(days).substr(std::string(testing::kHeading).size() + 1);
    };
    // Two records joined by a CR after five lines that end well.
    std::string joined = std::string(testing::kHeading) + "\r\n";
    for (int h = 1; h <= 5; ++h)
        joined += observation(1999, 1, 1, h, "OVC005", "12.5", "3.5", "270");
    joined += observation(1999, 1, 1, 6, "OVC005", "12.5", "3.5", "270", "\r") +
              observation(1999, 1, 1, 7, "OVC005", "12.5", "3.5", "270");
    const Case cases[] = {
        {"a directory in its place", true, "",
         "obs2met: cannot read Dovudivadav_QUIL_9903.out: Is a directory\n"},
        {"empty, not even a heading", false, "",
         "obs2met: cannot read Dovudivadav_QUIL_9903.out: the file is empty: no heading line\n"},
        {"a day of CR line ends", false, cr_ends(1), cr_alone},
        {"a month of CR line ends, longer than a block", false, cr_ends(31), cr_alone},
        {"a day of CR line ends under a heading ended with CR LF", false, under_crlf_heading(1),
         records_after_cr(2)},
        {"a month of them, longer than a block", false, under_crlf_heading(31),
         records_after_cr(2)},
        {"two records joined by a CR", false, joined, records_after_cr(7)},
        {"a heading ended with CR CR LF", false,
         std::string(testing::kHeading) + "\r\r\n" +
             observation(1999, 1, 1, 1, "OVC005", "12.5", "3.5", "270"),
         cr_alone},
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

// Memory that runs out, at every limit from where the programs barely load to where they
// run through, in fine steps where the stack has the least room: each either runs as
// without a limit or says one line and exits 1, the earlier set as it was and no temporary
// left; never an abort.
TEST(RunFaults, MemoryThatRunsOutIsOneLineForBothPrograms) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limits";
#else
    std::string file = std::string(testing::kHeading) + "\r\n";
    for (int d = 1; d <= 31; ++d) {
        for (int h = 1; h <= 24; ++h)
            file += observation(1999, 1, d, h, "OVC005", "12.5", "3.5", "270");
    }
    TempDir dir;
    dir.write(kObservations, file);
    ASSERT_EQ(run_program(dir.path()).exit_status, 0);
    // Every 128 KiB, and every 4 KiB where the programs' libraries have just been mapped and
    // what is left would not hold a stack deeper than the one at the start.
    const struct {
        std::string program;
        std::string name;
        int from;
        int to;
        int step;
    } programs[] = {{OBS2MET_EXE, "obs2met", 4096, 16384, 128},
                    {OBS2MET_REPORT_EXE, "obs2met-report", 4096, 16384, 128},
                    {OBS2MET_EXE, "obs2met", 4096, 8192, 4},
                    {OBS2MET_REPORT_EXE, "obs2met-report", 4096, 8192, 4}};
    for (const auto& program : programs) {
        int out_of_memory = 0;
        for (int kib = program.from; kib <= program.to; kib += program.step) {
            const auto before = contents(dir.path());
            const auto run = testing::run_in(
                dir.path(), "ulimit -v " + std::to_string(kib) + " && '" + program.program + "'");
            const std::string at = program.name + " within " + std::to_string(kib) + " KiB";
            // The dynamic loader that cannot map a library: the program never started.
            if (run.exit_status == 127) continue;
            ASSERT_TRUE(run.exit_status == 0 || run.exit_status == 1) << at << ": " << run.err;
            if (run.exit_status == 1) {
                ++out_of_memory;
                EXPECT_EQ(run.err, program.name + ": out of memory\n") << at;
                EXPECT_EQ(contents(dir.path()), before) << at;
            }
            for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
                EXPECT_NE(entry.path().filename().string().rfind(".obs2met-", 0), 0u) << at;
        }
        EXPECT_GT(out_of_memory, 0) << program.name << " ran out of memory at no limit";
    }
#endif
}

}  // namespace
}  // namespace obs2met
