#include "logs/line_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/file_io.h"

namespace ornix {

namespace {
constexpr size_t kMinBuffer = 4096;
// Bytes a piece may span: kMaxPiece characters plus the CR of a folded break.
constexpr size_t kPieceSpan = LineReader::kMaxPiece + 1;
}  // namespace

struct LineReader::Impl {
  explicit Impl(size_t size) : capacity(std::max(size, kMinBuffer)), buffer(new char[capacity]) {}
  ~Impl() { closeFile(); }

  void closeFile() {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
  }

  void reset(int64_t position) {
    base = position;
    head = tail = 0;
    exhausted = false;
  }

  // Makes at least kPieceSpan bytes available from `head`, unless the file
  // ends first. Bytes before `head` may have been changed in place (folded
  // breaks, blanked separators) and are dropped, never read again.
  void refill() {
    if (exhausted || file == nullptr) return;
    const size_t kept = tail - head;
    std::memmove(buffer.get(), buffer.get() + head, kept);
    base += static_cast<int64_t>(head);
    head = 0;
    tail = kept;
    const int64_t wanted = base + static_cast<int64_t>(tail);
    if (filePos != wanted && !seekTo(file, wanted)) {
      filePos = -1;  // unknown: the next read seeks again
      exhausted = true;
      return;
    }
    const size_t got = std::fread(buffer.get() + tail, 1, capacity - tail, file);
    tail += got;
    filePos = wanted + static_cast<int64_t>(got);
    // A short read is the end of the file or a failed read; either ends the
    // pieces once the buffer is used up.
    if (got < capacity - kept) {
      exhausted = true;
      std::clearerr(file);  // a later seek may read again
    }
  }

  const size_t capacity;
  std::unique_ptr<char[]> buffer;
  std::FILE* file = nullptr;
  int64_t base = 0;     // file offset of buffer[0]
  size_t head = 0;      // first byte not yet handed out
  size_t tail = 0;      // end of the bytes read
  int64_t filePos = 0;  // where the stream itself stands
  bool exhausted = false;
};

LineReader::LineReader() : LineReader(kScanBuffer) {}
LineReader::LineReader(size_t bufferSize) : impl_(std::make_unique<Impl>(bufferSize)) {}
LineReader::~LineReader() = default;

bool LineReader::open(const std::string& path) {
  impl_->closeFile();
  impl_->file = openForReading(path);
  impl_->reset(0);
  impl_->filePos = 0;
  if (impl_->file == nullptr) return false;
  // The reader buffers itself; a second copy through stdio's buffer is waste.
  std::setvbuf(impl_->file, nullptr, _IONBF, 0);
  return true;
}

bool LineReader::isOpen() const { return impl_->file != nullptr; }

bool LineReader::seek(int64_t position) {
  if (position < 0) return false;
  Impl& r = *impl_;
  const int64_t first = r.base + static_cast<int64_t>(r.head);
  const int64_t last = r.base + static_cast<int64_t>(r.tail);
  if (position >= first && position <= last) {
    // Forward within the unread bytes, which are still as the file has them.
    r.head = static_cast<size_t>(position - r.base);
  } else {
    r.reset(position);
  }
  return true;
}

bool LineReader::next(std::span<char>& line) {
  Impl& r = *impl_;
  if (r.tail - r.head < kPieceSpan) r.refill();
  if (r.head == r.tail) return false;
  char* start = r.buffer.get() + r.head;
  const size_t available = r.tail - r.head;
  const void* found = std::memchr(start, '\n', std::min(available, kPieceSpan));
  if (found != nullptr) {
    const size_t lf = static_cast<size_t>(static_cast<const char*>(found) - start);
    const bool folded = lf > 0 && start[lf - 1] == '\r';
    const size_t length = folded ? lf : lf + 1;
    if (length <= kMaxPiece) {
      if (folded) start[lf - 1] = '\n';  // the piece ends in the break alone
      line = std::span<char>(start, length);
      r.head += lf + 1;
      return true;
    }
  }
  const size_t length = std::min(available, kMaxPiece);
  line = std::span<char>(start, length);
  r.head += length;
  return true;
}

int64_t LineReader::position() const { return impl_->base + static_cast<int64_t>(impl_->head); }

size_t LineReader::readAt(int64_t position, char* out, size_t size) {
  Impl& r = *impl_;
  if (position < 0 || r.file == nullptr || size == 0) return 0;
  if (r.filePos != position && !seekTo(r.file, position)) {
    r.filePos = -1;
    return 0;
  }
  const size_t got = std::fread(out, 1, size, r.file);
  r.filePos = position + static_cast<int64_t>(got);
  if (got < size) std::clearerr(r.file);
  return got;
}

int64_t fileSize(const std::string& path) { return fileSizeOf(path); }

}  // namespace ornix
