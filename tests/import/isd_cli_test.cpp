// obs2met-import on ISD archives as a user runs it: the stations of the six published
// records listed with their call letters and coordinates, one file per station, a gzip
// archive giving the same file as the plain one, and a position given on the command line
// winning over the records'.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <support/temp_dir.hpp>

#include "import_support.hpp"

namespace obs2met::import {
namespace {

using obs2met::testing::TempDir;
using testing::lines_of;
using testing::run_command;

// Runs the importer as a child process in a fresh temporary directory and judges it by exit
// status, standard output and the files it leaves. Each test first writes the same six-station
// sample there under a name of its own, then passes that name on the command line. Expected text
// is compared exactly, so a change of wording, rounding or spacing in the output shows up here.
const std::string kImport = OBS2MET_IMPORT_EXE;

TEST(IsdCli, StationsListedWithCallLettersAndPositions) {
    const TempDir dir;
    dir.write("examples.txt", testing::read_test_file("isd-examples.txt"));
    const auto listed = run_command(dir.path(), kImport, "--list-stations examples.txt");
    ASSERT_EQ(listed.exit_status, 0) << listed.err;
    EXPECT_EQ(listed.out,
              "011990-99999 1 report 1950-05-15 18:00 to 1950-05-15 18:00 UTC 68.75N 23.55E\n"
              "029070-99999 1 report 1901-01-01 06:00 to 1901-01-01 06:00 UTC 64.333N 23.45E\n"
              "720304-64752 1 report 2016-01-01 00:15 to 2016-01-01 00:15 UTC 40.138N 75.265W\n"
              "720534-00161 1 report 2024-01-01 00:15 to 2024-01-01 00:15 UTC 40.017N 105.05W\n"
              "722020-12839 KMIA 1 report 2020-01-01 00:53 to 2020-01-01 00:53 UTC 25.788N "
              "80.317W\n"
              "A51256-00451 KFWB 1 report 2024-01-01 06:15 to 2024-01-01 06:15 UTC 36.699N "
              "93.402W\n");
}

TEST(IsdCli, OneFilePerStation) {
    const TempDir dir;
    dir.write("examples.txt", testing::read_test_file("isd-examples.txt"));
    // The sample holds six stations and no --station is given, so the %s in the output name is
    // what separates them: each id takes its place, as in obs-722020-12839.txt. The single quotes
    // keep the pattern one literal argument.
    const auto split =
        run_command(dir.path(), kImport, "--utc-offset 0 -o 'obs-%s.txt' examples.txt");
    ASSERT_EQ(split.exit_status, 0) << split.err;
    for (const std::string id : {"011990-99999", "029070-99999", "720304-64752", "720534-00161",
                                 "722020-12839", "A51256-00451"}) {
        ASSERT_TRUE(dir.exists("obs-" + id + ".txt")) << id;
        const std::vector<std::string> lines = lines_of(dir.read("obs-" + id + ".txt"));
        // One heading and one record, as each station has a single report. The assertion also
        // guards lines[0] below.
        ASSERT_EQ(lines.size(), 2u) << id;
        EXPECT_NE(lines[0].find(" Settings: station=" + id + " latitude="), std::string::npos)
            << lines[0];
        // Choosing the station with --station and writing to standard output must give the same
        // bytes as its split file.
        const auto alone =
            run_command(dir.path(), kImport, "--utc-offset 0 --station " + id + " examples.txt");
        EXPECT_EQ(alone.out, dir.read("obs-" + id + ".txt")) << id;
    }
}

TEST(IsdCli, GzipArchiveAndPositionGiven) {
    const TempDir dir;
    dir.write("722020-12839-2020", testing::read_test_file("isd-examples.txt"));
    // -k keeps the uncompressed file, which the next command still reads.
    ASSERT_EQ(run_command(dir.path(), "gzip", "-k 722020-12839-2020").exit_status, 0);
    const auto plain =
        run_command(dir.path(), kImport, "--station KMIA --utc-offset -5 722020-12839-2020");
    const auto packed =
        run_command(dir.path(), kImport, "--station KMIA --utc-offset -5 722020-12839-2020.gz");
    ASSERT_EQ(plain.exit_status, 0) << plain.err;
    ASSERT_EQ(packed.exit_status, 0) << packed.err;
    // Equal output also means that the archive's name, which differs by .gz, doesn't reach the
    // observation file.
    EXPECT_EQ(packed.out, plain.out);
    EXPECT_TRUE(lines_of(plain.out)[0].ends_with(
        " Settings: station=722020-12839 latitude=25.788N longitude=80.317W utc-offset=-5"))
        << plain.out;

    // The station is given here as its 11 characters without the hyphen. The position differs from
    // the records' 25.788N 80.317W only by rounding, enough for the heading to show which one was
    // used.
    const auto given = run_command(dir.path(), kImport,
                                   "--station 72202012839 --utc-offset -5 --latitude 25.79N "
                                   "--longitude 80.32W 722020-12839-2020.gz");
    ASSERT_EQ(given.exit_status, 0) << given.err;
    EXPECT_TRUE(lines_of(given.out)[0].ends_with(
        " Settings: station=722020-12839 latitude=25.79N longitude=80.32W utc-offset=-5"))
        << given.out;
}

}  // namespace
}  // namespace obs2met::import
