// Bad input over a whole run of the obs2met executable. A clean five-year observation file
// (1999 to 2003, every hour) is run once as it is and once with every kind of line that
// cannot be stored put between its good lines. Every good hour must still reach the
// outputs: the yearly files, the substitution log and the check file of the second run
// are byte for byte those of the first, and its console differs only by one line per bad
// line, "Unreadable record at line " or "Record outside the calendar at line " with the
// line's physical number (a record outside the calendar also prints the problem lines of
// its direction, since it is converted before it is rejected); lines of blanks, and
// records for day slots that no calendar has (29 February 1999, 31 April), are silent.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <support/run_program.hpp>
#include <support/temp_dir.hpp>

#include "run/driver.hpp"
#include "run/run_fixtures.hpp"

namespace obs2met {
namespace {

using testing::joined;
using testing::lines_of;
using testing::month_lengths;
using testing::ProgramResult;
using testing::run_program;
using testing::TempDir;

// The good record of every hour. Sky OVC005, or at every fourth hour 'BKN030 OVC080'
// (cover 1.0, ceiling 30): both give 10 tenths under a ceiling below 70, so class 4 at every
// hour. Temperature (h - 12) / 2 + m deg C, a multiple of a half; wind speed 2 + (d + h) mod
// 5 m/s, never calm (2 m/s is 3.88 knots); direction 10 x (1 + (7d + h + m) mod 36), never
// 000, except at hour 5, a variable wind.
std::string good_record(int y, int m, int d, int h) {
    char line[96];
    const char* sky = h % 4 == 0 ? "'BKN030 OVC080'" : "OVC005";
    char wd[8];
    if (h == 5) {
        std::snprintf(wd, sizeof wd, "VRB");
    } else {
        std::snprintf(wd, sizeof wd, "%03d", 10 * (1 + (7 * d + h + m) % 36));
    }
    std::snprintf(line, sizeof line, "%d %2d %2d %2d %-15s %5.1f %4.1f %s", y, m, d, h, sky,
                  (h - 12) * 0.5 + m, 2.0 + (d + h) % 5, wd);
    return line;
}

enum class Kind { unreadable, outside, silent };

struct BadLine {
    std::tuple<int, int, int, int> after;  // the good record it follows; year 0: the heading
    std::string line;                      // without its line end
    Kind kind;
    std::vector<std::string> problems{};  // printed before the line's own message
};

using namespace std::string_literals;

// Every kind of line that cannot be stored, with years that differ from the records around
// them: a line that took part in the year test would finish a year early.
std::vector<BadLine> bad_lines() {
    const std::tuple<int, int, int, int> heading{0, 0, 0, 0};
    const std::tuple<int, int, int, int> june99{1999, 6, 15, 12};
    const std::tuple<int, int, int, int> new_year00{1999, 12, 31, 24};
    const std::tuple<int, int, int, int> leap_day00{2000, 2, 29, 12};
    const std::tuple<int, int, int, int> march01{2001, 3, 1, 1};
    const std::tuple<int, int, int, int> end{2003, 12, 31, 24};
    const std::string long_blanks(3 * 65536, ' ');
    return {
        // Before the first record.
        {heading, "2000 7 1 1 OVC005 M 3.5 270", Kind::unreadable},
        {heading, "", Kind::silent},
        {heading, "2004 13 1 1 OVC005 12.5 3.5 270", Kind::outside},
        // Within 1999.
        {june99, "2000 7 1 1 OVC005 12.5 3.5", Kind::unreadable},               // seven fields
        {june99, "2000 7 1 1 'OVC005 12.5 3.5 270", Kind::unreadable},          // open quote
        {june99, "2000,7,,1,OVC005,12.5,3.5,270", Kind::unreadable},            // empty field
        {june99, ",2000 7 1 1 OVC005 12.5 3.5 270", Kind::unreadable},          // leading comma
        {june99, "2000 7 1 1 OVC005 12.5 / 270", Kind::unreadable},             // slash
        {june99, "2000 7 1 1 'OVC005'/ 12.5 3.5 270", Kind::unreadable},        // slash after quote
        {june99, "2000 7 1 1 'OVC005'x 12.5 3.5 270", Kind::unreadable},        // glued to a quote
        {june99, "2000 7 1 1 OVC005 2*12.5 3.5 270", Kind::unreadable},         // repeat count
        {june99, "2000 7 1 1 OVC005 INF 3.5 270", Kind::unreadable},            // INF
        {june99, "2000 7 1 1 OVC005 12.5 nan 270", Kind::unreadable},           // NAN
        {june99, "2000 7 1 1 OVC005 '12.5' 3.5 270", Kind::unreadable},         // quoted number
        {june99, "2000 7.0 1 1 OVC005 12.5 3.5 270", Kind::unreadable},         // point in integer
        {june99, "2000 7 1 1 OVC005 1.5E 3.5 270", Kind::unreadable},           // exponent digits
        {june99, "2000 7 1 1 OVC005 --5 3.5 270", Kind::unreadable},            // signs and digits
        {june99, "2000 7 1 1 OVC005 . 3.5 270", Kind::unreadable},              // no digit
        {june99, "2000 7 1 1 BKN030 OVC080 12.5 3.5 270", Kind::unreadable},    // sky not quoted
        {june99, "99999999999 7 1 1 OVC005 12.5 3.5 270", Kind::unreadable},    // beyond 32 bits
        {june99, "2000 7 1 1 OVC005 1e39 3.5 270", Kind::unreadable},           // beyond a float
        {june99, "2000 7 4294967296 1 OVC005 12.5 3.5 270", Kind::unreadable},  // day index
        {june99, "2000 7 1 1 OVC005\r12.5 3.5 270", Kind::unreadable},          // CR inside
        {june99, "\r", Kind::unreadable},  // a CR that does not end the line is data
        {june99, "2000 13 1 1 OVC005 12.5 3.5 270", Kind::outside},
        {june99, "2000 - 1 1 OVC005 12.5 3.5 270", Kind::outside},  // month 0
        {june99, "2000 7 32 1 OVC005 12.5 3.5 270", Kind::outside},
        {june99, "2000 7 0.5 1 OVC005 12.5 3.5 270", Kind::outside},  // day index 0
        {june99, "2000 7 1 0 OVC005 12.5 3.5 270", Kind::outside},
        {june99, "1999 2 29 12 OVC005 12.5 3.5 270", Kind::outside},  // no 29 February in 1999
        {june99, "1900 2 29 12 OVC005 12.5 3.5 270", Kind::outside},  // nor in 1900
        {june99, "2000 2 30 12 OVC005 12.5 3.5 270", Kind::outside},
        {june99, "1899 12 31 24 OVC005 12.5 3.5 270", Kind::outside},  // before 1900
        {june99, "2100 1 1 1 OVC005 12.5 3.5 270", Kind::outside},     // after 2099
        {june99, "-2147483648 1 1 1 OVC005 12.5 3.5 270", Kind::outside},
        {june99, " \t  \t", Kind::silent},
        // Between the last record of 1999 and the first of 2000.
        {new_year00, "2000 7 1 1 OVC005 12.5 3.5 3*VRB", Kind::unreadable},  // draws nothing
        {new_year00, "2001 0 1 1 OVC005 12.5 3.5 270", Kind::outside},
        {new_year00, "2000 7 1 1 OVC005 12.5\0 3.5 270"s, Kind::unreadable},  // NUL byte
        {new_year00, "\0\0\0\0"s, Kind::unreadable},
        {new_year00, "", Kind::silent},
        // Within 2000, on its leap day.
        {leap_day00, "\xff\xfe\x80 \x01\x02 \x1b[0m \x9b\x7f \xc3\x28 \xe2\x82 \xf0 \x90\x80"s,
         Kind::unreadable},                                       // binary garbage
        {leap_day00, std::string(10000, 'x'), Kind::unreadable},  // a very long line
        {leap_day00, long_blanks + "2000 7 1 25 OVC005 12.5 3.5 270 " + long_blanks,
         Kind::outside},  // longer than the reader's block, read whole
        {leap_day00,
         "1999 7 1 25 OVC005 12.5 3.5 x90",
         Kind::outside,
         {"  Problem with case construct x90x 1999 7 1 25"}},
        // Within 2001.
        {march01, "2001 4 31 1 OVC005 12.5 3.5 270", Kind::outside},  // no 31 April
        {march01, "2002 3 1 2 OVC005 M 3.5 270", Kind::unreadable},
        {march01, "2000 3 -1 2 OVC005 12.5 3.5 270", Kind::outside},
        // After the last record; the file's last line has no line end.
        {end, "2003 12 31 25 OVC005 12.5 3.5 270", Kind::outside},
        {end, "   ", Kind::silent},
        {end, "2004 1 1 1 OVC005 12.5 3.5", Kind::unreadable},
    };
}

struct Files {
    ProgramResult result;
    std::map<std::string, std::string> outputs;
};

Files run_on(const std::string& observations) {
    TempDir dir;
    dir.write("Dovudivadav_QUIL_9903.out", observations);
    Files files{run_program(dir.path()), {}};
    for (const std::string_view name : kFixedYearlyNames) {
        files.outputs[std::string(name)] = dir.read(std::string(name));
    }
    files.outputs["Dovudivadav_subs.out"] = dir.read("Dovudivadav_subs.out");
    files.outputs["checkfile.out"] = dir.read("checkfile.out");
    return files;
}

// The clean file: a heading, then every hour of 1999 to 2003 in calendar order.
std::string clean_file() {
    std::string clean = std::string(testing::kHeading) + "\r\n";
    for (int y = 1999; y <= 2003; ++y) {
        const std::array<int, 12> lengths = month_lengths(y);
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= lengths[static_cast<std::size_t>(m - 1)]; ++d) {
                for (int h = 1; h <= 24; ++h) clean += good_record(y, m, d, h) + "\r\n";
            }
        }
    }
    return clean;
}

