// LineReader: the block reader under every log scan. It owns a large buffer
// filled from a LogSource, and cuts the bytes into the line pieces the
// readers see: at most 1999 characters, up to and including the line break,
// with a CR right before the LF folded into the break. It knows nothing of
// line formats, and it does not open or own the source.
#ifndef ORNIX_LOGS_LINE_READER_H_
#define ORNIX_LOGS_LINE_READER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "logs/log_source.h"

namespace ornix {

class LineReader {
 public:
  // The longest piece handed out, in characters after CR-LF folding.
  static constexpr size_t kMaxPiece = 1999;
  // The buffer of a scan: large, so that a line costs no call to the source.
  static constexpr size_t kScanBuffer = 256 * 1024;

  // A reader of `source` (opened by the caller; it must outlive the reader)
  // at position 0, with a buffer of `bufferSize` bytes (at least 4 KiB are
  // used); the positioning search uses a small one, since it reads one line
  // a probe. Several readers may read one source.
  explicit LineReader(LogSource& source, size_t bufferSize = kScanBuffer);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  LogSource& source() const { return source_; }

  // Moves the read position to the byte offset `position`. Returns false for
  // a position that cannot be sought (a negative one); the position is then
  // unchanged.
  bool seek(int64_t position);

  // Reads the next piece into `line`: a longer physical line comes in pieces
  // of kMaxPiece characters, each a line of its own; a CR directly before an
  // LF is dropped, so the piece ends in "\n" alone. Every other byte (a lone
  // CR, 0x1A, 0) is an ordinary character. `line` points into the reader's
  // buffer and may be written to (the timestamp decoder blanks its
  // separators); it is valid until the next call of next() or seek(). Returns
  // false, leaving `line` untouched, at the end of the bytes or when a read
  // fails. Calls the source only when the buffer runs low.
  bool next(std::span<char>& line);

  // The raw byte offset just after the last piece read (or the position
  // sought).
  int64_t position() const { return base_ + static_cast<int64_t>(head_); }

 private:
  void reset(int64_t position);
  void refill();

  LogSource& source_;
  const size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  int64_t base_ = 0;  // source offset of buffer_[0]
  size_t head_ = 0;   // first byte not yet handed out
  size_t tail_ = 0;   // end of the bytes read
  bool exhausted_ = false;
};

}  // namespace ornix

#endif  // ORNIX_LOGS_LINE_READER_H_
