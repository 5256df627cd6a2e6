// The names a run may write and a commit record may name, through the executables: a name
// the directory cannot take or of the reserved form stops the run before anything is
// written, and a record that names anything but the files of a set is left whole, nothing
// of it done, by obs2met and obs2met-report alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <common/messages.hpp>
#include <support/run_program.hpp>
#include <support/temp_dir.hpp>

#include "run/run_fixtures.hpp"

namespace obs2met {
namespace {

using testing::observation;
using testing::run_in;
using testing::run_program;
using testing::slurp;
using testing::TempDir;

constexpr const char* kObservations = "Dovudivadav_QUIL_9903.out";
const std::string kReport = "'" OBS2MET_REPORT_EXE "'";

// 1 January 1999, every hour.
std::string one_day() {
    std::string file = std::string(testing::kHeading) + "\r\n";
    for (int h = 1; h <= 24; ++h)
        file += observation(1999, 1, 1, h, "OVC005", "12.5", "3.5", "270");
    return file;
}

// Every entry of the directory with its content.
std::map<std::string, std::string> entries_of(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        files[entry.path().filename().string()] =
            entry.is_directory() ? "a directory" : slurp(entry.path());
    }
    return files;
}

TEST(OutputNames, NameTheDirectoryCannotTakeLeavesNothingAndTheNextRunWorks) {
    // 256 bytes a name: of one byte a character, and of two (128 characters), which the
    // message counts in bytes as the file system does.
    std::string two_bytes;
    for (int i = 0; i < 126; ++i) two_bytes += "\xC3\xA9";
    for (const std::string& pattern : {std::string(252, 'a') + "%Y", two_bytes + "%Y"}) {
        TempDir dir;
        dir.write(kObservations, one_day());
        const auto result = run_program(dir.path(), "--yearly-names '" + pattern + "'");
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.err, "obs2met: cannot create the yearly files " + printable(pattern) +
                                  ": File name too long (256 bytes, where the directory "
                                  "takes 255); nothing is written\n");
        EXPECT_EQ(entries_of(dir.path()).size(), 1u);  // the observation file alone
        const auto next = run_program(dir.path(), "--check-year 1999");
        EXPECT_EQ(next.exit_status, 0) << next.err;
        EXPECT_EQ(next.err, "");
        EXPECT_TRUE(dir.exists("REZ99.dat"));
    }
}

TEST(OutputNames, ReservedNamesAreUsageErrorsOfBothPrograms) {
    for (const char* pattern : {".obs2met-ab%Y", ".obs2met-commit-ab%Y", ".obs2met-%y"}) {
        TempDir dir;
        dir.write(kObservations, one_day());
        for (const std::string& program : {std::string("'" OBS2MET_EXE "'"), kReport}) {
            const auto result =
                run_in(dir.path(), program + " --yearly-names '" + std::string(pattern) + "'");
            EXPECT_EQ(result.exit_status, 2) << program << ' ' << pattern;
            EXPECT_NE(result.err.find("begins with .obs2met-, the start of the names of "
                                      "temporaries and commit records"),
                      std::string::npos)
                << result.err;
            // The usage error, then the line that points to --help.
            EXPECT_NE(result.err.find("\nTry '"), std::string::npos) << result.err;
        }
        EXPECT_EQ(entries_of(dir.path()).size(), 1u) << pattern;
    }
}

