#include "base/work_board.h"

#include <cassert>
#include <system_error>

namespace ornix {

WorkBoard::WorkBoard(int helpers) {
  try {
    for (int i = 0; i < helpers; ++i) helpers_.emplace_back([this] { helperLoop(); });
  } catch (const std::system_error&) {
    // Fewer threads than asked for: the poster does what they would have.
  }
}

WorkBoard::~WorkBoard() {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void WorkBoard::run(int parts, PartStep step, const void* context) {
  if (parts <= 0) return;
  Job job;
  job.parts = parts;
  job.step = step;
  job.context = context;
  job.failures.resize(2 * static_cast<size_t>(parts));
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    assert(job_ == nullptr);
    job_ = &job;
    open_.store(true, std::memory_order_relaxed);
  }
  // A job of one part wakes no one: the poster takes it at once.
  if (parts > 1) {
    changed_.notify_all();
    if (wake_) wake_();
  }
  work(job);
  {
    std::unique_lock<std::mutex> hold(mutex_);
    // The parts taken by others done, and none of them holding the job.
    changed_.wait(hold, [&] {
      return helping_ == 0 && job.done.load(std::memory_order_acquire) == 2 * parts;
    });
    job_ = nullptr;
  }
  for (const std::exception_ptr& failure : job.failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

void WorkBoard::helpWithPosted() {
  Job* job = nullptr;
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (job_ == nullptr) return;
    job = job_;
    ++helping_;
  }
  work(*job);
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    --helping_;
  }
  changed_.notify_all();
}

void WorkBoard::work(Job& job) {
  const int parts = job.parts;
  for (;;) {
    const int taken = job.next.fetch_add(1, std::memory_order_relaxed);
    if (taken >= 2 * parts) {
      // Every part is taken: threads that come by need not stop.
      open_.store(false, std::memory_order_relaxed);
      return;
    }
    const int which = taken < parts ? 0 : 1;
    if (which == 1) {
      // Every part of the first step is taken; the threads doing them are
      // near their end, most likely.
      while (job.firstDone.load(std::memory_order_acquire) < parts) std::this_thread::yield();
    }
    try {
      job.step(job.context, which, taken - which * parts);
    } catch (...) {
      job.failures[static_cast<size_t>(taken)] = std::current_exception();
    }
    if (which == 0) job.firstDone.fetch_add(1, std::memory_order_acq_rel);
    job.done.fetch_add(1, std::memory_order_acq_rel);
  }
}

void WorkBoard::helperLoop() {
  std::unique_lock<std::mutex> hold(mutex_);
  for (;;) {
    changed_.wait(hold, [this] { return stopping_ || (job_ != nullptr && wanted()); });
    if (stopping_) return;
    hold.unlock();
    helpWithPosted();
    hold.lock();
  }
}

}  // namespace ornix
