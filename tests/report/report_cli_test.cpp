// The obs2met-report executable: options and usage errors, exit statuses, errors naming
// the file, the directory lock, the outputs put in place together, and the summary.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <common/files.hpp>
#include <common/names.hpp>
#include <support/temp_dir.hpp>

#include "fixtures.hpp"

namespace obs2met::report {
namespace {

using obs2met::testing::TempDir;
using testing::july_fourth_2003;
using testing::kLogHeading;
using testing::rec;
using testing::run_report_program;
using testing::two;
using testing::whole_year;

// How a lock taken here in place of another program words its failure.
const DirectoryLock::Wording kOutsider{"the directory", "another program", ""};

// The page has to stay first: the -C test below takes entry 0 as the page, which shows the
// directory, and compares the entries from 1 on byte for byte. Elsewhere the order does not
// matter; each name serves in turn as the one that is in the way or whose rename fails.
const char* const kOutputs[] = {
    "obs2met-report.html",  "obs2met-jfd.csv",       "obs2met-capture.csv", "obs2met-jfd-wide.csv",
    "obs2met-monthly.csv",  "obs2met-diurnal.csv",   "obs2met-gaps.csv",    "obs2met-years.csv",
    "obs2met-observed.csv", "obs2met-screening.csv", "obs2met-hours.csv"};
// An output added to the report but not to this list stops the build, so the loops below cannot
// pass it over. The lengths are compared, not the names.
static_assert(std::size(kOutputs) == kReportFiles.size());

// Counts the entries of the directory itself, without descending: files, subdirectories, links and
// names that begin with a dot alike. A temporary or commit record left behind therefore changes
// the count, which is what the tests use it for.
std::size_t files_in(const TempDir& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir.path()),
                                                  std::filesystem::directory_iterator()));
}

// Counts overlapping matches too, as the search goes on one character after the last hit: "aa"
// occurs twice in "aaa".
std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The whole of stderr for a usage error. The tests compare it for equality, so any further
// message, or a second problem reported after the first, fails them.
std::string usage_error(const std::string& problem) {
    return "obs2met-report: " + problem + "\nTry 'obs2met-report --help' for more information.\n";
}

// A substitution log alone does not make a run: with or without it the missing yearly files are
// the error, and the directory keeps just what the test put there, one file or none.
TEST(ReportCli, NoYearlyFileIsAFatalError) {
    for (const bool with_log : {false, true}) {
        TempDir dir;
        if (with_log) dir.write("Dovudivadav_subs.out", kLogHeading);
        const auto result = run_report_program(dir.path());
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err,
                  "obs2met-report: no yearly file (REZ99.dat .. REZ03.dat) in this directory\n");
        EXPECT_EQ(files_in(dir), with_log ? 1u : 0u) << "nothing written";
    }
    TempDir dir;
    // A pattern takes the place of the fixed names instead of adding to them: the well-formed
    // REZ99.dat is left aside, and the message quotes the pattern where it otherwise names the
    // fixed range.
    dir.write("REZ99.dat", july_fourth_2003());  // not a name of the pattern
    const auto result = run_report_program(dir.path(), "--yearly-names met%Y.dat");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "obs2met-report: no yearly file named by met%Y.dat in this directory\n");
}

TEST(ReportCli, MalformedInputsNameTheFileAndLine) {
    // A yearly record of 48 columns with its newline. The date reads year, month, day, hour:
    // 03010101 is hour 1 of 2003-01-01. It may stand in REZ00.dat because the fixed names do not
    // bind the year of the records.
    const std::string good = rec("03010101", "90.0000", "4.0000", "288.0", "4");
    struct Case {
        std::string yearly;  // REZ00.dat; REZ99.dat is always a good one
        std::string log;
        std::string err;
    };
    const Case cases[] = {
        {good + good.substr(0, 30) + "\n", kLogHeading,
         "obs2met-report: REZ00.dat line 2: 30 columns, not the 48 of a yearly record\n"},
        {rec("03010102", "90.0000", "4.0000", "288.0", "4") + good, kLogHeading,
         "obs2met-report: REZ00.dat line 2: day 2003-01-01 hour 1 comes after day 2003-01-01 "
         "hour 2 of line 1: the records are out of time order\n"},
        {good + std::string(100000, ' ') + "\n", kLogHeading,
         "obs2met-report: REZ00.dat line 2: longer than the 48 columns of a yearly record\n"},
        {good, " Missing data\n",
         "obs2met-report: Dovudivadav_subs.out line 1: not the heading of a substitution log\n"},
        {good, kLogHeading + " *** Missing data for : 2003  2 29\n",
         "obs2met-report: Dovudivadav_subs.out line 4: missing-data line for 2003-02-29, not a "
         "day of the calendar\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The good file beside the faulty one shows that one malformed input stops the whole
        // report: nothing is written for the year that did read.
        dir.write("REZ99.dat", july_fourth_2003());
        dir.write("REZ00.dat", c.yearly);
        dir.write("Dovudivadav_subs.out", c.log);
        const auto result = run_report_program(dir.path());
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
        // The three are the two yearly files and the log.
        EXPECT_EQ(files_in(dir), 3u) << "nothing written";
    }
}

TEST(ReportCli, FilesThatCannotBeReadOrWritten) {
    {
        TempDir dir;
        // The name is found, so this is not the case of a missing yearly file; the failure comes
        // when its contents are to be read, and the message carries the system's reason.
        std::filesystem::create_directory(dir / "REZ99.dat");
        const auto result = run_report_program(dir.path());
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.err, "obs2met-report: cannot read REZ99.dat: Is a directory\n");
    }
    for (const char* output : kOutputs) {
        // Any of them in the way: none of them is written.
        TempDir dir;
        dir.write("REZ99.dat", july_fourth_2003());
        // A rename cannot put a regular file in the place of a directory. The report has to find
        // that out before it puts the other outputs in place, hence a directory under each name in
        // turn and a count of two afterwards: the yearly file and the directory itself.
        std::filesystem::create_directory(dir / output);
        const auto result = run_report_program(dir.path());
        EXPECT_EQ(result.exit_status, 1) << output;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err,
                  "obs2met-report: cannot create " + std::string(output) + ": Is a directory\n");
        EXPECT_EQ(files_in(dir), 2u) << "no output, no temporary left: " << output;
    }
}

