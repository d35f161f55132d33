/*
 * Entries pass through one OutBuffer to their destination, masked on a private copy first when
 * that may be a terminal, until close() detaches it.
 */
#include "base/error_log.h"

#include <cerrno>
#include <cstdarg>

#include "base/ascii.h"
#include "base/format_append.h"

namespace ornix {

namespace {

// Standard error may be a terminal: every control byte but the line breaks
// becomes "?".
void markControlBytes(std::string& text) {
  for (char& c : text) {
    if (c != '\n' && isControlByte(c)) c = '?';
  }
}

}  // namespace

void ErrorLog::printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (toTerminal_) {
    std::string entry;
    appendFormatV(entry, format, args);
    // Masking follows formatting, so it also covers bytes that came in through the arguments.
    markControlBytes(entry);
    out_.write(entry);
  } else {
    out_.vprintf(format, args);
  }
  va_end(args);
}

void ErrorLog::write(std::string_view entries) {
  if (!toTerminal_) {
    out_.write(entries);
    return;
  }
  std::string copy(entries);
  markControlBytes(copy);
  out_.write(copy);
}

int ErrorLog::close() {
  if (file_ == nullptr) return 0;
  out_.flush();
  int error = owned_ || named_ ? out_.writeError() : 0;
  if (owned_) {
    // fclose may fail without setting errno; clearing it first lets EIO stand in. An earlier write
    // error wins.
    errno = 0;
    if (std::fclose(file_) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  }
  // The buffer's destructor flushes again after this and must not reach the closed file.
  out_.detach();
  file_ = nullptr;
  owned_ = false;
  return error;
}

}  // namespace ornix
