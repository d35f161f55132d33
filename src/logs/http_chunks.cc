#include "logs/http_chunks.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "base/work_board.h"
#include "logs/http_lines.h"
#include "logs/log_chunks.h"
#include "logs/log_scan.h"

namespace ornix {

namespace {

// About what the partials counted beyond the usual lookahead may hold at
// once, each the size of the last one merged.
constexpr size_t kExtraPartialBytes = size_t{16} << 20;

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
  int64_t lines = 0;  // the lines the chunk counted
  std::unique_ptr<StatsStore> store;
  RunTotals totals;  // errorCount alone
  ErrorLog errors;   // collects in memory, for the merge to write in order
  WholeSums sums;
  int64_t reached = 0;   // the read position the chunk's reading ended at
  bool counted = false;  // false: the chunk could not be counted at all
  size_t partialBytes = 0;  // of the store, once counted (StatsStore::partialBytes)
  Signal done;           // counting is done: the fields above are final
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

// Hands the chunks after the first to the counting threads in log order,
// each once few enough counted chunks wait for the merge: the partial
// stores alive at once are bounded, however long the log. A thread that
// waits for a chunk takes parts of the merges meanwhile, and so does one
// that has no chunk left to count, until the scan is over.
class ChunkQueue {
 public:
  ChunkQueue(int chunks, int ahead, WorkBoard& merges)
      : chunks_(chunks), ahead_(ahead), merges_(merges) {}

  // The next chunk to count, or -1 once the scan is over; and the sites the
  // run's store knew at the last merge.
  int take(const MergeLimit& limit, std::shared_ptr<const KnownSites>& known) {
    const auto chunkDue = [&] {
      return next_ < chunks_ && next_ < limit.first() &&
             next_ <= merged_ + ahead_ + extraBeforeMerge_;
    };
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
      changed_.wait(hold, [&] { return stopped_ || merges_.wanted() || chunkDue(); });
      if (stopped_) return -1;
      if (merges_.wanted()) {
        hold.unlock();
        const bool helped = merges_.help();
        hold.lock();
        if (helped) continue;
      }
      if (chunkDue()) {
        known = known_;
        return next_++;
      }
      // Nothing to take yet: the merge's parts in lanes wait for the merge
      // before (nothing tells this thread when they may start).
      if (merges_.wanted()) {
        changed_.wait_for(hold, WorkBoard::kLanePoll, [&] { return stopped_ || chunkDue(); });
      }
    }
  }
  // A counting thread's chunk is counted into a partial of `partialBytes`.
  // Until the first merge, the partials counted so far tell how large the
  // next ones will be: where all were small, up to twice as many chunks are
  // counted ahead, as after a merge of a small partial (the first merge
  // waits for the run's own first chunk and the first partial, and the
  // threads that counted the other first chunks would wait for it idle).
  void counted(size_t partialBytes) {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      if (merged_ > 0) return;
      largestBeforeMerge_ = std::max(largestBeforeMerge_, partialBytes);
      extraBeforeMerge_ = extraChunks(ahead_, largestBeforeMerge_);
    }
    changed_.notify_all();
  }
  // How many chunks past `ahead` may be counted where partials take
  // `partialBytes` each.
  static int extraChunks(int ahead, size_t partialBytes) {
    return static_cast<int>(std::min<size_t>(
        static_cast<size_t>(ahead), kExtraPartialBytes / std::max<size_t>(partialBytes, 1)));
  }
  // A merge posted parts on the board.
  void mergePosted() {
    // The board's flag is not under this lock: taking it once orders the
    // wake-up after any waiter's look at the flag, so that none goes to
    // sleep on a post it missed.
    { const std::lock_guard<std::mutex> hold(mutex_); }
    changed_.notify_all();
  }
  // The chunks up to `chunk` are merged; the run's store knows `known`; up
  // to `ahead` chunks beyond it may be counted.
  void merged(int chunk, std::shared_ptr<const KnownSites> known, int ahead) {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      merged_ = chunk;
      known_ = std::move(known);
      ahead_ = ahead;
      extraBeforeMerge_ = 0;
    }
    changed_.notify_all();
  }
  void stop() {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      stopped_ = true;
    }
    changed_.notify_all();
  }

 private:
  const int chunks_;
  int ahead_;  // chunks counted beyond the last merged one, at most
  WorkBoard& merges_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int next_ = 1;
  int merged_ = 0;
  size_t largestBeforeMerge_ = 0;  // the largest partial counted before any merge
  int extraBeforeMerge_ = 0;
  std::shared_ptr<const KnownSites> known_;
  bool stopped_ = false;
};

