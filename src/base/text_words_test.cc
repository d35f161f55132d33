#include "base/text_words.h"

#include <gtest/gtest.h>

#include <string>

namespace ornix {
namespace {

// The short copy must do what memmove does for every length and every
// overlap, forwards and backwards, and touch nothing outside the target.
TEST(TextWordsTest, ShortCopyActsAsMemmove) {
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

// Every length up to a few words, with a difference at each place or
// none: the word reads see exactly the bytes of the texts, no more.
TEST(TextWordsTest, PartialWordsAndEquality) {
  const std::string text = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_+=%$#@!";
  for (size_t n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    uint64_t expected = 0;
    std::memcpy(&expected, text.data() + 3, n);
    EXPECT_EQ(expected, loadPartialWord(text.data() + 3, n));
  }
  for (size_t n = 0; n < text.size(); ++n) {
    SCOPED_TRACE(n);
    const std::string a = text.substr(0, n);
    std::string b = a;
    EXPECT_TRUE(sameText(a, b));
    EXPECT_FALSE(sameText(a, text.substr(0, n + 1)));
    for (size_t i = 0; i < n; ++i) {
      b[i] ^= 1;
      EXPECT_FALSE(sameText(a, b)) << i;
      b[i] ^= 1;
    }
  }
}

TEST(TextWordsTest, FindLastByteAsABackwardWalk) {
  const std::string text = "a\nbc\n\x80\xff\n0123456789abcdef\n\nxyz";
  for (size_t n = 0; n <= text.size(); ++n) {
    for (const char c : {'\n', 'a', '\xff', 'q'}) {
      const size_t expected = text.substr(0, n).rfind(c);
      const char* found = findLastByte(text.data(), n, c);
      ASSERT_EQ(expected == std::string::npos ? nullptr : text.data() + expected, found)
          << n << " " << int(c);
    }
  }
}

}  // namespace
}  // namespace ornix
