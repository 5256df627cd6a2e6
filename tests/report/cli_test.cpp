// The obs2met-report executable: arguments, exit statuses, errors naming the file, and
// the summary of a small run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixtures.hpp"
#include "support/temp_dir.hpp"

namespace obs2met::report {
namespace {

using obs2met::testing::TempDir;
using testing::july_fourth_2003;
using testing::run_report_program;
using testing::whole_year;

const std::string kLogHeading = " Missing Data Substitutions by EPA methods,\n\n\n";

// Counts the entries directly inside the directory by walking from its first entry to the
// default-constructed iterator, which marks the end. Subdirectories count as one entry each and
// are not entered.
std::size_t files_in(const TempDir& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir.path()),
                                                  std::filesystem::directory_iterator()));
}

TEST(ReportCli, NoYearlyFileIsAFatalError) {
    // A log alone gives nothing to report on, so both rounds must end with the same status and
    // message.
    for (const bool with_log : {false, true}) {
        TempDir dir;
        if (with_log) dir.write("Dovudivadav_subs.out", kLogHeading);
        const auto result = run_report_program(dir.path());
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err,
                  "obs2met-report: no yearly file (REZ99.dat .. REZ03.dat) in this directory\n");
        // The one entry allowed in the second round is the log the test wrote itself; a page would
        // raise either count by one.
        EXPECT_EQ(files_in(dir), with_log ? 1u : 0u) << "no page written";
    }
}

// Each case breaks one input and compares the whole error text, so the file name, line number and
// reason are all fixed by the test.
TEST(ReportCli, MalformedInputsNameTheFileAndLine) {
    const std::string good = testing::rec("03010101", "90.0000", "4.0000", "288.0", "4");
    struct Case {
        std::string yearly;  // REZ00.dat; REZ99.dat is always a good one
        std::string log;
        std::string err;
    };
    const Case cases[] = {
        {good + good.substr(0, 30) + "\n", kLogHeading,
         "obs2met-report: REZ00.dat line 2: 30 columns, not the 48 of a yearly record\n"},
        {good, " Missing data\n",
         "obs2met-report: Dovudivadav_subs.out line 1: not the heading of a substitution log\n"},
        {good, kLogHeading + " *** Missing data for : 2003  2 29\n",
         "obs2met-report: Dovudivadav_subs.out line 4: missing-data line for 2003-02-29, not a "
         "day of the calendar\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // This file is good, so the run has one usable year and must still write no page when
        // another input fails.
        dir.write("REZ99.dat", july_fourth_2003());
        dir.write("REZ00.dat", c.yearly);
        dir.write("Dovudivadav_subs.out", c.log);
        const auto result = run_report_program(dir.path());
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
        EXPECT_FALSE(dir.exists("obs2met-report.html"));
    }
}

TEST(ReportCli, FilesThatCannotBeReadOrWritten) {
    {
        TempDir dir;
        // A directory under the file's name makes reading fail whatever the user's permissions, so
        // the case also holds when the tests run as root.
        std::filesystem::create_directory(dir / "REZ99.dat");
        const auto result = run_report_program(dir.path());
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.err, "obs2met-report: cannot read REZ99.dat: Is a directory\n");
    }
    {
        TempDir dir;
        dir.write("REZ99.dat", july_fourth_2003());
        // The input is good here, so the run gets as far as the page and fails there. Standard
        // output must stay empty: no summary may appear for a page that was not created.
        std::filesystem::create_directory(dir / "obs2met-report.html");
        const auto result = run_report_program(dir.path());
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err,
                  "obs2met-report: cannot create obs2met-report.html: Is a directory\n");
    }
}

