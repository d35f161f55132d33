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
#include <mutex>
#include <thread>
#include <vector>

#include "platform/file_io.h"

namespace ornix {

class OldPages {
 public:
  // Up to `threads` threads (at least one), started with the first hold.
  explicit OldPages(int threads);
  // Returns once every hold handed over is let go of.
  ~OldPages();
  OldPages(const OldPages&) = delete;
  OldPages& operator=(const OldPages&) = delete;

  // Takes `hold` (kNoHold is nothing) to let go of it soon. Where kMaxWaiting
  // holds wait already, or no thread can be started, lets go of it at once
  // on the caller's thread: every hold is an open file of the process, and
  // the process may open only so many.
  void release(FileHold hold);

  static constexpr size_t kMaxWaiting = 256;

 private:
  void run();

  const int threads_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<FileHold> waiting_;
  bool stopping_ = false;
  std::vector<std::thread> running_;
};

}  // namespace ornix

#endif  // ORNIX_REPORT_OLD_PAGES_H_
