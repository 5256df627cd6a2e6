// The obs2met-import executable: its options, usage errors, file errors and exit statuses,
// standard input, and an output file that is replaced only by a complete run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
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

// Each command line below puts this path between single quotes, so a build directory with a blank
// in its name still works.
const std::string kExe = OBS2MET_IMPORT_EXE;
// The second line of each usage error (exit status 2). Errors about files (exit status 1) come
// without it, which the exact comparisons of standard error below depend on.
const std::string kTry = "Try 'obs2met-import --help' for more information.\n";

// Two reports an hour apart, on which several tests below count. At UTC+0, 11:52 falls in hour 12
// and 12:53 in hour 13, so they give two consecutive records with no gap between them.
const std::string kKatl =
    "202407191152 KATL 191152Z 19007KT 10SM CLR 27/22 A3000\n"
    "202407191253 KATL 191253Z 19007KT 10SM FEW030 28/22 A3000\n";
// A report of a second station. Joined to kKatl it makes an archive from which the import cannot
// choose a station by itself.
const std::string kKbfl = "202407191154 KBFL 191154Z 32005KT 10SM CLR 25/10 A2998\n";

// The line of an import that ends without a position for `station`.
std::string no_position(const std::string& station) {
    // The text ends with its line feed, so that a test can put it directly before the summary or
    // error line that follows it on standard error.
    return "obs2met-import: station " + station +
           ": no latitude and longitude in the archives or the options, so none in the heading: "
           "give --latitude and --longitude (here or to obs2met)\n";
}

// --help must succeed with an empty standard error and its text on standard output, so that it can
// be piped or redirected.
TEST(ImportCli, HelpListsEveryOptionWithItsDefault) {
    const TempDir dir;
    const auto result = run_command(dir.path(), kExe, "--help");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(result.out.starts_with(
        "usage: obs2met-import [--station ID] [--utc-offset H[:MM] | --time-zone ZONE]\n"));
    // The two blanks before and the one after each name match an entry of the option list. The
    // usage line writes [--station ID] in brackets, so naming an option there does not satisfy the
    // search.
    for (const char* option :
         {"  ARCHIVE ", "  --station ID ", "  --utc-offset H[:MM] ", "  --time-zone ZONE ",
          "  --latitude DEG[N|S] ", "  --longitude DEG[E|W] ", "  --years FROM-TO ",
          "  --list-stations ", "  --drop-suspect ", "  -o, --output FILE ", "  --near LAT,LON ",
          "  --count N ", "  --find TEXT ", "  -h, --help ", "  --version "}) {
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
    }
    // The third text spans a line break and the indent of the next line, so wrapping the help
    // differently breaks this check even when the words stay the same.
    for (const char* fallback : {"(default: the one station", "(default -8, said on",
                                 "(default: standard\n                       output)"}) {
        EXPECT_NE(result.out.find(fallback), std::string::npos) << fallback;
    }
    // No line wider than those of the other programs' help.
    for (const std::string& line : lines_of(result.out)) EXPECT_LE(line.size(), 86u) << line;
    // --help answers whatever else is given.
    EXPECT_EQ(run_command(dir.path(), kExe, "missing.txt --help").out, result.out);
    // The short form must give the same text as the long one, byte for byte.
    EXPECT_EQ(run_command(dir.path(), kExe, "-h").out, result.out);
}

TEST(ImportCli, Version) {
    const TempDir dir;
    const auto result = run_command(dir.path(), kExe, "--version");
    EXPECT_EQ(result.exit_status, 0);
    // OBS2MET_VERSION must be a string literal, since it is joined to its neighbours when
    // compiled. The line feed after it makes sure the version ends there; further lines may
    // follow.
    EXPECT_TRUE(result.out.starts_with("obs2met-import " OBS2MET_VERSION "\n")) << result.out;
    EXPECT_EQ(result.err, "");
}