// Yearly names that are the report's pages of a year: the report would put its pages over
// the run's yearly files, or take them away as pages of an earlier report.
TEST(OutputNames, YearlyNamesOfTheReportsPagesAreUsageErrorsOfBothPrograms) {
    const struct {
        const char* pattern;
        const char* name;  // the first page it gives
    } cases[] = {
        {"obs2met-report-%Y.html", "obs2met-report-1900.html"},
        {"obs2met-report-20%y.html", "obs2met-report-2000.html"},
        {"obs2met-report-%y%y.html", "obs2met-report-0000.html"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write(kObservations, one_day());
        for (const std::string& program : {std::string("'" OBS2MET_EXE "'"), kReport}) {
            const auto result =
                run_in(dir.path(), program + " --yearly-names '" + std::string(c.pattern) + "'");
            EXPECT_EQ(result.exit_status, 2) << program << ' ' << c.pattern;
            EXPECT_TRUE(result.err.find("--yearly-names: '" + std::string(c.pattern) + "' gives " +
                                        c.name + ", the name of a page of the report") !=
                        std::string::npos)
                << result.err;
        }
        EXPECT_EQ(entries_of(dir.path()).size(), 1u) << c.pattern;
    }
}

// A commit record that no run of these programs writes: it names something outside any
// set of outputs.
TEST(OutputNames, RecordNamingAnythingButASetsFilesIsLeftWholeByBothPrograms) {
    const std::string refused =
        ", which is no file of a set of outputs; nothing of it is done, and it is left for you "
        "to look at and remove\n";
    const struct {
        std::string line;     // of the record
        std::string options;  // of obs2met
        std::string reason;   // after "recorded in RECORD: "
    } cases[] = {
        {"remove Dovudivadav_QUIL_9903.out", "", "it names Dovudivadav_QUIL_9903.out" + refused},
        // The input matches the pattern, but is the observation file all the same.
        {"remove Dovudivadav_QUIL_9903.out", "--yearly-names 'Dovudivadav_QUIL_99%y.out'",
         "it names Dovudivadav_QUIL_9903.out" + refused},
        {"put .obs2met-AAAAAA Dovudivadav_QUIL_9903.out", "",
         "it names Dovudivadav_QUIL_9903.out" + refused},
        {"remove notes.txt", "", "it names notes.txt" + refused},
        {"put .obs2met-AAAAAA ../x", "", "it names ../x" + refused},
    };
    const std::string record = ".obs2met-commit-Zz0000";
    for (const auto& c : cases) {
        for (const std::string& program : {std::string("'" OBS2MET_EXE "'"), kReport}) {
            TempDir dir;
            dir.write(kObservations, one_day());
            dir.write("notes.txt", "the user's");
            dir.write(".obs2met-AAAAAA", "new log");
            dir.write(record, "obs2met commit record\nput .obs2met-AAAAAA Dovudivadav_subs.out\n" +
                                  c.line + "\nend\n");
            const auto before = entries_of(dir.path());
            const bool report = program == kReport;
            const auto result = run_in(dir.path(), program + (report ? "" : " " + c.options));
            EXPECT_EQ(result.exit_status, 1) << program << ' ' << c.line;
            EXPECT_EQ(result.err, std::string(report ? "obs2met-report" : "obs2met") +
                                      ": cannot finish the commit recorded in " + record + ": " +
                                      c.reason)
                << c.line;
            EXPECT_EQ(entries_of(dir.path()), before) << program << ' ' << c.line;
        }
    }
}

// The observation file of a run, under a name its pattern also gives: the report knows it
// from the log, and leaves a record that would remove it whole.
TEST(OutputNames, ReportLeavesARecordNamingTheObservationFileTheLogRecords) {
    TempDir dir;
    dir.write("obs98.txt", one_day());
    ASSERT_EQ(
        run_program(dir.path(), "--input obs98.txt --yearly-names 'obs%y.txt' --check-year 1999")
            .exit_status,
        0);
    dir.write(".obs2met-commit-Zz0000", "obs2met commit record\nremove obs98.txt\nend\n");
    const auto before = entries_of(dir.path());
    const auto result = run_in(dir.path(), kReport);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err,
              "obs2met-report: cannot finish the commit recorded in .obs2met-commit-Zz0000: it "
              "names obs98.txt, which is no file of a set of outputs; nothing of it is done, and "
              "it is left for you to look at and remove\n");
    EXPECT_EQ(entries_of(dir.path()), before);
}

