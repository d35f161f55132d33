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

// Texts made to share a hash under one seed: the hash turns back a step at a
// time (which is why the process draws its seed), so the last word of a
// text can be chosen to reach any hash. Under another seed they part.
TEST(TextIndexTest, TextsMadeToCollideUnderOneSeedPartUnderAnother) {
  constexpr uint64_t kMul = 0x9e3779b97f4a7c15ULL;
  uint64_t inverse = kMul;  // of kMul modulo 2^64, by Newton's steps
  for (int i = 0; i < 6; ++i) inverse *= 2 - kMul * inverse;
  ASSERT_EQ(1u, kMul * inverse);
  const auto step = [](uint64_t h, uint64_t word) {
    h = (h ^ word) * kMul;
    return h ^ (h >> 29);
  };
  const auto unstep = [inverse](uint64_t h) { return (h ^ (h >> 29) ^ (h >> 58)) * inverse; };
  const auto text = [](uint64_t first, uint64_t second) {
    std::string bytes(16, '\0');
    std::memcpy(bytes.data(), &first, 8);
    std::memcpy(bytes.data() + 8, &second, 8);
    return bytes;
  };
  const uint64_t seed = 0x0123456789abcdefULL;
  const uint64_t start = 0x243f6a8885a308d3ULL ^ seed ^ (16 * kMul);
  // Both texts end in the state that "a" and "b", then "x", reach.
  const uint64_t target = step(step(start, 'a'), 'x');
  std::vector<std::string> texts;
  for (uint64_t first = 'a'; first < 'a' + 100; ++first) {
    texts.push_back(text(first, step(start, first) ^ unstep(target)));
  }
  for (const std::string& t : texts) {
    EXPECT_EQ(hashTextSeeded(texts[0], seed), hashTextSeeded(t, seed));
  }
  std::vector<uint64_t> other;
  for (const std::string& t : texts) other.push_back(hashTextSeeded(t, 0x9876543210fedcbaULL));
  std::sort(other.begin(), other.end());
  EXPECT_EQ(other.end(), std::adjacent_find(other.begin(), other.end()));
}

}  // namespace
}  // namespace ornix