// Each case must end with status 2, leave standard output empty and write exactly two lines to
// standard error: the problem and the hint in kTry. A change to the wording of a message has to be
// made here too.
TEST(ImportCli, UsageErrorsNameTheProblem) {
    const TempDir dir;
    dir.write("katl.txt", kKatl);
    // The same KATL reports with one of KBFL after them, for the cases where the choice of station
    // is the problem.
    dir.write("both.txt", kKatl + kKbfl);
    struct Case {
        std::string arguments;
        std::string problem;
    };
    // The arguments pass through a shell, so '' arrives as an empty argument. Some problems show
    // in the options alone, others only once the archives are read, such as an absent station or
    // years without a report. A lone - reads /dev/null here, hence no report. No directory sub
    // exists in this test, so the reserved name must be refused before the output is created: a
    // failed creation would end with status 1.
    const Case cases[] = {
        {"", "no archive given"},
        {"--station KATL", "no archive given"},
        {"--frobnicate katl.txt", "unknown option '--frobnicate'"},
        {"-x katl.txt", "unknown option '-x'"},
        {"--station=KATL=1 katl.txt",
         "--station: 'KATL=1' is not a station (letters, digits and '-')"},
        {"katl.txt --station", "--station needs a value"},
        {"katl.txt -o", "-o needs a value"},
        {"-o '' katl.txt", "-o: names no file"},
        {"--output= katl.txt", "--output: names no file"},
        {"-o a.out --output=b.out katl.txt", "--output is given twice"},
        {"--station K@TL katl.txt", "--station: 'K@TL' is not a station (letters, digits and '-')"},
        {"--station KATLX katl.txt", "no report of station KATLX in the archives (they hold KATL)"},
        {"--utc-offset 0 --time-zone UTC katl.txt",
         "--utc-offset and --time-zone are both given: give one"},
        {"--time-zone Nowhere/City katl.txt",
         "--time-zone: 'Nowhere/City' is not a zone of the time-zone database "
         "/usr/share/zoneinfo"},
        {"--time-zone ../etc/passwd katl.txt",
         "--time-zone: '../etc/passwd' is not a time-zone name (for example Europe/Berlin)"},
        {"--years 2020-2019 katl.txt", "--years: '2020-2019' ends before it starts"},
        {"--years 1800-2000 katl.txt",
         "--years: '1800-2000' lies outside 1900..2099, the years a yearly file can hold"},
        {"--years 20x0 katl.txt",
         "--years: '20x0' is not FROM-TO or one year (for example 2015-2021)"},
        {"--years 2019 katl.txt",
         "no report of station KATL to write: none in the years 2019-2019"},
        {"--latitude 91N katl.txt", "--latitude: '91N' lies beyond 90 degrees"},
        {"--list-stations=yes katl.txt", "--list-stations takes no value"},
        {"--utc-offset 15 katl.txt", "--utc-offset: '15' lies beyond 14 hours from UTC"},
        {"--utc-offset=x katl.txt",
         "--utc-offset: 'x' is not an offset H or H:MM (for example -8 or +5:30)"},
        {"--utc-offset +5:20 katl.txt", "--utc-offset: '+5:20' is not a multiple of 15 minutes"},
        {"--station KATL --station=KBFL katl.txt", "--station is given twice"},
        {"--utc-offset 0 --utc-offset 0 katl.txt", "--utc-offset is given twice"},
        {"- katl.txt -", "standard input '-' is given twice"},
        {"both.txt",
         "the archives hold reports of several stations (KATL, KBFL); choose one with "
         "--station"},
        {"--station KSFO both.txt",
         "no report of station KSFO in the archives (they hold KATL, KBFL)"},
        {"-", "no report in the archives"},
        {"-o .obs2met-ab1999 katl.txt",
         "-o: '.obs2met-ab1999' begins with .obs2met-, the start of the names of temporaries "
         "and commit records"},
        {"-o sub/.obs2met-commit-%s katl.txt",
         "-o: 'sub/.obs2met-commit-%s' begins with .obs2met-, the start of the names of "
         "temporaries and commit records"},
    };
    for (const Case& c : cases) {
        const auto result = run_command(dir.path(), kExe, c.arguments);
        EXPECT_EQ(result.exit_status, 2) << c.arguments;
        EXPECT_EQ(result.out, "") << c.arguments;
        // The whole of standard error is compared, so an additional notice before or after the
        // problem fails the case as well.
        EXPECT_EQ(result.err, "obs2met-import: " + c.problem + "\n" + kTry) << c.arguments;
    }
}

