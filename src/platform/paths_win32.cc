#include <windows.h>

#include "platform/paths.h"

namespace ornix {

std::string programDirectory(const char* argv0) {
  // The module's file name, in the ANSI code page like every path of the
  // program. A buffer that is too small comes back cut and full, so it grows
  // up to the longest path the system knows.
  std::string name(MAX_PATH, '\0');
  for (;;) {
    const DWORD size = GetModuleFileNameA(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (size == 0) break;
    if (size < name.size()) return directoryOf(std::string_view(name.data(), size));
    if (name.size() >= 32768) break;
    name.resize(name.size() * 2);
  }
  std::string dir = directoryOf(argv0 != nullptr ? argv0 : "");
  return dir.empty() ? std::string(".\\") : dir;
}

bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

bool isAbsolutePath(std::string_view path) {
  if (path.empty()) return false;
  if (isPathSeparator(path.front())) return true;  // "\dir", and "\\server\share"
  const char drive = static_cast<char>(path.front() | 0x20);
  return path.size() >= 2 && drive >= 'a' && drive <= 'z' && path[1] == ':';
}

bool fileNamesIgnoreCase() { return true; }

std::string fileNameCaseKey(std::string_view name) {
  std::string key(name);
  if (!key.empty()) CharLowerBuffA(key.data(), static_cast<DWORD>(key.size()));
  return key;
}

char preferredSeparator() { return '\\'; }

}  // namespace ornix
