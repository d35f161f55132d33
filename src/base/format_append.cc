#include "base/format_append.h"

#include <cstdio>

namespace ornix {

void appendFormatV(std::string& out, const char* format, va_list args) {
  // Most pieces are short: format on the stack, and only a long one twice.
  char small[512];
  va_list again;
  va_copy(again, args);
  const int needed = std::vsnprintf(small, sizeof small, format, args);
  if (needed > 0) {
    const size_t size = static_cast<size_t>(needed);
    if (size < sizeof small) {
      out.append(small, size);
    } else {
      const size_t start = out.size();
      out.resize(start + size + 1);
      std::vsnprintf(out.data() + start, size + 1, format, again);
      out.resize(start + size);
    }
  }
  va_end(again);
}

}  // namespace ornix
