#include "report/number_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/out_buffer.h"

namespace ornix {
namespace {

TEST(NumberFormatTest, KilobyteAndMegabyteTexts) {
  struct Case {
    // Chooses mbText over kbText; both run with 1024 as kb.
    bool mb;
    long double bytes;
    std::string_view text;
  };
  constexpr Case kCases[] = {
      {false, 0, "         0"},
      {false, 511, "         0"},
      {false, 512, "         1"},  // 0.5 rounds up
      {false, 1536, "         2"},
      {false, 2560, "         3"},  // 2.5 rounds away from zero, not to even
      {false, 1264196608, " 1 234 567"},
      {false, 12641974272.0L, "12 345 678"},
      {false, 126419751936.0L, "123 456 789"},  // wider than 10, not cut
      {false, -1536, "        -2"},
      {false, -511, "         0"},  // rounds to zero: no sign
      {true, 0, "       0.000"},
      {true, 5120, "       0.005"},
      {true, 65536, "       0.063"},  // 0.0625 rounds up
      {true, 1048576, "       1.000"},
      {true, 1048576.0L * 1536, "   1 536.000"},
  };
  for (const Case& c : kCases) {
    // Names the failing case by its value; the narrowing to double affects this message only.
    SCOPED_TRACE(static_cast<double>(c.bytes));
    EXPECT_EQ(c.text, c.mb ? mbText(c.bytes, 1024) : kbText(c.bytes, 1024));
  }
}

// The whole-number writers give the texts of the 80-bit ones, whichever
// path they take: every kb a power of two (from the integers) or not (the
// 80-bit path), negatives and the ends of the range.
TEST(NumberFormatTest, WholeByteCountsWriteTheTextsOfTheirValues) {
  std::vector<int64_t> counts = {
      0,    1,    9,  511,  512,   513,       1023,      1024,           1535,
      1536, 2560, -1, -512, -1536, INT64_MIN, INT64_MAX, INT64_MAX - 511};
  // Near the halves of a kilobyte, where the whole part has 1 to 16 digits:
  // the 18 digits printf keeps decide the last ones.
  for (int64_t whole = 1; whole < (int64_t{1} << 53); whole = whole * 10 + 9) {
    for (const int64_t below : {0, 1, 511, 512, 513, 1023}) counts.push_back(whole * 1024 + below);
  }
  for (int shift = 0; shift < 63; ++shift) counts.push_back(int64_t{1} << shift);
  for (const int64_t bytes : counts) {
    for (const int32_t kb : {1, 2, 1000, 1024, 4096, 1 << 30}) {
      SCOPED_TRACE(testing::Message() << bytes << " / " << kb);
      OutBuffer kbOut;
      writeWholeKbText(kbOut, bytes, kb);
      EXPECT_EQ(kbText(static_cast<long double>(bytes), kb), kbOut.text());
    }
    OutBuffer grouped;
    writeWholeGrouped(grouped, bytes, 10);
    EXPECT_EQ(groupedNumber(static_cast<long double>(bytes), 0, 10), grouped.text()) << bytes;
  }
}

TEST(NumberFormatTest, GroupedNumberRounding) {
  struct Case {
    long double value;
    int decimals;
    int width;
    std::string_view text;
  };
  constexpr Case kCases[] = {
      {0.5L, 0, 0, "1"},
      {1.5L, 0, 0, "2"},
      {2.5L, 0, 0, "3"},
      {0.4L, 0, 0, "0"},
      {999.9995L, 3, 0, "1 000.000"},  // the carry runs past the first digit
      {0.0004L, 3, 0, "0.000"},
      {0.00051L, 3, 0, "0.001"},
      {1234.5L, 1, 0, "1 234.5"},
      {1e17L, 0, 0, "100 000 000 000 000 000"},
      {1023, 0, 10, "     1 023"},
      {-0.0L, 2, 6, "  0.00"},
      {__builtin_infl(), 0, 10, "       inf"},
      {-__builtin_infl(), 3, 12, "        -inf"},
      {__builtin_nanl(""), 0, 10, "       nan"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    EXPECT_EQ(c.text, groupedNumber(c.value, c.decimals, c.width));
  }
}

TEST(NumberFormatTest, PercentTakesZeroBaseAsOne) {
  EXPECT_EQ(0.0L, percentOf(0, 0));
  EXPECT_EQ(500.0L, percentOf(5, 0));
  // The quotient is exactly 0.5, so comparing for equality holds here.
  EXPECT_EQ(50.0L, percentOf(1536000, 3072000));
}

TEST(NumberFormatTest, DateTimeTextShowsTimeOnlyWhenNotMidnight) {
  EXPECT_EQ("31.12.2100", dateTimeText(encodeDateTime(2100, 12, 31, 0, 0, 0, 0)));
  // 999 is a part of a second, which must not bring out the time.
  EXPECT_EQ("01.05.2002", dateTimeText(encodeDateTime(2002, 5, 1, 0, 0, 0, 999)));
  EXPECT_EQ("05.11.2002 20:07:04", dateTimeText(encodeDateTime(2002, 11, 5, 20, 7, 4, 0)));
}

TEST(NumberFormatTest, WorkingTimeShowsOnlyTheTimeOfDayPart) {
  // Starts late in the evening so that the second case crosses midnight: 23:00:00 to 00:30:05 is
  // 01:30:05. The third runs a day and a second and must show the second alone.
  const double start = encodeDateTime(2026, 12, 21, 23, 0, 0, 0);
  EXPECT_EQ("00:00:00", workingTimeText(start, start));
  EXPECT_EQ("01:30:05", workingTimeText(start, encodeDateTime(2026, 12, 22, 0, 30, 5, 0)));
  EXPECT_EQ("00:00:01", workingTimeText(start, encodeDateTime(2026, 12, 22, 23, 0, 1, 0)));
}

TEST(NumberFormatTest, MegabytesScanned) {
  // 65536 / 1024 is 64, and 64 / 1024 is 0.0625. Dividing by powers of two loses no bits, so exact
  // equality is a fair test.
  EXPECT_EQ(0.0625, megabytesScanned(65536, 1024));
  EXPECT_EQ(12.5, megabytesScanned(12.5 * 1048576, 1024));
}

}  // namespace
}  // namespace ornix
