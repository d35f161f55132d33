#include "base/text_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace ornix {
namespace {

// Keys that fill the index through many doublings, nearly full before each:
// every key keeps its value, a key is added once however often it is
// added, and texts that are not keys are not found (a lookup of one ends
// at a free slot, so the index must never fill up). Keys are short, the
// length of a slot's head of the key, and longer, and some differ from
// another only past that head or only in the case of a letter.
TEST(TextIndexTest, KeysStayFoundThroughGrowth) {
  struct Case {
    const char* name;
    std::string prefix;
  };
  const Case cases[] = {
      {"short", "s"},
      {"a slot's head of the key", std::string(64 - 16 - sizeof(int), 'h')},
      {"longer than the head", std::string(100, 'l')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextIndex<int> index;
    std::vector<std::string> keys;
    for (int i = 0; i < 20000; ++i) keys.push_back(c.prefix + std::to_string(i));
    for (size_t i = 0; i < keys.size(); ++i) {
      ASSERT_EQ(static_cast<int>(i), index.add(keys[i], static_cast<int>(i)));
      ASSERT_EQ(i + 1, index.size());
      // Every key so far is still found right after each of the first
      // doublings.
      if ((i & (i + 1)) == 0) {
        for (size_t k = 0; k <= i; ++k) ASSERT_NE(nullptr, index.find(keys[k])) << keys[k];
      }
    }
    for (size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(static_cast<int>(i), index.add(keys[i], -1)) << keys[i];
      const int* found = index.find(keys[i]);
      ASSERT_NE(nullptr, found) << keys[i];
      EXPECT_EQ(static_cast<int>(i), *found);
    }
    EXPECT_EQ(keys.size(), index.size());
    for (const std::string& absent :
         {c.prefix + "x", c.prefix + "20000", c.prefix, std::string(), c.prefix + "1 "}) {
      EXPECT_EQ(nullptr, index.find(absent)) << absent;
    }
    std::string upper = keys[5];
    upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
    EXPECT_EQ(nullptr, index.find(upper));
  }
}

// Texts that differ in a few bits hash apart, under every key. Among them
// the differences that a hash with its secret only in its first step let
// through whatever the secret: bit 63 of one word (which a product with an
// odd number keeps to bit 63) and the bits of the next word that undo it.
TEST(TextIndexTest, TextsThatDifferInAFewBitsHashApart) {
  const TextHashKey kKeys[] = {
      {0, 1, 1},
      {0x0123456789abcdefULL, 0x9e3779b97f4a7c15ULL, 0xd6e8feb86659fd93ULL},
      kTextHashKey};
  const auto flip = [](std::string text, size_t bit) {
    text[bit / 8] = static_cast<char>(text[bit / 8] ^ (1 << (bit % 8)));
    return text;
  };
  struct Case {
    size_t length;
    std::vector<size_t> bits;  // flipped together
  };
  std::vector<Case> cases;
  for (const size_t length : {16, 24, 64, 265}) {
    for (size_t word = 0; word + 1 < length / 8; word += 3) {
      cases.push_back({length, {64 * word + 63, 64 * word + 64 + 63, 64 * word + 64 + 34}});
    }
    for (size_t bit = 0; bit < 8 * length; bit += 7) cases.push_back({length, {bit}});
  }
  for (const Case& c : cases) {
    std::string text;
    for (size_t i = 0; i < c.length; ++i) text += static_cast<char>('a' + i * 7 % 26);
    std::string other = text;
    for (const size_t bit : c.bits) other = flip(other, bit);
    for (const TextHashKey& key : kKeys) {
      EXPECT_NE(hashTextKeyed(text, key), hashTextKeyed(other, key))
          << c.length << " bytes, bit " << c.bits[0];
    }
  }
}

}  // namespace
}  // namespace ornix
