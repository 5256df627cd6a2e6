// The two CSV tables: their shape, their sums against the counts the page shows, and the
// figures of a hand-made year.
#include "report/csv_tables.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "fixtures.hpp"
#include "readings.hpp"
#include "report/page.hpp"
#include "year_stats.hpp"

namespace obs2met::report {
namespace {

using testing::kLogHeading;
using testing::stats_of;

using Row = std::vector<std::string>;

std::vector<Row> rows_of(const std::string& csv) {
    std::vector<Row> rows;
    std::istringstream lines(csv);
    for (std::string line; std::getline(lines, line);) {
        Row row;
        std::istringstream fields(line + ",");
        for (std::string field; std::getline(fields, field, ',');) row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

// Two years and a log: 1999 without 3 days, all class D from W, and the hand-made day of
// 2003 (see fixtures.hpp) with one hour of missing wind added.
Report two_years(bool with_log) {
    std::istringstream log_text(kLogHeading +
                                " WS     replaced at 1999   1  2  5    7.00 HOUR \n"
                                " COVER  replaced at 1999   1  2  5    0.45 DAY  \n"
                                " WD     replaced at 1999   4  2  5   220 DAY  \n"
                                " *** Missing data for : 1999  3  3\n");
    const auto log = testing::log_read(log_text);
    EXPECT_EQ(log.error, "");
    std::string y2003 = testing::july_fourth_2003();
    y2003 += testing::rec("03070501", "999.0000", "3.0000", "280.0", "4");
    std::vector<YearlyFile> files{
        {"REZ99.dat", stats_of(testing::whole_year(1999, "99", {"0303", "0304", "1231"}))},
        {"REZ00.dat", stats_of(y2003)}};
    return assemble(files, with_log ? &log : nullptr, {}, "/x");
}

TEST(JointFrequency, ItsSumsAreThePagesCounts) {
    const Report report = two_years(true);
    std::ostringstream csv, html;
    write_joint_frequency(csv, report);
    write_page(html, report);
    const std::vector<Row> rows = rows_of(csv.str());
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], (Row{"year", "file", "stability", "sector", "speed", "hours", "percent"}));
    // Every file and all together: 9 classes x (16 sectors x 6 speeds + calm + missing).
    ASSERT_EQ(rows.size(), 1u + 3u * 9u * 98u);

    // Sums by file, by file and class, by file, sector and speed.
    std::map<std::string, long long> by_file;
    std::map<std::pair<std::string, std::string>, long long> by_class;
    std::map<std::tuple<std::string, std::string, std::string>, long long> by_wind;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const Row& row = rows[i];
        ASSERT_EQ(row.size(), 7u) << i;
        const long long hours = std::stoll(row[5]);
        by_file[row[1]] += hours;
        by_class[{row[1], row[2]}] += hours;
        by_wind[{row[1], row[3], row[4]}] += hours;
    }
    const std::string page = html.str();
    long long all = 0;
    for (const YearSection& section : report.years) {
        const YearStats& stats = section.stats;
        all += stats.hours_written;
        EXPECT_EQ(by_file[section.file], stats.hours_written) << section.file;
        const char* labels[] = {"A", "B", "C", "D", "E", "F", "G", "9", "-9"};
        for (int slot = 0; slot < kClassSlots; ++slot) {
            EXPECT_EQ((by_class[{section.file, labels[slot]}]),
                      stats.class_hours[static_cast<std::size_t>(slot)])
                << section.file << " " << labels[slot];
        }
        for (int sector = 0; sector < kSectors; ++sector) {
            for (int speed = 0; speed < kSpeedClasses; ++speed) {
                const char* speeds[] = {"0.5-2.1", "2.1-3.6",  "3.6-5.7",
                                        "5.7-8.8", "8.8-11.1", "11.1+"};
                EXPECT_EQ((by_wind[{section.file,
                                    std::string(kSectorNames[static_cast<std::size_t>(sector)]),
                                    speeds[speed]}]),
                          stats.rose.hours[static_cast<std::size_t>(sector)]
                                          [static_cast<std::size_t>(speed)]);
            }
        }
        EXPECT_EQ((by_wind[{section.file, "calm", "calm"}]), stats.rose.calms());
        EXPECT_EQ((by_wind[{section.file, "missing", "missing"}]), stats.rose.missing);
    }
    EXPECT_EQ(by_file["all"], all);
    EXPECT_EQ(all, 8688 + 25);

    // Against the page's own text: REZ00.dat's table shows 4 hours of class D (h5, h6,
    // h7 and the added hour) and the hour without wind.
    const std::string y2003 = page.substr(page.find("<section class=\"year\" id=\"rez00\">"));
    EXPECT_NE(y2003.find("<td class=\"l\">neutral</td><td>" +
                         std::to_string(by_class[{"REZ00.dat", "D"}]) + "</td>"),
              std::string::npos);
    EXPECT_EQ((by_class[{"REZ00.dat", "D"}]), 4);
    EXPECT_NE(y2003.find("is missing (not in the rose)</th><td class=\"l\">" +
                         std::to_string(by_wind[{"REZ00.dat", "missing", "missing"}]) + "</td>"),
              std::string::npos);

