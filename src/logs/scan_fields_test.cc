/*
 * Table-driven tests of the field reads, plus a direct test of the checked addition. Each table
 * row is read from a fresh view, with the number variables preset to a marker value, so a failed
 * read that wrote to its output would show. Except in the 64-bit test, the remaining text is
 * compared too, since callers continue reading from there.
 */
#include "logs/scan_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace ornix {
namespace {

TEST(ScanFieldsTest, Int32ReadsLikePercentD) {
  struct Case {
    std::string_view text;
    ScanResult result;
    int32_t value;          // after the call (7 when unchanged)
    std::string_view rest;  // what is left of the text
  };
  // The rows at the 32-bit limits are paired with their neighbours one step outside, which must
  // overflow. The zero-padded 42 shows that overflow depends on the value, not on the number of
  // digits. In the failing rows the rest equals the whole input, including the blanks of "  ".
  constexpr Case kCases[] = {
      {"12:30", ScanResult::kRead, 12, ":30"},
      {" \t\n 5 users", ScanResult::kRead, 5, " users"},
      {"+3x", ScanResult::kRead, 3, "x"},
      {"-40", ScanResult::kRead, -40, ""},
      {"2147483647", ScanResult::kRead, INT32_MAX, ""},
      {"-2147483648", ScanResult::kRead, INT32_MIN, ""},
      {"0000000000000000000042", ScanResult::kRead, 42, ""},
      {"2147483648", ScanResult::kOverflow, 7, "2147483648"},
      {"-2147483649", ScanResult::kOverflow, 7, "-2147483649"},
      {"99999999999999999999999", ScanResult::kOverflow, 7, "99999999999999999999999"},
      {"", ScanResult::kMissing, 7, ""},
      {"  ", ScanResult::kMissing, 7, "  "},
      {"x1", ScanResult::kMissing, 7, "x1"},
      {"-", ScanResult::kMissing, 7, "-"},
      {"- 1", ScanResult::kMissing, 7, "- 1"},
      {":30", ScanResult::kMissing, 7, ":30"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string_view text = c.text;
    int32_t value = 7;
    // The read must come first: the two checks after it look at what it did to `value` and `text`.
    EXPECT_EQ(c.result, scanInt32(text, value));
    EXPECT_EQ(c.value, value);
    EXPECT_EQ(c.rest, text);
  }
}

TEST(ScanFieldsTest, Int64HoldsByteCountsBeyond32Bits) {
  struct Case {
    std::string_view text;
    ScanResult result;
    int64_t value;
  };
  // 5000000000 lies above INT32_MAX (2147483647), so a 32-bit read could not hold it. The last two
  // rows expect the preset -1 to survive.
  constexpr Case kCases[] = {
      {"5000000000 bytes)", ScanResult::kRead, 5000000000},
      {"9223372036854775807", ScanResult::kRead, INT64_MAX},
      {"-9223372036854775808", ScanResult::kRead, INT64_MIN},
      {"9223372036854775808", ScanResult::kOverflow, -1},
      {"bytes", ScanResult::kMissing, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string_view text = c.text;
    int64_t value = -1;
    EXPECT_EQ(c.result, scanInt64(text, value));
    EXPECT_EQ(c.value, value);
  }
}

TEST(ScanFieldsTest, LongDoubleReadsLikePercentLf) {
  struct Case {
    std::string_view text;
    bool ok;
    long double value;      // -1 when unchanged
    std::string_view rest;
  };
  // "0xg" has no hexadecimal digit after its prefix, so only the "0" is consumed and "xg" remains.
  // 9007199254740993 is 2^53 + 1, which a double would round to an even neighbour, so this row
  // needs a long double with more precision than a double.
  constexpr Case kCases[] = {
      {"1234)", true, 1234.0L, ")"},
      {" 1234.5 bytes)", true, 1234.5L, " bytes)"},
      {"+2e3)", true, 2000.0L, ")"},
      {"-0.25", true, -0.25L, ""},
      {".5", true, 0.5L, ""},
      {"0x10)", true, 16.0L, ")"},
      {"0xg", true, 0.0L, "xg"},
      {"9007199254740993", true, 9007199254740993.0L, ""},  // beyond a double
      {"bytes)", false, -1, "bytes)"},
      {")", false, -1, ")"},
      {"", false, -1, ""},
      {"--5", false, -1, "--5"},
      {"+-5", false, -1, "+-5"},
      {"inf)", false, -1, "inf)"},
      {"nan", false, -1, "nan"},
      {"1e99999", false, -1, "1e99999"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string_view text = c.text;
    long double value = -1;
    EXPECT_EQ(c.ok, scanLongDouble(text, value));
    EXPECT_EQ(c.value, value);
    EXPECT_EQ(c.rest, text);
  }
}

TEST(ScanFieldsTest, WordStopsAtWhiteSpace) {
  struct Case {
    std::string_view text, word, rest;
  };
  // Only white space ends a word, so ">" and the quote with its comma stay attached. For " \n" the
  // word is empty, yet the rest is empty too: the skipped blanks are not given back.
  constexpr Case kCases[] = {
      {"anna@x.org> delivered", "anna@x.org>", " delivered"},
      {"  \tpop.isp.net\",\n", "pop.isp.net\",", "\n"},
      {"last", "last", ""},
      {" \n", "", ""},
      {"", "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string_view text = c.text;
    EXPECT_EQ(c.word, scanWord(text));
    EXPECT_EQ(c.rest, text);
  }
}

TEST(ScanFieldsTest, AddCheckedRefusesOverflow) {
  // Starting one below the maximum, the first addition lands exactly on INT32_MAX and is accepted;
  // the next would pass it and must leave the total alone.
  int32_t total = INT32_MAX - 1;
  EXPECT_TRUE(addChecked(total, 1));
  EXPECT_EQ(INT32_MAX, total);
  EXPECT_FALSE(addChecked(total, 1));
  EXPECT_EQ(INT32_MAX, total);
  // The same refusal at the lower limit, reached by a negative amount.
  total = INT32_MIN;
  EXPECT_FALSE(addChecked(total, -1));
  EXPECT_EQ(INT32_MIN, total);
}

}  // namespace
}  // namespace ornix
