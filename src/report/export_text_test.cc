/*
 * Pins down, byte for byte, what the four append functions add to a string for amounts,
 * date-times, CSV text and JSON strings. Three of the tests walk a table of input and expected
 * output, appending to a fresh string for each row, so one row's result cannot leak into the next.
 * Amounts are also checked the other way round, by parsing the text and comparing the number.
 */
#include "report/export_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "base/date_time.h"

namespace ornix {
namespace {

std::string amount(long double value) {
  std::string out;
  appendAmount(out, value);
  return out;
}

TEST(ExportTextTest, AmountsPrintExactly) {
  struct Case {
    long double value;
    std::string_view text;
  };
  // The L suffix matters: a plain 0.1 would be rounded to double first, and as a long double that
  // is a different value, whose shortest text is no longer "0.1".
  const Case kCases[] = {
      {0, "0"},
      {-0.0L, "0"},
      {5120, "5120"},
      {-500, "-500"},
      {12.5L, "12.5"},
      {0.1L, "0.1"},  // the log's text, not the binary expansion
      {-0.75L, "-0.75"},
      {1e-24L, "0.000000000000000000000001"},
      {9223372036854775807.5L, "9223372036854775807.5"},  // the largest with a fraction
      {18446744073709551615.0L, "18446744073709551615"},  // 2^64 - 1
      {18446744073709551616.0L, "18446744073709551616"},  // 2^64, printf's path
      {1180591620717411303424.0L, "1180591620717411303424"},  // 2^70
      {-1180591620717411303424.0L, "-1180591620717411303424"},
      {std::numeric_limits<long double>::infinity(), "inf"},
      {-std::numeric_limits<long double>::infinity(), "-inf"},
      {std::numeric_limits<long double>::quiet_NaN(), "nan"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(c.text, amount(c.value));
  }
}

// Whatever the value, its text reads back to the very same long double.
TEST(ExportTextTest, AmountsReadBackToTheSameValue) {
  // 3 * 2^62 is 13835058055282163712, above the signed 64-bit range but within the unsigned one.
  // NaN cannot join this list, since it compares unequal even to itself.
  const long double kValues[] = {0.1L,   1.0L / 3,  2.0L / 3 * 1e10L, 123456789.123456789L,
                                 1e-30L, 7e17L + 0.5L, 3.0L * (1ULL << 62), 1e300L, 1e4000L,
                                 std::numeric_limits<long double>::max(),
                                 std::numeric_limits<long double>::denorm_min()};
  for (long double value : kValues) {
    for (long double signedValue : {value, -value}) {
      const std::string text = amount(signedValue);
      SCOPED_TRACE(text);
      EXPECT_EQ(signedValue, std::strtold(text.c_str(), nullptr));
    }
  }
}

TEST(ExportTextTest, IsoDateTimes) {
  // Both results go into one string, which also shows that the second call keeps what is already
  // there.
  std::string out;
  appendIsoDateTime(out, encodeDateTime(2026, 12, 14, 7, 58, 2, 0));
  out += ' ';
  // 1 January 1900 is day 2 of the count, and the 250 ms are a fraction of about 0.0000029 of a
  // day.
  appendIsoDateTime(out, encodeDateTime(1900, 1, 1, 0, 0, 0, 250));
  EXPECT_EQ("2026-12-14T07:58:02 1900-01-01T00:00:00.250", out);
}

TEST(ExportTextTest, CsvTextFields) {
  struct Case {
    std::string_view text;
    std::string_view field;
  };
  // The apostrophe goes inside the quotes: =HYPERLINK("x") gains it in front, has its inner quotes
  // doubled, and is then wrapped. A leading tab or CR needs both treatments, "+1" only the
  // apostrophe.
  constexpr Case kCases[] = {
      {"anna", "anna"},
      {"", ""},
      {"Desk 7", "Desk 7"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"line\nbreak", "\"line\nbreak\""},
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+1", "'+1"},
      {"-", "'-"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tx", "\"'\tx\""},
      {"\rx", "\"'\rx\""},
      {"'=1", "''=1"},  // apart from "=1": one apostrophe off gives either back
      {"'", "''"},
      {"a=b", "a=b"},            // only the first character counts
      {"\xff\xfe", "\xff\xfe"},  // bytes as they stand
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.text));
    std::string out;
    appendCsvText(out, c.text);
    EXPECT_EQ(c.field, out);
  }
}

TEST(ExportTextTest, JsonStrings) {
  struct Case {
    std::string_view text;
    std::string_view json;
  };
  constexpr Case kCases[] = {
      {"anna", "\"anna\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\n\r\t\x01\x1f", "\"\\n\\r\\t\\u0001\\u001f\""},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
      {"caf\xe9", "\"caf\\udce9\""},                 // Latin-1, not UTF-8
      {"\xc0\xaf", "\"\\udcc0\\udcaf\""},            // overlong "/"
      {"\xed\xa0\x80", "\"\\udced\\udca0\\udc80\""},  // a surrogate
      {"\xf4\x90\x80\x80", "\"\\udcf4\\udc90\\udc80\\udc80\""},  // beyond U+10FFFF
      {"\xe2\x82", "\"\\udce2\\udc82\""},            // cut short
      {"\x80x", "\"\\udc80x\""},
  };
  for (const Case& c : kCases) {
    // Traces the expected JSON, which is valid UTF-8 even where the input is not.
    SCOPED_TRACE(std::string(c.json));
    std::string out;
    appendJsonString(out, c.text);
    EXPECT_EQ(c.json, out);
  }
}

}  // namespace
}  // namespace ornix