// Failures of the file system end with status 1 and the system's reason, without the hint of the
// usage errors. Standard output must stay empty, even where a readable archive comes before the
// missing one.
TEST(ImportCli, FilesThatCannotBeReadOrWritten) {
    const TempDir dir;
    dir.write("katl.txt", kKatl);
    // One directory serves two cases: read as an archive and named as the output.
    std::filesystem::create_directory(dir / "sub");
    struct Case {
        std::string arguments;
        std::string err;
    };
    // The name of 256 letters is one byte longer than the 255 the directory takes. Where no offset
    // is given, the notice about UTC-8 is still absent from the expected text, so these failures
    // must be reported before it. Only the run to /dev/full gets as far as the line about the
    // position.
    const Case cases[] = {
        {"katl.txt missing.txt",
         "obs2met-import: cannot open missing.txt: No such file or directory\n"},
        {"sub", "obs2met-import: cannot read sub: Is a directory\n"},
        {"-o nowhere/out.txt katl.txt",
         "obs2met-import: cannot create nowhere/out.txt: No such file or directory\n"},
        {"-o sub katl.txt", "obs2met-import: cannot create sub: Is a directory\n"},
        {"--utc-offset -8 -o " + std::string(256, 'n') + " katl.txt",
         "obs2met-import: cannot create " + std::string(256, 'n') +
             ": File name too long (256 bytes, where the directory takes 255)\n"},
        // A device written in place that fails: the system's reason, not an empty one.
        {"--utc-offset -8 -o /dev/full katl.txt",
         no_position("KATL") + "obs2met-import: cannot write /dev/full: No space left on device\n"},
    };
    for (const Case& c : cases) {
        const auto result = run_command(dir.path(), kExe, c.arguments);
        EXPECT_EQ(result.exit_status, 1) << c.arguments;
        EXPECT_EQ(result.out, "") << c.arguments;
        EXPECT_EQ(result.err, c.err) << c.arguments;
    }

    // Standard output on a full device.
    const std::string command = "cd '" + dir.path().string() + "' && '" + kExe +
                                "' katl.txt >/dev/full 2>'" + (dir / "err").string() + "'";
    // std::system returns a wait status, not an exit status. A run ended by a signal has no exit
    // status and becomes -1 here, which fails the check. The command is put together by hand
    // because run_command gives standard output back to the test instead of sending it to the
    // device.
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    // No offset is given in this run, so the notice about UTC-8 comes first. The reason after the
    // last colon is left open; only the beginning is fixed.
    EXPECT_TRUE(dir.read("err").starts_with(
        "obs2met-import: no --utc-offset or --time-zone given: local standard time is taken as "
        "UTC-8\n" +
        no_position("KATL") + "obs2met-import: cannot write to standard output: "))
        << dir.read("err");
}

// A run that fails must leave the earlier output byte for byte as it was, and a run that succeeds
// must replace it. The count of directory entries shows whether a temporary stays behind in either
// case.
TEST(ImportCli, OutputFileReplacedOnlyByACompleteRun) {
    const TempDir dir;
    dir.write("katl.txt", kKatl);
    dir.write("both.txt", kKatl + kKbfl);
    // Contents that no import writes, so that any change to the file shows.
    dir.write("obs.out", "earlier\n");
    // Counts the entries of the directory afresh at each call. It stands at 3 (katl.txt, both.txt,
    // obs.out); a temporary left over would make it 4.
    const auto files = [&] {
        std::size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            (void)entry;
            ++n;
        }
        return n;
    };

    // A usage error, an unreadable archive: the earlier file stays, no temporary is left.
    for (const std::string arguments : {"-o obs.out both.txt", "-o obs.out katl.txt missing.txt"}) {
        // The two runs fail with different statuses, 2 for the choice of station and 1 for the
        // missing file, so the check asks only for a status other than 0.
        const auto result = run_command(dir.path(), kExe, arguments);
        EXPECT_NE(result.exit_status, 0) << arguments;
        EXPECT_EQ(dir.read("obs.out"), "earlier\n") << arguments;
        EXPECT_EQ(files(), 3u) << arguments;
    }

    // The value is joined to its option in both forms, -oobs.out and --utc-offset=0, where other
    // tests separate them by a blank.
    const auto result = run_command(dir.path(), kExe, "-oobs.out --utc-offset=0 katl.txt");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, "");
    // The reports of 11:52 and 12:53 stand at the hours 12 and 13. The wind of 7 knots becomes 7 x
    // 0.5144 = 3.6 m/s.
    EXPECT_EQ(dir.read("obs.out"),
              "Station KATL, local standard time UTC+0: year month day hour(1-24) sky temp_C "
              "ws_m/s wd Settings: station=KATL utc-offset=+0\n"
              "2024  7 19 12 CLR                     27.0   3.6  190\n"
              "2024  7 19 13 FEW030                  28.0   3.6  190\n");
    EXPECT_EQ(result.err, no_position("KATL") +
                              "obs2met-import: station KATL, UTC+0: 2 reports read, 2 used; 2 "
                              "hours written, 0 without a report; skipped: none\n");
    // Still three entries: the new output took the place of the old one under the same name.
    EXPECT_EQ(files(), 3u);
}

