#include "report/old_pages.h"

#include <algorithm>
#include <exception>

namespace ornix {

OldPages::OldPages(int threads, size_t mostHeld)
    : threads_(std::max(threads, 1)), mostHeld_(mostHeld) {}

size_t OldPages::mostHeldFor(size_t openFiles, size_t writers) {
  constexpr size_t kSpared = 64;
  constexpr size_t kMost = 256;
  if (openFiles <= kSpared || openFiles - kSpared <= writers) return 0;
  return std::min(kMost, (openFiles - kSpared - writers) / 4);
}

OldPages::~OldPages() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : running_) thread.join();
}

void OldPages::release(FileHold hold) {
  if (hold == kNoHold) return;
  const int64_t bytes = heldFileBytes(hold);
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (running_.empty()) {
      try {
        for (int t = 0; t < threads_; ++t) running_.emplace_back([this] { run(); });
      } catch (const std::exception&) {
        // Fewer threads (or none: then the caller lets go itself).
      }
    }
    if (!running_.empty() && held_ < mostHeld_ && heldBytes_ + bytes <= kMostHeldBytes) {
      waiting_.push_back(Held{hold, bytes});
      ++held_;
      heldBytes_ += bytes;
      hold = kNoHold;
    }
    // The holds that wait are let go of once enough wait, or as soon as
    // they near a bound (past it, the callers let go themselves).
    wake = !waiting_.empty() && (waiting_.size() >= std::min(kWakeAt, (mostHeld_ + 1) / 2) ||
                                 heldBytes_ >= kMostHeldBytes / 2 || hold != kNoHold);
  }
  if (wake) changed_.notify_one();
  if (hold != kNoHold) releaseHold(hold);
}

void OldPages::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // stopping, and nothing is left
    const Held held = waiting_.back();
    waiting_.pop_back();
    lock.unlock();
    releaseHold(held.hold);
    lock.lock();
    --held_;
    heldBytes_ -= held.bytes;
  }
}

}  // namespace ornix