// Counts chunk `index` with `entry`, the counting thread's own, which starts
// as `first` (the run's entry as the scan found it) with no line counted,
// into a partial store that finds the sites of `known` there. Returns the
// partial's bytes, 0 where it is not to be merged: once the chunk is done,
// the chunk is the merge's.
size_t countChunk(const ScanContext& scan, const LogEntry& first, const GroupMap& groups,
                  std::shared_ptr<const KnownSites> known, MergeLimit& limit, int index,
                  Chunk& chunk, LogEntry& entry) {
  try {
    entry = first;
    entry.lineNumber = 0;
    chunk.store = std::make_unique<StatsStore>(groups, std::move(known));
    ChunkLog log(scan.log, limit, index);
    HttpLines lines(scan.settings, *chunk.store, chunk.totals, chunk.errors);
    lines.setMergeLimit(&limit, index);
    const ScanContext mine{log, scan.settings, entry, chunk.totals, chunk.errors};
    chunk.reached = readSpan(mine, chunk.start, chunk.end, lines);
    chunk.lines = entry.lineNumber;
    chunk.counted = lines.wholeSums(chunk.sums);
    if (chunk.counted && limit.first() > index) {
      chunk.store->readyToMerge();
      chunk.partialBytes = chunk.store->partialBytes();
    }
  } catch (const std::exception&) {
    // Memory ran out, most likely: the chunk is counted again on the run's
    // thread, which meets the failure as one thread would.
    chunk.counted = false;
  }
  if (!chunk.counted) limit.limitTo(index);
  const size_t partialBytes = chunk.partialBytes;
  chunk.done.raise();
  return partialBytes;
}

// The counting threads, each stopped and joined however the scan leaves.
class ChunkThreads {
 public:
  ChunkThreads(MergeLimit& limit, ChunkQueue& queue, std::vector<Chunk>& chunks)
      : limit_(limit), queue_(queue), chunks_(chunks) {}
  ~ChunkThreads() {
    limit_.limitTo(0);  // what is still counted is not wanted
    queue_.stop();
    for (std::thread& thread : threads_) thread.join();
  }
  ChunkThreads(const ChunkThreads&) = delete;
  ChunkThreads& operator=(const ChunkThreads&) = delete;

  // Starts up to `threads` threads; returns how many the system gave (a
  // limit on a user's processes or a container's may give fewer, or none).
  int start(int threads, const ScanContext& scan, const LogEntry& first,
            const GroupMap& groups) {
    try {
      for (int i = 0; i < threads; ++i) {
        threads_.emplace_back([this, &scan, &first, &groups] {
          LogEntry entry;
          std::shared_ptr<const KnownSites> known;
          for (int chunk; (chunk = queue_.take(limit_, known)) >= 0;) {
            const size_t partialBytes = countChunk(scan, first, groups, std::move(known), limit_,
                                                   chunk, chunks_[chunk], entry);
            if (partialBytes > 0) queue_.counted(partialBytes);
          }
        });
      }
    } catch (const std::system_error&) {
    }
    return static_cast<int>(threads_.size());
  }

 private:
  MergeLimit& limit_;
  ChunkQueue& queue_;
  std::vector<Chunk>& chunks_;
  std::vector<std::thread> threads_;
};

}  // namespace

