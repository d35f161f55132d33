#include "stats/visit_log.h"

#include <gtest/gtest.h>

namespace ornix {
namespace {

// A log of two and a half blocks reads back every visit where it was put,
// through the index and through the blocks, and a visit can be changed in
// place.
TEST(VisitLogTest, VisitsStayInOrderAcrossBlocks) {
  const size_t count = VisitLog::kBlockVisits * 5 / 2;
  VisitLog log;
  for (size_t i = 0; i < count; ++i) {
    log.push_back(Visit{static_cast<uint32_t>(i), static_cast<uint32_t>(i * 7),
                        static_cast<int64_t>(i) - 5});
  }
  ASSERT_EQ(count, log.size());
  log[VisitLog::kBlockVisits].bytes = 42;
  size_t seen = 0;
  for (size_t start = 0; start < log.size(); start += VisitLog::kBlockVisits) {
    const Visit* block = log.blockAt(start);
    for (size_t k = 0; k < log.blockSize(start); ++k, ++seen) {
      const size_t i = start + k;
      ASSERT_EQ(&log[i], &block[k]) << i;
      EXPECT_EQ(i, block[k].record);
      EXPECT_EQ(i * 7, block[k].site);
      EXPECT_EQ(i == VisitLog::kBlockVisits ? 42 : static_cast<int64_t>(i) - 5, block[k].bytes);
    }
  }
  EXPECT_EQ(count, seen);
}

}  // namespace
}  // namespace ornix
