// Diagnostics: the program's own messages to the person who runs it
// ("Error: ...", "Warning: ..."), the one channel through which every unit
// writes them: standard error in a run, memory in tests. Owns the channel,
// not the texts; the error log of bad lines is ErrorLog's.
#ifndef ORNIX_BASE_DIAGNOSTICS_H_
#define ORNIX_BASE_DIAGNOSTICS_H_

#include <cstdio>
#include <string>

#include "base/out_buffer.h"

namespace ornix {

class Diagnostics {
 public:
  // Collects the messages in memory; text() returns them. For tests.
  Diagnostics() = default;
  // Writes each message to `stream` (standard error) as soon as it is made,
  // so that it stands before anything the run writes later.
  explicit Diagnostics(std::FILE* stream) : out_(stream) {}
  Diagnostics(const Diagnostics&) = delete;
  Diagnostics& operator=(const Diagnostics&) = delete;

  // Writes one message. `format` is always a literal of the program; data
  // travels only as arguments.
  void printf(const char* format, ...) __attribute__((format(gnu_printf, 2, 3)));

  // Every message so far, for a channel that collects in memory.
  const std::string& text() const { return out_.text(); }

 private:
  OutBuffer out_;
};

}  // namespace ornix

#endif  // ORNIX_BASE_DIAGNOSTICS_H_
