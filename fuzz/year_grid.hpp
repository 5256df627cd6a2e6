// A year's hourly grid decoded from a fuzz input, for the targets of the year passes: the
// year, the site and the mixing heights first, then runs of hours in calendar order, each
// run one set of values (or gaps) for some hours in a row. Every value lies in what the
// observation reader and the sky decoding store: wind speed and temperature in tenths
// within the record's four whole digits (a temperature not below absolute zero), wind
// direction and ceiling height 0..999, sky cover a whole number of tenths 0..3.0, each
// also its missing code. The runs repeat until the year is full; an input without a run
// leaves every hour missing, as after reset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <string>

#include "common/settings.hpp"
#include "grid/grid.hpp"

namespace obs2met::fuzzing {

// The bytes of the input, taken one after the other; 0 once they are used up.
class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ == size_; }
    // From here on, where `restart` takes them up again.
    std::size_t mark() const { return at_; }
    void restart(std::size_t at) { at_ = at; }
    unsigned byte() { return at_ < size_ ? data_[at_++] : 0u; }
    unsigned word() {
        const unsigned low = byte();
        return low | (byte() << 8);
    }
    // A value 0..most from a word, spread over the whole range.
    unsigned spread(unsigned most) {
        return static_cast<unsigned>(word() * (most + 1ull) / 65536u);
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// What a pass writes, kept in a string whose room is kept from one input to the next: a
// year's records would otherwise be a large allocation (and release) every run.
class TextSink final : public std::streambuf {
  public:
    const std::string& text() const { return text_; }
    void clear() { text_.clear(); }

  protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) text_ += traits_type::to_char_type(c);
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        text_.append(s, static_cast<std::size_t>(n));
        return n;
    }

  private:
    std::string text_;
};

struct YearInput {
    int year = 2000;
    Site site;
    MixingHeights heights;
};

// Which quantities of a run are gaps: one bit each.
enum Gap : unsigned { ws_gap = 1, wd_gap = 2, cover_gap = 4, height_gap = 8, temp_gap = 16 };

// The values of one run of hours.
struct RunValues {
    unsigned gaps = 0;
    float ws = 0.0f;
    int wd = 0;
    float cover = 0.0f;
    int height = 0;
    float temp = 0.0f;
};

inline RunValues decode_run(Bytes& in) {
    RunValues run;
    // Gaps in one run of eight, as observations have them: mostly there.
    const unsigned gaps = in.byte();
    run.gaps = (gaps & 0xE0u) == 0xE0u ? gaps : 0u;
    // Tenths, as the reader's fields hold them: 0..9999.9 m/s, -273.1..9999.9 deg C.
    run.ws = static_cast<float>(in.spread(99999)) / 10.0f;
    run.wd = static_cast<int>(in.word() % 1000u);
    run.cover = static_cast<float>(in.byte() % 31u) / 10.0f;
    run.height = static_cast<int>(in.word() % 1000u);
    run.temp = static_cast<float>(static_cast<int>(in.spread(102730)) - 2731) / 10.0f;
    return run;
}

inline void store_run(Grid& grid, std::size_t cell, const RunValues& run) {
    grid.ws.cells[cell] = (run.gaps & ws_gap) != 0 ? kMissingReal : run.ws;
    grid.wd.cells[cell] = (run.gaps & wd_gap) != 0 ? kMissingInt : run.wd;
    grid.cover.cells[cell] = (run.gaps & cover_gap) != 0 ? kMissingReal : run.cover;
    grid.height.cells[cell] = (run.gaps & height_gap) != 0 ? kMissingInt : run.height;
    grid.temp.cells[cell] = (run.gaps & temp_gap) != 0 ? kMissingReal : run.temp;
}

// Resets `grid`, sets its calendar to the year decoded, and fills it from the runs.
inline YearInput decode_year(Bytes& in, Grid& grid) {
    YearInput year;
    year.year = 1900 + static_cast<int>(in.word() % 200u);
    // Latitude within 90 degrees, longitude (positive west) within 180, an offset of a
    // multiple of 15 minutes within 14 hours.
    year.site.xlat = static_cast<float>(static_cast<int>(in.spread(18000)) - 9000) / 100.0f;
    year.site.xlon = static_cast<float>(static_cast<int>(in.spread(36000)) - 18000) / 100.0f;
    year.site.utc_offset_minutes = (static_cast<int>(in.byte() % 113u) - 56) * 15;
    year.heights.rural = static_cast<float>(in.spread(999999)) / 10.0f;
    year.heights.urban = static_cast<float>(in.spread(999999)) / 10.0f;
    reset(grid);
    set_calendar_year(grid, year.year);
    const std::size_t first_run = in.mark();
    if (in.empty()) return year;  // no run: every hour missing
    RunValues run;
    unsigned left = 0;  // hours of the run still to store
    for (int month = 1; month <= kMonths; ++month) {
        for (int day = 1; day <= days_in_month(grid, month); ++day) {
            for (int hour = 1; hour <= kHours; ++hour) {
                if (left == 0) {
                    if (in.empty()) in.restart(first_run);  // the runs again
                    left = 1 + in.byte() % 48u;
                    run = decode_run(in);
                }
                store_run(grid, HourlyReal::index(month, day, hour), run);
                --left;
            }
        }
    }
    return year;
}

}  // namespace obs2met::fuzzing