    // Percents of the file's hours, three decimals: class A from W at 3.6-5.7 is 4 of the
    // 25 hours of 2003 (h11..h14), 16.000 %; one hour of 8688 is 0.012 %.
    const auto find_row = [&](const Row& key) {
        for (const Row& row : rows) {
            if (Row(row.begin(), row.begin() + 5) == key) return row;
        }
        return Row{};
    };
    EXPECT_EQ(find_row({"2003", "REZ00.dat", "A", "W", "3.6-5.7"}),
              (Row{"2003", "REZ00.dat", "A", "W", "3.6-5.7", "4", "16.000"}));
    EXPECT_EQ(find_row({"2003", "REZ00.dat", "C", "calm", "calm"}),
              (Row{"2003", "REZ00.dat", "C", "calm", "calm", "2", "8.000"}));  // h8 and h9
    EXPECT_EQ(find_row({"all", "all", "D", "W", "3.6-5.7"}),
              (Row{"all", "all", "D", "W", "3.6-5.7", "8688", "99.713"}));  // 8688 of 8713
}

TEST(JointFrequency, AFileOfOneRecord) {
    // The one hour is all of its file's hours and all of the run's: 100 %.
    const std::vector<YearlyFile> files{
        {"REZ99.dat", stats_of(testing::rec("99070112", "90.0000", "4.0000", "288.0", "4"))}};
    std::ostringstream csv;
    write_joint_frequency(csv, assemble(files, nullptr, {}, "/x"));
    std::vector<Row> counted;
    for (const Row& row : rows_of(csv.str())) {
        if (row[5] != "0" && row[5] != "hours") counted.push_back(row);
    }
    EXPECT_EQ(counted, (std::vector<Row>{{"1999", "REZ99.dat", "D", "W", "3.6-5.7", "1", "100.000"},
                                         {"all", "all", "D", "W", "3.6-5.7", "1", "100.000"}}));
}

TEST(JointFrequency, TheWideTableHoldsTheTidyTablesHours) {
    const Report report = two_years(true);
    std::ostringstream tidy_csv, wide_csv;
    write_joint_frequency(tidy_csv, report);
    write_wide_joint_frequency(wide_csv, report);
    const std::vector<Row> tidy = rows_of(tidy_csv.str());
    const std::vector<Row> wide = rows_of(wide_csv.str());
    const Row speeds{"0.5-2.1", "2.1-3.6", "3.6-5.7", "5.7-8.8", "8.8-11.1", "11.1+"};
    Row header{"year", "file", "stability", "sector"};
    header.insert(header.end(), speeds.begin(), speeds.end());
    header.push_back("all");
    ASSERT_FALSE(wide.empty());
    EXPECT_EQ(wide[0], header);
    // Every file and all together: 9 classes x (16 sectors + calm + missing).
    ASSERT_EQ(wide.size(), 1u + 3u * 9u * 18u);

    std::map<Row, std::string> tidy_hours;  // year, file, class, sector, speed -> hours
    for (std::size_t i = 1; i < tidy.size(); ++i)
        tidy_hours[Row(tidy[i].begin(), tidy[i].begin() + 5)] = tidy[i][5];
    for (std::size_t i = 1; i < wide.size(); ++i) {
        const Row& row = wide[i];
        ASSERT_EQ(row.size(), 11u) << i;
        const Row key(row.begin(), row.begin() + 4);
        if (row[3] == "calm" || row[3] == "missing") {
            for (std::size_t s = 0; s < speeds.size(); ++s) EXPECT_EQ(row[4 + s], "") << i;
            EXPECT_EQ(row[10], (tidy_hours[{row[0], row[1], row[2], row[3], row[3]}])) << i;
            continue;
        }
        long long sector = 0;
        for (std::size_t s = 0; s < speeds.size(); ++s) {
            Row cell = key;
            cell.push_back(speeds[s]);
            EXPECT_EQ(row[4 + s], tidy_hours[cell]) << i << " " << speeds[s];
            sector += std::stoll(row[4 + s]);
        }
        EXPECT_EQ(std::stoll(row[10]), sector) << i;
    }
    // 1999: every hour class D from W at 3.6-5.7 m/s (8688 hours).
    const auto found =
        std::find(wide.begin(), wide.end(),
                  Row{"1999", "REZ99.dat", "D", "W", "0", "0", "8688", "0", "0", "0", "8688"});
    EXPECT_NE(found, wide.end());
}

TEST(Capture, TheTableOfQuarters) {
    std::ostringstream csv;
    write_capture(csv, two_years(true));
    const std::vector<Row> rows = rows_of(csv.str());
    ASSERT_EQ(rows.size(), 1u + 2u * 4u * 5u);
    EXPECT_EQ(rows[0],
              (Row{"year", "file", "quarter", "quantity", "hours_in_quarter", "hours_written",
                   "hours_filled", "percent_present_before", "percent_present_after", "under_90"}));
    // 1999 Q1: 2160 hours, 3 March and 4 March left out: 2112 written (97.8 %); WS and
    // COVER filled once on 2 January: 2111 before (97.7 %). Q2: WD filled on 2 April.
    EXPECT_EQ(rows[1],
              (Row{"1999", "REZ99.dat", "Q1", "WS", "2160", "2112", "1", "97.7", "97.8", "no"}));
    EXPECT_EQ(rows[2],
              (Row{"1999", "REZ99.dat", "Q1", "COVER", "2160", "2112", "1", "97.7", "97.8", "no"}));
    EXPECT_EQ(rows[3], (Row{"1999", "REZ99.dat", "Q1", "HEIGHT", "2160", "2112", "0", "97.8",
                            "97.8", "no"}));
    // The temperature: never filled, so the same before and after.
    EXPECT_EQ(rows[5],
              (Row{"1999", "REZ99.dat", "Q1", "TEMP", "2160", "2112", "0", "97.8", "97.8", "no"}));
    EXPECT_EQ(rows[9],
              (Row{"1999", "REZ99.dat", "Q2", "WD", "2184", "2184", "1", "100.0", "100.0", "no"}));
    // 2003 Q3: 25 of 2208 hours.
    EXPECT_EQ(rows[31],
              (Row{"2003", "REZ00.dat", "Q3", "WS", "2208", "25", "0", "1.1", "1.1", "yes"}));

    // A quarter whose hours are all written is under 90 % for a quantity filled in 240 of
    // its 2160 hours (88.9 % present before), and only for that one.
    std::string fills = kLogHeading;
    for (int day = 1; day <= 10; ++day) {
        for (int hour = 1; hour <= 24; ++hour) {
            char line[64];
            std::snprintf(line, sizeof line, " COVER  replaced at 2001   1%3d%3d    0.45 DAY  \n",
                          day, hour);
            fills += line;
        }
    }
    std::istringstream fills_in(fills);
    const auto fills_log = testing::log_read(fills_in);
    ASSERT_EQ(fills_log.error, "");
    std::ostringstream filled;
    write_capture(filled, assemble({{"REZ01.dat", stats_of(testing::whole_year(2001, "01", {}))}},
                                   &fills_log, {}, "/x"));
    const std::vector<Row> q1 = rows_of(filled.str());
    EXPECT_EQ(q1[1],
              (Row{"2001", "REZ01.dat", "Q1", "WS", "2160", "2160", "0", "100.0", "100.0", "no"}));
    EXPECT_EQ(q1[2], (Row{"2001", "REZ01.dat", "Q1", "COVER", "2160", "2160", "240", "88.9",
                          "100.0", "yes"}));

    // Without a log the fills are not known: empty fields.
    std::ostringstream no_log;
    write_capture(no_log, two_years(false));
    EXPECT_EQ(rows_of(no_log.str())[1],
              (Row{"1999", "REZ99.dat", "Q1", "WS", "2160", "2112", "", "", "97.8", "no"}));
    // The temperature is known without a log.
    EXPECT_EQ(rows_of(no_log.str())[5],
              (Row{"1999", "REZ99.dat", "Q1", "TEMP", "2160", "2112", "0", "97.8", "97.8", "no"}));
}

TEST(YearsTable, TheYearsSideBySide) {
    // 1999 without 3 days, every hour 4.0 m/s and 15.0 C, class D; the hand-made day of
    // 2003 (fixtures.hpp) and its hour of missing flow vector at 3.0 m/s: 25 hours, whose
    // speeds sum to 93.1999 m/s (3.73 mean) and temperatures to 185.5 C (7.4 mean, the
    // hour at 280.0 K added to the day's 178.5), calms at hours 7 to 9 (3 of 25).
    // Classes of 2003: A 4 hours, B 1, C 2, D 4 (hours 5-7 and the added one), E 2, F 2,
    // G 4 of 25.
    std::ostringstream csv;
    write_years(csv, two_years(true));
    EXPECT_EQ(csv.str(),
              "file,year,hours,hours_written,percent_written,calm_percent,speed_mean,speed_max,"
              "temperature_mean,temperature_min,temperature_max,class_a,class_b,class_c,"
              "class_d,class_e,class_f,class_g\n"
              "REZ99.dat,1999,8760,8688,99.2,0.0,4.00,4.00,15.0,15.0,15.0,0.0,0.0,0.0,100.0,"
              "0.0,0.0,0.0\n"
              "REZ00.dat,2003,8760,25,0.3,12.0,3.73,11.10,7.4,-9.6,31.1,16.0,4.0,8.0,16.0,8.0,"
              "8.0,16.0\n");

    // A file whose year is not known: no hours of a year, no percent of them.
    std::ostringstream unknown;
    write_years(unknown, assemble({{"REZ01.dat", stats_of("")}}, nullptr, {}, "/x"));
    EXPECT_EQ(rows_of(unknown.str())[1], (Row{"REZ01.dat", "unknown", "", "0", "", "", "", "", "",
                                              "", "", "", "", "", "", "", "", ""}));
}

}  // namespace
}  // namespace obs2met::report
