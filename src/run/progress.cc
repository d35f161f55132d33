#include "run/progress.h"

#include <algorithm>
#include <utility>

#include "base/ascii.h"

namespace ornix {

namespace {

// A line that wraps cannot be overwritten: the log's name is cut to this.
constexpr size_t kNameWidth = 40;
// The line changes at most this often.
constexpr double kEvery = 0.25;

}  // namespace

ProgressMeter::ProgressMeter(std::FILE* out, bool terminal, std::function<double()> clock,
                             double showAfter)
    : out_(out), terminal_(terminal), clock_(std::move(clock)), showAfter_(showAfter) {}

void ProgressMeter::begin(const LogSource& log) {
  end();
  if (!terminal_) return;
  log_ = &log;
  name_ = printable(log.name());
  if (name_.size() > kNameWidth) name_ = "..." + name_.substr(name_.size() - (kNameWidth - 3));
  size_ = -2;  // not asked yet
  read_.store(0, std::memory_order_relaxed);
  started_ = clock_();
  shownAt_ = 0;
}

void ProgressMeter::bytesRead(int64_t, size_t count) {
  if (log_ == nullptr) return;
  read_.fetch_add(static_cast<int64_t>(count), std::memory_order_relaxed);
  const double now = clock_();
  if (now - started_ < showAfter_) return;
  // One writer at a time; a thread that finds the line taken goes on.
  if (writing_.exchange(true, std::memory_order_acquire)) return;
  if (now - shownAt_ >= kEvery) {
    if (size_ == -2) size_ = log_->seekable() ? log_->size() : -1;
    show(read_.load(std::memory_order_relaxed), now);
  }
  writing_.store(false, std::memory_order_release);
}

void ProgressMeter::show(int64_t bytes, double now) {
  char line[160];
  const double megabytes = static_cast<double>(bytes) / 1e6;
  const double rate = megabytes / std::max(now - started_, 1e-3);
  int length = 0;
  if (size_ > 0) {
    // A scan that starts again reads bytes twice.
    const double percent = 100.0 * static_cast<double>(bytes) / static_cast<double>(size_);
    length = std::snprintf(line, sizeof line, "ornix: reading %s: %3.0f%%, %.0f MB/s",
                           name_.c_str(), std::min(percent, 100.0), rate);
  } else {
    length = std::snprintf(line, sizeof line, "ornix: reading %s: %.0f MB, %.0f MB/s",
                           name_.c_str(), megabytes, rate);
  }
  const size_t width = length > 0 ? static_cast<size_t>(length) : 0;
  // Blanks over what a longer line before left.
  const size_t blanks = shownWidth_ > width ? shownWidth_ - width : 0;
  std::fprintf(out_, "\r%s%*s", line, static_cast<int>(blanks), "");
  std::fflush(out_);
  shownWidth_ = width;
  shownAt_ = now;
}

void ProgressMeter::end() {
  if (shownWidth_ > 0) {
    std::fprintf(out_, "\r%*s\r", static_cast<int>(shownWidth_), "");
    std::fflush(out_);
  }
  shownWidth_ = 0;
  log_ = nullptr;
}

}  // namespace ornix
