#include "logs/timestamp.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdio>
#include <random>
#include <string>

#include "base/date_time.h"

namespace ornix {
namespace {

constexpr int kYear = 2026;  // the fixed "now" of the tests

TEST(TimestampTest, MonthDecodeIsExactAndCaseSensitive) {
  constexpr std::string_view kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(i + 1, monthdecode(kNames[i]));
  for (std::string_view word : {"nov", "NOV", "Nov.", "No", "", "Novem", " Nov"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(0, monthdecode(word));
  }
}

struct Decoded {
  bool ok;
  std::string after;  // the line after decoding (separators blanked)
  std::string tag;
};

Decoded decode(const std::string& text, size_t bracket, LogEntry& entry) {
  std::string line = text;
  entry.tag = "stale";
  const bool ok = decodeTimestamp(std::span<char>(line.data(), line.size()), bracket, kYear, entry);
  return {ok, line, entry.tag.str()};
}

TEST(TimestampTest, DecodesTheStampAndTheTag) {
  struct Case {
    std::string line;
    size_t bracket;
    std::string after, tag;
    int year, month, day, hour, minute, second;
  };
  const Case kCases[] = {
      {"[05/Nov/2002:20:07:04 +0100] \"GET\n", 0, "[05 Nov 2002 20:07:04 +0100] \"GET\n", "", 2002,
       11, 5, 20, 7, 4},
      {"[17/May/2015:10:05:03] CONNECT ppp0\r\n", 0, "[17 May 2015 10:05:03] CONNECT ppp0\r\n",
       "CONNECT", 2015, 5, 17, 10, 5, 3},
      {"a b [01/Jan/2000:0:0:0]\n", 4, "a b [01 Jan 2000 0:0:0]\n", "", 2000, 1, 1, 0, 0, 0},
      {"[29/Feb/2000:23:59:59]   x", 0, "[29 Feb 2000 23:59:59]   x", "x", 2000, 2, 29, 23, 59, 59},
      {"[31 Dec 9999 23:59:59]", 0, "[31 Dec 9999 23:59:59]", "", 9999, 12, 31, 23, 59, 59},
      {"[05/Nov/2002: +20:07:04]\n", 0, "[05 Nov 2002  +20:07:04]\n", "", 2002, 11, 5, 20, 7, 4},
      // Two-digit years fall in the hundred years from 50 years before now.
      {"[05/Nov/0099:20:07:04]", 0, "[05 Nov 0099 20:07:04]", "", 1999, 11, 5, 20, 7, 4},
      {"[05/Nov/0007:20:07:04]", 0, "[05 Nov 0007 20:07:04]", "", 2007, 11, 5, 20, 7, 4},
      // The text "5.11.2002 20:0:-1" reads as 20:00, and the value follows it.
      {"[05/Nov/2002:20:00:-1]", 0, "[05 Nov 2002 20:00:-1]", "", 2002, 11, 5, 20, 0, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    LogEntry entry;
    const Decoded d = decode(c.line, c.bracket, entry);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(c.after, d.after);
    EXPECT_EQ(c.tag, d.tag);
    EXPECT_EQ(c.month, entry.month);
    EXPECT_EQ(c.day, entry.day);
    EXPECT_EQ(c.hour * 10000 + c.minute * 100 + c.second,
              entry.hour * 10000 + entry.minute * 100 + entry.second);
    EXPECT_EQ(
        encodeDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second < 0 ? 0 : c.second, 0),
        entry.time);
  }
}

TEST(TimestampTest, RejectsStampsThatDoNotConvert) {
  struct Case {
    std::string line;
    size_t bracket;
    std::string after;
  };
  const Case kCases[] = {
      {"[5/Nov/2002:20:07:04]\n", 0, "[5/ ov/ 002: 0:07:04]\n"},  // offsets shifted
      {"[05/nov/2002:20:07:04]\n", 0, "[05 nov 2002 20:07:04]\n"},
      {"[05/Nov/2002:20:07]\n", 0, "[05 Nov 2002 20:07]\n"},  // no seconds
      {"[05/Nov/2002:20:07 :04]\n", 0, "[05 Nov 2002 20:07 :04]\n"},
      {"[31/Feb/2002:20:07:04]\n", 0, "[31 Feb 2002 20:07:04]\n"},
      {"[05/Nov/2002:24:00:00]\n", 0, "[05 Nov 2002 24:00:00]\n"},
      {"[05/Nov/2002:20:60:00]\n", 0, "[05 Nov 2002 20:60:00]\n"},
      {"[05/Nov/2002:4294967316:07:04]\n", 0, "[05 Nov 2002 4294967316:07:04]\n"},  // wraps to 20
      {"[00/Nov/2002:20:07:04]\n", 0, "[00 Nov 2002 20:07:04]\n"},
      {"05/Nov/2002:20:07:04]\n", 0, "05/ ov/ 002: 0:07:04]\n"},  // no "[" where it is read
      {"[05/Nov\n", 0, "[05 Nov\n"},                              // the break is kept
      {"\n", 0, "\n"},
      {"", 0, ""},
      {"[01/Jan/2000:00:00:00]", 30, "[01/Jan/2000:00:00:00]"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    LogEntry entry;
    entry.time = 1234.5;
    const Decoded d = decode(c.line, c.bracket, entry);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(c.after, d.after);
    EXPECT_EQ("", d.tag);  // no stale tag survives
    EXPECT_EQ(1234.5, entry.time);
  }
}

// The value must be the one the date-time text conversion gives for the
// rebuilt text, bit for bit, whichever way it is computed.
TEST(TimestampTest, BitIdenticalToTheTextConversion) {
  constexpr const char* kWords[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
                                    "Aug", "Sep", "Oct", "Nov", "Dec", "Foo"};
  std::mt19937 random(2002);
  int converted = 0;
  for (int i = 0; i < 20000; ++i) {
    const int day = static_cast<int>(random() % 34);
    const int month = static_cast<int>(random() % 13);  // 12: no month
    const int year =
        random() % 8 == 0 ? static_cast<int>(random() % 200) : static_cast<int>(random() % 10000);
    const int hour = static_cast<int>(random() % 26);
    const int minute = static_cast<int>(random() % 62);
    const int second = static_cast<int>(random() % 62);
    char line[64];
    std::snprintf(line, sizeof line, "[%02d/%s/%04d:%02d:%02d:%02d +0000]", day, kWords[month],
                  year, hour, minute, second);
    char text[64];
    std::snprintf(text, sizeof text, "%d.%d.%d %d:%d:%d", day, month == 12 ? 0 : month + 1, year,
                  hour, minute, second);
    SCOPED_TRACE(line);
    double expected = -1;
    const bool expectedOk = parseDateTime(text, kYear, expected);
    LogEntry entry;
    entry.time = -1;
    std::string buffer = line;
    const bool ok = decodeTimestamp(std::span<char>(buffer.data(), buffer.size()), 0, kYear, entry);
    ASSERT_EQ(expectedOk, ok);
    ASSERT_EQ(std::bit_cast<uint64_t>(expected), std::bit_cast<uint64_t>(entry.time));
    converted += ok;
  }
  EXPECT_LT(10000, converted);  // both paths were taken, mostly the direct one
}

// One entry decodes line after line, as a scan does: the date of one line
// may be remembered, but every line's value is its own, whether the date
// changes, a bad stamp comes between or a stamp repeats a date with other
// characters around it.
TEST(TimestampTest, LinesInARowGiveTheirOwnValues) {
  struct Case {
    std::string line;
    bool ok;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  };
  const Case kCases[] = {
      {"[05/Nov/2002:20:07:04 +0100]", true, 2002, 11, 5, 20, 7, 4},
      {"[05/Nov/2002:20:07:05 +0100]", true, 2002, 11, 5, 20, 7, 5},
      {"[06/Nov/2002:00:00:00 +0100]", true, 2002, 11, 6, 0, 0, 0},  // the date changes
      {"[05/Nov/2002:23:59:59 +0100]", true, 2002, 11, 5, 23, 59, 59},  // and back
      {"[05/Nov/2002:24:00:00 +0100]", false},  // the same date, a bad time
      {"[31/Nov/2002:10:00:00 +0100]", false},  // a bad date after a good one
      {"[05/Nov/2002:10:00:00 +0100]", true, 2002, 11, 5, 10, 0, 0},
      {"[31/Nov/2002:10:00:00 +0100]", false},  // still bad the second time
      {"[05/nov/2002:10:00:00 +0100]", false},
      {"[05/Nov/2002:10:00:01 +0100]", true, 2002, 11, 5, 10, 0, 1},
      {"[05/Nov/0099:10:00:00]", true, 99, 11, 5, 10, 0, 0},  // 1999: from the current year
      {"[05/Nov/0099:10:00:01]", true, 99, 11, 5, 10, 0, 1},
      {"[05/Nov/2002 10:00:02]", true, 2002, 11, 5, 10, 0, 2},  // blanks in place of separators
      {"[05/Nov/2002:9:00:03]", true, 2002, 11, 5, 9, 0, 3},     // no fixed layout
      {"[05/Nov/2002:10:00:04 +0100]", true, 2002, 11, 5, 10, 0, 4},
      {"[29/Feb/2000:10:00:00]", true, 2000, 2, 29, 10, 0, 0},
      {"[29/Feb/2001:10:00:00]", false},
      {"[29/Feb/2000:10:00:01]", true, 2000, 2, 29, 10, 0, 1},
      // The clock of a second is remembered with its date.
      {"[29/Feb/2000:10:00:01 +0100]", true, 2000, 2, 29, 10, 0, 1},  // the same second again
      {"[01/Mar/2000:10:00:01]", true, 2000, 3, 1, 10, 0, 1},  // the same clock, another date
      {"[01/Mar/2000:10:00:012]", true, 2000, 3, 1, 10, 0, 12},  // the same bytes and a digit
      {"[01/Mar/2000:10:00:01]", true, 2000, 3, 1, 10, 0, 1},
      {"[01/Mar/2000:24:00:01]", false},
      {"[01/Mar/2000:10:00:01]", true, 2000, 3, 1, 10, 0, 1},  // after a bad line
      {"[01/Mar/0099:10:00:01]", true, 99, 3, 1, 10, 0, 1},      // 1999, read through the text
      {"[01/Mar/2000:10:00:01]", true, 2000, 3, 1, 10, 0, 1},
      {"[01/Mar/2000 10:00:01]", true, 2000, 3, 1, 10, 0, 1},  // a blank before the clock
  };
  LogEntry entry;
  entry.time = -1;
  double previous = entry.time;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    const Decoded d = decode(c.line, 0, entry);
    ASSERT_EQ(c.ok, d.ok);
    if (!c.ok) {
      EXPECT_EQ(previous, entry.time);
      continue;
    }
    EXPECT_EQ(c.year, entry.year);
    EXPECT_EQ(c.month, entry.month);
    EXPECT_EQ(c.day, entry.day);
    EXPECT_EQ(c.hour * 10000 + c.minute * 100 + c.second,
              entry.hour * 10000 + entry.minute * 100 + entry.second);
    char text[64];
    std::snprintf(text, sizeof text, "%d.%d.%d %d:%d:%d", c.day, c.month, c.year, c.hour,
                  c.minute, c.second);
    double expected = -1;
    ASSERT_TRUE(parseDateTime(text, kYear, expected));
    EXPECT_EQ(std::bit_cast<uint64_t>(expected), std::bit_cast<uint64_t>(entry.time));
    previous = entry.time;
  }
}

// The same bit identity for a run of stamps through one entry, with few
// distinct dates so that most lines repeat the date of a line before.
TEST(TimestampTest, BitIdenticalLineAfterLine) {
  constexpr const char* kWords[] = {"Feb", "Nov", "Dec", "Foo"};
  std::mt19937 random(1989);
  LogEntry entry;
  entry.time = -1;
  int converted = 0;
  for (int i = 0; i < 20000; ++i) {
    const int day = 27 + static_cast<int>(random() % 6);  // 27 to 32
    const int month = static_cast<int>(random() % 4);
    const int year = random() % 16 == 0 ? 99 : 2000 + static_cast<int>(random() % 2);
    const int hour = static_cast<int>(random() % 25);
    const int minute = static_cast<int>(random() % 61);
    const int second = static_cast<int>(random() % 60);
    char line[64];
    std::snprintf(line, sizeof line, "[%02d/%s/%04d:%02d:%02d:%02d +0000]", day, kWords[month],
                  year, hour, minute, second);
    char text[64];
    std::snprintf(text, sizeof text, "%d.%d.%d %d:%d:%d", day,
                  month == 3 ? 0 : std::array{2, 11, 12}[month], year, hour, minute, second);
    SCOPED_TRACE(line);
    double expected = entry.time;
    const bool expectedOk = parseDateTime(text, kYear, expected);
    std::string buffer = line;
    const bool ok = decodeTimestamp(std::span<char>(buffer.data(), buffer.size()), 0, kYear, entry);
    ASSERT_EQ(expectedOk, ok);
    ASSERT_EQ(std::bit_cast<uint64_t>(expected), std::bit_cast<uint64_t>(entry.time));
    converted += ok;
  }
  EXPECT_LT(5000, converted);
}

// Stamps with stray characters read as the C library's sscanf reads them
// with the pattern "[%d %s %d %d:%d:%d] %s", here the reference.
TEST(TimestampTest, ReadsAsTheScanfPatternDoes) {
  constexpr char kStray[] = {' ', '5', '+', '-', ':', ']', 'x', '\t', '0'};
  std::mt19937 random(4);
  for (int i = 0; i < 20000; ++i) {
    std::string line = random() % 2 ? "[05/Nov/2002:20:07:04 +0100] CONNECT x\n"
                                    : "[28/Feb/1999:23:59:09] DISCONNECT\n";
    for (int k = static_cast<int>(random() % 3); k > 0; --k) {
      line[random() % 24] = kStray[random() % sizeof kStray];
    }
    SCOPED_TRACE(line);
    std::string reference = line;
    for (const size_t at : {3, 7, 12}) reference[at] = ' ';
    int d = 0, y = 0, h = 0, mi = 0, se = 0;
    char word[64] = "", tag[64] = "";
    const int read = std::sscanf(reference.c_str(), "[%d %63s %d %d:%d:%d] %63s", &d, word, &y, &h,
                                 &mi, &se, tag);
    char text[96];
    std::snprintf(text, sizeof text, "%d.%d.%d %d:%d:%d", d, monthdecode(word), y, h, mi, se);
    double expected = -1;
    const bool expectedOk = read >= 6 && parseDateTime(text, kYear, expected);

    LogEntry entry;
    entry.time = -1;
    const bool ok = decodeTimestamp(std::span<char>(line.data(), line.size()), 0, kYear, entry);
    ASSERT_EQ(expectedOk, ok);
    EXPECT_EQ(reference, line);
    EXPECT_EQ(std::bit_cast<uint64_t>(expected), std::bit_cast<uint64_t>(entry.time));
    if (read >= 6) {
      EXPECT_EQ(read == 7 ? tag : "", entry.tag.str());
      EXPECT_EQ(d * 10000 + h * 100 + se, entry.day * 10000 + entry.hour * 100 + entry.second);
    }
  }
}

TEST(TimestampTest, PeriodIncludesBothEnds) {
  EXPECT_TRUE(inPeriod(1.0, 1.0, 2.0));
  EXPECT_TRUE(inPeriod(2.0, 1.0, 2.0));
  EXPECT_FALSE(inPeriod(0.999, 1.0, 2.0));
  EXPECT_FALSE(inPeriod(2.001, 1.0, 2.0));
}

}  // namespace
}  // namespace ornix
