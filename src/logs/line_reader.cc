#include "logs/line_reader.h"

#include <algorithm>
#include <cstring>

namespace ornix {

namespace {
constexpr size_t kMinBuffer = 4096;
// Bytes a piece may span: kMaxPiece characters plus the CR of a folded break.
constexpr size_t kPieceSpan = LineReader::kMaxPiece + 1;
}  // namespace

LineReader::LineReader(LogSource& source, size_t bufferSize)
    : source_(source),
      capacity_(std::max(bufferSize, kMinBuffer)),
      buffer_(new char[capacity_]) {}

LineReader::~LineReader() = default;

void LineReader::reset(int64_t position) {
  base_ = position;
  head_ = tail_ = 0;
  exhausted_ = false;
}

// Makes at least kPieceSpan bytes available from head_, unless the source
// ends first. Bytes before head_ may have been changed in place (folded
// breaks, blanked separators) and are dropped, never read again.
void LineReader::refill() {
  if (exhausted_) return;
  const size_t kept = tail_ - head_;
  std::memmove(buffer_.get(), buffer_.get() + head_, kept);
  base_ += static_cast<int64_t>(head_);
  head_ = 0;
  tail_ = kept;
  const size_t wanted = capacity_ - tail_;
  const size_t got = source_.readAt(base_ + static_cast<int64_t>(tail_), buffer_.get() + tail_,
                                    wanted);
  tail_ += got;
  // A short read is the end of the bytes or a failed read; either ends the
  // pieces once the buffer is used up.
  if (got < wanted) exhausted_ = true;
}

bool LineReader::seek(int64_t position) {
  if (position < 0) return false;
  const int64_t first = base_ + static_cast<int64_t>(head_);
  const int64_t last = base_ + static_cast<int64_t>(tail_);
  if (position >= first && position <= last) {
    // Forward within the unread bytes, which are still as the source has them.
    head_ = static_cast<size_t>(position - base_);
  } else {
    reset(position);
  }
  return true;
}

bool LineReader::next(std::span<char>& line) {
  if (tail_ - head_ < kPieceSpan) refill();
  if (head_ == tail_) return false;
  char* start = buffer_.get() + head_;
  const size_t available = tail_ - head_;
  const void* found = std::memchr(start, '\n', std::min(available, kPieceSpan));
  if (found != nullptr) {
    const size_t lf = static_cast<size_t>(static_cast<const char*>(found) - start);
    const bool folded = lf > 0 && start[lf - 1] == '\r';
    const size_t length = folded ? lf : lf + 1;
    if (length <= kMaxPiece) {
      if (folded) start[lf - 1] = '\n';  // the piece ends in the break alone
      line = std::span<char>(start, length);
      head_ += lf + 1;
      return true;
    }
  }
  const size_t length = std::min(available, kMaxPiece);
  line = std::span<char>(start, length);
  head_ += length;
  return true;
}

}  // namespace ornix
