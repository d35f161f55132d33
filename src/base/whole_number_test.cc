/*
 * Runs tables of texts through parseWholeNumber, once for texts it must accept and once for texts
 * it must refuse, then holds setExtended against the compiler's own conversion to long double. The
 * cases crowd around the edges of the 32-bit and 64-bit ranges, where a wrapped or rounded result
 * would show.
 */
#include "base/whole_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace ornix {
namespace {

TEST(WholeNumberTest, AcceptsDecimalAndHexForms) {
  struct Case {
    std::string_view text;
    int32_t value;
  };
  // The sign stands before the "$", so "-$10" is -16, and leading zeros do not mean octal.
  constexpr Case kCases[] = {
      {"1024", 1024},     {"0x400", 1024},        {"0X400", 1024},  {"$400", 1024},
      {"-5", -5},         {"+7", 7},              {"-$10", -16},    {"007", 7},
      {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}, {"$7fffffff", INT32_MAX},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    int32_t value = 0;
    ASSERT_TRUE(parseWholeNumber(c.text, value));
    EXPECT_EQ(c.value, value);
  }
}

TEST(WholeNumberTest, RejectsMalformedTexts) {
  // Hexadecimal digits are a magnitude, not a bit pattern: "$80000000" is one past INT32_MAX and
  // is refused, not read as INT32_MIN.
  constexpr std::string_view kCases[] = {"",    "1k",  "0x",         "$",           "-",
                                         " 1",  "1 ",  "2147483648", "-2147483649", "0x1g",
                                         "1.5", "++1", "$80000000"};
  for (std::string_view text : kCases) {
    SCOPED_TRACE(text);
    // Not zero, so that a refused text that still wrote a result would show.
    int32_t value = 42;
    EXPECT_FALSE(parseWholeNumber(text, value));
    EXPECT_EQ(42, value);
  }
}

TEST(WholeNumberTest, SetExtendedGivesTheConversionsValueAndBytes) {
  // 2^53 + 1 needs 54 significant bits, so a detour through double would lose its last one.
  std::vector<uint64_t> values = {0,
                                  1,
                                  2,
                                  9,
                                  1023,
                                  UINT32_MAX,
                                  (uint64_t{1} << 53) + 1,
                                  (uint64_t{1} << 63) - 1,
                                  uint64_t{1} << 63,
                                  (uint64_t{1} << 63) + 1,
                                  UINT64_MAX};
  // Every bit length, with its lowest bits set and clear.
  for (int bits = 1; bits <= 64; ++bits) {
    const uint64_t top = uint64_t{1} << (bits - 1);
    values.push_back(top);
    values.push_back(top | (top - 1));
    // For 4 bits the three values are 8, 15 and 13.
    values.push_back(top | ((top - 1) & 0x5555555555555555ULL));
  }
  for (const uint64_t whole : values) {
    const long double converted = static_cast<long double>(whole);
    long double set = -1.5L;  // a value of other bits than any case's
    setExtended(set, whole);
    EXPECT_EQ(set, converted) << whole;
    // The significand and the sign and exponent: what the program prints
    // and sums; the rest of the type is padding.
    EXPECT_EQ(std::memcmp(&set, &converted, 10), 0) << whole;
  }
}

}  // namespace
}  // namespace ornix
