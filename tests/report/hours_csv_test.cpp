// obs2met-hours.csv of the sample, row by row against the yearly files, the log and the
// observation file, each read here on its own terms (the columns of the record layout, the
// words of the log's lines, the fields of an observation line), apart from the report's
// readers.
#include "report/hours_csv.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <support/run_program.hpp>
#include <support/temp_dir.hpp>

#include "fixtures.hpp"
#include "report/report.hpp"
#include "year_stats.hpp"

namespace obs2met::report {
namespace {

using obs2met::testing::run_program;
using obs2met::testing::slurp;
using obs2met::testing::TempDir;
using testing::run_report_program;

using Hour = std::tuple<int, int, int, int>;  // year, month, day, hour

// Splits on newlines and drops one trailing carriage return, so texts with either line ending
// compare equal. Blank lines stay as empty strings, so a stray one still counts in the size and
// length checks below.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        result.push_back(line);
    }
    return result;
}

// Strips leading blanks only, which is enough for right-aligned fields. The field must hold
// something other than blanks: otherwise the search gives npos and substr throws.
std::string trimmed(const std::string& field) {
    return field.substr(field.find_first_not_of(' '));
}

// The hours the log fills for one quantity ("WS", "WD"): " WS     replaced at 1999   1 16 11 ..".
std::set<Hour> fills(const std::string& log, const std::string& quantity) {
    std::set<Hour> hours;
    for (const std::string& line : lines(log)) {
        std::istringstream words(line);
        std::string name, replaced, at;
        int y, m, d, h;
        // All seven words must be read before the name is compared, so a line of another shape,
        // such as a settings line, drops out here. Being a set, the result holds an hour once even
        // if the log names it twice.
        if (words >> name >> replaced >> at >> y >> m >> d >> h && name == quantity &&
            replaced == "replaced")
            hours.insert({y, m, d, h});
    }
    return hours;
}

// The hours whose last record gives no temperature (two dashes, or below absolute zero).
std::map<Hour, bool> temperature_missing(const std::string& observations) {
    std::map<Hour, bool> missing;
    const std::vector<std::string> all = lines(observations);
    // Starts at 1 to pass over the heading; an empty text gives no lines and so an empty map.
    for (std::size_t i = 1; i < all.size(); ++i) {
        std::istringstream words(all[i]);
        std::vector<std::string> fields;
        for (std::string word; words >> word;) fields.push_back(word);
        if (fields.size() < 8) continue;
        // Counted from the end because a quoted sky of several layers splits into several words
        // here: with 8 words the temperature is the sixth, with 10 the eighth.
        const std::string& t = fields[fields.size() - 3];
        const Hour hour{std::stoi(fields[0]), std::stoi(fields[1]), std::stoi(fields[2]),
                        std::stoi(fields[3])};
        // The dash test comes first because std::stod would throw on "--". A negative reading such
        // as "-5.0" has a digit in second place and goes on to the number test. Assignment
        // overwrites, so a later record of the same hour decides.
        missing[hour] = (t.size() > 1 && t[1] == '-') || std::stod(t) < -273.15;
    }
    return missing;
}

// The direction the wind blows from: the flow vector plus 180 degrees, within 0..360.
std::string wind_from(const std::string& vector) {
    // fmod keeps the sign of its first argument, so a vector below -180 needs the extra turn: 270
    // gives 450 and then 90, while -200 gives -20 and then 340.
    double from = std::fmod(std::stod(vector) + 180.0, 360.0);
    if (from < 0) from += 360.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", from);
    return text;
}

