/*
 * Runs parseWholeNumber over tables of accepted and refused texts, covering signs, prefixes, stray
 * characters and both ends of the 32-bit range.
 */
#include "base/whole_number.h"

#include <gtest/gtest.h>

#include <string_view>

namespace ornix {
namespace {

TEST(WholeNumberTest, AcceptsDecimalAndHexForms) {
  struct Case {
    std::string_view text;
    int32_t value;
  };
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
  // The numbers out of range miss by one: "$80000000" is 2^31, one more than INT32_MAX.
  constexpr std::string_view kCases[] = {"",    "1k",  "0x",         "$",           "-",
                                         " 1",  "1 ",  "2147483648", "-2147483649", "0x1g",
                                         "1.5", "++1", "$80000000"};
  for (std::string_view text : kCases) {
    SCOPED_TRACE(text);
    // A start value other than 0 shows that a refused text leaves the result alone, not merely
    // that it was zeroed.
    int32_t value = 42;
    EXPECT_FALSE(parseWholeNumber(text, value));
    EXPECT_EQ(42, value);
  }
}

}  // namespace
}  // namespace ornix
