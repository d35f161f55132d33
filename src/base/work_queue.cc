#include "base/work_queue.h"

#include <system_error>
#include <utility>

namespace ornix {

WorkQueue::~WorkQueue() {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = true;
    pending_.clear();
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void WorkQueue::post(std::function<void()> work) {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (failure_) return;
    pending_.push_back(std::move(work));
  }
  changed_.notify_all();
  if (thread_.joinable()) return;
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    // No thread to be had (a limit on a user's processes or a container's):
    // the work is done here, now, as the thread would have done it.
    std::unique_lock<std::mutex> hold(mutex_);
    while (!pending_.empty()) doNext(hold);
  }
}

void WorkQueue::wait() {
  std::unique_lock<std::mutex> hold(mutex_);
  changed_.wait(hold, [this] { return pending_.empty() && !busy_; });
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void WorkQueue::run() {
  std::unique_lock<std::mutex> hold(mutex_);
  for (;;) {
    changed_.wait(hold, [this] { return stopping_ || !pending_.empty(); });
    if (stopping_) return;
    doNext(hold);
  }
}

void WorkQueue::doNext(std::unique_lock<std::mutex>& hold) {
  std::function<void()> work = std::move(pending_.front());
  pending_.pop_front();
  busy_ = true;
  hold.unlock();
  std::exception_ptr failed;
  try {
    work();
  } catch (...) {
    failed = std::current_exception();
  }
  work = nullptr;  // what the piece held goes now, not with the next one
  hold.lock();
  busy_ = false;
  if (failed && !failure_) {
    failure_ = failed;
    pending_.clear();
  }
  changed_.notify_all();
}

}  // namespace ornix
