// Hand-made yearly records and files for the report's tests, and a runner for the
// obs2met-report executable.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <common/calendar.hpp>
#include <support/run_program.hpp>

namespace obs2met::report::testing {

// One yearly record: the fields right-aligned in their widths, then the two mixing
// heights. `date` is the eight digits of year, month, day and hour.
inline std::string rec(const std::string& date, const std::string& vector, const std::string& speed,
                       const std::string& temp, const std::string& kst,
                       const std::string& rural = "300.0", const std::string& urban = "300.0") {
    const auto pad = [](const std::string& text, std::size_t width) {
        return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
    };
    return date + pad(vector, 9) + pad(speed, 9) + pad(temp, 6) + pad(kst, 2) + pad(rural, 7) +
           pad(urban, 7) + "\n";
}

inline std::string two(int value) {
    return std::string(1, static_cast<char>('0' + value / 10)) +
           static_cast<char>('0' + value % 10);
}

// One day of 2003-07-04, hour by hour (the worked example of the statistics tests):
//   h1  flow 191.25  -> from 11.25 (NNE), 0.5 m/s (first class), 273.0 K = 0.0 C, class 6
//   h2  flow 191.2499 -> from 11.2499 (N), 2.1 m/s (second class), -9.6 C, class 6
//   h3  flow 168.75  -> from 348.75 (N), 3.6 m/s (third class), 31.1 C, class 5
//   h4  flow 168.7499 -> from 348.7499 (NNW), 5.7 m/s (fourth class), 17.0 C, class 5
//   h5  flow -3      -> from 177 (S), 8.8 m/s (fifth class), 7.0 C, class 4
//   h6  flow 365     -> from 185 (S), 11.1 m/s (sixth class), 7.0 C, class 4
//   h7  calm (speed 0), class 4;  h8 calm, class 3;  h9 0.3 m/s (below 0.5), class 3
//   h10 flow 90 -> from 270 (W), 2.0999 m/s (first class), class 2
//   h11..h24 from W at 4.0 m/s (third class): classes 1 (h11-14), 7 (h15-18),
//            9 (h19-21), -9 (h22-24); all 7.0 C
inline std::string july_fourth_2003() {
    std::string text;
    text += rec("03070401", "191.2500", "0.5000", "273.0", "6");
    text += rec("03070402", "191.2499", "2.1000", "263.4", "6");
    text += rec("03070403", "168.7500", "3.6000", "304.1", "5");
    text += rec("03070404", "168.7499", "5.7000", "290.0", "5");
    text += rec("03070405", "-3.0000", "8.8000", "280.0", "4");
    text += rec("03070406", "365.0000", "11.1000", "280.0", "4");
    text += rec("03070407", "365.0000", "0.0000", "280.0", "4");
    text += rec("03070408", "10.0000", "0.0000", "280.0", "3");
    text += rec("03070409", "10.0000", "0.3000", "280.0", "3");
    text += rec("03070410", "90.0000", "2.0999", "280.0", "2");
    for (int hour = 11; hour <= 24; ++hour) {
        const char* kst = hour <= 14 ? "1" : hour <= 18 ? "7" : hour <= 21 ? "9" : "-9";
        text += rec("030704" + two(hour), "90.0000", "4.0000", "280.0", kst);
    }
    return text;
}

// Every hour of `year` (two-digit `yy`) except the days in `left_out` ("MMDD" each), all
// from the west (flow 90) at 4.0 m/s, 288.0 K (15.0 C), class 4.
inline std::string whole_year(int year, const std::string& yy,
                              const std::vector<std::string>& left_out) {
    std::string text;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= days_in_month(year, month); ++day) {
            const std::string mmdd = two(month) + two(day);
            bool skip = false;
            for (const std::string& out : left_out) skip = skip || out == mmdd;
            if (skip) continue;
            for (int hour = 1; hour <= 24; ++hour)
                text += rec(yy + mmdd + two(hour), "90.0000", "4.0000", "288.0", "4");
        }
    }
    return text;
}

// The log's heading and its two empty lines.
inline const std::string kLogHeading = " Missing Data Substitutions by EPA methods,\n\n\n";

// Runs obs2met-report in `directory`.
inline obs2met::testing::ProgramResult run_report_program(const std::filesystem::path& directory,
                                                          const std::string& arguments = "") {
    return obs2met::testing::run_in(directory, "'" OBS2MET_REPORT_EXE "' " + arguments);
}

}  // namespace obs2met::report::testing
