#include "base/error_log.h"

#include <cstdarg>

namespace ornix {

void ErrorLog::printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  out_.vprintf(format, args);
  va_end(args);
}

void ErrorLog::close() {
  if (file_ == nullptr) return;
  out_.flush();
  if (owned_) std::fclose(file_);
  out_.detach();
  file_ = nullptr;
  owned_ = false;
}

}  // namespace ornix
