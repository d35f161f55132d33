// What a progress display needs from the system: whether a stream is a
// terminal, and a steady clock for throughput. Owns these calls only.
#ifndef ORNIX_PLATFORM_TERMINAL_H_
#define ORNIX_PLATFORM_TERMINAL_H_

#include <cstdio>

namespace ornix {

// True when `stream` is a terminal (not a file, a pipe or a null device).
bool isTerminal(std::FILE* stream);

// Seconds on a clock that only moves forward, from an arbitrary start.
double steadySeconds();

}  // namespace ornix

#endif  // ORNIX_PLATFORM_TERMINAL_H_
