// The record loop and the year cycle on small observation files: which years are
// finished, in which order, into which yearly files, and where the reader's messages fall
// among the driver's lines.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <support/temp_dir.hpp>

#include "run/driver.hpp"
#include "run/driver_run.hpp"

namespace obs2met {
namespace {

using testing::TempDir;

using testing::RunStatus;

struct Outcome {
    RunStatus status;
    std::vector<std::string> lines;  // the console lines of the reader and the year cycle
    std::vector<std::string> all;    // every console line
    std::string errors;
};

// Lines printed by the reader, the sky decoding and the year cycle. The passes that run
// on a finished year print lines of their own (incomplete days and such); they are left
// out so that these tests keep to the record loop.
bool is_input_or_year_line(std::string_view line) {
    constexpr std::array<std::string_view, 7> prefixes{
        " Finished with ",
        " No yearly file for year ",
        " Unreadable record at line ",
        " Record outside the calendar at line ",
        "  Problem with case construct ",
        " Unknown cloud type - layer ",
        "  Zero height",
    };
    for (const std::string_view prefix : prefixes) {
        if (line.substr(0, prefix.size()) == prefix) return true;
    }
    return false;
}

Outcome run_on(const TempDir& dir, const std::string& observations) {
    dir.write("Dovudivadav_QUIL_9903.out", "year month day hour sky temp ws wd\r\n" + observations);
    const testing::DriverRun run = testing::run_driver(dir.path());
    Outcome outcome{run.status, {}, {}, run.errors};
    std::istringstream lines(run.console);
    for (std::string line; std::getline(lines, line);) {
        if (is_input_or_year_line(line)) outcome.lines.push_back(line);
        outcome.all.push_back(line);
    }
    return outcome;
}

// The run ended with the six-line summary.
void expect_summary_at_end(const Outcome& outcome) {
    const std::array<std::string_view, 6> labels{" icalm = ",    " imiss = ",     " wd comp ",
                                                 " cover comp ", " height comp ", " ws comp "};
    ASSERT_GE(outcome.all.size(), labels.size());
    const std::size_t first = outcome.all.size() - labels.size();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(outcome.all[first + i].substr(0, labels[i].size()), labels[i]);
    }
}

void expect_yearly_files(const TempDir& dir, std::size_t count) {
    for (std::size_t i = 0; i < kFixedYearlyNames.size(); ++i) {
        EXPECT_EQ(dir.exists(std::string(kFixedYearlyNames[i])), i < count) << kFixedYearlyNames[i];
    }
}

// The lines of a run whose years FIRST..LAST each wrote no hour.
std::string empty_years_errors(int first, int last) {
    std::string lines;
    for (int year = first; year <= last; ++year) {
        lines +=
            "obs2met: " + std::string(kFixedYearlyNames[static_cast<std::size_t>(year - first)]) +
            ": no hour of " + std::to_string(year) +
            " was written: no day of the year is complete\n";
    }
    return lines;
}

std::string record(int year, int month, int day, int hour, std::string_view sky = "CLR",
                   std::string_view wd = "270") {
    return std::to_string(year) + " " + std::to_string(month) + " " + std::to_string(day) + " " +
           std::to_string(hour) + " '" + std::string(sky) + "' 12.5 3.5 " + std::string(wd) +
           "\r\n";
}

TEST(YearCycle, FiveYearsInOrder) {
    TempDir dir;
    std::string file;
    for (int year = 1999; year <= 2003; ++year) {
        file += record(year, 1, 1, 1) + record(year, 6, 15, 12) + record(year, 12, 31, 24);
    }
    const Outcome outcome = run_on(dir, file);
    EXPECT_EQ(outcome.status, RunStatus::finished);
    EXPECT_EQ(outcome.errors, empty_years_errors(1999, 2003));
    const std::vector<std::string> expected{" Finished with  1999", " Finished with  2000",
                                            " Finished with  2001", " Finished with  2002",
                                            " Finished with  2003"};
    EXPECT_EQ(outcome.lines, expected);
    expect_yearly_files(dir, 5);
    expect_summary_at_end(outcome);
}

TEST(YearCycle, OneYearIsFinishedAtEndOfFileIntoTheFirstName) {
    TempDir dir;
    const Outcome outcome =
        run_on(dir, record(2002, 1, 1, 1) + record(2002, 3, 4, 5) + record(2002, 12, 31, 24));
    EXPECT_EQ(outcome.status, RunStatus::finished);
    EXPECT_EQ(outcome.lines, std::vector<std::string>{" Finished with  2002"});
    expect_yearly_files(dir, 1);  // REZ99.dat, whatever the year
    expect_summary_at_end(outcome);
}

TEST(YearCycle, SmallerYearAlsoFinishesTheYear) {
    TempDir dir;
    const Outcome outcome = run_on(dir, record(2001, 1, 1, 1) + record(2001, 1, 1, 2) +
                                            record(1999, 1, 1, 1) + record(1999, 1, 1, 2));
    EXPECT_EQ(outcome.status, RunStatus::finished);
    const std::vector<std::string> expected{" Finished with  2001", " Finished with  1999"};
    EXPECT_EQ(outcome.lines, expected);
    expect_yearly_files(dir, 2);
}

TEST(YearCycle, ConsoleOrderAtAYearBoundary) {
    // The record that opens 2000 is read and converted before 1999 is finished (its
    // direction problem line comes first), and stored with its sky field after.
    TempDir dir;
    const Outcome outcome =
        run_on(dir, record(1999, 12, 31, 23, "FEW04X") + record(1999, 12, 31, 24) +
                        record(2000, 1, 1, 1, "SKC", "2x0") + record(2000, 1, 1, 2));
    EXPECT_EQ(outcome.status, RunStatus::finished);
    const std::vector<std::string> expected{
        "  Problem with case construct 04XX 1999 12 31 23",
        "  Problem with case construct 2x0x 2000 1 1 1",
        " Finished with  1999",
        " Unknown cloud type - layer 1  2000 1 1 1 SKC   ",
        " Finished with  2000",
    };
    EXPECT_EQ(outcome.lines, expected);
    // The first two console lines are the reader's, whatever the passes of 1999 print:
    // the new year's direction line comes before the year is finished.
    ASSERT_GE(outcome.all.size(), 2u);
    EXPECT_EQ(outcome.all[0], expected[0]);
    EXPECT_EQ(outcome.all[1], expected[1]);
    expect_yearly_files(dir, 2);
}

TEST(YearCycle, RejectedLinesTakeNoPartInTheYearTest) {
    TempDir dir;
    const Outcome outcome = run_on(dir,
                                   "2005 1 1 1 CLR M 2 270\r\n"         // line 2: unreadable
                                       + record(1999, 1, 1, 1) +        // line 3
                                       "2000 1 1 1 CLR 5 2 270 \r\n"    // line 4: good, 2000
                                       "1999 13 1 1 CLR 5 2 270\r\n"    // line 5: outside
                                       "\t \r\n"                        // line 6: blank
                                       "2001 1 1 1 'CLR 5 2 270\r\n" +  // line 7: unreadable
                                       record(2000, 1, 1, 2) +          // line 8
                                       "1999 1 1 1 CLR 5 2\r\n");       // line 9: unreadable
    EXPECT_EQ(outcome.status, RunStatus::finished);
    const std::vector<std::string> expected{
        " Unreadable record at line  2",           " Finished with  1999",
        " Record outside the calendar at line  5", " Unreadable record at line  7",
        " Unreadable record at line  9",           " Finished with  2000",
    };
    EXPECT_EQ(outcome.lines, expected);
    expect_yearly_files(dir, 2);
}

TEST(YearCycle, NoAcceptedRecordFinishesNoYearAndCommitsNothing) {
    // Lines after the heading, not one of them a record (an archive of another form given
    // as the observation file): the console as ever, then a failure; the earlier set stays.
    TempDir dir;
    dir.write("REZ99.dat", "an earlier run's\n");
    dir.write("Dovudivadav_subs.out", "an earlier log\n");
    const Outcome outcome = run_on(dir, "1999 1 1 1 CLR M 2 270\r\n\r\n1999 1 1 0 CLR 5 2 270\r\n");
    EXPECT_EQ(outcome.status, RunStatus::fatal_error);
    EXPECT_EQ(outcome.errors,
              "obs2met: Dovudivadav_QUIL_9903.out: none of its 2 lines after the heading reads "
              "as an observation record\n");
    const std::vector<std::string> expected{" Unreadable record at line  2",
                                            " Record outside the calendar at line  4"};
    EXPECT_EQ(outcome.lines, expected);
    expect_summary_at_end(outcome);
    EXPECT_EQ(dir.read("REZ99.dat"), "an earlier run's\n");
    EXPECT_EQ(dir.read("Dovudivadav_subs.out"), "an earlier log\n");
    EXPECT_FALSE(dir.exists("checkfile.out"));

    // A heading alone, or blank lines after it: a run of no year, as it always was.
    for (const char* rest : {"", "\r\n \t\r\n\n"}) {
        TempDir empty;
        const Outcome none = run_on(empty, rest);
        EXPECT_EQ(none.status, RunStatus::finished) << none.errors;
        EXPECT_TRUE(none.lines.empty());
        expect_summary_at_end(none);
        EXPECT_TRUE(empty.exists("Dovudivadav_subs.out"));
        expect_yearly_files(empty, 0);
    }
}

TEST(YearCycle, SixthYearStopsTheRun) {
    // The record that opens 2004 is converted (its direction problem line prints) and
    // finishes 2003; it is not stored, so its sky field is not decoded, and nothing after
    // it is read.
    TempDir dir;
    std::string file;
    for (int year = 1999; year <= 2003; ++year) file += record(year, 2, 28, 24);
    file += record(2004, 1, 1, 1, "SKC", "x00");
    file += record(2004, 1, 1, 2, "SKC", "y00");
    file += "2004 1 1 3 CLR M 2 270\r\n";
    const Outcome outcome = run_on(dir, file);
    EXPECT_EQ(outcome.status, RunStatus::sixth_year);
    EXPECT_EQ(outcome.errors, empty_years_errors(1999, 2003));
    const std::vector<std::string> expected{
        " Finished with  1999",
        " Finished with  2000",
        " Finished with  2001",
        " Finished with  2002",
        "  Problem with case construct x00x 2004 1 1 1",
        " Finished with  2003",
        " No yearly file for year  2004",
    };
    EXPECT_EQ(outcome.lines, expected);
    expect_yearly_files(dir, 5);
    expect_summary_at_end(outcome);
}

}  // namespace
}  // namespace obs2met
