/*
 * Checks the date conversions against known day numbers as well as by round trips, since a round
 * trip alone would miss an error that both directions share. The span test sends one cursor
 * through a fine rising sweep and then jumps around with it, so both ways of moving the cursor are
 * exercised.
 */
#include "genlogs/calendar.h"

#include <gtest/gtest.h>

#include <string>

#include "genlogs/log_test_util.h"

namespace ornix::genlogs {
namespace {

TEST(CalendarTest, StampsOfDaysAcrossMonthsYearsAndLeapDays) {
  struct Case {
    CivilDate date;
    int64_t days;  // since 1 January 1970
    int second;    // of the day
    std::string_view stamp;
  };
  // 2000 is a leap year although it is a century, and 2100 is not, so the two cases cover both
  // sides of the 400-year rule. 86399 is the last second of a day.
  constexpr Case kCases[] = {
      {{1970, 1, 1}, 0, 0, "[01/Jan/1970:00:00:00"},
      {{2000, 2, 29}, 11016, 86399, "[29/Feb/2000:23:59:59"},
      {{2015, 5, 1}, 16556, 3600, "[01/May/2015:01:00:00"},
      {{2026, 12, 14}, 20801, 45296, "[14/Dec/2026:12:34:56"},
      {{2100, 3, 1}, 47541, 59, "[01/Mar/2100:00:00:59"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.stamp);
    EXPECT_EQ(c.days, daysFromCivil(c.date));
    const CivilDate back = civilFromDays(c.days);
    EXPECT_EQ(c.date.year, back.year);
    EXPECT_EQ(c.date.month, back.month);
    EXPECT_EQ(c.date.day, back.day);
    char stamp[kStampLength];
    formatStamp(c.days * kSecondsPerDay + c.second, stamp);
    // The buffer has no room for a terminating null and formatStamp writes none, so the view needs
    // its length.
    EXPECT_EQ(c.stamp, std::string_view(stamp, kStampLength));
  }
}

TEST(CalendarTest, EveryDayOfFourYearsRoundTripsThroughTheStamp) {
  const int64_t first = daysFromCivil({2023, 1, 1});
  // The 1464 days cover 2023 to 2026, 1461 days with 29 February 2024 among them, and run three
  // days into 2027. Second 43210 is 12:00:10.
  for (int64_t day = first; day < first + 4 * 366; ++day) {
    char stamp[kStampLength];
    formatStamp(day * kSecondsPerDay + 43210, stamp);
    ASSERT_EQ(day * kSecondsPerDay + 43210,
              testing::stampSeconds(std::string_view(stamp, kStampLength)))
        << std::string_view(stamp, kStampLength);
  }
}

TEST(CalendarTest, IsoDates) {
  int64_t days = -1;
  EXPECT_TRUE(parseIsoDate("2026-12-14", days));
  EXPECT_EQ(20801, days);
  EXPECT_TRUE(parseIsoDate("2024-02-29", days));
  // "14.12.2026" has the right length and fails on the dashes; "1899-12-31" is a real date, but
  // before the first accepted year.
  for (std::string_view bad : {"2023-02-29", "2026-13-01", "2026-00-10", "2026-1-14", "14.12.2026",
                               "2026-12-14x", "", "1899-12-31", "2026-12-32"}) {
    SCOPED_TRACE(bad);
    // Reset each time, so that a rejected text which still wrote a value would be noticed.
    days = -1;
    EXPECT_FALSE(parseIsoDate(bad, days));
    EXPECT_EQ(-1, days);
  }
}

TEST(CalendarTest, SettingsDate) {
  char text[32];
  const size_t n = formatSettingsDate(20807 * kSecondsPerDay + 86399, text);
  EXPECT_EQ("20.12.2026 23:59:59", std::string_view(text, n));
}

// A week from Monday 14 December 2026: the weekdays carry 5 / 5.4 of the
// traffic, the office hours most of a day's.
TEST(TimeSpanTest, TrafficRunsForwardThroughWeekdaysAndQuietWeekends) {
  const int64_t monday = 20801;
  const TimeSpan span(monday, 7);
  EXPECT_EQ(monday * kSecondsPerDay, span.first());
  EXPECT_EQ((monday + 7) * kSecondsPerDay - 1, span.last());
  size_t hour = 0;
  int64_t previous = span.first();
  for (int i = 0; i <= 100000; ++i) {
    const int64_t t = span.at(i / 100000.0, hour);
    ASSERT_LE(previous, t) << i;
    ASSERT_LE(t, span.last());
    previous = t;
  }
  EXPECT_EQ(span.first(), span.at(0, hour));
  const int64_t friday = monday + 4;
  // The weekdays end at 5 / 5.4, about 0.926, so 0.92 still falls on Friday and 0.93 no longer
  // does.
  EXPECT_EQ(friday, span.at(0.92, hour) / kSecondsPerDay);
  EXPECT_LE(friday + 1, span.at(0.93, hour) / kSecondsPerDay);  // Saturday
  // Half of Monday's traffic is in by early afternoon.
  const int64_t noonish = span.at(0.5 / 5.4, hour) - monday * kSecondsPerDay;
  // Half of Monday's 117 is 58.5. The hours up to noon bring 52, and the remaining 6.5 of the 7
  // for the next hour lead to about 12:55.
  EXPECT_LT(11 * 3600, noonish);
  EXPECT_GT(15 * 3600, noonish);
  // A cursor left behind by a later call still gives the same answer.
  size_t fresh = 0;
  EXPECT_EQ(span.at(0.3, fresh), span.at(0.3, hour));
}

}  // namespace
}  // namespace ornix::genlogs