TEST(ImportCli, TheOutputIsNeverOneOfTheArchivesRead) {
    // Whatever the name that reaches it: the same name, another spelling, a hard link, a
    // name made by %s, standard input redirected from it. Exit 1 naming both, the archive
    // untouched and nothing written.
    const TempDir dir;
    // These five entries are the whole directory, the number checked after the cases. linked.txt
    // and KATL.obs are the same file as katl.txt under other names; the symbolic link reaches it
    // through its name. KATL.obs is also the name that %s.obs makes for the station KATL.
    dir.write("katl.txt", kKatl);
    dir.write("other.txt", kKbfl);
    std::filesystem::create_hard_link(dir / "katl.txt", dir / "linked.txt");
    std::filesystem::create_hard_link(dir / "katl.txt", dir / "KATL.obs");
    std::filesystem::create_symlink("katl.txt", dir / "link-to-katl.txt");
    struct Case {
        std::string arguments;
        std::string output;  // as the message names it
        std::string archive;
        // The run then has katl.txt as its standard input, so the archive has no name on the
        // command line by which it could be recognised.
        bool from_standard_input = false;
    };
    // With %s.obs the output of KBFL would hurt nothing, but that of KATL is an archive, so
    // neither may be written. Where the archive comes second, the check must look at more than the
    // first archive given.
    const Case cases[] = {
        {"-o katl.txt katl.txt", "katl.txt", "katl.txt"},
        {"-o ./katl.txt other.txt katl.txt", "./katl.txt", "katl.txt"},
        {"-o linked.txt katl.txt", "linked.txt", "katl.txt"},
        {"-o katl.txt link-to-katl.txt", "katl.txt", "link-to-katl.txt"},
        {"-o link-to-katl.txt link-to-katl.txt", "link-to-katl.txt", "link-to-katl.txt"},
        {"-o %s.obs other.txt katl.txt", "KATL.obs", "katl.txt"},
        {"-o katl.txt -", "katl.txt", "(standard input)", true},
    };
    for (const Case& c : cases) {
        // The empty string becomes an empty path, for which run_command takes /dev/null as the
        // standard input.
        const auto result = run_command(dir.path(), kExe, "--utc-offset -5 " + c.arguments,
                                        c.from_standard_input ? dir / "katl.txt" : "");
        EXPECT_EQ(result.exit_status, 1) << c.arguments;
        EXPECT_EQ(result.out, "") << c.arguments;
        EXPECT_EQ(result.err, "obs2met-import: the output " + c.output +
                                  " would replace the archive " + c.archive +
                                  ", which it is; nothing is written\n")
            << c.arguments;
        // Since the hard links share the contents of katl.txt, reading this one name also shows
        // whether a write through linked.txt or KATL.obs went ahead.
        EXPECT_EQ(dir.read("katl.txt"), kKatl) << c.arguments;
        // The file of the other station must be missing too: the refusal holds for the whole run,
        // not for one output of it.
        EXPECT_FALSE(dir.exists("KBFL.obs")) << c.arguments;
    }
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    // Counted once after all the cases, so a temporary left by any one of them shows here.
    EXPECT_EQ(files, 5u) << "no temporary is left";
    // A symbolic link named as the output is replaced, never its target: no archive is lost.
    const auto replaced =
        run_command(dir.path(), kExe, "--utc-offset -5 -o link-to-katl.txt other.txt");
    // The archive read here is other.txt, so the link does not lead to a file in use as input and
    // the run must be allowed.
    EXPECT_EQ(replaced.exit_status, 0) << replaced.err;
    EXPECT_EQ(dir.read("katl.txt"), kKatl);
}

