/*
 * Checks the conversions in both directions: tables of texts go through parseDateTime, known days
 * through encodeDate, random dates through an encode and decode round trip, and days on both sides
 * of the origin through dayOfWeek.
 */
#include "base/date_time.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace ornix {
namespace {

constexpr int kYear = 2002;

TEST(DateTimeTest, AcceptsTheTextForms) {
  struct Case {
    std::string_view text;
    int year, month, day, hour, minute, second, ms;
  };
  constexpr Case kCases[] = {
      {"1.04.2000 23:00:05", 2000, 4, 1, 23, 0, 5, 0},
      {"1.04.2000 23:00:05 x", 2000, 4, 1, 23, 0, 5, 0},  // rest after a time ignored
      {"1.04", kYear, 4, 1, 0, 0, 0, 0},                   // the current year
      {"1.04.", kYear, 4, 1, 0, 0, 0, 0},
      {"01.01.2000 00:00:00", 2000, 1, 1, 0, 0, 0, 0},
      {"31.12.2100", 2100, 12, 31, 0, 0, 0, 0},
      {"  5 . 11 . 2002  20:7:4", 2002, 11, 5, 20, 7, 4, 0},
      {"5.11.2002.", 2002, 11, 5, 0, 0, 0, 0},
      {"5.11.5", 2005, 11, 5, 0, 0, 0, 0},   // two-digit years: 1952..2051 in 2002
      {"5.11.60", 1960, 11, 5, 0, 0, 0, 0},
      {"5.11.51", 2051, 11, 5, 0, 0, 0, 0},
      {"5.11.52", 1952, 11, 5, 0, 0, 0, 0},
      {"5.11.005", 5, 11, 5, 0, 0, 0, 0},    // three digits: as written
      {"29.2.2000", 2000, 2, 29, 0, 0, 0, 0},
      {"1.1.2000 7", 2000, 1, 1, 7, 0, 0, 0},
      {"1.1.2000 7:05", 2000, 1, 1, 7, 5, 0, 0},
      {"1.1.2000 7:05:09.250", 2000, 1, 1, 7, 5, 9, 250},
      {"1.1.2000 7:05 PM", 2000, 1, 1, 19, 5, 0, 0},
      {"1.1.2000 12:05 am", 2000, 1, 1, 0, 5, 0, 0},
      {"1.1.2000 pm 12:05", 2000, 1, 1, 12, 5, 0, 0},
      {"1.1.2000 23:", 2000, 1, 1, 23, 0, 0, 0},  // a colon without minutes is not read
      {"23:00", 1899, 12, 30, 23, 0, 0, 0},       // a time alone
      {" 7:30:15 ", 1899, 12, 30, 7, 30, 15, 0},
      {"7 PM", 1899, 12, 30, 19, 0, 0, 0},
      {"1", 1899, 12, 30, 1, 0, 0, 0},  // hours alone are a time
      {"1.1.10000", 1000, 1, 1, 0, 0, 0, 0},  // a number stops at four digits; "0" is 00:00
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    double value = -1;
    ASSERT_TRUE(parseDateTime(c.text, kYear, value));
    // The doubles can be compared exactly because the parser and encodeDateTime form the value by
    // the same formula.
    EXPECT_EQ(encodeDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second, c.ms), value);
  }
}

TEST(DateTimeTest, RejectsInvalidTexts) {
  // Each text must fail twice, as a date and as a time alone. "1.1.2000 24:00" fails on hour 24;
  // the second try reads "1" as an hour but stops at the dot, short of the end. In "1:00:00.1000"
  // the fourth digit is still taken, giving 1000 milliseconds, one past the range.
  constexpr std::string_view kCases[] = {
      "",        "   ",         "31.02.2000",    "29.2.2001",  "1.13.2000",
      "0.1.2000", "1.1.2000 24:00", "1.1.2000 23:60", "1.1.2000 1:00:60",
      "1.1.2000 1:00:00.1000", "1.1.2000 x", "1.1.2000 13:00 PM", "1.1.2000 0:10 AM",
      "-1.1.2000", "23:00 x",   "abc",           "5.0.2002 20:7:4",
      "32.1.2000",
  };
  for (std::string_view text : kCases) {
    SCOPED_TRACE(text);
    // The 42 must survive, since a failed parse leaves the result alone.
    double value = 42;
    EXPECT_FALSE(parseDateTime(text, kYear, value));
    EXPECT_EQ(42, value);
  }
}

TEST(DateTimeTest, DayCountStartsOn30December1899) {
  EXPECT_EQ(0, encodeDate(1899, 12, 30));
  EXPECT_EQ(2, encodeDate(1900, 1, 1));
  EXPECT_EQ(36526, encodeDate(2000, 1, 1));
  EXPECT_EQ(-1, encodeDate(1899, 12, 29));
}

TEST(DateTimeTest, DecodeInvertsEncode) {
  // The fixed seed repeats the same dates in each run.
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    const int year = 1 + static_cast<int>(random() % 9999);
    const int month = 1 + static_cast<int>(random() % 12);
    // Days stop at 28, which exists in every month, as encodeDate needs a valid date.
    const int day = 1 + static_cast<int>(random() % 28);
    const int hour = static_cast<int>(random() % 24);
    const int minute = static_cast<int>(random() % 60);
    const int second = static_cast<int>(random() % 60);
    // The time is stored as a binary fraction of a day, so the exact match relies on
    // decodeDateTime rounding to the millisecond; cutting off instead could lose a second.
    const CivilDateTime t =
        decodeDateTime(encodeDateTime(year, month, day, hour, minute, second, 0));
    ASSERT_EQ(year, t.year);
    ASSERT_EQ(month, t.month);
    ASSERT_EQ(day, t.day);
    ASSERT_EQ(hour, t.hour);
    ASSERT_EQ(minute, t.minute);
    ASSERT_EQ(second, t.second);
  }
}

TEST(DateTimeTest, DayOfWeekIsIso) {
  EXPECT_EQ(6, dayOfWeek(0));                                // Saturday 30.12.1899
  EXPECT_EQ(1, dayOfWeek(encodeDate(2026, 12, 21)));         // a Monday
  EXPECT_EQ(7, dayOfWeek(encodeDate(2026, 12, 27) + 0.75));  // Sunday evening
  // A day before the origin: (-1 + 5) % 7 is 4, and adding 1 gives 5.
  EXPECT_EQ(5, dayOfWeek(-1));                               // Friday 29.12.1899
}

}  // namespace
}  // namespace ornix
