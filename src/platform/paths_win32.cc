#include <windows.h>

#include <string>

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
  // The file system compares names by their upper case, in UTF-16: the
  // key is that, as bytes.
  const int length = static_cast<int>(name.size());
  if (length == 0) return {};
  const int wideLength = MultiByteToWideChar(CP_ACP, 0, name.data(), length, nullptr, 0);
  std::wstring wide(static_cast<size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_ACP, 0, name.data(), length, wide.data(), wideLength);
  std::wstring upper(wide.size(), L'\0');
  LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, wide.data(), wideLength, upper.data(),
               wideLength);
  return std::string(reinterpret_cast<const char*>(upper.data()), upper.size() * sizeof(wchar_t));
}

char preferredSeparator() { return '\\'; }

}  // namespace ornix
