/*
 * Gathers output in a string and hands it to the file in flush, remembering only the first
 * failure.
 */
#include "base/out_buffer.h"

#include <cerrno>

#include "base/format_append.h"

namespace ornix {

void OutBuffer::printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vprintf(format, args);
  va_end(args);
}

void OutBuffer::vprintf(const char* format, va_list args) {
  appendFormatV(buffer_, format, args);
  maybeFlush();
}

void OutBuffer::repeat(char c, size_t count) {
  buffer_.append(count, c);
  maybeFlush();
}

void OutBuffer::flush() {
  if (file_ == nullptr) return;
  // Cleared so that an errno from earlier work is not recorded; a failure that sets none becomes
  // EIO.
  errno = 0;
  bool failed = !buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size();
  buffer_.clear();
  failed |= std::fflush(file_) != 0;
  if (failed && writeError_ == 0) writeError_ = errno != 0 ? errno : EIO;
}

}  // namespace ornix
