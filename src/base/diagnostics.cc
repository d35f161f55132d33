/*
 * Formats each message into the buffer and flushes it at once.
 */
#include "base/diagnostics.h"

#include <cstdarg>

namespace ornix {

void Diagnostics::printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  out_.vprintf(format, args);
  va_end(args);
  out_.flush();
}

}  // namespace ornix
