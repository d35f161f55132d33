#include "run/fixed_text.h"

#include <gtest/gtest.h>

#include <string>

namespace ornix {
namespace {

// The short copy must do what memmove does for every length and every
// overlap, forwards and backwards, and touch nothing outside the target.
TEST(FixedTextTest, ShortCopyActsAsMemmove) {
  for (size_t n = 0; n <= 40; ++n) {
    for (int shift = -9; shift <= 9; ++shift) {
      SCOPED_TRACE(testing::Message() << "length " << n << ", shift " << shift);
      std::string expected(100, '\0');
      for (size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<char>('!' + i);
      std::string actual = expected;
      const size_t from = 30;
      const size_t to = static_cast<size_t>(static_cast<int>(from) + shift);
      std::memmove(expected.data() + to, expected.data() + from, n);
      moveShortText(actual.data() + to, actual.data() + from, n);
      ASSERT_EQ(expected, actual);
    }
  }
}

TEST(FixedTextTest, AssignCutsToTheCapacity) {
  const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (size_t n = 0; n <= text.size(); ++n) {
    SCOPED_TRACE(n);
    FixedText<9> small(std::string_view(text).substr(0, n));
    EXPECT_EQ(text.substr(0, n < 8 ? n : 8), small.view());
    EXPECT_EQ('\0', small.c_str()[small.size()]);
    FixedText<64> large(std::string_view(text).substr(0, n));
    EXPECT_EQ(text.substr(0, n), large.str());
    large.assign(large.view().substr(n / 2));  // a text from the field itself
    EXPECT_EQ(text.substr(n / 2, n - n / 2), large.str());
  }
}

}  // namespace
}  // namespace ornix