// Two days of hourly reports, each line ended with `end`.
std::string two_days(const std::string& end) {
    std::string archive;
    // The reports come at minute 52 of each hour, so at UTC+0 00:52 falls in hour 1 and 23:52 in
    // hour 24 of the same day. Two days fill 48 consecutive hours without a gap.
    for (int day = 19; day <= 20; ++day) {
        for (int hour = 0; hour < 24; ++hour) {
            char line[96];
            // A report takes 54 characters, well within the 96 of the buffer; a longer one would
            // be cut off without an error.
            std::snprintf(line, sizeof line,
                          "202407%02d%02d52 KATL %02d%02d52Z 19007KT 10SM CLR 27/22 A3000", day,
                          hour, day, hour);
            archive += line + end;
        }
    }
    return archive;
}

TEST(ImportCli, EveryLineEndOfAnArchiveEndsItsReport) {
    const TempDir dir;
    // The archive with plain line feeds sets the result that the other line ends are compared
    // with.
    dir.write("lf.txt", two_days("\n"));
    const auto lf = run_command(dir.path(), kExe, "--utc-offset 0 -o lf.obs lf.txt");
    ASSERT_EQ(lf.exit_status, 0) << lf.err;
    EXPECT_TRUE(lf.err.ends_with(
        "obs2met-import: station KATL, UTC+0: 48 reports read, 48 used; 48 hours written, 0 "
        "without a report; skipped: none\n"))
        << lf.err;
    // One heading and one record for each of the 48 hours.
    EXPECT_EQ(lines_of(dir.read("lf.obs")).size(), 1u + 48u);
    // CR alone (old Mac tools), CR LF, and a mix: the same reports, the same hours.
    for (const std::string end : {"\r", "\r\n", "\r\r\n"}) {
        dir.write("other.txt", two_days(end));
        const auto other = run_command(dir.path(), kExe, "--utc-offset 0 -o other.obs other.txt");
        EXPECT_EQ(other.exit_status, 0) << other.err;
        // Equal only because no line of standard error names the archive or the output, which
        // differ between the two runs.
        EXPECT_EQ(other.err, lf.err);
        EXPECT_EQ(dir.read("other.obs"), dir.read("lf.obs"));
    }
}

// One file per station: each is closed once written, so that the stations outnumber the
// descriptors the process may hold; all are put in place at the end.
TEST(ImportCli, FilePerStationForMoreStationsThanDescriptors) {
    const TempDir dir;
    std::string archive;
    std::vector<std::string> stations;
    // The names run KAAA, KAAB and so on. Each of the three loops checks the size, since a check
    // in the innermost alone would let the outer ones go on after 5000.
    for (char a = 'A'; a <= 'Z' && stations.size() < 5000; ++a) {
        for (char b = 'A'; b <= 'Z' && stations.size() < 5000; ++b) {
            for (char c = 'A'; c <= 'Z' && stations.size() < 5000; ++c) {
                stations.push_back(std::string("K") + a + b + c);
                archive +=
                    "202407191152 " + stations.back() + " 191152Z 19007KT 10SM CLR 27/22 A3000\n";
            }
        }
    }
    dir.write("stations.txt", archive);
    std::filesystem::create_directory(dir / "out");
    // The limit is set in the shell that starts the import, which inherits it. With 256
    // descriptors for 5000 stations, keeping each output open until the end would fail.
    const auto result = obs2met::testing::run_in(
        dir.path(), "ulimit -n 256 && '" + kExe + "' --utc-offset 0 -o 'out/%s.obs' stations.txt");
    // Only the beginning of standard error is shown on a failure, as it can hold a line for each
    // of the 5000 stations.
    ASSERT_EQ(result.exit_status, 0) << result.err.substr(0, 500);
    EXPECT_TRUE(
        result.err.ends_with("obs2met-import: 5000 lines read, 5000 stations; skipped: none\n"));
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "out")) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, stations.size());  // no temporary left beside them
    // The first station, one from the middle (KDWA) and the last (KHKH) stand for the rest. Each
    // file must hold its own station's heading and its single record.
    for (const std::string& station : {stations.front(), stations[2600], stations.back()}) {
        EXPECT_EQ(dir.read("out/" + station + ".obs"),
                  "Station " + station +
                      ", local standard time UTC+0: year month day hour(1-24) sky temp_C ws_m/s "
                      "wd Settings: station=" +
                      station +
                      " utc-offset=+0\n2024  7 19 12 CLR                     27.0   3.6  190\n")
            << station;
    }
}

