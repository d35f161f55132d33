// WorkQueue: one thread of its own that does the work posted to it, one
// piece at a time in the order posted, while the poster goes on. The first
// failure (an exception) is kept and thrown by wait(); the work posted after
// it is dropped, since it may build on what failed. Where the system gives
// no thread (a limit on a user's processes or a container's), post() does
// the work itself before it returns, with the same order and failures.
#ifndef ORNIX_BASE_WORK_QUEUE_H_
#define ORNIX_BASE_WORK_QUEUE_H_

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace ornix {

class WorkQueue {
 public:
  WorkQueue() = default;
  // Finishes the piece under way and drops the rest.
  ~WorkQueue();
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  // The thread starts with the first piece.
  void post(std::function<void()> work);
  // Returns once every piece posted is done; throws the first failure (once).
  void wait();

 private:
  void run();
  // Does the first piece pending, with `hold` on mutex_ (let go meanwhile).
  void doNext(std::unique_lock<std::mutex>& hold);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> pending_;
  bool busy_ = false;  // a piece is under way
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace ornix

#endif  // ORNIX_BASE_WORK_QUEUE_H_
