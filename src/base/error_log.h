// ErrorLog: the sink for the error lines of the log readers and the store.
// It owns the choice of destination (the error log file, standard error when
// that cannot be created, or memory for tests) and closing it; the buffering
// is OutBuffer's. It does not decide what counts as an error (the readers
// keep errorCount).
#ifndef ORNIX_BASE_ERROR_LOG_H_
#define ORNIX_BASE_ERROR_LOG_H_

#include <cstdio>
#include <string>
#include <string_view>

#include "base/out_buffer.h"

namespace ornix {

class ErrorLog {
 public:
  // Collects everything in memory; text() returns it. For tests.
  ErrorLog() = default;
  // Writes to `file`, which the caller opened; close() flushes and, when
  // `owned`, closes it. Bad lines can be many: they are written in large
  // blocks, not one call each. The error log file keeps the lines' bytes as
  // they stand, to be searched for in the log; standard error, where it
  // stands in for a file that cannot be created, may be a terminal: there
  // (`toTerminal`) every control byte but the line breaks becomes "?".
  // `named`: the file, not owned, is the error log the run was told to
  // write (standard output or error writes that file): its write errors are
  // the error log's all the same.
  ErrorLog(std::FILE* file, bool owned, bool toTerminal = false, bool named = false)
      : file_(file), owned_(owned), named_(named), toTerminal_(toTerminal), out_(file) {}
  ~ErrorLog() { close(); }
  ErrorLog(const ErrorLog&) = delete;
  ErrorLog& operator=(const ErrorLog&) = delete;

  // Appends one formatted entry. `format` is always a literal of the program;
  // log data travels only as arguments.
  void printf(const char* format, ...) __attribute__((format(gnu_printf, 2, 3)));

  // Appends entries as another log collected them in memory (text()), as
  // though they were written here one by one.
  void write(std::string_view entries);

  // Everything written so far, for a log that collects in memory.
  const std::string& text() const { return out_.text(); }

  // Writes the pending entries to the file (if any) now.
  void flush() { out_.flush(); }

  // Flushes the pending entries to the file (if any) and closes an owned
  // file. Nothing is written after it. Returns the errno of the first write
  // or close that kept an owned or named file from receiving every entry (a
  // full disk, a file size limit), 0 when none did or the file is neither.
  int close();

 private:
  std::FILE* file_ = nullptr;
  bool owned_ = false;
  bool named_ = false;
  bool toTerminal_ = false;
  OutBuffer out_;
};

}  // namespace ornix

#endif  // ORNIX_BASE_ERROR_LOG_H_
