#include <io.h>
#include <windows.h>

#include <chrono>

#include "platform/terminal.h"

namespace ornix {

// _isatty answers yes for NUL and every other character device: only a
// console takes a console mode.
bool isTerminal(std::FILE* stream) {
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace ornix
