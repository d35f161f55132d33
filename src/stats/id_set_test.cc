#include "stats/id_set.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace ornix {
namespace {

// Sequences that take the set through its layouts (a table, a bitmap that
// grows, a bitmap that turns back into a table): every insert answers as a
// plain set does.
TEST(IdSetTest, AnswersAsAPlainSet) {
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
  Case sparse{"few ids far apart", {}};
  for (int i = 0; i < 3000; ++i) sparse.ids.push_back(uniform(1, UINT32_MAX));
  cases.push_back(sparse);
  Case dense{"a dense run, then ids far beyond it", {}};
  for (int i = 0; i < 4000; ++i) dense.ids.push_back(uniform(1, 600));
  for (int i = 0; i < 200; ++i) dense.ids.push_back(uniform(1000000, 2000000));
  for (int i = 0; i < 4000; ++i) dense.ids.push_back(uniform(1, 3000));
  cases.push_back(dense);
  Case largeFirst{"the largest id first", {UINT32_MAX, 1, 2, 3}};
  for (int i = 0; i < 5000; ++i) largeFirst.ids.push_back(uniform(1, 400));
  largeFirst.ids.push_back(UINT32_MAX);
  cases.push_back(largeFirst);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IdSet set;
    std::set<uint32_t> expected;
    for (size_t i = 0; i < c.ids.size(); ++i) {
      ASSERT_EQ(expected.insert(c.ids[i]).second, set.insert(c.ids[i])) << i << ": " << c.ids[i];
    }
  }
}

}  // namespace
}  // namespace ornix