// The run on the clean file, made once for the tests below.
const Files& clean_run() {
    static const Files files = run_on(clean_file());
    return files;
}

TEST(BadInput, EveryGoodHourReachesTheOutputs) {
    const std::vector<BadLine> bad = bad_lines();
    std::multimap<std::tuple<int, int, int, int>, const BadLine*> after;
    for (const BadLine& b : bad) after.emplace(b.after, &b);

    // The clean file's lines with the bad ones among them, counted as they are added (the
    // heading is line 1). The last line, a bad one, loses its line end.
    std::string dirty = std::string(testing::kHeading) + "\r\n";
    int line_number = 1;
    std::size_t bad_bytes = 0;
    std::map<int, std::vector<std::string>> messages;  // by the year being collected
    auto add_bad = [&](const std::tuple<int, int, int, int>& key, int year) {
        const auto [first, last] = after.equal_range(key);
        for (auto it = first; it != last; ++it) {
            const BadLine& b = *it->second;
            dirty += b.line + "\r\n";
            bad_bytes += b.line.size() + 2;
            ++line_number;
            if (b.kind == Kind::silent) continue;
            std::vector<std::string>& to = messages[year];
            to.insert(to.end(), b.problems.begin(), b.problems.end());
            to.push_back((b.kind == Kind::unreadable ? " Unreadable record at line  "
                                                     : " Record outside the calendar at line  ") +
                         std::to_string(line_number));
        }
    };
    add_bad({0, 0, 0, 0}, 1999);
    for (int y = 1999; y <= 2003; ++y) {
        const std::array<int, 12> lengths = month_lengths(y);
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= lengths[static_cast<std::size_t>(m - 1)]; ++d) {
                for (int h = 1; h <= 24; ++h) {
                    dirty += good_record(y, m, d, h) + "\r\n";
                    ++line_number;
                    add_bad({y, m, d, h}, y);
                }
            }
        }
    }
    ASSERT_EQ(dirty.substr(dirty.size() - 2), "\r\n");
    dirty.resize(dirty.size() - 2);
    // Every bad line was placed once: none follows a record the clean file lacks.
    ASSERT_EQ(dirty.size() + 2, clean_file().size() + bad_bytes);

    const Files& reference = clean_run();
    const Files with_bad_lines = run_on(dirty);

    // The clean run: every day complete, nothing to fill, no calm hour.
    EXPECT_EQ(reference.result.exit_status, 0);
    EXPECT_EQ(reference.result.err, "");
    EXPECT_EQ(reference.result.out,
              " Finished with  1999\n Finished with  2000\n Finished with  2001\n"
              " Finished with  2002\n Finished with  2003\n"
              " icalm =  0\n imiss =  0\n wd comp  0\n cover comp  0\n height comp  0\n"
              " ws comp  0\n");

    // The run with the bad lines: the same files, byte for byte.
    EXPECT_EQ(with_bad_lines.result.exit_status, 0);
    EXPECT_EQ(with_bad_lines.result.err, "");
    for (const auto& [name, content] : reference.outputs) {
        EXPECT_TRUE(with_bad_lines.outputs.at(name) == content) << name << " differs";
    }

    // Its console: each year's messages come before the year is finished, the messages of
    // lines that follow a year's last record included (they are read while the next record
    // is looked for).
    std::vector<std::string> console;
    for (int y = 1999; y <= 2003; ++y) {
        testing::append(console, messages[y]);
        console.push_back(" Finished with  " + std::to_string(y));
    }
    testing::append(console, {" icalm =  0", " imiss =  0", " wd comp  0", " cover comp  0",
                              " height comp  0", " ws comp  0"});
    EXPECT_EQ(with_bad_lines.result.out, joined(console));
}

