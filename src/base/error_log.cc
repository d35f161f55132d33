#include "base/error_log.h"

#include <cstdarg>

#include "base/ascii.h"
#include "base/format_append.h"

namespace ornix {

void ErrorLog::printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (toTerminal_) {
    std::string entry;
    appendFormatV(entry, format, args);
    for (char& c : entry) {
      if (c != '\n' && isControlByte(c)) c = '?';
    }
    out_.write(entry);
  } else {
    out_.vprintf(format, args);
  }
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
