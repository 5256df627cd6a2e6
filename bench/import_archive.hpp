// A made-up METAR archive of one station over 30 years (1991-2020): a routine report at
// :53 of every hour, a SPECI in about one hour of seven, a NIL now and then and a few
// hours without a report; about 300,000 reports of 60 to 110 characters, as an airport's
// archive holds them. The same bytes on every machine (fixed seed).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <common/calendar.hpp>

namespace obs2met::bench {

// In text form a line is a 12-digit time, a space and the report; in csv form it is the station,
// the time and the quoted report under a header row.
enum class ArchiveForm { text, csv };

// Builds the reports hour by hour as separate lines, shuffles them if asked, then joins them. The
// form takes no random draws, so text and csv hold the same reports; the shuffle draws after the
// last report is made, so it changes their order alone.
inline std::string thirty_year_archive(ArchiveForm form, bool shuffled) {
    constexpr int kFirstYear = 1991;
    constexpr int kLastYear = 2020;
    std::mt19937 random(1991);
    // Gives 0 to n - 1. The standard fixes the sequence of mt19937, and a plain remainder adds no
    // variation, where std::uniform_int_distribution may differ between libraries.
    const auto draw = [&](unsigned n) { return static_cast<int>(random() % n); };
    // Three of the six are empty, so about half the reports carry no weather; the others bring
    // their own trailing space.
    constexpr std::array<const char*, 6> kWeather{"", "", "", "BR ", "-RA ", "HZ "};
    constexpr std::array<const char*, 4> kAmounts{"FEW", "SCT", "BKN", "OVC"};

    std::vector<std::string> lines;
    // 10,958 days of 24 hours, less one hour in a hundred, times 8/7 for the SPECIs, come to about
    // 297,600 lines, so the vector need not grow.
    lines.reserve(310000);
    // The longest line built here is under 130 characters. A longer one must still fit, since
    // snprintf returns the length it wanted to write and n adds those up.
    char text[256];
    const long long first_day = days_from_civil({kFirstYear, 1, 1});
    const long long last_day = days_from_civil({kLastYear, 12, 31});
    for (long long day = first_day; day <= last_day; ++day) {
        const Date date = civil_from_days(day);
        for (int hour = 0; hour < 24; ++hour) {
            if (draw(100) == 0) continue;  // no report this hour
            const int kinds = draw(7) == 0 ? 2 : 1;
            // k = 0 is the routine report at :53, k = 1 the SPECI at minute 10 to 49, which
            // therefore follows a report of a later minute.
            for (int k = 0; k < kinds; ++k) {
                const int minute = k == 0 ? 53 : 10 + draw(40);
                const char* kind = k == 0 ? "METAR" : "SPECI";
                int n = std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d ", date.year,
                                      date.month, date.day, hour, minute);
                // The time and its space take 13 characters; the csv form leaves them out of the
                // quoted report, and BM_DecodeReport strips the same 13.
                const int prefix = n;
                // Captures by reference, so it uses the value n has when called, after the report
                // has been added.
                const auto emit = [&] {
                    if (form == ArchiveForm::text) {
                        lines.emplace_back(text, static_cast<std::size_t>(n));
                        return;
                    }
                    char time[32];
                    std::snprintf(time, sizeof time, "%04d-%02d-%02d %02d:%02d", date.year,
                                  date.month, date.day, hour, minute);
                    std::string line = "BFL,";
                    line += time;
                    line += ",\"";
                    // The report holds no quotes, so it needs no escaping.
                    line.append(text + prefix, static_cast<std::size_t>(n - prefix));
                    line += '"';
                    lines.push_back(std::move(line));
                };
                // A NIL report ends here, but the hour's SPECI, if there is one, still follows.
                if (draw(500) == 0) {
                    n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n),
                                       "%s KBFL %02d%02d%02dZ NIL=", kind, date.day, hour, minute);
                    emit();
                    continue;
                }
                n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n),
                                   "%s KBFL %02d%02d%02dZ AUTO ", kind, date.day, hour, minute);
                // Of ten draws two are calm, one variable, one gusting and six steady. The mean
                // wind before a gust is 12 to 21 and the gust 25 to 39, so the gust is the
                // greater.
                const int wind = draw(10);
                if (wind < 2) {
                    n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n),
                                       "00000KT ");
                } else if (wind == 2) {
                    n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n),
                                       "VRB%02dKT ", 1 + draw(5));
                } else if (wind == 3) {
                    n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n),
                                       "%03d%02dG%02dKT ", 10 * (1 + draw(36)), 12 + draw(10),
                                       25 + draw(15));
                } else {
                    n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n),
                                       "%03d%02dKT ", 10 * (1 + draw(36)), 3 + draw(15));
                }
                n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "%dSM %s",
                                   1 + draw(10), kWeather[static_cast<std::size_t>(draw(6))]);
                const int layers = draw(5);
                if (layers == 0)
                    n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "CLR ");
                // Each layer lies 5 to 64 above the last, so heights rise and four layers reach
                // 256 at most, within three digits. The amount index is l or l + 1, capped at OVC,
                // so cover does not fall with height.
                for (int l = 0, height = 0; l < layers; ++l) {
                    height += 5 + draw(60);
                    n += std::snprintf(
                        text + n, sizeof text - static_cast<std::size_t>(n), "%s%03d ",
                        kAmounts[static_cast<std::size_t>(std::min(l + draw(2), 3))], height);
                }
                const int tenths = -80 + draw(500);
                // The sign is written apart from the magnitude: tenths = -37 gives whole = 3, so
                // M03/M01 and, in tenths, T10371018.
                const int whole = (tenths < 0 ? -tenths : tenths) / 10;
                n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n),
                                   "%s%02d/%s%02d A%04d RMK AO2 SLP%03d T%d%03d%d%03d",
                                   tenths < 0 ? "M" : "", whole, tenths < 0 ? "M" : "", whole / 2,
                                   2980 + draw(60), draw(400), tenths < 0 ? 1 : 0,
                                   tenths < 0 ? -tenths : tenths, tenths < 0 ? 1 : 0,
                                   (tenths < 0 ? -tenths : tenths) / 2);
                emit();
            }
        }
    }
    if (shuffled) std::shuffle(lines.begin(), lines.end(), random);
    // Added after the shuffle, so the header stays the first line.
    std::string archive = form == ArchiveForm::csv ? "station,valid,metar\n" : "";
    for (const std::string& line : lines) {
        archive += line;
        archive += '\n';
    }
    return archive;
}

}  // namespace obs2met::bench
