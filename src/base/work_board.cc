#include "base/work_board.h"

#include <algorithm>
#include <cassert>
#include <system_error>

namespace ornix {

namespace {

// The jobs in lanes a helper looks at, oldest first: those after them wait
// for them, most likely.
constexpr size_t kLanesLookedAt = 4;

}  // namespace

LaneJob::LaneJob(int parts, std::function<void(int part)> work, std::shared_ptr<LaneJob> before)
    : parts_(std::max(parts, 0)),
      work_(std::move(work)),
      before_(std::move(before)),
      state_(std::make_unique<std::atomic<uint8_t>[]>(static_cast<size_t>(parts_))),
      failures_(static_cast<size_t>(parts_)) {
  assert(!before_ || before_->parts_ == parts_);
}

bool LaneJob::mayStart(int part) const {
  return state_[part].load(std::memory_order_acquire) == kFree &&
         (!before_ || before_->state_[part].load(std::memory_order_acquire) == kDone);
}

bool LaneJob::doOnePart() {
  for (int part = 0; part < parts_; ++part) {
    if (!mayStart(part)) continue;
    uint8_t free = kFree;
    if (!state_[part].compare_exchange_strong(free, kTaken, std::memory_order_acq_rel)) continue;
    try {
      work_(part);
    } catch (...) {
      failures_[static_cast<size_t>(part)] = std::current_exception();
    }
    state_[part].store(kDone, std::memory_order_release);
    if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == parts_) {
      // No one calls the work again: what it holds goes now.
      work_ = nullptr;
      { const std::lock_guard<std::mutex> hold(mutex_); }
      finished_.notify_all();
    }
    return true;
  }
  return false;
}

void LaneJob::finish() {
  while (!done()) {
    if (before_) {
      while (before_->doOnePart()) {
      }
    }
    while (doOnePart()) {
    }
    std::unique_lock<std::mutex> hold(mutex_);
    finished_.wait_for(hold, WorkBoard::kLanePoll, [this] { return done(); });
  }
  for (const std::exception_ptr& failure : failures_) {
    if (failure) std::rethrow_exception(failure);
  }
}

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

bool WorkBoard::helpWithPosted() {
  Job* job = nullptr;
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (job_ == nullptr) return false;
    job = job_;
    ++helping_;
  }
  const bool helped = work(*job);
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    --helping_;
  }
  changed_.notify_all();
  return helped;
}

void WorkBoard::post(std::shared_ptr<LaneJob> job) {
  const bool wake = job->parts() > 1;
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    lanes_.push_back(std::move(job));
    lanesOpen_.store(true, std::memory_order_relaxed);
  }
  if (wake) {
    changed_.notify_all();
    if (wake_) wake_();
  }
}

bool WorkBoard::helpInLanes() {
  bool helped = false;
  for (;;) {
    std::shared_ptr<LaneJob> jobs[kLanesLookedAt];
    size_t count = 0;
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      std::erase_if(lanes_, [](const std::shared_ptr<LaneJob>& job) { return job->done(); });
      lanesOpen_.store(!lanes_.empty(), std::memory_order_relaxed);
      count = std::min(lanes_.size(), kLanesLookedAt);
      std::copy_n(lanes_.begin(), count, jobs);
    }
    bool took = false;
    for (size_t i = 0; i < count && !took; ++i) took = jobs[i]->doOnePart();
    if (!took) return helped;
    helped = true;
  }
}

bool WorkBoard::work(Job& job) {
  const int parts = job.parts;
  for (bool helped = false;; helped = true) {
    const int taken = job.next.fetch_add(1, std::memory_order_relaxed);
    if (taken >= 2 * parts) {
      // Every part is taken: threads that come by need not stop.
      open_.store(false, std::memory_order_relaxed);
      return helped;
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
    changed_.wait(hold,
                  [this] { return stopping_ || (job_ != nullptr && open_) || !lanes_.empty(); });
    if (stopping_) return;
    hold.unlock();
    const bool helped = help();
    hold.lock();
    // Parts in lanes that wait for the job before them: a while, then again.
    if (!helped) changed_.wait_for(hold, kLanePoll, [this] { return stopping_; });
  }
}

}  // namespace ornix
