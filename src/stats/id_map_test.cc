#include "stats/id_map.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace ornix {
namespace {

// Sequences that take the map through its layouts (a table, an array that
// grows, an array that turns back into a table): every call answers as a
// plain map does, and every sum keeps what was added to it.
TEST(IdMapTest, AnswersAsAPlainMap) {
  std::mt19937 random(7);
  const auto uniform = [&random](uint32_t from, uint32_t to) {
    return std::uniform_int_distribution<uint32_t>(from, to)(random);
  };
  struct Case {
    const char* name;
    std::vector<uint32_t> ids;
  };
  std::vector<Case> cases;
  Case rising{"ids in order of creation, each twice", {}};
  for (uint32_t id = 1; id <= 5000; ++id) rising.ids.insert(rising.ids.end(), {id, id});
  cases.push_back(rising);
  Case sparse{"ids far apart", {}};
  for (int i = 0; i < 3000; ++i) sparse.ids.push_back(uniform(1, UINT32_MAX));
  cases.push_back(sparse);
  Case beyond{"a dense run, then ids far beyond it, then more of the run", {}};
  for (int i = 0; i < 4000; ++i) beyond.ids.push_back(uniform(1, 600));
  for (int i = 0; i < 200; ++i) beyond.ids.push_back(uniform(1000000, 2000000));
  for (int i = 0; i < 4000; ++i) beyond.ids.push_back(uniform(1, 3000));
  cases.push_back(beyond);
  cases.push_back(Case{"the largest id", {UINT32_MAX, 1, UINT32_MAX, 2}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableArena arena;
    IdMap map;
    std::map<uint32_t, int64_t> expected;
    for (uint32_t i = 0; i < c.ids.size(); ++i) {
      const bool added = expected.emplace(c.ids[i], 0).second;
      expected[c.ids[i]] += i;
      ASSERT_EQ(added, map.add(c.ids[i], i, arena)) << i << ": " << c.ids[i];
    }
    EXPECT_EQ(expected.size(), map.size());
    for (const auto& [id, sum] : expected) {
      const std::optional<int64_t> found = map.find(id);
      ASSERT_TRUE(found.has_value()) << id;
      EXPECT_EQ(sum, *found) << id;
    }
    EXPECT_FALSE(map.find(0x7ffffffe).has_value());
  }
}

// A cell keeps its sum in 32 bits and a sum beyond them aside: every sum
// still comes out as the 64-bit saturating sum of its amounts, whatever
// the layout and however often it crosses the edges.
TEST(IdMapTest, SumsBeyond32BitsComeOutWhole) {
  struct Case {
    const char* name;
    std::vector<int64_t> amounts;
  };
  const int64_t max32 = INT32_MAX;
  const int64_t min32 = INT32_MIN;
  const std::vector<Case> cases = {
      {"up to the 32-bit maximum, and one beyond", {max32 - 1, 1, 1}},
      {"one amount beyond", {max32 + 1}},
      {"a sum of exactly the 32-bit minimum", {-1, min32 + 1}},
      {"an amount of the 32-bit minimum", {min32}},
      {"beyond, then back within", {max32, max32, -max32, -max32, 5}},
      {"to the 64-bit maximum and held there", {INT64_MAX - 3, 2, 2, 2, -4}},
      {"to the 64-bit minimum and held there", {min32, INT64_MIN, -1, 1}},
  };
  for (const bool dense : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (dense ? ", array" : ", table"));
      TableArena arena;
      IdMap map;
      // Ids 1 to 40 make the array; 40 ids far apart a table.
      const auto idOf = [dense](uint32_t i) { return dense ? i + 1 : (i + 1) * 100003u; };
      std::vector<int64_t> expected(40, 0);
      for (uint32_t i = 0; i < 40; ++i) map.add(idOf(i), static_cast<int64_t>(i), arena);
      for (uint32_t i = 0; i < 40; ++i) expected[i] = i;
      for (const int64_t amount : c.amounts) {
        map.add(idOf(7), amount, arena);
        expected[7] = saturatingSum(expected[7], amount);
      }
      for (uint32_t i = 0; i < 40; ++i) EXPECT_EQ(expected[i], map.find(idOf(i)).value_or(-1)) << i;
    }
  }
}

}  // namespace
}  // namespace ornix
