#include <windows.h>

#include "platform/paths.h"

namespace ornix {

std::string programDirectory(const char* argv0) {
  char buffer[MAX_PATH];
  const DWORD size = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  if (size > 0 && size < MAX_PATH) return directoryOf(std::string_view(buffer, size));
  std::string dir = directoryOf(argv0 != nullptr ? argv0 : "");
  return dir.empty() ? std::string(".\\") : dir;
}

bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

bool fileNamesIgnoreCase() { return true; }

char preferredSeparator() { return '\\'; }

}  // namespace ornix