// A check file that is there but cannot be read, or does not read as one, stops the
// report (the sun of the page would rest on it); none of the outputs is written.
TEST(ReportCli, ACheckFileThatCannotBeReadIsAFatalError) {
    // Exactly 76 columns without the newline, the length of a check file line. The cases below cut
    // it to 50 columns and double it to 152 to miss that length on either side.
    const std::string line =
        " 2000    7    1   14    4.60  330    0  0   31.90   61.22    4.81   19.18  2";
    struct Case {
        const char* what;
        // A function instead of a text, since some cases need a directory or a FIFO under the
        // name. Those that use the line above hold it by reference, which is sound because it
        // outlives the table.
        std::function<void(const TempDir&)> make;
        std::string error;  // empty: the report is written
    };
    // The first two cases must succeed: an empty check file is a valid one. The FIFO has to be
    // refused by its type, since opening one for reading waits until somebody opens it for
    // writing, and here nobody does: the test would hang instead of failing.
    const Case cases[] = {
        {"a line of the check file",
         [&](const TempDir& d) { d.write("checkfile.out", line + "\n"); }, ""},
        {"empty, as obs2met writes it for a run without the check year",
         [](const TempDir& d) { d.write("checkfile.out", ""); }, ""},
        {"a directory",
         [](const TempDir& d) { std::filesystem::create_directory(d / "checkfile.out"); },
         "obs2met-report: cannot read checkfile.out: Is a directory\n"},
        {"a FIFO", [](const TempDir& d) { ::mkfifo((d / "checkfile.out").c_str(), 0600); },
         "obs2met-report: cannot open checkfile.out: not a regular file but a FIFO\n"},
        {"a line cut short",
         [&](const TempDir& d) { d.write("checkfile.out", line.substr(0, 50) + "\n"); },
         "obs2met-report: checkfile.out line 1: 50 columns, not the 76 of a check file line\n"},
        {"a line too long", [&](const TempDir& d) { d.write("checkfile.out", line + line + "\n"); },
         "obs2met-report: checkfile.out line 1: longer than the 76 columns of a check file "
         "line\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("REZ99.dat", july_fourth_2003());
        c.make(dir);
        const auto result = run_report_program(dir.path());
        EXPECT_EQ(result.exit_status, c.error.empty() ? 0 : 1) << c.what;
        EXPECT_EQ(result.err, c.error) << c.what;
        // Two files are the inputs, the yearly file and whatever stands under the name of the
        // check file; a report that succeeds adds its outputs to them.
        EXPECT_EQ(files_in(dir), c.error.empty() ? 2u + kReportFiles.size() : 2u) << c.what;
    }
}

// Three of the outputs exist beforehand, one as a link out of the directory. A rename replaces the
// link itself, whereas opening the name and writing would follow it and overwrite the file it
// points to.
TEST(ReportCli, TheOutputsReplaceTheEarlierOnesTogether) {
    TempDir dir, elsewhere;
    dir.write("REZ99.dat", july_fourth_2003());
    elsewhere.write("victim", "untouched");
    std::filesystem::create_symlink(elsewhere / "victim", dir / "obs2met-jfd.csv");
    dir.write("obs2met-report.html", "earlier page");
    dir.write("obs2met-capture.csv", "earlier capture");
    ASSERT_EQ(run_report_program(dir.path()).exit_status, 0);
    EXPECT_EQ(elsewhere.read("victim"), "untouched");
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "obs2met-jfd.csv"));
    // With a start of 0, rfind looks at position 0 alone, so a result of 0 means that the text
    // begins with these words. The same idiom serves for the page and the help text.
    EXPECT_EQ(dir.read("obs2met-jfd.csv").rfind("year,file,stability,", 0), 0u);
    EXPECT_EQ(dir.read("obs2met-capture.csv").rfind("year,file,quarter,", 0), 0u);
    EXPECT_EQ(dir.read("obs2met-report.html").rfind("<!DOCTYPE html>", 0), 0u);
    // One yearly file and the outputs: the earlier ones were replaced under their own names, with
    // no backup or temporary beside them.
    EXPECT_EQ(files_in(dir), 1u + kReportFiles.size());

    // A run that fails leaves them as they were.
    const std::string page = dir.read("obs2met-report.html");
    // The second yearly file does not read, so the run ends before the commit. It also accounts
    // for the count of two inputs below.
    dir.write("REZ00.dat", "garbage\n");
    ASSERT_EQ(run_report_program(dir.path()).exit_status, 1);
    EXPECT_EQ(dir.read("obs2met-report.html"), page);
    EXPECT_EQ(files_in(dir), 2u + kReportFiles.size());
}

