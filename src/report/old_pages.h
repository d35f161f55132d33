// OldPages: the old pages that a run's new pages replaced, let go of on
// threads of their own. Freeing a file can wait for the disk (a file system
// mounted to tell the disk of every block it frees waits for it there, a
// fraction of a millisecond a page); held past the move (holdFile), an old
// page is freed here while the pages go on being written, instead of in the
// move of every page. Owns the holds handed to it and the threads that let
// go of them.
#ifndef ORNIX_REPORT_OLD_PAGES_H_
#define ORNIX_REPORT_OLD_PAGES_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/file_io.h"

namespace ornix {

class OldPages {
 public:
  // Up to `threads` threads (at least one), started with the first hold;
  // at most `mostHeld` holds taken and not yet let go of at once.
  OldPages(int threads, size_t mostHeld);
  // Returns once every hold handed over is let go of.
  ~OldPages();
  OldPages(const OldPages&) = delete;
  OldPages& operator=(const OldPages&) = delete;

  // Whether a page should be held for release() at all: not where the
  // process may open too few files to spare any (mostHeld 0).
  bool takesHolds() const { return mostHeld_ > 0; }
  // Takes `hold` (kNoHold is nothing) to let go of it soon. Where mostHeld
  // are held already, or they would take more than kMostHeldBytes of the
  // disk with it, or no thread can be started, lets go of it at once on the
  // caller's thread.
  void release(FileHold hold);

  // The disk that old pages not yet freed may take, beside the new pages:
  // a run on a disk nearly full must not fail for the old pages it holds.
  static constexpr int64_t kMostHeldBytes = int64_t{64} << 20;

  // Every hold is an open file of the process, which may open only
  // `openFiles` (openFileLimit): beside a page file for each of `writers`
  // and 64 for the logs and the rest, a quarter of what is left, at most
  // 256.
  static size_t mostHeldFor(size_t openFiles, size_t writers);

 private:
  void run();

  // A thread is woken once this many holds wait (or half of mostHeld, or
  // half of kMostHeldBytes is held): waking one for each page cost more
  // than letting go of it where freeing a file is quick, and a thread woken
  // lets go of all that wait.
  static constexpr size_t kWakeAt = 8;

  const int threads_;
  const size_t mostHeld_;
  std::mutex mutex_;
  std::condition_variable changed_;
  struct Held {
    FileHold hold;
    int64_t bytes;
  };
  std::vector<Held> waiting_;
  size_t held_ = 0;        // waiting or being let go of
  int64_t heldBytes_ = 0;  // of the disk, the same
  bool stopping_ = false;
  std::vector<std::thread> running_;
};

}  // namespace ornix

#endif  // ORNIX_REPORT_OLD_PAGES_H_
