// A made-up ISD archive of one station over 30 years (1991-2020), one yearly file each as
// NOAA publishes them: a METAR (FM-15) at :53 of every hour with its sky groups (GA, GD,
// GE, GF), pressure and the METAR text as a remark, a SYNOP (FM-12) at the synoptic hours,
// a special (FM-16) in about one hour of seven and a summary of the day (SOD); about
// 400,000 records of 100 to 330 characters, about 100 MB. The same bytes on every machine
// (fixed seed). In the full format, or as global-hourly CSV rows with the same elements.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <common/calendar.hpp>

namespace obs2met::bench {

// Full records have a fixed part of 105 characters followed by optional sections; csv rows hold
// the same values in quoted columns. Only the full form includes the summary of the day.
enum class IsdForm { full, csv };

// The 23 columns must match, in number and order, the fields of the csv row written below. GD2 is
// empty in every row.
inline constexpr std::string_view kIsdCsvHeader =
    "\"STATION\",\"DATE\",\"SOURCE\",\"LATITUDE\",\"LONGITUDE\",\"ELEVATION\",\"NAME\","
    "\"REPORT_TYPE\",\"CALL_SIGN\",\"QUALITY_CONTROL\",\"WND\",\"CIG\",\"VIS\",\"TMP\",\"DEW\","
    "\"SLP\",\"GA1\",\"GA2\",\"GD1\",\"GD2\",\"GF1\",\"MA1\",\"REM\"\n";

// The yearly files, first year first.
inline std::vector<std::string> thirty_years_of_isd(IsdForm form) {
    // isd_bench names the files 1991 + i, so a change of the first year has to be made there too.
    constexpr int kFirstYear = 1991;
    constexpr int kLastYear = 2020;
    // One generator runs through all the years, so a year's contents depend on the draws of those
    // before it. All draws are made before the form is looked at, so both forms describe the same
    // reports.
    std::mt19937 random(1991);
    const auto draw = [&](unsigned n) { return static_cast<int>(random() % n); };
    // Both tables are indexed by `amount`: 1 gives 4 oktas in the GA and GF groups and SCT in the
    // remark, and GD takes amount + 1.
    constexpr std::array<int, 4> kGaAmounts{2, 4, 6, 8};  // oktas: FEW SCT BKN OVC
    constexpr std::array<const char*, 4> kMetar{"FEW", "SCT", "BKN", "OVC"};

    std::vector<std::string> files;
    char line[1024];
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        std::string file;
        if (form == IsdForm::csv) file = kIsdCsvHeader;
        const long long first_day = days_from_civil({year, 1, 1});
        const long long last_day = days_from_civil({year, 12, 31});
        for (long long day = first_day; day <= last_day; ++day) {
            const Date date = civil_from_days(day);
            for (int hour = 0; hour < 24; ++hour) {
                // Counts the reports besides the METAR: a SYNOP every third hour and a special in
                // one hour of seven.
                const int kinds = (hour % 3 == 0 ? 1 : 0) + (draw(7) == 0 ? 1 : 0);
                // k = -1 is the METAR, so each hour has one. At hour 3 with a special, kinds is 2
                // and the records are FM-15, FM-12, FM-16; at hour 4 with a special, kinds is 1
                // and they are FM-15, FM-16.
                for (int k = -1; k < kinds; ++k) {
                    const bool metar = k == -1;
                    const bool synop = k == 0 && hour % 3 == 0;
                    const char* type = metar ? "FM-15" : synop ? "FM-12" : "FM-16";
                    const int minute = metar ? 53 : synop ? 0 : 10 + draw(40);
                    // 999 stands for a missing direction and goes with speed 0; the remark writes
                    // it as 000.
                    const int direction = draw(10) == 0 ? 999 : 10 * (1 + draw(36));
                    // In tenths of a metre per second, so the remark's speed / 5 is roughly knots:
                    // 100 gives 20, where the exact figure is 19.4.
                    const int speed = direction == 999 ? 0 : 10 + draw(120);
                    const int temperature = -150 + draw(450);
                    // Only METARs have sky groups, and about a third of them have none.
                    const int layers = metar ? draw(3) : 0;
                    const int amount = draw(4);
                    // 300 to 3270 metres; the remark divides by 30 for hundreds of feet, so 600
                    // becomes 020.
                    const int height = 300 + 30 * draw(100);
                    char add[512];
                    // The write position in `add`, moved on by each group.
                    int a = 0;
                    if (layers > 0) {
                        // With amount 1 and height 600 this is GA1041+006001999, which the csv row
                        // spells 04,1,+00600,1,99,9.
                        a += std::snprintf(add + a, sizeof add - static_cast<std::size_t>(a),
                                           "GA1%02d1+%05d1999",
                                           kGaAmounts[static_cast<std::size_t>(amount)], height);
                        // The second layer is always 8 oktas, 1500 metres above the first.
                        if (layers > 1)
                            a += std::snprintf(add + a, sizeof add - static_cast<std::size_t>(a),
                                               "GA2%02d1+%05d1999", 8, height + 1500);
                        a += std::snprintf(add + a, sizeof add - static_cast<std::size_t>(a),
                                           "GD1%d991+%05d19", amount + 1, height);
                        // GE1 appears only in the full form, as the csv header has no column for
                        // it.
                        a += std::snprintf(add + a, sizeof add - static_cast<std::size_t>(a),
                                           "GE19MSL   +99999+99999GF1%02d991999999%05d1999999",
                                           kGaAmounts[static_cast<std::size_t>(amount)], height);
                    }
                    // Written for every report, so the ADD section is not empty even without sky
                    // groups.
                    a += std::snprintf(add + a, sizeof add - static_cast<std::size_t>(a),
                                       "MA1101795101695");
                    char remark[160];
                    // r is the length of the remark, which both forms write in three digits before
                    // its text. Each field has a fixed width, so it is 58 here.
                    const int r = std::snprintf(
                        remark, sizeof remark,
                        "METAR KXYZ %02d%02d%02dZ %03d%02dKT 10SM %s%03d %02d/05 A3006 RMK AO2",
                        date.day, hour, minute, direction == 999 ? 0 : direction, speed / 5,
                        kMetar[static_cast<std::size_t>(amount)], height / 30,
                        temperature / 10 < 0 ? 0 : temperature / 10);
                    const char sign = temperature < 0 ? '-' : '+';
                    // The sign has its own column ahead of four digits: -37 becomes -0037, where
                    // %04d on the negative number would give -037.
                    const int magnitude = temperature < 0 ? -temperature : temperature;
                    if (form == IsdForm::full) {
                        // The first four characters are a placeholder for the length, filled in
                        // once the whole record is known. The type is padded to five characters to
                        // keep later fields in their positions.
                        int n = std::snprintf(
                            line, sizeof line,
                            "000072202012839%04d%02d%02d%02d%02d7+25788-080317%-5s+0009KXYZ "
                            "V030%03d1N%04d1220005%dN0160935N5%c%04d1+01505101785",
                            date.year, date.month, date.day, hour, minute, type, direction, speed,
                            9, sign, magnitude);
                        n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n),
                                           "ADD%sREMMET%03d%s\n", add, r, remark);
                        char length[16];
                        // The length counts what follows the 105 fixed characters, without the
                        // newline. A record with no sky groups has n = 191, so 191 - 1 - 105 = 85
                        // is written as 0085.
                        std::snprintf(length, sizeof length, "%04d", n - 1 - 105);
                        // Copies the four digits without their terminating zero, which would
                        // overwrite the first character of the station.
                        std::copy(length, length + 4, line);
                        file.append(line, static_cast<std::size_t>(n));
                    } else {
                        // These stay empty when there are no layers; the row still writes them as
                        // "" so that the columns after them keep their places.
                        std::string ga1;
                        std::string ga2;
                        std::string gd1;
                        std::string gf1;
                        char part[96];
                        if (layers > 0) {
                            std::snprintf(part, sizeof part, "%02d,1,+%05d,1,99,9",
                                          kGaAmounts[static_cast<std::size_t>(amount)], height);
                            ga1 = part;
                            if (layers > 1) {
                                std::snprintf(part, sizeof part, "08,1,+%05d,1,99,9",
                                              height + 1500);
                                ga2 = part;
                            }
                            std::snprintf(part, sizeof part, "%d,99,1,+%05d,1,9", amount + 1,
                                          height);
                            gd1 = part;
                            std::snprintf(part, sizeof part, "%02d,99,1,99,9,99,9,%05d,1,99,9,99,9",
                                          kGaAmounts[static_cast<std::size_t>(amount)], height);
                            gf1 = part;
                        }
                        const int n = std::snprintf(
                            line, sizeof line,
                            "\"72202012839\",\"%04d-%02d-%02dT%02d:%02d:00\",\"7\",\"25.78805\","
                            "\"-80.31694\",\"+0009\",\"MIAMI\",\"%s\",\"KXYZ \",\"V030\","
                            "\"%03d,1,N,%04d,1\",\"22000,5,9,N\",\"016093,5,N,5\",\"%c%04d,1\","
                            "\"+0150,5\",\"10178,5\",\"%s\",\"%s\",\"%s\",\"\",\"%s\","
                            "\"10179,5,10169,5\",\"MET%03d%s\"\n",
                            date.year, date.month, date.day, hour, minute, type, direction, speed,
                            sign, magnitude, ga1.c_str(), ga2.c_str(), gd1.c_str(), gf1.c_str(), r,
                            remark);
                        file.append(line, static_cast<std::size_t>(n));
                    }
                }
            }
            // The summary of the day, a record of its own at 23:59.
            if (form == IsdForm::full) {
                // Its length stays 0000 because the record is just the 105 fixed characters, with
                // no ADD or REM section. It takes no random draws, so leaving it out of the csv
                // form does not alter the reports.
                const int n =
                    std::snprintf(line, sizeof line,
                                  "000072202012839%04d%02d%02d23597+25788-080317SOD  +0009KXYZ "
                                  "V0309999C000052200059N0160935N5+99999+99999999999\n",
                                  date.year, date.month, date.day);
                file.append(line, static_cast<std::size_t>(n));
            }
        }
        files.push_back(std::move(file));
    }
    return files;
}

}  // namespace obs2met::bench