// A rename of the commit that fails (injected, for each output in turn) is a failure of
// the report, never a success; the earlier page stays whole or the commit record is kept,
// and the next report finishes the set.
TEST(ReportCli, ACommitWhoseRenameFailsIsAFailure) {
    for (const char* output : kOutputs) {
        TempDir dir;
        dir.write("REZ99.dat", july_fourth_2003());
        dir.write("obs2met-report.html", "earlier page");
        // The preloaded library makes the rename of the output named in OBS2MET_FAIL_RENAME fail.
        // A sanitizer build would refuse to start with another library loaded ahead of its
        // runtime, so that check is turned off. The ${ASAN_OPTIONS:+...} form keeps options
        // already set, with a colon after them, and adds nothing when there are none.
        const auto failed = obs2met::testing::run_in(
            dir.path(),
            "LD_PRELOAD='" OBS2MET_RENAME_FAULT "' OBS2MET_FAIL_RENAME=" + std::string(output) +
                " ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
                " '" OBS2MET_REPORT_EXE "'");
        EXPECT_EQ(failed.exit_status, 1) << output;
        const std::string said =
            "obs2met-report: cannot replace " + std::string(output) + ": Input/output error";
        // The start alone is compared, because the message goes on when the commit record is kept.
        EXPECT_TRUE(failed.err.starts_with(said)) << output << ": " << failed.err;
        // Tells the two permitted outcomes apart: a commit taken back entirely, or one left half
        // done with a record from which the next report can finish it. Which of them occurs for
        // which output is left open here.
        const bool kept =
            failed.err.find("; the commit record .obs2met-commit-") != std::string::npos;
        // Taken back, the directory is as before the run: the yearly file and the earlier page,
        // with nothing added to the message.
        if (!kept) {
            EXPECT_EQ(failed.err, said + "\n");
            EXPECT_EQ(dir.read("obs2met-report.html"), "earlier page") << output;
            EXPECT_EQ(files_in(dir), 2u) << "no temporary left: " << output;
        }
        // Run without the preloaded library, so its renames go through. Whichever way the first
        // one ended, this one has to leave a complete set.
        const auto next = run_report_program(dir.path());
        EXPECT_EQ(next.exit_status, 0) << output << ": " << next.err;
        // Compares two truth values: the note about an earlier commit must appear when a record
        // was kept and must be absent when none was.
        EXPECT_EQ(kept, next.err.find("finished the commit of an earlier run") != std::string::npos)
            << output << ": " << next.err;
        EXPECT_EQ(dir.read("obs2met-report.html").rfind("<!DOCTYPE html>", 0), 0u) << output;
        // The count also shows that the commit record is gone once its work is finished.
        EXPECT_EQ(files_in(dir), 1u + kReportFiles.size()) << output;
    }
}

TEST(ReportCli, NotWhileObs2metWritesTheDirectory) {
    TempDir dir;
    dir.write("REZ99.dat", july_fourth_2003());
    {
        // Each lock lives in a block of its own, so that the exclusive one has ended before the
        // shared one is taken on the same directory.
        DirectoryLock run;  // as obs2met holds it for its whole run
        std::string error;
        ASSERT_TRUE(run.lock(dir.path(), DirectoryLock::Kind::exclusive, kOutsider, error))
            << error;
        const auto result = run_report_program(dir.path());
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.out, "");
        // The directory is named as the program was told it, here the default ".", not by its full
        // path.
        EXPECT_EQ(result.err, "obs2met-report: the directory . is in use by a run of obs2met\n");
        EXPECT_EQ(files_in(dir), 1u);
    }
    {
        // A shared holder does not stop a report that writes its outputs in the run directory. A
        // directory given with -o is held to a stricter rule: there a shared holder is enough to
        // refuse it, as a later test shows.
        DirectoryLock other_report;  // readers do not exclude each other
        std::string error;
        ASSERT_TRUE(other_report.lock(dir.path(), DirectoryLock::Kind::shared, kOutsider, error))
            << error;
        EXPECT_EQ(run_report_program(dir.path()).exit_status, 0);
    }
    TempDir elsewhere;
    const auto missing = run_report_program(elsewhere.path(), "-C no-such-directory");
    EXPECT_EQ(missing.exit_status, 1);
    EXPECT_EQ(missing.err,
              "obs2met-report: cannot open the directory no-such-directory: No such file or "
              "directory\n");
}

TEST(ReportCli, SummaryOfARun) {
    // REZ99.dat: 1999 without 4 days: 8664 of 8760 hours = 98.90 %, no calm.
    // REZ00.dat: the hand-made day of 2003: 24 of 8760 = 0.27 %, 364 days out, 2 calms of
    // 24 = 8.33 %. The log: 2 substitutions and the 4 days of 1999, nothing of 2003.
    TempDir dir;
    // The last argument lists the days left out, as month and day: 365 - 4 = 361 days of 24 hours
    // make the 8664 written. They are the four days the log below reports missing, so that file
    // and log agree.
    dir.write("REZ99.dat", whole_year(1999, "99", {"0101", "0303", "0304", "1231"}));
    dir.write("REZ00.dat", july_fourth_2003());
    dir.write("Dovudivadav_subs.out", kLogHeading +
                                          " WS     replaced at 1999   1  2  5    3.10 HOUR \n"
                                          " WS     replaced at 1999   1  2  6    3.20 HOUR \n"
                                          " *** Missing data for : 1999  1  1\n"
                                          " *** Missing data for : 1999  3  3\n"
                                          " *** Missing data for : 1999  3  4\n"
                                          " *** Missing data for : 1999 12 31\n");
    const auto result = run_report_program(dir.path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              "obs2met-report: wrote obs2met-report.html, obs2met-jfd.csv, obs2met-jfd-wide.csv, "
              "obs2met-capture.csv, obs2met-monthly.csv, obs2met-diurnal.csv, obs2met-gaps.csv, "
              "obs2met-years.csv, obs2met-observed.csv, obs2met-screening.csv, obs2met-hours.csv\n"
              "file       year  in_year  written  complete  days_out    calm   subs  incomplete\n"
              "REZ99.dat  1999     8760     8664     98.9%         4    0.0%      2           4\n"
              "REZ00.dat  2003     8760       24      0.3%       364    8.3%      0           0\n");
    const std::string page = dir.read("obs2met-report.html");
    EXPECT_NE(page.find("<a href=\"#rez99\">1999 &#8212; REZ99.dat</a>"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"#rez00\">2003 &#8212; REZ00.dat</a>"), std::string::npos);
    // The log agrees with REZ99.dat; it reports none of the 364 days missing from 2003.
    const std::size_t y2003 = page.find("<section class=\"year\" id=\"rez00\">");
    ASSERT_NE(y2003, std::string::npos);
    // The first "These differ" of the page is also the first after the start of 2003's section, so
    // none stands in the section of 1999. Both searches would be equal as well if the words were
    // nowhere, which is why the next line asks for them.
    EXPECT_EQ(page.find("These differ"), page.find("These differ", y2003));
    EXPECT_NE(page.find("These differ", y2003), std::string::npos);
}

// Without a log the two columns that come from it show "-" and not 0: a zero would say that the
// log was read and held none. The figures taken from the yearly file are unaffected, and every
// output is still written.
TEST(ReportCli, WithoutALogTheRunStillReports) {
    TempDir dir;
    dir.write("REZ01.dat", july_fourth_2003());
    const auto result = run_report_program(dir.path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find("REZ01.dat  2003     8760       24      0.3%       364    8.3%      -"
                              "           -\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("no substitution log (Dovudivadav_subs.out): substitutions and "
                              "incomplete days not counted\n"),
              std::string::npos);
    for (const char* output : kOutputs) EXPECT_TRUE(dir.exists(output)) << output;
}

