// VisitLog: the site filings of a partial store in the order it made them
// (a record's id, a site's id, the bytes), for the merge to file into the
// run's store. Kept in blocks of a fixed size rather than one array that
// doubles: a partial store of a chunk logs hundreds of thousands of them,
// and several partials wait for the merge at once, so the room a doubling
// leaves unused (up to half) and its copies would add up.
#ifndef ORNIX_STATS_VISIT_LOG_H_
#define ORNIX_STATS_VISIT_LOG_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ornix {

struct Visit {
  uint32_t record;  // the record's store id
  uint32_t site;    // the site's id (its text as the partial first saw it)
  int64_t bytes;
};

class VisitLog {
 public:
  void push_back(const Visit& visit) {
    // Not cleared: every visit is written before it is read.
    if (size_ % kBlockVisits == 0) {
      blocks_.push_back(std::make_unique_for_overwrite<Visit[]>(kBlockVisits));
    }
    blocks_.back()[size_ % kBlockVisits] = visit;
    ++size_;
  }
  Visit& operator[](size_t i) { return blocks_[i / kBlockVisits][i % kBlockVisits]; }
  const Visit& operator[](size_t i) const { return blocks_[i / kBlockVisits][i % kBlockVisits]; }
  size_t size() const { return size_; }

  // For loops over the whole log: its visits from `start` (a multiple of
  // kBlockVisits) to the end of that block or of the log.
  const Visit* blockAt(size_t start) const { return blocks_[start / kBlockVisits].get(); }
  size_t blockSize(size_t start) const { return std::min(kBlockVisits, size_ - start); }

  static constexpr size_t kBlockVisits = size_t{1} << 16;  // 1 MiB

 private:
  std::vector<std::unique_ptr<Visit[]>> blocks_;
  size_t size_ = 0;
};

}  // namespace ornix

#endif  // ORNIX_STATS_VISIT_LOG_H_