TEST(BadInput, CleanFiveYearsByHand) {
    // A few records of the clean file derived by hand. Flow vectors: a direction d above
    // 180 gives d - 180, otherwise d + 180, then plus the digit of the hour and day number
    // minus 4. Variable winds take the draws of the generator (MT19937 from its default
    // seed) in file order: 3499211612 and 581869302 first, that is 294 and 49 degrees
    // (ceil(360 x draw / 2^32)).
    const Files& run = clean_run();
    ASSERT_EQ(run.result.exit_status, 0);

    const std::vector<std::string> rez99 = lines_of(run.outputs.at("REZ99.dat"));
    const std::vector<std::string> rez00 = lines_of(run.outputs.at("REZ00.dat"));
    const std::vector<std::string> rez03 = lines_of(run.outputs.at("REZ03.dat"));
    ASSERT_EQ(rez99.size(), 8760u);
    ASSERT_EQ(rez00.size(), 8784u);
    ASSERT_EQ(lines_of(run.outputs.at("REZ01.dat")).size(), 8760u);
    ASSERT_EQ(lines_of(run.outputs.at("REZ02.dat")).size(), 8760u);
    ASSERT_EQ(rez03.size(), 8760u);

    // 1999-01-01 hour 1: -4.5 C, 4 m/s from 100: 280 + 5 - 4 (day 1 digit 5).
    EXPECT_EQ(rez99[0], "99010101 281.0000   4.0000 268.5 4  300.0  300.0");
    // Hour 5: the first variable wind, 294: 114 + 7 - 4 (digit 7); -2.5 C, 3 m/s.
    EXPECT_EQ(rez99[4], "99010105 117.0000   3.0000 270.5 4  300.0  300.0");
    // 1999-01-02 hour 5: the second, 49: 229 + 0 - 4 (day 2 digit 0); -2.5 C, 4 m/s.
    EXPECT_EQ(rez99[24 + 4], "99010205 225.0000   4.0000 270.5 4  300.0  300.0");
    // 2000-02-29 and 2000-03-01, hour 24, share day number 60 (digit 9, row 60 of
    // src/meteorology/irand_table.cpp). 29 February: 8.0 C, 5 m/s from 140: 320 + 9 - 4.
    // 1 March: 9.0 C, 2 m/s from 350: 170 + 9 - 4.
    EXPECT_EQ(rez00[60 * 24 - 1], "00022924 325.0000   5.0000 281.0 4  300.0  300.0");
    EXPECT_EQ(rez00[61 * 24 - 1], "00030124 175.0000   2.0000 282.0 4  300.0  300.0");
    // 2003-12-31 hour 24 (day 365, digit 7, row 365): 18.0 C, 2 m/s from 020: 200 + 7 - 4.
    EXPECT_EQ(rez03.back(), "03123124 203.0000   2.0000 291.0 4  300.0  300.0");

    // The check file: 2000 only, one line per hour. 1 January, night: elevation 0.00,
    // sunrise 7.17 and sunset 16.82 (day 1). Hour 4 has the two-layer sky, ceiling 30.
    const std::vector<std::string> check = lines_of(run.outputs.at("checkfile.out"));
    ASSERT_EQ(check.size(), 8784u);
    EXPECT_EQ(check[0],
              " 2000    1    1    1    4.00  100    5 10   -4.50    0.00    7.17   16.82  4");
    EXPECT_EQ(check[3],
              " 2000    1    1    4    2.00  130   30 10   -3.00    0.00    7.17   16.82  4");
    // The log holds its heading only.
    EXPECT_EQ(run.outputs.at("Dovudivadav_subs.out"),
              " Missing Data Substitutions by EPA methods,\n\n\n");
}

}  // namespace
}  // namespace obs2met
