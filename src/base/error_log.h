// ErrorLog: the sink for the error lines of the log readers and the store.
// It owns the buffering and the choice of destination (the error log file,
// standard error when that cannot be created, or memory for tests); it does
// not decide what counts as an error (the readers keep errorCount).
#ifndef ORNIX_BASE_ERROR_LOG_H_
#define ORNIX_BASE_ERROR_LOG_H_

#include <cstdio>
#include <string>
#include <string_view>

namespace ornix {

class ErrorLog {
 public:
  // Collects everything in memory; text() returns it. For tests.
  ErrorLog() = default;
  // Writes to `file`, which the caller opened; close() flushes and, when
  // `owned`, closes it.
  ErrorLog(std::FILE* file, bool owned) : file_(file), owned_(owned) {}
  ~ErrorLog() { close(); }
  ErrorLog(const ErrorLog&) = delete;
  ErrorLog& operator=(const ErrorLog&) = delete;

  // Appends one formatted entry. `format` is always a literal of the program;
  // log data travels only as arguments.
  void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Everything written so far, for a log that collects in memory.
  const std::string& text() const { return buffer_; }

  // Flushes the buffer to the file (if any) and closes an owned file.
  void close();

 private:
  void flush();

  std::FILE* file_ = nullptr;
  bool owned_ = false;
  std::string buffer_;  // pending output (or all of it, in memory)
};

}  // namespace ornix

#endif  // ORNIX_BASE_ERROR_LOG_H_