void scanHttpChunks(const ScanContext& scan, const PeriodSpan& span, int threads,
                    StatsStore& store) {
  const int64_t spanBytes = span.end - span.start;
  const int64_t bytesPerChunk = scan.settings.bytesPerChunk > 0
                                    ? scan.settings.bytesPerChunk
                                    : chunkBytes(threads, spanBytes, scan.settings.url);
  const int chunksWanted = scanChunks(threads, spanBytes, bytesPerChunk);
  // The first chunk is counted on this thread into the run's own store, its
  // sites filed as it goes (on traffic without locality in twice the time a
  // partial takes), and the merges, one after another, begin only once it
  // is counted: where sites are filed and the chunks come from their size,
  // it is an eighth of the others.
  const bool smallFirst = scan.settings.url && chunksWanted > threads;
  const std::vector<int64_t> starts =
      chunkStarts(scan.log, span.start, span.end, chunksWanted, smallFirst ? 1 : 8);
  const int count = static_cast<int>(starts.size());
  const GroupMap groups = store.groupMap();
  MergeLimit limit(count);
  std::vector<Chunk> chunks(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    chunks[i].start = starts[i];
    chunks[i].end = i + 1 < count ? starts[i + 1] : span.end;
  }
  // The counting threads take every chunk but the first, which is counted
  // here; while they count, this thread merges. At most two chunks more
  // than threads are counted ahead of the merge (twice as many where the
  // partials are small, below): enough that a thread seldom waits for a
  // slow chunk before it, few enough that the partial stores stay a small
  // part of the run's memory. Where sites are filed, as many as threads:
  // the partials of the merges whose filing and appends go on stay alive
  // meanwhile (uniform traffic on 2 cores: 388 MB at most with two more,
  // past the 384 that 2 threads may take, and no faster; 320 without).
  // The merges' parts are done by this thread and by the counting threads
  // that wait for a chunk, not by threads of their own, which would wait
  // for a processor beside the counting ones; a thread counting a chunk
  // takes none: the merges, in lanes, wait for the counting, not the
  // counting for them.
  WorkBoard merges;
  const int ahead = threads + (scan.settings.url ? 0 : 2);
  ChunkQueue queue(count, ahead, merges);
  merges.setWake([&queue] { queue.mergePosted(); });
  // What each chunk's entry starts from: the run's, which this thread
  // changes as it counts the first chunk.
  const LogEntry first = scan.entry;
  ChunkThreads running(limit, queue, chunks);
  if (running.start(std::min(threads, count - 1), scan, first, groups) == 0) {
    // No thread to count the other chunks: the whole span is counted here,
    // as on one thread.
    limit.limitTo(1);
  }

  // The first chunk is counted here, into the run's own store: as one
  // thread counts it, whatever its amounts.
  HttpLines lines(scan.settings, store, scan.totals, scan.errors);
  lines.setMergeLimit(&limit, 0);
  int64_t reached = readSpan(scan, chunks[0].start, chunks[0].end, lines);
  lines.setMergeLimit(nullptr, 0);

  // The others merged in their order, each once it is counted, while the
  // next ones may still count.
  int next = 1;
  for (; next < count && reached >= chunks[next - 1].end; ++next) {
    // A chunk from the limit on is taken by no thread, and is never done.
    // The threads lower the limit only to chunks they took, so one below
    // it now is counted, or will be.
    if (limit.first() <= next) break;
    Chunk& chunk = chunks[next];
    chunk.done.wait();
    if (limit.first() <= next || !chunk.counted || !lines.addWholeSums(chunk.sums)) break;
    const size_t partialBytes = chunk.partialBytes;
    // The merge takes up to three of every four threads of the counting,
    // beside it: on traffic without locality a chunk's merge is nearly as
    // much work as its counting (a cache miss a record and site pair), and
    // the counting threads wait for it once they are the queue's limit
    // ahead.
    store.mergePartial(std::move(chunk.store), merges, threads);
    scan.errors.write(chunk.errors.text());
    scan.totals.errorCount += chunk.totals.errorCount;
    scan.entry.lineNumber += chunk.lines;
    reached = chunk.reached;
    // The chunks counted from here on find the sites known so far in a
    // copy of the run's index, not each in a site index of its own.
    // Where partials are small (traffic with locality: a few megabytes),
    // up to twice as many are counted ahead, so that the threads seldom
    // wait for the merges (which the first chunks, whose sites the run does
    // not know yet, make slower); on traffic without locality, whose
    // partials are tens of megabytes, no more.
    queue.merged(next, store.knownSites(), ahead + ChunkQueue::extraChunks(ahead, partialBytes));
  }
  // A chunk that cannot be merged: the rest of the span is counted here, on
  // from the counts merged so far, as one thread would go on.
  store.finishMerges();
  if (next < count && reached >= chunks[next - 1].end) {
    limit.limitTo(next);
    readSpan(scan, chunks[next].start, span.end, lines);
  }
  lines.finish();
}

}  // namespace ornix