// Usage errors have an exit status of their own, 2, against 1 for a run that fails. The directory
// holds a good yearly file, so the arguments are the one reason for the report not to be written.
TEST(ReportCli, UsageErrorsAreOneLineAndAPointerToHelp) {
    struct Case {
        std::string arguments;
        std::string problem;
    };
    // The arguments pass through a shell, so '' arrives as an empty value, which is told apart
    // from a value left out. Both spellings of an option count as one: -o followed by
    // --output-directory is given twice, and the message uses the long name. In "--mixing-heights
    // -1,300" the word after the option is its value although it begins with a dash.
    const Case cases[] = {
        {"REZ99.dat", "unexpected argument 'REZ99.dat' (the run's directory is named with -C DIR)"},
        {"--help extra", "unexpected argument 'extra' (the run's directory is named with -C DIR)"},
        {"-h extra", "unexpected argument 'extra' (the run's directory is named with -C DIR)"},
        {"--frobnicate", "unknown option '--frobnicate'"},
        {"--latitude", "--latitude needs a value"},
        {"-C", "-C needs a value"},
        {"-C ''", "-C needs a directory"},
        {"-o", "-o needs a value"},
        {"--output-directory=", "--output-directory needs a directory"},
        {"-o a --output-directory b", "--output-directory is given twice"},
        {"--latitude 95N", "--latitude: '95N' lies beyond 90 degrees"},
        {"--latitude 10N --latitude=11N", "--latitude is given twice"},
        {"--longitude 181E", "--longitude: '181E' lies beyond 180 degrees"},
        {"--utc-offset +5:20", "--utc-offset: '+5:20' is not a multiple of 15 minutes"},
        {"--mixing-heights -1,300", "--mixing-heights: '-1,300' holds a negative height"},
        {"--check-year 1899",
         "--check-year: '1899' lies outside 1900..2099, the years a yearly file can hold"},
        {"--yearly-names REZ.dat", "--yearly-names: 'REZ.dat' holds neither %y nor %Y"},
        {"--screening x", "--screening: 'x' is neither strict nor default"},
        {"--temperature-limits 5",
         "--temperature-limits: '5' is not LOW,HIGH in degrees Celsius, LOW below HIGH"},
        {"--observations ''", "--observations: needs a file"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("REZ99.dat", july_fourth_2003());
        const auto result = run_report_program(dir.path(), c.arguments);
        EXPECT_EQ(result.exit_status, 2) << c.arguments;
        EXPECT_EQ(result.out, "") << c.arguments;
        EXPECT_EQ(result.err, usage_error(c.problem)) << c.arguments;
        EXPECT_EQ(files_in(dir), 1u) << "nothing written: " << c.arguments;
    }
}

// The directory is empty on purpose. Help and version have to be answered before the yearly files
// are looked for, or the exit status would be 1 as in the first test.
TEST(ReportCli, HelpAndVersion) {
    for (const char* argument : {"--help", "-h", "--version"}) {
        TempDir dir;
        const auto result = run_report_program(dir.path(), argument);
        EXPECT_EQ(result.exit_status, 0) << argument;
        EXPECT_EQ(result.err, "") << argument;
        EXPECT_EQ(files_in(dir), 0u) << argument;
    }
    TempDir dir;
    EXPECT_TRUE(run_report_program(dir.path(), "--version")
                    .out.starts_with("obs2met-report " OBS2MET_VERSION "\n"));
    const std::string help = run_report_program(dir.path(), "--help").out;
    EXPECT_EQ(help.rfind("usage: obs2met-report [OPTION]...\n", 0), 0u);
    EXPECT_EQ(run_report_program(dir.path(), "-h").out, help);
    // Every option with its default.
    for (const char* option :
         {"-C, --directory DIR      read the run in DIR (default: the current directory)",
          "-o, --output-directory DIR\n", "-h, --help", "--yearly-names PATTERN",
          "the fixed\n                           names REZ99.dat", "--latitude DEG[N|S]",
          "(obs2met: 35.43N)", "--longitude DEG[E|W]", "(obs2met: 119.05W)", "--utc-offset H[:MM]",
          "(obs2met: -8)", "--mixing-heights R,U", "(obs2met: 300,300)", "--check-year YEAR",
          "(obs2met: 2000)", "--help", "--version", "Exit status"}) {
        // The texts are matched with their spacing, and one of them runs over a line break with
        // its indentation, so wrapping the help differently means changing the list above as well.
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    // Every file the report writes, each at the head of its own line.
    for (const std::string_view file : kReportFiles)
        EXPECT_NE(help.find("\n  " + std::string(file) + " "), std::string::npos) << file;
}

// The table's figures stay under their labels whatever the length of the file names.
TEST(ReportCli, SummaryColumnsHoldForAnyNameLength) {
    // Both files lie in one directory and each pattern picks one of them, so the two tables differ
    // in the name's length and in nothing else. The same record file behind both keeps the figures
    // equal.
    TempDir dir;
    dir.write("m03.dat", july_fourth_2003());
    dir.write("a-rather-long-name-of-a-yearly-file-2003.dat", july_fourth_2003());
    dir.write("Dovudivadav_subs.out", kLogHeading);
    for (const char* pattern : {"m%y.dat", "a-rather-long-name-of-a-yearly-file-%Y.dat"}) {
        const auto result =
            run_report_program(dir.path(), std::string("--yearly-names ") + pattern);
        ASSERT_EQ(result.exit_status, 0) << result.err;
        std::vector<std::string> lines;
        // Starts after the first line, the one that lists the files written, and cuts the rest at
        // each newline. It counts on the output ending in a newline.
        for (std::size_t at = result.out.find('\n') + 1, end; at < result.out.size();
             at = end + 1) {
            end = result.out.find('\n', at);
            lines.push_back(result.out.substr(at, end - at));
        }
        // The heading-only log is of a run with the fixed names, which name neither file.
        ASSERT_EQ(lines.size(), 3u) << result.out;
        EXPECT_EQ(lines[2],
                  "Dovudivadav_subs.out is of another run: substitutions and incomplete days not "
                  "counted");
        // Every cell is right-aligned in its column: each label ends where its figure does.
        EXPECT_EQ(lines[0].size(), lines[1].size()) << result.out;
        for (const char* label :
             {"year", "in_year", "written", "complete", "days_out", "calm", "subs", "incomplete"}) {
            // The position just after the label's last character. The first match is the right one
            // because of the order of the columns: "year" stands before "in_year" and "complete"
            // before "incomplete". The figure must fill the column before this position and leave
            // a blank, or the line's end, at it.
            const std::size_t end = lines[0].find(label) + std::string(label).size();
            EXPECT_NE(lines[1][end - 1], ' ') << label << "\n" << result.out;
            EXPECT_TRUE(end == lines[1].size() || lines[1][end] == ' ') << label << "\n"
                                                                        << result.out;
        }
    }
}

// A file's name, size, permissions and time of change, to tell that nothing in a
// directory was created, removed or changed.
std::map<std::string, std::string> snapshot(const std::filesystem::path& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        // Filled by lstat, which describes a symbolic link itself and not the file it leads to.
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        // The contents are part of the value too, so a file rewritten at the same size shows even
        // where its time does not. The time of last access is left out, since merely reading a
        // file may change it.
        files[entry.path().filename().string()] =
            std::to_string(status.st_size) + " " + std::to_string(status.st_mode) + " " +
            std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec) +
            " " + obs2met::testing::slurp(entry.path());
    }
    return files;
}

