#include "base/error_log.h"

#include <cstdarg>

#include "base/format_append.h"

namespace ornix {

namespace {
// Bad lines can be many; write them in large blocks, not one call each.
constexpr size_t kFlushThreshold = 64 * 1024;
}  // namespace

void ErrorLog::printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  appendFormatV(buffer_, format, args);
  va_end(args);
  if (file_ != nullptr && buffer_.size() >= kFlushThreshold) flush();
}

void ErrorLog::flush() {
  if (file_ == nullptr || buffer_.empty()) return;
  std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
  buffer_.clear();
}

void ErrorLog::close() {
  if (file_ == nullptr) return;
  flush();
  std::fflush(file_);
  if (owned_) std::fclose(file_);
  file_ = nullptr;
  owned_ = false;
}

}  // namespace ornix
