// OutBuffer: the one buffered writer of the program: every report page, the
// error log and the messages on standard error go through it. It owns the
// pending bytes and the destination (a FILE* or, for tests, memory); it does
// not open or name files. A failed write does not stop the writer; the first
// one's reason is kept for the caller to judge (writeError).
#ifndef ORNIX_BASE_OUT_BUFFER_H_
#define ORNIX_BASE_OUT_BUFFER_H_

#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

namespace ornix {

class OutBuffer {
 public:
  // Collects everything in memory; text() returns it.
  OutBuffer() = default;
  // Writes to `file` in large blocks; the caller keeps ownership of `file`.
  explicit OutBuffer(std::FILE* file) : file_(file) {}
  ~OutBuffer() { flush(); }
  OutBuffer(const OutBuffer&) = delete;
  OutBuffer& operator=(const OutBuffer&) = delete;

  // Appends formatted text. `format` is always a literal of the program;
  // data travels only as arguments.
  void printf(const char* format, ...) __attribute__((format(gnu_printf, 2, 3)));
  // The same with the arguments of a caller's `...`.
  void vprintf(const char* format, va_list args) __attribute__((format(gnu_printf, 2, 0)));
  // Appends bytes as they stand. Inline: the pages are written in many
  // short pieces.
  void write(std::string_view bytes) {
    buffer_.append(bytes);
    maybeFlush();
  }
  // Appends `count` copies of `c` (the rules of the text report).
  void repeat(char c, size_t count);

  // All text written so far, for a buffer that collects in memory.
  const std::string& text() const { return buffer_; }
  // Forgets the text collected so far but keeps its memory, for the next
  // page built in memory.
  void clear() { buffer_.clear(); }

  // Hands the pending bytes to the file and flushes it.
  void flush();
  // Forgets the file (after the owner closed it): later writes collect in
  // memory and reach no file.
  void detach() { file_ = nullptr; }
  // Writes to `file` from now on, as a writer made for it would: what was
  // collected is dropped (its memory kept) and no write has failed yet.
  void attach(std::FILE* file) {
    buffer_.clear();
    file_ = file;
    writeError_ = 0;
  }

  // The errno of the first write or flush to the file that failed, 0 while
  // none has. Pending bytes count only once flushed.
  int writeError() const { return writeError_; }

 private:
  // Pending bytes go to the file in blocks of about this size.
  static constexpr size_t kFlushThreshold = 64 * 1024;
  void maybeFlush() {
    if (file_ != nullptr && buffer_.size() >= kFlushThreshold) flush();
  }

  std::FILE* file_ = nullptr;
  std::string buffer_;
  int writeError_ = 0;
};

}  // namespace ornix

#endif  // ORNIX_BASE_OUT_BUFFER_H_