// A gzip archive when zlib cannot be loaded (no descriptor left for it under a small limit
// of open files): the import stops at it with the reason, never with a signal (the read
// after the failed load once called the decoder that was never loaded).
TEST(ImportCli, ZlibThatCannotBeLoadedStopsTheImport) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own (and has zlib loaded)";
#else
    const TempDir dir;
    dir.write("a.txt", "202407191152 KORD 191152Z 19007KT 10SM CLR 27/22 A3000\n");
    // gzip replaces a.txt by a.txt.gz, the name the import is given below.
    ASSERT_EQ(obs2met::testing::run_in(dir.path(), "gzip a.txt").exit_status, 0);
    int unloaded = 0;
    // Descriptors 0 to 2 are the standard ones, so a limit of 4 leaves room for one more and a
    // limit of 8 for five. Which of these limits stops zlib from loading is not fixed, so the
    // whole range is tried.
    for (int descriptors = 4; descriptors <= 8; ++descriptors) {
        const std::string at = "ulimit -n " + std::to_string(descriptors);
        // The limit in a shell of its own (the one that sends the outputs keeps its room),
        // with no descriptor but the three standard ones below it.
        const auto result = obs2met::testing::run_in(
            dir.path(), "sh -c \"exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&- && " + at + " && exec '" +
                            kExe + "' --utc-offset 0 a.txt.gz\"");
        // The exec makes the import take the place of the inner shell. A run ended by a signal
        // gives neither 0 nor 1 and fails here.
        ASSERT_TRUE(result.exit_status == 0 || result.exit_status == 1)
            << at << ": " << result.exit_status << " " << result.err;
        // Other failures with status 1 are allowed but not counted, as the archive itself may not
        // open under the smallest limits.
        if (result.exit_status == 1 && result.err.find("cannot load zlib") != std::string::npos)
            ++unloaded;
    }
    // Without this the test would pass even if no limit ever led to the failed load it is about.
    EXPECT_GT(unloaded, 0) << "zlib was loaded within every limit";
#endif
}

// Archives within a small limit of open files are read in turn: each thread that decodes a
// file ahead holds its file, and one more while it loads zlib, which reading in turn had
// room for (at 10 descriptors a gzip file once failed to load zlib in its thread).
TEST(ImportCli, ArchivesWithinALimitOfOpenFilesAreReadInTurn) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own (and has zlib loaded)";
#else
    const TempDir dir;
    // Eight files of 24,192 reports, more than a thread holds ahead: the threads hold their
    // files open together.
    dir.write(
        "make.sh",
        "for y in 2017 2018 2019 2020 2021 2022 2023 2024; do awk -v y=$y 'BEGIN { for (d "
        "= 0; d < 336; d++) for (h = 0; h < 24; h++) for (m = 0; m < 60; m += 20) printf "
        "\"%04d%02d%02d%02d%02d KORD %02d%02d%02dZ 27010KT 10SM FEW040 12/02 A3024\\n\", y, "
        "1 + int(d / 28), 1 + d % 28, h, m, 1 + d % 28, h, m }' > $y.txt; done; gzip 2018.txt "
        "2020.txt 2022.txt 2024.txt\n");
    // The script gives each month 28 days (12 x 28 = 336), so its dates are valid in every year.
    // It compresses the files of the even years, so plain and gzip archives alternate in the
    // import.
    ASSERT_EQ(obs2met::testing::run_in(dir.path(), "sh make.sh").exit_status, 0);
    const std::string import = "'" + kExe +
                               "' --utc-offset 0 -o obs.txt 2017.txt 2018.txt.gz 2019.txt "
                               "2020.txt.gz 2021.txt 2022.txt.gz 2023.txt 2024.txt.gz";
    // A run without the small limit first, whose output is what the limited runs must reproduce.
    ASSERT_EQ(obs2met::testing::run_in(dir.path(), import).exit_status, 0);
    const std::string written = dir.read("obs.txt");
    // From a limit that leaves three descriptors besides the standard ones to one that leaves
    // thirteen. Unlike in the test before, every run must succeed, however few files it can hold
    // open.
    for (int descriptors = 6; descriptors <= 16; ++descriptors) {
        const std::string at = "ulimit -n " + std::to_string(descriptors);
        // Every run writes to the same name, so the last output is removed first; otherwise a run
        // that wrote nothing could pass on the file of the one before.
        std::filesystem::remove(dir / "obs.txt");
        const auto result = obs2met::testing::run_in(
            dir.path(), "sh -c \"exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&- && " + at + " && exec " +
                            import + "\"");
        ASSERT_EQ(result.exit_status, 0) << at << ": " << result.err;
        EXPECT_EQ(dir.read("obs.txt"), written) << at;
    }
