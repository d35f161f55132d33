/*
 * Tests a stream's descriptor for a terminal and reads the steady clock as fractional seconds.
 */
#include <unistd.h>

#include <chrono>

#include "platform/terminal.h"

namespace ornix {

bool isTerminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace ornix
