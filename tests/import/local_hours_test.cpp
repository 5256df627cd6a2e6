// The hour rule (local standard time rounded to the nearest hour, 00:00 being hour 24 of
// the day before) and the choice of one report per hour, across midnight, a month end,
// 29 February and a year end, with the offsets -8, 0, +5:30 and +9. Expected hours are
// worked out by hand: local = UTC + offset, then rounded.
#include "import/local_hours.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "import/line_text.hpp"

namespace obs2met::import {
namespace {

// Checks the mapping from UTC minutes and an offset to a record hour, then checks which report an
// hour keeps. Time strings go through utc() to minutes since 1970; the first test turns these into
// a record's date and hour, while choose_hours() feeds them to an HourTable in the order given and
// reads the surviving reports back hour by hour. Because that order can decide between reports of
// the same time, the lists must not be sorted. Each report carries a numeric tag, so a test can
// tell which one survived and that the losers were counted.
constexpr int kMinus8 = -8 * 60;
// An offset that is no whole hour shows that the offset is added before rounding: 18:59 UTC is
// 00:29 local and belongs to hour 24, whereas rounding 18:59 to 19:00 first would give 00:30 and
// so hour 1.
constexpr int kPlus5h30 = 5 * 60 + 30;
constexpr int kPlus9 = 9 * 60;

// "YYYYMMDDHHMM" in UTC.
std::int64_t utc(std::string_view t) {
    // The fields are cut at fixed positions, so a time needs all twelve digits, leading zeros
    // included.
    const auto minutes = minutes_since_epoch(
        digits_value(t.substr(0, 4)), digits_value(t.substr(4, 2)), digits_value(t.substr(6, 2)),
        digits_value(t.substr(8, 2)), digits_value(t.substr(10, 2)));
    // A mistyped time fails the test here but does not stop it; the 0 returned below lets the
    // remaining cases run.
    EXPECT_TRUE(minutes.has_value()) << t;
    return minutes.value_or(0);
}

// "YYYY M D H" of a record.
std::string text_of(const RecordTime& time) {
    // Numbers are joined by single spaces without padding, so the expected texts must be written
    // the same way: "2001 7 4 14".
    return std::to_string(time.date.year) + " " + std::to_string(time.date.month) + " " +
           std::to_string(time.date.day) + " " + std::to_string(time.hour);
}

TEST(HourRule, LocalHourOfAReport) {
    struct Case {
        std::string_view utc;
        int offset;
        std::string_view record;  // year month day hour
    };
    // Most cases sit in pairs on either side of a limit. At +5:30, 18:59 UTC on 30 June is 00:29
    // on 1 July, which rounds down to midnight and so is hour 24 of 30 June; one minute later it
    // is 00:30, which rounds up to hour 1 of 1 July.
    const Case cases[] = {
        // the rule's own examples: 13:53 -> 14, 14:00 -> 14, 14:20 -> 14, 14:35 -> 15
        {"200107041353", 0, "2001 7 4 14"},
        {"200107041400", 0, "2001 7 4 14"},
        {"200107041420", 0, "2001 7 4 14"},
        {"200107041435", 0, "2001 7 4 15"},
        {"200107041429", 0, "2001 7 4 14"},
        {"200107041430", 0, "2001 7 4 15"},  // minute 30 rounds up
        // midnight: 00:00 is hour 24 of the day before, 00:30 hour 1
        {"200107042340", 0, "2001 7 4 24"},
        {"200107050000", 0, "2001 7 4 24"},
        {"200107050029", 0, "2001 7 4 24"},
        {"200107050030", 0, "2001 7 5 1"},
        // -8: 07:53 UTC is 23:53 of the day before
        {"200107050753", kMinus8, "2001 7 4 24"},
        {"200107050830", kMinus8, "2001 7 5 1"},
        {"200107051952", kMinus8, "2001 7 5 12"},
        // month end: 31 January, 30 June, 30 April
        {"200102010740", kMinus8, "2001 1 31 24"},
        {"200106301800", kPlus5h30, "2001 6 30 24"},  // 23:30 local rounds up to midnight
        {"200106301859", kPlus5h30, "2001 6 30 24"},  // 00:29 local
        {"200106301900", kPlus5h30, "2001 7 1 1"},    // 00:30 local
        {"200104301455", kPlus9, "2001 4 30 24"},     // 23:55 local
        // 29 February and the day after it, and a common year's 28 February
        {"200003010010", 0, "2000 2 29 24"},
        {"200403010745", kMinus8, "2004 2 29 24"},
        {"200402291440", kPlus9, "2004 2 29 24"},  // 23:40 local
        {"200402291530", kPlus9, "2004 3 1 1"},    // 00:30 local
        {"200103010000", 0, "2001 2 28 24"},
        {"200402281830", kPlus5h30, "2004 2 28 24"},  // 00:00 local
        {"200402281900", kPlus5h30, "2004 2 29 1"},   // 00:30 local
        // year end
        {"200201010753", kMinus8, "2001 12 31 24"},
        {"200201010830", kMinus8, "2002 1 1 1"},
        {"200112311500", kPlus9, "2001 12 31 24"},
        {"200112311531", kPlus9, "2002 1 1 1"},
        {"200112311829", kPlus5h30, "2001 12 31 24"},  // 23:59 local
        {"200012311530", kPlus9, "2001 1 1 1"},        // leap year's last day, 00:30 local
        {"200101010000", kMinus8, "2000 12 31 16"},
        // before 1970 the same
        {"196912312345", 0, "1969 12 31 24"},
        {"196901010800", kMinus8, "1968 12 31 24"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text_of(record_time(local_hour(utc(c.utc), c.offset))), c.record)
            << c.utc << " offset " << c.offset;
    }
}

TEST(HourRule, ArchiveTimesOfTheCalendarOnly) {
    EXPECT_TRUE(minutes_since_epoch(2000, 2, 29, 23, 59));
    EXPECT_TRUE(minutes_since_epoch(1970, 1, 1, 0, 0));
    // Pins both the unit and the zero point: one day and one minute after the start of 1970 is
    // 1441.
    EXPECT_EQ(*minutes_since_epoch(1970, 1, 2, 0, 1), 24 * 60 + 1);
    // Times before 1970 are negative, so code that divides them into hours or days must round
    // towards the earlier one, not towards zero.
    EXPECT_EQ(*minutes_since_epoch(1969, 12, 31, 23, 0), -60);
    EXPECT_FALSE(minutes_since_epoch(2001, 2, 29, 0, 0));
    // 1900 is divisible by 4 but is no leap year, unlike 2000 above, since a century year must be
    // divisible by 400.
    EXPECT_FALSE(minutes_since_epoch(1900, 2, 29, 0, 0));
    EXPECT_FALSE(minutes_since_epoch(2001, 4, 31, 0, 0));
    EXPECT_FALSE(minutes_since_epoch(2001, 13, 1, 0, 0));
    EXPECT_FALSE(minutes_since_epoch(2001, 0, 1, 0, 0));
    // Hour 24 exists in records only; in an archive time midnight is 00:00 of the new day.
    EXPECT_FALSE(minutes_since_epoch(2001, 1, 1, 24, 0));
    EXPECT_FALSE(minutes_since_epoch(2001, 1, 1, 0, 60));
}

// A report of a case: its UTC time, its kind and a tag (carried in the temperature field)
// to tell which one was chosen.
struct In {
    std::string_view utc;
    std::string_view kind;  // "" routine, "SPECI", "COR"
    // Must differ between the reports of one case, or the test could not tell them apart, and must
    // fit the 16 bits of the temperature field.
    int tag;
};
struct Out {
    std::string_view record;
    int tag;
};

// What the reduction of the reports, in the order read, leaves.
struct HourRecord {
    std::int64_t hour = 0;
    Fields fields;
};
struct Choice {
    std::vector<HourRecord> hours;  // the hours holding a report, in time order
    // Reports that lost to another with the very same UTC time.
    std::int64_t same_time = 0;
    // Reports that lost to one of another time within the same hour.
    std::int64_t not_chosen = 0;
};

// Adds the reports strictly in the given order, then copies the kept fields out, so the result
// does not depend on the table, which ends with this function.
Choice choose_hours(const std::vector<In>& ins, int offset) {
    HourTable table(offset);
    Choice choice;
    for (const In& in : ins) {
        TimedReport report;
        report.utc_minutes = utc(in.utc);
        report.special = in.kind == "SPECI";
        report.correction = in.kind == "COR";
        report.fields.temperature = static_cast<std::int16_t>(in.tag);
        // Each outcome other than a new hour means exactly one report was lost, either the new one
        // or the one held before, so one count per call is enough.
        switch (table.add(report)) {
            case HourTable::Outcome::took_new_hour:
                break;
            case HourTable::Outcome::took_the_hour:
            case HourTable::Outcome::gave_way:
                ++choice.not_chosen;
                break;
            case HourTable::Outcome::replaced:
            case HourTable::Outcome::dropped:
                ++choice.same_time;
                break;
        }
    }
    // The first and last hour are asked for only when some hour is held.
    if (table.empty()) return choice;
    for (std::int64_t hour = table.first_hour(); hour <= table.last_hour(); ++hour) {
        // Hours between the first and the last may have no report; find() then gives null and the
        // hour is skipped.
        if (const HeldReport* held = table.find(hour)) choice.hours.push_back({hour, held->fields});
    }
    return choice;
}

TEST(HourChoice, OneReportPerHour) {
    struct Case {
        std::string_view what;
        int offset;
        std::vector<In> reports;  // in the order read
        std::vector<Out> chosen;
    };
    // Distance is measured in local time from the full hour. At +5:30 the reports of 18:10 and
    // 18:45 UTC are 23:40 and 00:15 local, 20 and 15 minutes from midnight, so tag 2 wins hour 24
    // although its local date is already 1 July.
    const Case cases[] = {
        {"a routine report before a SPECI nearer to the hour",
         0,
         {{"200107041340", "", 1}, {"200107041400", "SPECI", 2}},
         {{"2001 7 4 14", 1}}},
        {"of two SPECIs the nearer",
         0,
         {{"200107041410", "SPECI", 1}, {"200107041356", "SPECI", 2}},
         {{"2001 7 4 14", 2}}},
        {"the nearest to the hour, read in any order",
         0,
         {{"200107041355", "", 2}, {"200107041340", "", 1}, {"200107041425", "", 3}},
         {{"2001 7 4 14", 2}}},
        {"equally near: the later one",
         0,
         {{"200107041420", "", 2}, {"200107041340", "", 1}},
         {{"2001 7 4 14", 2}}},
        {"a COR replaces the report of the same time read before it",
         0,
         {{"200107041353", "", 1}, {"200107041353", "COR", 2}},
         {{"2001 7 4 14", 2}}},
        {"a report read after a COR of the same time does not replace it",
         0,
         {{"200107041353", "COR", 1}, {"200107041353", "", 2}},
         {{"2001 7 4 14", 1}}},
        {"of two reports of the same time the one read later",
         0,
         {{"200107041353", "", 1}, {"200107041353", "", 2}},
         {{"2001 7 4 14", 2}}},
        {"a SPECI read later at the same time as a routine report replaces it",
         0,
         {{"200107041353", "", 1}, {"200107041353", "SPECI", 2}, {"200107041420", "", 3}},
         {{"2001 7 4 14", 3}}},
        {"across midnight at -8 and the year end: 07:40 and 08:10 UTC are hour 24 of 31 "
         "December",
         kMinus8,
         {{"200201010810", "", 2}, {"200201010740", "", 1}, {"200201010831", "", 3}},
         {{"2001 12 31 24", 2}, {"2002 1 1 1", 3}}},
        {"across midnight at +5:30 at a month end",
         kPlus5h30,
         {{"200106301810", "", 1}, {"200106301845", "", 2}, {"200106301725", "", 3}},
         {{"2001 6 30 23", 3}, {"2001 6 30 24", 2}}},
        {"29 February at +9",
         kPlus9,
         {{"200402291440", "", 1}, {"200402291455", "SPECI", 2}, {"200402291540", "", 3}},
         {{"2004 2 29 24", 1}, {"2004 3 1 1", 3}}},
        {"the hours with a report only, in time order",
         0,
         {{"200112312350", "", 3}, {"200112310950", "", 1}, {"200112311455", "", 2}},
         {{"2001 12 31 10", 1}, {"2001 12 31 15", 2}, {"2001 12 31 24", 3}}},
    };
    for (const Case& c : cases) {
        const Choice choice = choose_hours(c.reports, c.offset);
        std::vector<std::string> got;
        std::vector<std::string> want;
        for (const HourRecord& hour : choice.hours) {
            got.push_back(text_of(record_time(hour.hour)) + " #" +
                          std::to_string(hour.fields.temperature));
        }
        for (const Out& out : c.chosen) {
            want.push_back(std::string(out.record) + " #" + std::to_string(out.tag));
        }
        EXPECT_EQ(got, want) << c.what;
        // For the case with a SPECI at the time of a routine report, one is lost at the same time,
        // one to the nearer-in-rank 14:20 report, and one is chosen: 1 + 1 + 1 = 3 reports read.
        EXPECT_EQ(choice.same_time + choice.not_chosen + static_cast<std::int64_t>(got.size()),
                  static_cast<std::int64_t>(c.reports.size()))
            << c.what << ": every report is chosen or counted as given way";
    }
}

// Tag 2 replaces tag 1 and tag 3 is dropped after the correction, which makes two of the same
// time; the SPECI of 14:10 gives way to the held report, which makes one not chosen; 15:20 opens
// hour 15.
TEST(HourChoice, CountsWhyReportsGaveWay) {
    const Choice choice = choose_hours({{"200107041353", "", 1},
                                        {"200107041353", "COR", 2},
                                        {"200107041353", "", 3},
                                        {"200107041410", "SPECI", 4},
                                        {"200107041520", "", 5}},
                                       0);
    EXPECT_EQ(choice.same_time, 2);
    EXPECT_EQ(choice.not_chosen, 1);
    // Stops the test on a wrong size, because the lines below index both hours.
    ASSERT_EQ(choice.hours.size(), 2u);
    EXPECT_EQ(choice.hours[0].fields.temperature, 2);
    EXPECT_EQ(choice.hours[1].fields.temperature, 5);
}

}  // namespace
}  // namespace obs2met::import
