#include "logs/http_chunks.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "logs/http_lines.h"
#include "logs/log_chunks.h"
#include "logs/log_scan.h"

namespace ornix {

namespace {

// A flag that one thread raises once and others wait for. A mutex and a
// condition variable, not std::atomic::wait: where the system has no futex
// (Windows), GCC 12's atomic wait can miss its wake-up.
class Signal {
 public:
  void raise() {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      raised_ = true;
    }
    changed_.notify_all();
  }
  void wait() {
    std::unique_lock<std::mutex> hold(mutex_);
    changed_.wait(hold, [this] { return raised_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool raised_ = false;
};

// One chunk counted on a thread of its own, and what the merge takes of it.
struct Chunk {
  int64_t start = 0;
  int64_t end = 0;
  LogEntry entry;  // the chunk's own: lines, parts of lines and line count
  std::unique_ptr<StatsStore> store;
  RunTotals totals;  // errorCount alone
  ErrorLog errors;   // collects in memory, for the merge to write in order
  WholeSums sums;
  int64_t reached = 0;   // the read position the chunk's reading ended at
  bool counted = false;  // false: the chunk could not be counted at all
  Signal done;           // the thread is done counting: the fields above are final
  // The merge is done with the chunk: its thread then frees the partial
  // store, beside the merges of the next chunks.
  Signal released;
};

// The log as one chunk reads it: once the merge cannot take the chunk (a
// chunk before it, or the chunk itself, met an amount the merge cannot sum
// exactly), its reads end, and so does its reading, within a block.
class ChunkLog final : public LogSource {
 public:
  ChunkLog(LogSource& log, const MergeLimit& limit, int chunk)
      : LogSource(log.name()), log_(log), limit_(limit), chunk_(chunk) {}
  bool open() override { return true; }  // the scan opened it
  int64_t size() const override { return log_.size(); }
  size_t readAt(int64_t offset, char* out, size_t count) override {
    return limit_.first() <= chunk_ ? 0 : log_.readAt(offset, out, count);
  }

 private:
  LogSource& log_;
  const MergeLimit& limit_;
  const int chunk_;
};

void countChunk(const ScanContext& scan, const GroupMap& groups, MergeLimit& limit, int index,
                Chunk& chunk, std::atomic<int>& counting) {
  try {
    chunk.store = std::make_unique<StatsStore>(groups);
    ChunkLog log(scan.log, limit, index);
    HttpLines lines(scan.settings, *chunk.store, chunk.totals, chunk.errors);
    lines.setMergeLimit(&limit, index);
    const ScanContext mine{log, scan.settings, chunk.entry, chunk.totals, chunk.errors};
    chunk.reached = readSpan(mine, chunk.start, chunk.end, lines);
    chunk.counted = lines.wholeSums(chunk.sums);
    if (chunk.counted && limit.first() > index) chunk.store->readyToMerge();
  } catch (const std::exception&) {
    // Memory ran out, most likely: the chunk is counted again on the run's
    // thread, which meets the failure as one thread would.
    chunk.counted = false;
  }
  if (!chunk.counted) limit.limitTo(index);
  counting.fetch_sub(1, std::memory_order_release);
  chunk.done.raise();
  chunk.released.wait();
  chunk.store.reset();
}

// The chunks' threads, each let go and joined however the scan leaves.
class ChunkThreads {
 public:
  ChunkThreads(MergeLimit& limit, std::vector<Chunk>& chunks) : limit_(limit), chunks_(chunks) {}
  ~ChunkThreads() {
    limit_.limitTo(0);  // what is still counted is not wanted
    for (Chunk& chunk : chunks_) chunk.released.raise();
    for (std::thread& thread : threads_) thread.join();
  }
  ChunkThreads(const ChunkThreads&) = delete;
  ChunkThreads& operator=(const ChunkThreads&) = delete;

  void start(const ScanContext& scan, const GroupMap& groups, std::atomic<int>& counting) {
    for (int i = 1; i < static_cast<int>(chunks_.size()); ++i) {
      threads_.emplace_back(countChunk, std::cref(scan), std::cref(groups), std::ref(limit_), i,
                            std::ref(chunks_[i]), std::ref(counting));
    }
  }

 private:
  MergeLimit& limit_;
  std::vector<Chunk>& chunks_;
  std::vector<std::thread> threads_;
};

}  // namespace

void scanHttpChunks(const ScanContext& scan, const PeriodSpan& span, int threads,
                    StatsStore& store) {
  const std::vector<int64_t> starts = chunkStarts(scan.log, span.start, span.end, threads);
  const int count = static_cast<int>(starts.size());
  const GroupMap groups = store.groupMap();
  MergeLimit limit(count);
  std::vector<Chunk> chunks(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    chunks[i].start = starts[i];
    chunks[i].end = i + 1 < count ? starts[i + 1] : span.end;
    chunks[i].entry = scan.entry;
    chunks[i].entry.lineNumber = 0;
  }
  std::atomic<int> counting{count};  // the chunks still being counted
  ChunkThreads running(limit, chunks);
  running.start(scan, groups, counting);

  // The first chunk is counted here, into the run's own store: as one
  // thread counts it, whatever its amounts.
  HttpLines lines(scan.settings, store, scan.totals, scan.errors);
  lines.setMergeLimit(&limit, 0);
  int64_t reached = readSpan(scan, chunks[0].start, chunks[0].end, lines);
  lines.setMergeLimit(nullptr, 0);
  counting.fetch_sub(1, std::memory_order_relaxed);

  // The others merged in their order, each once its thread is done, while
  // the next ones may still count.
  int next = 1;
  for (; next < count && reached >= chunks[next - 1].end; ++next) {
    Chunk& chunk = chunks[next];
    chunk.done.wait();
    if (limit.first() <= next || !chunk.counted || !lines.addWholeSums(chunk.sums)) break;
    // The merge takes the threads that no chunk counts on any more.
    store.mergePartial(*chunk.store, threads - counting.load(std::memory_order_acquire));
    scan.errors.write(chunk.errors.text());
    scan.totals.errorCount += chunk.totals.errorCount;
    scan.entry.lineNumber += chunk.entry.lineNumber;
    reached = chunk.reached;
    chunk.released.raise();
  }
  // A chunk that cannot be merged: the rest of the span is counted here, on
  // from the counts merged so far, as one thread would go on.
  if (next < count && reached >= chunks[next - 1].end) {
    limit.limitTo(next);
    readSpan(scan, chunks[next].start, span.end, lines);
  }
  lines.finish();
}

}  // namespace ornix