TEST(ReportCli, SummaryOfARun) {
    // REZ99.dat: 1999 without 4 days: 8664 of 8760 hours = 98.90 %, no calm.
    // REZ00.dat: the hand-made day of 2003: 24 of 8760 = 0.27 %, 364 days out, 2 calms of
    // 24 = 8.33 %. The log: 2 substitutions and the 4 days of 1999, nothing of 2003.
    TempDir dir;
    dir.write("REZ99.dat", whole_year(1999, "99", {"0101", "0303", "0304", "1231"}));
    // The file name says 00 but the records are of 2003. The summary and the page take the year
    // from the records, while the page's anchor follows the file name.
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
    // The whole output is compared, so column widths and rounding to one decimal count too: 8664 /
    // 8760 = 98.904 % is shown as 98.9%.
    EXPECT_EQ(result.out,
              "obs2met-report: wrote obs2met-report.html\n"
              "file       year  hours written  complete  days out    calm   subs incomplete\n"
              "REZ99.dat  1999   8760    8664     98.9%         4    0.0%      2          4\n"
              "REZ00.dat  2003   8760      24      0.3%       364    8.3%      0          0\n");
    const std::string page = dir.read("obs2met-report.html");
    EXPECT_NE(page.find("<a href=\"#rez99\">1999 &#8212; REZ99.dat</a>"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"#rez00\">2003 &#8212; REZ00.dat</a>"), std::string::npos);
    // The log agrees with REZ99.dat; it reports none of the 364 days missing from 2003.
    const std::size_t y2003 = page.find("<section class=\"year\" id=\"rez00\">");
    // Stop here if the section is absent, because a search starting at npos finds nothing and the
    // checks below would mean little.
    ASSERT_NE(y2003, std::string::npos);
    // The first match in the whole page must equal the first match from the 2003 section on, so
    // nothing before that section differs. Two failed searches would also be equal, which is why
    // the next check is needed.
    EXPECT_EQ(page.find("These differ"), page.find("These differ", y2003));
    EXPECT_NE(page.find("These differ", y2003), std::string::npos);
}

TEST(ReportCli, WithoutALogTheRunStillReports) {
    TempDir dir;
    dir.write("REZ01.dat", july_fourth_2003());
    const auto result = run_report_program(dir.path());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    // A dash stands for a count that could not be made, unlike the 0 shown when a log exists but
    // has nothing for the year.
    EXPECT_NE(result.out.find("REZ01.dat  2003   8760      24      0.3%       364    8.3%      -"
                              "          -\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("no substitution log (Dovudivadav_subs.out): substitutions and "
                              "incomplete days not counted\n"),
              std::string::npos);
    EXPECT_TRUE(dir.exists("obs2met-report.html"));
}

TEST(ReportCli, HelpVersionAndBadArguments) {
    for (const char* argument : {"--help", "--version"}) {
        // The directory is empty, where a run without arguments ends with status 1. Status 0 shows
        // that these options are answered without needing a yearly file.
        TempDir dir;
        const auto result = run_report_program(dir.path(), argument);
        EXPECT_EQ(result.exit_status, 0) << argument;
        EXPECT_EQ(result.err, "") << argument;
        EXPECT_EQ(files_in(dir), 0u) << argument;
    }
    TempDir dir;
    // The literals are joined at compile time, so OBS2MET_VERSION must be defined as a quoted
    // string.
    EXPECT_EQ(run_report_program(dir.path(), "--version").out,
              "obs2met-report " OBS2MET_VERSION "\n");
    EXPECT_NE(run_report_program(dir.path(), "--help").out.find("Exit status"), std::string::npos);
    for (const char* arguments : {"REZ99.dat", "-h", "--help extra", "--frobnicate"}) {
        TempDir bad;
        // With a good yearly file present, only the arguments can make the run fail. Status 2
        // keeps usage errors apart from the status 1 of failed inputs or outputs.
        bad.write("REZ99.dat", july_fourth_2003());
        const auto result = run_report_program(bad.path(), arguments);
        EXPECT_EQ(result.exit_status, 2) << arguments;
        EXPECT_EQ(result.out, "") << arguments;
        EXPECT_NE(result.err.find("usage: obs2met-report"), std::string::npos) << arguments;
        EXPECT_EQ(files_in(bad), 1u) << "no page written: " << arguments;
    }
}

}  // namespace
}  // namespace obs2met::report