#endif
}

TEST(ImportCli, StationInEitherCase) {
    // Letters and digits at the ends of their ranges, in lower or mixed case, name the
    // station of the reports (written in capitals).
    const TempDir dir;
    // NZAA and Z09A hold A, Z, 0 and 9, the ends of the ranges, where a comparison that is off by
    // one would show. The KATL lines add reports of another station.
    dir.write("in.txt",
              "202407191200 NZAA 191200Z 19007KT 9999 FEW030 12/08 Q1015\n"
              "202407191200 Z09A 191200Z 19007KT 9999 FEW030 12/08 Q1015\n" +
                  kKatl);
    struct Case {
        const char* option;
        const char* station;
    };
    const Case cases[] = {
        {"--station nzaa", "NZAA"}, {"--station NzAa", "NZAA"}, {"--station z09a", "Z09A"}};
    for (const Case& c : cases) {
        const auto result =
            run_command(dir.path(), kExe, std::string(c.option) + " --utc-offset -8 in.txt");
        EXPECT_EQ(result.exit_status, 0) << c.option << ": " << result.err;
        // Of the four reports one is used, as the other three belong to other stations. The
        // messages give the name in capitals, however the option spelt it.
        EXPECT_TRUE(result.err.starts_with(no_position(c.station) + "obs2met-import: station " +
                                           std::string(c.station) +
                                           ", UTC-8: 4 reports read, 1 used"))
            << c.option << ": " << result.err;
    }
}

TEST(ImportCli, StandardInputAndDiagnostics) {
    const TempDir dir;
    dir.write("in.txt", kKatl + "202407191353 KATL 191353Z NIL=\n" + kKbfl);
    // A file name that starts with a dash, which would be read as an option if no -- came before
    // it.
    dir.write("-name.txt", "202407191453 KATL 191453Z 19007KT 10SM CLR 29/22 A3000\n");
    // The lone - stands for the standard input, and after the -- the last word is a file name. The
    // reports of both archives must meet in one output.
    const auto result = run_command(
        dir.path(), kExe, "--station=katl --utc-offset +9 - -- -name.txt", dir / "in.txt");
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const auto records = lines_of(result.out);
    // The heading and the hours 21 to 24. At UTC+9 the report of 11:52 falls at 20:52, hour 21,
    // and that of 14:53 at 23:53, hour 24.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0],
              "Station KATL, local standard time UTC+9: year month day hour(1-24) sky temp_C "
              "ws_m/s wd Settings: station=KATL utc-offset=+9");
    EXPECT_EQ(records[1], "2024  7 19 21 CLR                     27.0   3.6  190");
    // The NIL report was the only one for hour 23. The hour still gets a record, with its values
    // marked as missing, so that the hours stay consecutive.
    EXPECT_EQ(records[3], "2024  7 19 23 -                         --     -    -");
    EXPECT_EQ(records[4], "2024  7 19 24 CLR                     29.0   3.6  190");
    // The five reports are the three used, the NIL and the one of KBFL. The NIL gets a line of its
    // own, while the report of the other station is only counted.
    EXPECT_EQ(result.err,
              "(standard input):3: NIL\n" + no_position("KATL") +
                  "obs2met-import: station KATL, UTC+9: 5 reports read, 3 used; 4 hours written, 1 "
                  "without a report; skipped: 1 NIL, 1 of other stations\n");
}

}  // namespace
}  // namespace obs2met::import