// With -o DIR the page and the tables go to DIR, put in place there as in the run
// directory, and the run directory is only read: it may be read-only. A superuser may
// write a read-only directory, so as root the report runs as the user nobody.
TEST(ReportCli, OutputDirectoryWhileTheRunDirectoryIsReadOnly) {
    // Stays empty unless the test runs as root; the command below is then the plain call, with the
    // test's own rights.
    std::string as_nobody;
    if (::geteuid() == 0) {
        if (std::system("command -v setpriv >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "running as root without setpriv to run the report as another user";
        // The ids are given as numbers, so no account has to be looked up. Clearing the
        // supplementary groups matters because the process would otherwise keep those of root and
        // with them their rights.
        as_nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    TempDir run, pages;
    run.write("REZ99.dat", july_fourth_2003());
    run.write("Dovudivadav_subs.out", kLogHeading);
    ASSERT_EQ(run_report_program(run.path()).exit_status, 0);
    // Taken from a report written in place before the directory is made read-only. The one written
    // with -o must give the same bytes, so where the outputs go may not show in them.
    std::string in_place[std::size(kOutputs)];
    for (std::size_t i = 0; i < std::size(kOutputs); ++i) in_place[i] = run.read(kOutputs[i]);
    // Three files with three fates: an output that is replaced, a temporary of an earlier report
    // that is cleared away, and a file that is not the report's and has to stay as it is.
    pages.write("obs2met-jfd.csv", "an earlier table");
    pages.write(".obs2met-AbC123", "left by a killed report");
    pages.write("index.html", "the reviewer's own page");
    namespace fs = std::filesystem;
    fs::permissions(run.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(pages.path(), fs::perms::all);
    // Taken after the first report and the change of permissions, so a later difference can come
    // from the second report alone. The outputs of the first are in it and must not be touched
    // either.
    const auto before = snapshot(run.path());

    // A copy of the program that the user nobody may run wherever the build tree lies.
    const TempDir bin;
    fs::copy_file(OBS2MET_REPORT_EXE, bin / "obs2met-report");
    fs::permissions(bin.path(), fs::perms::all);
    // Tried only when the report is to run as another user: "test -x" run as that user fails if a
    // directory on the way to the copy is closed to it. The test is then skipped, as the failure
    // would say nothing about the report.
    if (!as_nobody.empty() &&
        std::system((as_nobody + "test -x '" + (bin / "obs2met-report").string() + "'").c_str()) !=
            0)
        GTEST_SKIP() << "the user nobody cannot reach " << bin.path() << " (TMPDIR)";
    // The captured output goes to a third directory: in the run directory it would alter the
    // snapshot, and in the output directory the count. The shell opens both files before setpriv
    // gives up root's rights, so the directory need not be writable for nobody.
    const TempDir captures;
    const std::string command = "cd '" + run.path().string() + "' && " + as_nobody + "'" +
                                (bin / "obs2met-report").string() + "' -o '" +
                                pages.path().string() + "' >'" + (captures / "out").string() +
                                "' 2>'" + (captures / "err").string() + "'";
    const int status = std::system(command.c_str());
    // Given back at once, before anything is checked, since entries of a directory without write
    // permission cannot be removed by an ordinary user. The snapshot covers the entries and not
    // the directory's own mode, so this does not disturb the comparison.
    fs::permissions(run.path(), fs::perms::owner_all);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << captures.read("err");
    EXPECT_EQ(captures.read("err"), "");
    EXPECT_EQ(snapshot(run.path()), before) << "nothing in the run directory created or changed";
    for (std::size_t i = 0; i < std::size(kOutputs); ++i)
        EXPECT_EQ(pages.read(kOutputs[i]), in_place[i]) << kOutputs[i];
    EXPECT_EQ(pages.read("index.html"), "the reviewer's own page");
    // The one beside the outputs is index.html.
    EXPECT_EQ(files_in(pages), 1u + kReportFiles.size()) << "the killed report's temporary removed";

    // Given relative, it is found from the run directory, as the messages name it.
    TempDir top;
    fs::create_directories(top / "run");
    // A directory under the name of an output, two levels down. The error is expected only if
    // "pages" is taken from the directory of -C, as run/pages; taken from the current directory it
    // would not exist and the message would be another.
    fs::create_directories(top / "run" / "pages" / "obs2met-capture.csv");
    top.write("run/REZ99.dat", july_fourth_2003());
    const auto in_the_way = run_report_program(top.path(), "-C run --output-directory pages");
    EXPECT_EQ(in_the_way.exit_status, 1);
    EXPECT_EQ(in_the_way.err,
              "obs2met-report: cannot create run/pages/obs2met-capture.csv: Is a directory\n");
    const auto missing = run_report_program(top.path(), "-C run -o no-such");
    EXPECT_EQ(missing.exit_status, 1);
    EXPECT_EQ(missing.err,
              "obs2met-report: cannot open the output directory run/no-such: No such file or "
              "directory\n");
    EXPECT_EQ(files_in(top), 1u) << "nothing written beside the run directory";
    // -o naming the run directory itself is a report in place.
    EXPECT_EQ(run_report_program(top / "run", "-o ../run -C .").exit_status, 0);
    EXPECT_TRUE(fs::exists(top / "run" / "obs2met-report.html"));
}

// The output directory is locked exclusively: no other report writes there meanwhile,
// nor a run of obs2met.
TEST(ReportCli, NotWhileTheOutputDirectoryIsInUse) {
    // The lock is held on the output directory alone; the run directory is free, so the refusal
    // can come only from where the report would write.
    TempDir run, pages;
    run.write("REZ99.dat", july_fourth_2003());
    // The message depends on how the directory is held: an exclusive lock points to a program that
    // writes there, a shared one to a report that reads there.
    const struct {
        DirectoryLock::Kind kind;
        std::string holders;
    } cases[] = {
        {DirectoryLock::Kind::exclusive, "a run of obs2met or another report"},
        // Held shared: a report reads its run's files there.
        {DirectoryLock::Kind::shared, "a report reading the files there"},
    };
    for (const auto& c : cases) {
        DirectoryLock other;
        std::string error;
        ASSERT_TRUE(other.lock(pages.path(), c.kind, kOutsider, error)) << error;
        const auto result = run_report_program(run.path(), "-o '" + pages.path().string() + "'");
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.err, "obs2met-report: the output directory " + pages.path().string() +
                                  " is in use by " + c.holders + "\n");
        EXPECT_EQ(files_in(pages), 0u);
    }
}

TEST(ReportCli, WorksInTheDirectoryOfMinusC) {
    TempDir dir, elsewhere;
    dir.write("REZ99.dat", july_fourth_2003());
    dir.write("Dovudivadav_subs.out", kLogHeading);
    ASSERT_EQ(run_report_program(dir.path()).exit_status, 0);
    // Read before the second run, which writes to the same names and replaces these outputs.
    std::string in_place[std::size(kOutputs)];
    for (std::size_t i = 0; i < std::size(kOutputs); ++i) in_place[i] = dir.read(kOutputs[i]);

    const auto result = run_report_program(elsewhere.path(), "-C '" + dir.path().string() + "'");
    EXPECT_EQ(result.exit_status, 0) << result.err;
    // The same page but for the directory, shown as given: never an absolute path the
    // report worked out.
    const std::string here = "<p>Directory: <code>.</code>";
    const std::string given = "<p>Directory: <code>" + dir.path().string() + "</code>";
    ASSERT_NE(in_place[0].find(here), std::string::npos);
    // Run without -C, the page shows "." and holds the full path nowhere.
    EXPECT_EQ(in_place[0].find(dir.path().string()), std::string::npos);
    std::string page = dir.read(kOutputs[0]);
    ASSERT_NE(page.find(given), std::string::npos);
    // Puts "." back at the one place where the path is expected. Were the path shown anywhere else
    // in the page, the comparison below would fail. That comparison also requires that the page
    // hold nothing that changes from run to run, such as the time of writing.
    page.replace(page.find(given), given.size(), here);
    EXPECT_EQ(page, in_place[0]);
    for (std::size_t i = 1; i < std::size(kOutputs); ++i)
        EXPECT_EQ(dir.read(kOutputs[i]), in_place[i]) << kOutputs[i];
    EXPECT_EQ(files_in(elsewhere), 0u);

    // Messages name the file with its directory.
    dir.write("REZ00.dat", "garbage\n");
    // The message puts the directory, as given to -C, before the file name. "garbage" has 7
    // columns: the newline is not counted.
    const auto bad = run_report_program(elsewhere.path(), "-C '" + dir.path().string() + "'");
    EXPECT_EQ(bad.exit_status, 1);
    EXPECT_EQ(bad.err, "obs2met-report: " + (dir / "REZ00.dat").string() +
                           " line 1: 7 columns, not the 48 of a yearly record\n");
}

TEST(ReportCli, YearlyNamesByPattern) {
    // Every file the pattern names, in year order; the year from the name's %Y, so that
    // met2098.dat holds 2098 although its records say 98.
    TempDir dir;
    dir.write("met2000.dat", rec("00070112", "90.0000", "4.0000", "288.0", "4"));
    dir.write("met1999.dat", rec("99070112", "90.0000", "4.0000", "288.0", "4"));
    dir.write("met2098.dat", rec("98070112", "90.0000", "4.0000", "288.0", "4"));
    // %Y stands for four digits, so met99.dat is not named by the pattern. Its text, like that of
    // REZ99.dat, would not read as a yearly file, so picking up either of them would make the run
    // fail.
    dir.write("met99.dat", "not a yearly file of the pattern\n");
    dir.write("REZ99.dat", "nor of the fixed names\n");
    const auto result = run_report_program(dir.path(), "--yearly-names met%Y.dat");
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const std::size_t y1999 = result.out.find("met1999.dat  1999");
    const std::size_t y2000 = result.out.find("met2000.dat  2000");
    const std::size_t y2098 = result.out.find("met2098.dat  2098");
    ASSERT_NE(y1999, std::string::npos) << result.out;
    ASSERT_NE(y2000, std::string::npos) << result.out;
    ASSERT_NE(y2098, std::string::npos) << result.out;
    EXPECT_LT(y1999, y2000);
    EXPECT_LT(y2000, y2098);
    EXPECT_EQ(result.out.find("REZ99"), std::string::npos);

    // The pattern that the log records serves without the option; a file whose records
    // are of another year than its name is malformed.
    dir.write("Dovudivadav_subs.out",
              " Missing Data Substitutions by EPA methods,\n"
              " Settings: latitude=35.43N longitude=119.05W utc-offset=-8 mixing-heights=300,300 "
              "check-year=2000 yearly-names=met%Y.dat\n\n");
    const auto from_log = run_report_program(dir.path());
    EXPECT_EQ(from_log.exit_status, 0) << from_log.err;
    EXPECT_NE(from_log.out.find("met2098.dat  2098"), std::string::npos);
    EXPECT_NE(dir.read("obs2met-report.html")
                  .find("<td class=\"l\">met%Y.dat</td><td "
                        "class=\"l\">the log's settings line</td>"),
              std::string::npos);
    // The name says 2001 and the record 02. With a four-digit pattern the two must agree in their
    // last two digits, unlike with the fixed names, where REZ00.dat may hold 2003.
    dir.write("met2001.dat", rec("02070112", "90.0000", "4.0000", "288.0", "4"));
    const auto wrong = run_report_program(dir.path());
    EXPECT_EQ(wrong.exit_status, 1);
    EXPECT_EQ(wrong.err,
              "obs2met-report: met2001.dat line 1: the year 02 is not the year of its name "
              "(2001)\n");
}

TEST(ReportCli, EveryFileReadWithItsSizeAndChecksum) {
    // The digests as coreutils' sha256sum gives them for these bytes.
    TempDir dir;
    // One record of 48 columns and its newline, the 49 bytes of the table below. The digests are
    // of these exact bytes, so a change to what rec or kLogHeading gives means working them out
    // anew.
    dir.write("REZ99.dat", rec("99070112", "90.0000", "4.0000", "288.0", "4"));
    dir.write("Dovudivadav_subs.out", kLogHeading);
    dir.write("Dovudivadav_QUIL_9903.out", "heading\n");
    ASSERT_EQ(run_report_program(dir.path()).exit_status, 0);
    const std::string page = dir.read("obs2met-report.html");
    // There are no commas between the literals, so this is one string of three adjoining rows. The
    // test thus asks for their order as well: the log, the yearly file, then the observation file.
    const std::string rows[] = {
        "<tr><td class=\"l\">Dovudivadav_subs.out</td><td>46</td><td class=\"l\"><code>"
        "606f01400caa3395c1ac4eff5a98d8731b04557e4dcc03ee33085a331a989876</code></td></tr>\n"
        "<tr><td class=\"l\">REZ99.dat</td><td>49</td><td class=\"l\"><code>"
        "ac0265b05cfb30e1ea8260e1e33a5232950a1de64dc689345f57a355d1ea79eb</code></td></tr>\n"
        "<tr><td class=\"l\">Dovudivadav_QUIL_9903.out</td><td>8</td><td class=\"l\"><code>"
        "ba252c3de087f11a0dc82b74ff54e838b8b0f49fbd219c6e16da8248c8025f89</code></td></tr>\n"};
    for (const std::string& row : rows) EXPECT_NE(page.find(row), std::string::npos) << page;
    EXPECT_NE(page.find("<td class=\"l\">REZ99.dat, 49 bytes, SHA-256 <code class=\"digest\">"
                        "ac0265b05cfb30e1ea8260e1e33a5232950a1de64dc689345f57a355d1ea79eb</code>"),
              std::string::npos)
        << "the year's section names its file";

    // Without the observation file the page says so; a large file's bytes are grouped.
    std::filesystem::remove(dir / "Dovudivadav_QUIL_9903.out");
    // A year with no day left out: 8760 hours of 49 bytes are 429,240 bytes.
    dir.write("REZ00.dat", whole_year(2003, "03", {}));
    ASSERT_EQ(run_report_program(dir.path()).exit_status, 0);
    const std::string again = dir.read("obs2met-report.html");
    EXPECT_NE(again.find("The observation file Dovudivadav_QUIL_9903.out is not in the directory"),
              std::string::npos);
    EXPECT_NE(again.find("<tr><td class=\"l\">REZ00.dat</td><td>429,240</td>"), std::string::npos);
}

TEST(ReportCli, BeyondFiveYearsEachYearHasAPageOfItsOwn) {
    // Six years of one record each: an overview and six pages of years, linked both ways.
    TempDir dir;
    // Six files, one more than a single page holds. The year is cut to two digits for the record,
    // with its leading zero: 2004 gives 04.
    for (int year = 1999; year <= 2004; ++year) {
        const std::string yy = two(year % 100);
        dir.write("met" + std::to_string(year) + ".dat",
                  rec(yy + "070112", "90.0000", "4.0000", "288.0", "4"));
    }
    // A year outside this run. The commit has to remove its page, or the directory would hold the
    // page of a year that the overview does not link to.
    dir.write("obs2met-report-1998.html", "a page of a year of an earlier report\n");
    const auto six = run_report_program(dir.path(), "--yearly-names met%Y.dat");
    ASSERT_EQ(six.exit_status, 0) << six.err;
    EXPECT_EQ(six.out.substr(0, six.out.find('\n')),
              "obs2met-report: wrote obs2met-report.html, obs2met-jfd.csv, obs2met-jfd-wide.csv, "
              "obs2met-capture.csv, obs2met-monthly.csv, obs2met-diurnal.csv, obs2met-gaps.csv, "
              "obs2met-years.csv, obs2met-observed.csv, obs2met-screening.csv, obs2met-hours.csv, "
              "and the pages of 6 years, obs2met-report-1999.html .. "
              "obs2met-report-2004.html");
    EXPECT_FALSE(std::filesystem::exists(dir / "obs2met-report-1998.html"))
        << "the page of a year no longer reported is removed";
    const std::string overview = dir.read("obs2met-report.html");
    EXPECT_EQ(overview.find("<section class=\"year\""), std::string::npos);
    for (int year = 1999; year <= 2004; ++year) {
        SCOPED_TRACE(year);
        const std::string name = "obs2met-report-" + std::to_string(year) + ".html";
        // The anchor of a year's section is its file's name without the extension. Links from the
        // overview and from the neighbouring pages are made of the page's name and this anchor.
        const std::string id = "met" + std::to_string(year);
        EXPECT_NE(overview.find("<a href=\"" + name + "#" + id + "\">"), std::string::npos);
        EXPECT_NE(overview.find("<a href=\"" + name + "#" + id + "-capture\">"), std::string::npos);
        const std::string page = dir.read(name);
        EXPECT_NE(page.find("<section class=\"year\" id=\"" + id + "\">"), std::string::npos);
        EXPECT_EQ(count_of(page, "<section class=\"year\""), 1u);
        EXPECT_NE(page.find("<a href=\"obs2met-report.html\">Overview of the run</a>"),
                  std::string::npos);
        const std::string before = "obs2met-report-" + std::to_string(year - 1) + ".html#met" +
                                   std::to_string(year - 1) + "\"";
        const std::string after = "obs2met-report-" + std::to_string(year + 1) + ".html#met" +
                                  std::to_string(year + 1) + "\"";
        // Each comparison asks for a link where there is a neighbouring year and for none at the
        // ends: 1999 has no page before it and 2004 none after it.
        EXPECT_EQ(page.find(before) != std::string::npos, year > 1999);
        EXPECT_EQ(page.find(after) != std::string::npos, year < 2004);
        // Self-contained: its own style, nothing fetched.
        EXPECT_NE(page.find("<style>"), std::string::npos);
        EXPECT_EQ(page.find("<link"), std::string::npos);
        EXPECT_EQ(page.find(" src="), std::string::npos);
    }

    // Five years again: one page, and the pages of years go with the commit.
    std::filesystem::remove(dir / "met2004.dat");
    const auto five = run_report_program(dir.path(), "--yearly-names met%Y.dat");
    ASSERT_EQ(five.exit_status, 0) << five.err;
    for (int year = 1999; year <= 2004; ++year)
        EXPECT_FALSE(
            std::filesystem::exists(dir / ("obs2met-report-" + std::to_string(year) + ".html")));
    EXPECT_EQ(count_of(dir.read("obs2met-report.html"), "<section class=\"year\""), 5u);

    // They are report files: obs2met removes them with the set they describe.
    static_assert(is_report_file("obs2met-report-1999.html"));
    static_assert(!is_report_file("obs2met-report-99.html"));
    static_assert(!is_report_file("obs2met-report-199x.html"));
    static_assert(!is_report_file("obs2met-report-1999.htm"));
}

TEST(ReportCli, YearlyNamesInYearOrderAcrossTheCenturyAndAtItsEnds) {
    // Two-digit names sort by the year they stand for, not as text: m99.dat (1999) before
    // m00.dat (2000); a four-digit name of the last year a yearly file holds is found.
    struct Case {
        std::string pattern;
        std::vector<std::pair<std::string, std::string>> files;  // name, its record's date
        std::vector<std::string> rows;                           // in the summary's order
    };
    // The files are listed out of year order, so the order in which they are made cannot pass for
    // the result. The record years show the rule: with %y a 99 is 1999 and a 00 is 2000, while
    // with %Y the name decides, and the same digits stand for 2099 and 1900.
    const Case cases[] = {
        {"m%y.dat",
         {{"m00.dat", "00070112"}, {"m99.dat", "99070112"}, {"m01.dat", "01070112"}},
         {"m99.dat  1999", "m00.dat  2000", "m01.dat  2001"}},
        {"met%Y.dat",
         {{"met2099.dat", "99070112"}, {"met1900.dat", "00070112"}},
         {"met1900.dat  1900", "met2099.dat  2099"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        TempDir dir;
        for (const auto& [name, date] : c.files)
            dir.write(name, rec(date, "90.0000", "4.0000", "288.0", "4"));
        const auto result = run_report_program(dir.path(), "--yearly-names " + c.pattern);
        ASSERT_EQ(result.exit_status, 0) << result.err;
        // The place of the row found last. Each row is searched for from the start of the output
        // and must not lie before it, which is how the order is tested.
        std::size_t at = 0;
        for (const std::string& row : c.rows) {
            const std::size_t found = result.out.find(row);
            ASSERT_NE(found, std::string::npos) << row << " in\n" << result.out;
            EXPECT_GE(found, at) << row << " out of order in\n" << result.out;
            at = found;
        }
    }
}

TEST(ReportCli, MixingHeightsOfTheSettings) {
    TempDir dir;
    // The last two arguments are the two mixing heights, here 500 and not the default of 300, so
    // that each source of the setting, none, the option or the log, gives a different outcome for
    // the same file.
    dir.write("REZ99.dat", rec("99070112", "90.0000", "4.0000", "288.0", "4", "500.0", "500.0"));
    // Without a log nothing says what they should be: any pair, the same on every record.
    EXPECT_EQ(run_report_program(dir.path()).exit_status, 0);
    // Given, they must be on every record.
    EXPECT_EQ(run_report_program(dir.path(), "--mixing-heights 500,500").exit_status, 0);
    const auto given = run_report_program(dir.path(), "--mixing-heights 300,300");
    EXPECT_EQ(given.exit_status, 1);
    EXPECT_EQ(given.err,
              "obs2met-report: REZ99.dat line 1: columns 35-41 (rural mixing height) hold 500.0, "
              "not the 300.0 of the settings\n");
    // A log without a settings line: obs2met ran with its defaults, 300 and 300.
    dir.write("Dovudivadav_subs.out", kLogHeading);
    // The same message as with the option: the error names the value of the settings, not whether
    // it came from the option or the default.
    EXPECT_EQ(run_report_program(dir.path()).err, given.err);
    dir.write("Dovudivadav_subs.out",
              " Missing Data Substitutions by EPA methods,\n"
              " Settings: latitude=35.43N longitude=119.05W utc-offset=-8 mixing-heights=500,500 "
              "check-year=2000\n\n");
    const auto from_log = run_report_program(dir.path());
    EXPECT_EQ(from_log.exit_status, 0) << from_log.err;
    EXPECT_NE(dir.read("obs2met-report.html").find("Mixing heights 500,500 m"), std::string::npos);
    // Given ones win over the log's.
    EXPECT_EQ(run_report_program(dir.path(), "--mixing-heights 300,300").err, given.err);
}

}  // namespace
}  // namespace obs2met::report
