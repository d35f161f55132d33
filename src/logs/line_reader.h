// LineReader: the block reader under every log scan. It owns a large buffer
// and the file, and cuts the bytes into the line pieces the readers see: at
// most 1999 characters, up to and including the line break, with a CR right
// before the LF folded into the break. It knows nothing of line formats.
#ifndef ORNIX_LOGS_LINE_READER_H_
#define ORNIX_LOGS_LINE_READER_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

namespace ornix {

class LineReader {
 public:
  // The longest piece handed out, in characters after CR-LF folding.
  static constexpr size_t kMaxPiece = 1999;
  // The buffer of a scan: large, so that a line costs no system call.
  static constexpr size_t kScanBuffer = 256 * 1024;

  LineReader();
  // A reader with a buffer of `bufferSize` bytes (at least 4 KiB are used);
  // the positioning search uses a small one, since it reads one line a probe.
  explicit LineReader(size_t bufferSize);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Opens `path` for reading (binary: positions are raw byte offsets), at
  // position 0, closing a file opened before. Returns false when it cannot
  // be opened.
  bool open(const std::string& path);
  bool isOpen() const;

  // Moves the read position to the byte offset `position`. Returns false for
  // a position that cannot be sought (a negative one); the position is then
  // unchanged.
  bool seek(int64_t position);

  // Reads the next piece into `line`: a longer physical line comes in pieces
  // of kMaxPiece characters, each a line of its own; a CR directly before an
  // LF is dropped, so the piece ends in "\n" alone. Every other byte (a lone
  // CR, 0x1A, 0) is an ordinary character. `line` points into the reader's
  // buffer and may be written to (the timestamp decoder blanks its
  // separators); it is valid until the next call of next(), seek() or open().
  // Returns false, leaving `line` untouched, at the end of the file or when a
  // read fails.
  bool next(std::span<char>& line);

  // The raw byte offset just after the last piece read (or the position
  // sought).
  int64_t position() const;

  // Copies up to `size` raw bytes from byte offset `position` of the file
  // into `out`, past the piece buffer (nothing is folded); the read position
  // of next() is not moved. Returns the number of bytes copied: fewer at the
  // end of the file, 0 for a negative position.
  size_t readAt(int64_t position, char* out, size_t size);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The size of the file at `path` in bytes, from the file system; -1 when it
// cannot be had.
int64_t fileSize(const std::string& path);

}  // namespace ornix

#endif  // ORNIX_LOGS_LINE_READER_H_
