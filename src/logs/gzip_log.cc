#include "logs/gzip_log.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace ornix {

namespace {

// Each buffer holds a block of the line reader's size: a refill of either
// costs one call of the library or of the compressed source.
constexpr size_t kBuffer = 256 * 1024;
constexpr unsigned char kMagic0 = 0x1f;
constexpr unsigned char kMagic1 = 0x8b;

}  // namespace

GzipLog::GzipLog(std::unique_ptr<LogSource> compressed, Detect detect)
    : LogSource(compressed->name()),
      compressed_(std::move(compressed)),
      detect_(detect),
      in_(new unsigned char[kBuffer]),
      out_(new char[kBuffer]) {}

GzipLog::~GzipLog() = default;

bool GzipLog::open() {
  inHead_ = inTail_ = 0;
  inOffset_ = 0;
  inEnded_ = false;
  outHead_ = outSafe_ = outTail_ = 0;
  handed_ = 0;
  member_ = Member::kBetween;
  members_ = 0;
  ended_ = false;
  damage_.clear();
  inflate_.reset();
  if (!compressed_->open()) return false;
  readCompressed();
  gzip_ = detect_ == Detect::kGzip ||
          (inTail_ >= 2 && in_[0] == kMagic0 && in_[1] == kMagic1);
  return true;
}

// Keeps the unused compressed bytes and reads more after them; false when
// none came.
bool GzipLog::readCompressed() {
  if (inEnded_) return false;
  const size_t kept = inTail_ - inHead_;
  std::memmove(in_.get(), in_.get() + inHead_, kept);
  inHead_ = 0;
  inTail_ = kept;
  const size_t wanted = kBuffer - kept;
  const size_t got =
      compressed_->readAt(inOffset_, reinterpret_cast<char*>(in_.get()) + kept, wanted);
  inOffset_ += static_cast<int64_t>(got);
  inTail_ += got;
  // A short read is the end, or a read that failed: both end the data.
  if (got < wanted) inEnded_ = true;
  return got > 0;
}

void GzipLog::damaged(const char* reason) {
  const int64_t at = inOffset_ - static_cast<int64_t>(inTail_ - inHead_);
  damage_ = std::string(reason) + " (at byte " + std::to_string(at) + " of the compressed data)";
  ended_ = true;
}

void GzipLog::atCompressedEnd() {
  if (!gzip_) {
    ended_ = true;
  } else if (member_ == Member::kInside) {
    damaged("unexpected end of the compressed data");
  } else if (members_ == 0) {
    damaged("not in gzip format");  // no bytes at all
  } else {
    ended_ = true;
  }
}

// Adds decompressed bytes to out_ (or, for bytes that are not gzip, the
// bytes themselves), or ends the data.
void GzipLog::produce() {
  if (inHead_ == inTail_ && !readCompressed()) {
    atCompressedEnd();
    return;
  }
  unsigned char* in = in_.get() + inHead_;
  const size_t available = inTail_ - inHead_;
  char* out = out_.get() + outTail_;
  const size_t room = kBuffer - outTail_;
  if (!gzip_) {
    const size_t n = std::min(available, room);
    std::memcpy(out, in, n);
    inHead_ += n;
    outTail_ += n;
    return;
  }
  switch (member_) {
    case Member::kBetween:
      // After a member: another one, or the zeros some tools pad with.
      if (in[0] == kMagic0) {
        if (members_ > 0) inflate_.reset();
        member_ = Member::kInside;
      } else if (members_ > 0 && in[0] == 0) {
        member_ = Member::kZeros;
      } else {
        damaged(members_ == 0 ? "not in gzip format" : "trailing bytes that are not gzip data");
      }
      return;
    case Member::kZeros: {
      const auto* nonZero = std::find_if(in, in + available, [](unsigned char c) { return c != 0; });
      inHead_ += static_cast<size_t>(nonZero - in);
      if (nonZero != in + available) damaged("trailing bytes that are not gzip data");
      return;
    }
    case Member::kInside: {
      const GzipInflate::Step step =
          inflate_.inflate(in, available, reinterpret_cast<unsigned char*>(out), room);
      inHead_ += step.read;
      outTail_ += step.written;
      if (step.status == GzipInflate::Status::kDamaged) {
        damaged(inflate_.damage());
      } else if (step.status == GzipInflate::Status::kMemberEnd) {
        member_ = Member::kBetween;
        ++members_;
      } else if (step.read == 0 && step.written == 0 && !readCompressed()) {
        atCompressedEnd();  // the library wants bytes that do not come
      }
      return;
    }
  }
}

// Fills out_ after the bytes not handed out yet, and sets how far it may be
// handed out: to the end once the data has ended whole; else to the last
// line break, so that the line after it is still here if damage follows
// (a buffer without any line break goes out whole: one line that long is
// cut into pieces all the same).
void GzipLog::refill() {
  const size_t kept = outTail_ - outHead_;
  std::memmove(out_.get(), out_.get() + outHead_, kept);
  outHead_ = 0;
  outTail_ = kept;
  while (outTail_ < kBuffer && !ended_) produce();
  // Damage inside a member cuts its data; damage past a member's end (bytes
  // after the last member that are no gzip data) leaves the data whole, its
  // last line too.
  const bool cut = !damage_.empty() && member_ == Member::kInside;
  if (ended_ && !cut) {
    outSafe_ = outTail_;
    return;
  }
  const std::string_view bytes(out_.get(), outTail_);
  const size_t lastBreak = bytes.rfind('\n');
  if (lastBreak != std::string_view::npos) {
    outSafe_ = lastBreak + 1;
  } else {
    outSafe_ = cut ? 0 : outTail_;
  }
  if (cut) outTail_ = outSafe_;  // the cut line is dropped
}

size_t GzipLog::readAt(int64_t offset, char* out, size_t count) {
  if (offset != handed_) return 0;
  size_t done = 0;
  while (done < count) {
    if (outHead_ == outSafe_) {
      if (ended_ && outSafe_ == outTail_) break;
      refill();
      if (outHead_ == outSafe_ && ended_) break;
      continue;
    }
    const size_t n = std::min(count - done, outSafe_ - outHead_);
    std::memcpy(out + done, out_.get() + outHead_, n);
    outHead_ += n;
    done += n;
  }
  handed_ += static_cast<int64_t>(done);
  return done;
}

}  // namespace ornix
