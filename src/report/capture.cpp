/*
 * Keeps one byte of flags per hour of a year and counts from those bytes. The hours of the yearly
 * file are marked first and the log's fills laid over them, because a fill is judged by whether
 * its hour is already marked as written. The state of an hour, the yearly totals and the quarters
 * are all read back from the bytes, and the quarter test works on the quarter's counts alone.
 */
#include "report/capture.hpp"

#include <bit>

namespace obs2met::report {

HourState CaptureCalendar::state(int day_of_year, int hour) const {
    const unsigned char cell =
        cells[static_cast<std::size_t>(day_of_year - 1)][static_cast<std::size_t>(hour - 1)];
    if ((cell & kWrittenBit) == 0) return HourState::not_written;
    // The mask kWrittenBit - 1 keeps just the fill bits, so a missing temperature does not change
    // the state. Fills of quantities 0 and 2 leave binary 101, popcount 2, hence filled_two.
    switch (std::popcount(static_cast<unsigned>(cell & (kWrittenBit - 1)))) {
        case 0:
            return HourState::observed;
        case 1:
            return HourState::filled_one;
        case 2:
            return HourState::filled_two;
        default:
            return HourState::filled_more;
    }
}

CaptureCalendar capture_calendar(int year, const YearStats& stats, const LogYear* log) {
    CaptureCalendar calendar;
    calendar.year = year;
    calendar.cells.assign(static_cast<std::size_t>(days_in_year(year)), {});
    const auto cell = [&](int month, int day, int hour) -> unsigned char& {
        return calendar.cells[static_cast<std::size_t>(day_of_year({year, month, day}) - 1)]
                             [static_cast<std::size_t>(hour - 1)];
    };
    for (const WrittenHour& hour : stats.written) {
        unsigned char& at = cell(hour.month, hour.day, hour.hour);
        at |= kWrittenBit;
        if (hour.stand_in || hour.temperature > kMissingAboveCelsius) at |= kNoTemperatureBit;
    }
    if (log != nullptr) {
        for (const Fill& fill : log->fills) {
            unsigned char& at = cell(fill.month, fill.day, fill.hour);
            // Setting a bit twice changes nothing, so a repeated fill line shows once in the cell,
            // while fills_not_written below counts each line.
            at |= static_cast<unsigned char>(1u << fill.quantity);
            if ((at & kWrittenBit) == 0) ++calendar.fills_not_written;
        }
    }
    for (int day = 1; day <= days_in_year(year); ++day) {
        bool any_written = false;
        for (int hour = 1; hour <= 24; ++hour) {
            const HourState state = calendar.state(day, hour);
            ++calendar.hours[static_cast<std::size_t>(state)];
            any_written = any_written || state != HourState::not_written;
        }
        if (!any_written) ++calendar.days_left_out;
    }
    return calendar;
}

std::array<QuarterCapture, 4> quarterly_capture(const CaptureCalendar& calendar) {
    std::array<QuarterCapture, 4> quarters{};
    for (int q = 0; q < 4; ++q) quarters[static_cast<std::size_t>(q)].quarter = q + 1;
    // Runs on across the months as the zero-based index into cells, so it must advance once for
    // every day.
    int day = 0;
    for (int month = 1; month <= kMonthsInYear; ++month) {
        QuarterCapture& quarter = quarters[static_cast<std::size_t>((month - 1) / 3)];
        for (int d = 1; d <= days_in_month(calendar.year, month); ++d, ++day) {
            for (const unsigned char cell : calendar.cells[static_cast<std::size_t>(day)]) {
                ++quarter.hours;
                // Fills logged for hours that were not written are left out here, which keeps
                // written less filled from going below zero.
                if ((cell & kWrittenBit) == 0) continue;
                ++quarter.written;
                if ((cell & kNoTemperatureBit) != 0) ++quarter.no_temperature;
                for (int q = 0; q < kQuantityCount; ++q) {
                    if ((cell & (1u << q)) != 0) ++quarter.filled[static_cast<std::size_t>(q)];
                }
            }
        }
    }
    return quarters;
}

bool quarter_flagged(const QuarterCapture& quarter, bool fills_known) {
    // A quarter of 2160 hours passes with 1944 written, since 19440 is not below 19440, and is
    // flagged with 1943.
    if (under_ninety_percent(quarter.written, quarter.hours)) return true;
    if (under_ninety_percent(quarter.temperature_present(), quarter.hours)) return true;
    if (!fills_known) return false;
    for (const int filled : quarter.filled) {
        if (under_ninety_percent(quarter.written - filled, quarter.hours)) return true;
    }
    return false;
}

}  // namespace obs2met::report
