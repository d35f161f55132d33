// How a reader splits the span of a log it counts on several threads: the
// number of threads for a span, and chunks that begin at the starts of
// physical lines. Owns only those two choices; the counting and the merge
// are the reader's (logs/http_chunks.h).
#ifndef ORNIX_LOGS_LOG_CHUNKS_H_
#define ORNIX_LOGS_LOG_CHUNKS_H_

#include <atomic>
#include <cstdint>
#include <vector>

#include "logs/log_source.h"

namespace ornix {

// Shared by the threads of one scan: the first chunk whose counts cannot be
// merged with those of the chunks before it (see http_chunks.h). Chunks
// from there on are counted again, on one thread.
class MergeLimit {
 public:
  explicit MergeLimit(int chunks) : first_(chunks) {}
  MergeLimit(const MergeLimit&) = delete;
  MergeLimit& operator=(const MergeLimit&) = delete;

  // No chunk from `chunk` on is merged (a limit only ever comes down).
  void limitTo(int chunk) {
    int first = first_.load(std::memory_order_relaxed);
    while (chunk < first &&
           !first_.compare_exchange_weak(first, chunk, std::memory_order_relaxed)) {
    }
  }
  // The first chunk not merged. Chunks test it to stop early; the merge
  // reads it once their threads are joined.
  int first() const { return first_.load(std::memory_order_relaxed); }

 private:
  std::atomic<int> first_;
};

// A chunk of a log is worth a thread of its own from this size on: a
// smaller log is counted on one.
constexpr int64_t kBytesPerThread = int64_t{64} << 20;
// No setting asks for more threads than this.
constexpr int kMaxThreads = 256;
// A larger span is cut into more chunks than it has threads, chunks of
// about this size, which the threads count in turn.
constexpr int64_t kBytesPerChunk = int64_t{16} << 20;
// Chunks of a run that files sites are this size: a chunk's partial store
// holds what its lines reached, and on traffic without locality that is
// nearly every record and site pair of the log once a chunk is a large
// share of it; each chunk costs a store made, its records found again and
// a merge, which the run waits for (half as many chunks as of
// kBytesPerChunk: 9 to 15% faster on 2 to 8 cores, uniform 1 GB log, in
// 8 to 25% more memory, within the bound of the threads).
constexpr int64_t kBytesPerSiteChunk = int64_t{32} << 20;
// Chunks of a run that files no sites are up to this size.
constexpr int64_t kMaxBytesPerRecordChunk = int64_t{64} << 20;
// No span is cut into more chunks than this.
constexpr int kMaxChunks = 1 << 16;

// The threads (and chunks) for counting a span of `spanBytes`: `setting`
// when it is 1 or more (held at kMaxThreads), whatever the size; else (0:
// automatic) the available `cores`, at most one per kBytesPerThread of the
// span, at least 1.
int scanThreads(int32_t setting, int64_t spanBytes, int cores);

// The size of the chunks of a span of `spanBytes` on `threads` threads:
// kBytesPerSiteChunk where the partial stores file sites; else about four
// chunks a thread, between kBytesPerChunk and kMaxBytesPerRecordChunk. A
// store of records alone is a few kilobytes whatever its chunk's size,
// and each chunk costs a store made, its records found again and merged
// (on two threads a tenth of the time with chunks of kBytesPerChunk);
// four a thread keep the threads even at the end.
int64_t chunkBytes(int threads, int64_t spanBytes, bool sitesFiled);

// The chunks for counting a span of `spanBytes` on `threads` threads: one
// per thread, or one per `bytesPerChunk` (0: kBytesPerChunk) of a larger
// span, at most kMaxChunks.
int scanChunks(int threads, int64_t spanBytes, int64_t bytesPerChunk = 0);

// The starts of at most `count` chunks of the bytes [start, end) of `log`,
// in increasing order, the first at `start`: each further one at the first
// physical line start (just after an LF, so after a CR-LF too) at or after
// an even cut of the span, so that a line read in pieces of 1999
// characters stays whole in one chunk. Cuts that find no line start before
// `end`, or the same one as the cut before, give no chunk: a span without
// line breaks is one chunk. The bytes read to find them come through
// log.readAt. With `firstEighths` below 8 the first chunk takes that many
// eighths of the others' share, the others evenly the rest.
std::vector<int64_t> chunkStarts(LogSource& log, int64_t start, int64_t end, int count,
                                 int firstEighths = 8);

}  // namespace ornix

#endif  // ORNIX_LOGS_LOG_CHUNKS_H_