// An observation file under the name of one of the report's files: the report never
// writes over it, and never takes it for a page of an earlier report.
TEST(OutputNames, ReportNeverReplacesOrRemovesTheObservationFile) {
    const struct {
        std::string input;   // of obs2met, in the run's directory
        std::string report;  // the report's options
        int exit_status;
        std::string error;
    } cases[] = {
        {"obs2met-hours.csv", "", 1,
         "obs2met-report: the output obs2met-hours.csv would replace the observation file "
         "obs2met-hours.csv, which it is; nothing is written\n"},
        {"obs2met-report.html", "--observations obs2met-report.html", 1,
         "obs2met-report: the output obs2met-report.html would replace the observation file "
         "obs2met-report.html, which it is; nothing is written\n"},
        {"obs2met-report-1999.html", "", 0, ""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write(c.input, one_day());
        ASSERT_EQ(run_program(dir.path(), "--input " + c.input + " --check-year 1999").exit_status,
                  0);
        const auto result = run_in(dir.path(), kReport + " " + c.report);
        EXPECT_EQ(result.exit_status, c.exit_status) << c.input;
        EXPECT_EQ(result.err, c.error) << c.input;
        EXPECT_EQ(dir.read(c.input), one_day()) << c.input;
        EXPECT_EQ(dir.exists("obs2met-jfd.csv"), c.exit_status == 0) << c.input;
        std::size_t hidden = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            hidden += entry.path().filename().string().starts_with(".obs2met-") ? 1u : 0u;
        EXPECT_EQ(hidden, 0u) << c.input;
    }
}

TEST(OutputNames, RecordOfARunWithAPatternIsFinishedByTheReport) {
    // Killed after its log was in place: the report learns the pattern from that log.
    TempDir ran;
    ran.write(kObservations, one_day());
    ASSERT_EQ(run_program(ran.path(), "--yearly-names 'met%Y.dat'").exit_status, 0);
    TempDir dir;
    dir.write(kObservations, one_day());
    dir.write("Dovudivadav_subs.out", slurp(ran / "Dovudivadav_subs.out"));
    dir.write("checkfile.out", slurp(ran / "checkfile.out"));
    dir.write(".obs2met-AAAAAA", slurp(ran / "met1999.dat"));
    dir.write("met2005.dat", "of an earlier run");
    dir.write(".obs2met-commit-Zz0000",
              "obs2met commit record\nput .obs2met-BBBBBB Dovudivadav_subs.out\nput "
              ".obs2met-CCCCCC checkfile.out\nput .obs2met-AAAAAA met1999.dat\nremove "
              "met2005.dat\nend\n");
    const auto result = run_in(dir.path(), kReport);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(slurp(dir / "met1999.dat"), slurp(ran / "met1999.dat"));
    EXPECT_FALSE(dir.exists("met2005.dat"));
    EXPECT_FALSE(dir.exists(".obs2met-commit-Zz0000"));
}

// An observation file named as a temporary is no leftover: neither the start of a run nor
// a record that puts it somewhere may take it away. A directory named as a temporary is
// none either, and a record that names one is left whole.
TEST(OutputNames, ObservationFileOrDirectoryNamedAsATemporaryIsNeverMoved) {
    const std::string input = ".obs2met-IIIIII";
    {
        TempDir dir;
        dir.write(input, one_day());
        const auto result = run_program(dir.path(), "--input " + input + " --check-year 1999");
        EXPECT_EQ(result.exit_status, 0) << result.err;
        EXPECT_EQ(dir.read(input), one_day());
        EXPECT_TRUE(dir.exists("REZ99.dat"));
        // The report writing elsewhere clears the leftovers there, never its input.
        std::filesystem::create_directory(dir / "out");
        dir.write("out/" + input, one_day());
        const auto report = run_in(dir.path(), kReport + " -o out --observations out/" + input);
        EXPECT_EQ(report.exit_status, 0) << report.err;
        EXPECT_EQ(dir.read("out/" + input), one_day());
    }
    const std::string refused =
        ", which is no file of a set of outputs; nothing of it is done, and it is left for you "
        "to look at and remove\n";
    const struct {
        std::string line;     // of the record
        std::string obs2met;  // options
        std::string report;   // options
        std::string reason;   // after "recorded in RECORD: "
    } cases[] = {
        {"put " + input + " REZ99.dat", "--input " + input, "--observations " + input,
         "it names " + input + refused},
        {"put .obs2met-DDDDDD REZ00.dat", "", "", "it names .obs2met-DDDDDD" + refused},
        {"remove ../x", "", "", "it names ../x" + refused},
    };
    const std::string record = ".obs2met-commit-Zz0000";
    for (const auto& c : cases) {
        for (const std::string& program : {std::string("'" OBS2MET_EXE "'"), kReport}) {
            TempDir dir;
            dir.write(kObservations, one_day());
            dir.write(input, one_day());
            std::filesystem::create_directory(dir / ".obs2met-DDDDDD");
            dir.write(".obs2met-DDDDDD/inside", "the user's");
            dir.write(".obs2met-AAAAAA", "new log");
            dir.write(record, "obs2met commit record\nput .obs2met-AAAAAA Dovudivadav_subs.out\n" +
                                  c.line + "\nend\n");
            const auto before = entries_of(dir.path());
            const bool report = program == kReport;
            const auto result = run_in(dir.path(), program + " " + (report ? c.report : c.obs2met));
            EXPECT_EQ(result.exit_status, 1) << program << ' ' << c.line;
            EXPECT_EQ(result.err, std::string(report ? "obs2met-report" : "obs2met") +
                                      ": cannot finish the commit recorded in " + record + ": " +
                                      c.reason)
                << program << ' ' << c.line;
            EXPECT_EQ(entries_of(dir.path()), before) << program << ' ' << c.line;
            EXPECT_TRUE(dir.exists(".obs2met-DDDDDD/inside")) << program << ' ' << c.line;
        }
    }
}

}  // namespace
}  // namespace obs2met