TEST(Hours, TheSampleRowByRowAgainstItsFiles) {
    TempDir dir;
    const std::filesystem::path sample =
        std::filesystem::path(OBS2MET_SOURCE_DIR) / "data" / "Dovudivadav_QUIL_9903.out";
    std::filesystem::copy_file(sample, dir / "Dovudivadav_QUIL_9903.out");
    // The directory holds only the observation file at first. The report has to run second, since
    // it works from the yearly files and log of the first run.
    ASSERT_EQ(run_program(dir.path()).exit_status, 0);
    ASSERT_EQ(run_report_program(dir.path()).exit_status, 0);

    const std::string log = slurp(dir / "Dovudivadav_subs.out");
    const std::set<Hour> speed_fills = fills(log, "WS");
    const std::set<Hour> direction_fills = fills(log, "WD");
    const std::map<Hour, bool> missing = temperature_missing(slurp(sample));
    // With either set empty, no row below would expect "filled" for that quantity and that case
    // would go untested.
    ASSERT_FALSE(speed_fills.empty());
    ASSERT_FALSE(direction_fills.empty());

    std::vector<std::string> expected{
        "file,year,month,day,hour,flow_vector,wind_from,speed,temperature_k,class,"
        "rural_mixing_height,urban_mixing_height,speed_source,direction_source,"
        "temperature_source"};
    int stand_ins = 0;
    int missing_codes = 0;
    // Rows are compared by position, so the files are listed by year; sorted by name, REZ99.dat
    // would come last.
    for (const char* file : {"REZ99.dat", "REZ00.dat", "REZ01.dat", "REZ02.dat", "REZ03.dat"}) {
        for (const std::string& record : lines(slurp(dir / file))) {
            // The widths 8+9+9+6+2+7+7 make 48. A record of another length would shift the fixed
            // columns cut out below.
            ASSERT_EQ(record.size(), 48u) << file;
            const int yy = std::stoi(record.substr(0, 2));
            // Two-digit years from 50 up belong to the 1900s: 99 becomes 1999 and 03 becomes 2003.
            const Hour hour{yy >= 50 ? 1900 + yy : 2000 + yy, std::stoi(record.substr(2, 2)),
                            std::stoi(record.substr(4, 2)), std::stoi(record.substr(6, 2))};
            // The fields are kept as text, so the csv must repeat their decimals exactly; they
            // become numbers only for the missing-code tests and the wind direction.
            const std::string vector = trimmed(record.substr(8, 9));
            const std::string speed = trimmed(record.substr(17, 9));
            const std::string temperature = trimmed(record.substr(26, 6));
            // The missing code 999.0 in a field: the sample writes one flow vector so.
            const bool no_vector = std::stod(vector) > 998.0;
            const bool no_speed = std::stod(speed) > 998.0;
            const bool no_temperature = std::stod(temperature) > 998.0;
            missing_codes += no_vector + no_speed + no_temperature;
            const auto found = missing.find(hour);
            const bool stand_in =
                temperature == "298.0" && (found == missing.end() || found->second);
            stand_ins += stand_in;
            // In the source columns "missing" is tested before "filled", so an hour in the log's
            // fills that still carries the missing code is expected as "missing".
            expected.push_back(
                std::string(file) + "," + std::to_string(std::get<0>(hour)) + "," +
                std::to_string(std::get<1>(hour)) + "," + std::to_string(std::get<2>(hour)) + "," +
                std::to_string(std::get<3>(hour)) + "," + vector + "," +
                (no_vector ? "" : wind_from(vector)) + "," + speed + "," + temperature + "," +
                trimmed(record.substr(32, 2)) + "," + trimmed(record.substr(34, 7)) + "," +
                trimmed(record.substr(41, 7)) + "," +
                (no_speed                  ? "missing"
                 : speed_fills.count(hour) ? "filled"
                                           : "observed") +
                "," +
                (no_vector                     ? "missing"
                 : direction_fills.count(hour) ? "filled"
                                               : "observed") +
                "," +
                (no_temperature ? "missing"
                 : stand_in     ? "stand-in"
                                : "observed"));
        }
    }
    EXPECT_GT(stand_ins, 0);
    EXPECT_GT(missing_codes, 0);
    const std::vector<std::string> rows = lines(slurp(dir / "obs2met-hours.csv"));
    ASSERT_EQ(rows.size(), expected.size());
    // Stops at the first mismatch, as one lost or extra row would make all the later ones differ
    // too.
    for (std::size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(rows[i], expected[i]) << "row " << i;
}

// The numbers of a row as the record holds them, at the edges of the decimal writer:
// zeros, values below one (either sign), the widest fields, the missing code.
TEST(Hours, TheNumbersOfARowAsTheRecordHoldsThem) {
    struct Case {
        const char* vector;
        const char* speed;
        const char* temperature;
        const char* rural;
        const char* urban;
        const char* row;  // from the flow vector to the urban mixing height
    };
    // For -999.9999, adding 180 gives -819.9999, the remainder is -99.9999 and one turn more gives
    // 260.0001. The vectors 999.0000 and 9999.9999 both expect an empty wind_from, though the
    // vector itself is still printed.
    const Case cases[] = {
        {"0.0000", "0.0000", "0.0", "0.0", "0.0", "0.0000,180.0000,0.0000,0.0,4,0.0,0.0"},
        {"-0.0005", "0.0001", "-0.5", "0.1", "0.9", "-0.0005,179.9995,0.0001,-0.5,4,0.1,0.9"},
        {"-3.0000", "10.0500", "273.1", "50.0", "4000.0",
         "-3.0000,177.0000,10.0500,273.1,4,50.0,4000.0"},
        {"9999.9999", "9999.9999", "9999.9", "99999.9", "99999.9",
         "9999.9999,,9999.9999,9999.9,4,99999.9,99999.9"},
        {"-999.9999", "123.4567", "-99.9", "12345.6", "0.0",
         "-999.9999,260.0001,123.4567,-99.9,4,12345.6,0.0"},
        {"999.0000", "999.0000", "999.0", "300.0", "300.0",
         "999.0000,,999.0000,999.0,4,300.0,300.0"},
    };
    for (const Case& c : cases) {
        // "01070401" is year 01, month 07, day 04, hour 01, which the row must show as 2001,7,4,1
        // without leading zeros.
        const std::string record =
            testing::rec("01070401", c.vector, c.speed, c.temperature, "4", c.rural, c.urban);
        const Report report =
            assemble({{"REZ01.dat", testing::stats_of(record)}}, nullptr, {}, "/x");
        std::ostringstream csv;
        write_hours(csv, report);
        const std::vector<std::string> rows = lines(csv.str());
        ASSERT_EQ(rows.size(), 2u) << c.vector;
        const std::string start = "REZ01.dat,2001,7,4,1,";
        ASSERT_EQ(rows[1].substr(0, start.size()), start) << c.vector;
        const std::string numbers = rows[1].substr(start.size());
        // Only the leading part is compared, so the source columns after the urban mixing height
        // are left out of this test.
        EXPECT_EQ(numbers.substr(0, std::string(c.row).size()), c.row) << c.vector;
    }
}

}  // namespace
}  // namespace obs2met::report
