/*
 * Compares forEachHit with a plain byte-by-byte search on random texts, once for single bytes and
 * once for a three-byte word. Lengths 0 to 50 reach the padded short text, the whole blocks and
 * the overlapping last block.
 */
#include "logs/byte_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace ornix {
namespace {

// Every text length around the block size, every start and a stop after
// each number of hits: the visits are exactly the matching bytes, in order.
TEST(ByteScanTest, VisitsTheMatchingBytesInOrder) {
  // A fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 random(16);
  for (size_t n = 0; n <= 50; ++n) {
    for (int round = 0; round < 20; ++round) {
      std::string text(n, 'x');
      for (char& c : text) c = "abcx\"\n"[random() % 6];
      for (size_t from = 0; from <= n; ++from) {
        std::vector<size_t> expected;
        for (size_t i = from; i < n; ++i) {
          if (text[i] == 'a' || text[i] == '"') expected.push_back(i);
        }
        // The last value is one more than the number of hits, so the visitor never stops that
        // search; it also gives a text without hits one round.
        for (size_t stop = 1; stop <= expected.size() + 1; ++stop) {
          SCOPED_TRACE(testing::Message() << text << " from " << from << " stop " << stop);
          std::vector<size_t> seen;
          forEachHit(
              text, from,
              [](const char* p) {
                const Bytes16 b = loadBytes16(p);
                return (b == 'a') | (b == '"');
              },
              [&](size_t at) {
                seen.push_back(at);
                // False on the hit numbered stop: with stop = 2 the second hit is still recorded,
                // and a third would show that the search ran on.
                return seen.size() < stop;
              });
          const std::vector<size_t> wanted(
              expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(
                                                       std::min(stop, expected.size())));
          ASSERT_EQ(wanted, seen);
        }
      }
    }
  }
}

// A word of three bytes: hits only where the whole word fits in the text.
TEST(ByteScanTest, FindsWordsThatFitInTheText) {
  std::mt19937 random(3);
  for (size_t n = 0; n <= 50; ++n) {
    for (int round = 0; round < 30; ++round) {
      std::string text(n, 'x');
      for (char& c : text) c = "GETx"[random() % 4];
      for (size_t from = 0; from <= n; ++from) {
        SCOPED_TRACE(testing::Message() << text << " from " << from);
        std::vector<size_t> expected;
        // With n = 5 a word can start at 0, 1 or 2, the same bound as text.size() - Extra.
        for (size_t i = from; i + 3 <= n; ++i) {
          if (text.compare(i, 3, "GET") == 0) expected.push_back(i);
        }
        std::vector<size_t> seen;
        forEachHit<2>(
            text, from,
            [](const char* p) {
              // The load at p + 2 reaches p[17], which is why Extra must be 2 here.
              return (loadBytes16(p) == 'G') & (loadBytes16(p + 1) == 'E') &
                     (loadBytes16(p + 2) == 'T');
            },
            [&](size_t at) {
              seen.push_back(at);
              return true;
            });
        ASSERT_EQ(expected, seen);
      }
    }
  }
}

}  // namespace
}  // namespace ornix
