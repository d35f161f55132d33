/*
 * Answers the path questions on POSIX systems by plain byte tests, with "/" as the one separator,
 * and keeps no state between calls.
 */
#include <limits.h>
#include <unistd.h>

#include "platform/paths.h"

namespace ornix {

std::string programDirectory(const char* argv0) {
  char buffer[PATH_MAX];
  const ssize_t size = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink adds no ending null, so the returned size bounds the text; -1 on failure falls
  // through to argv0.
  if (size > 0) return directoryOf(std::string_view(buffer, static_cast<size_t>(size)));
  // Without /proc, the directory of the name the program was started by.
  std::string dir = directoryOf(argv0 != nullptr ? argv0 : "");
  // A bare "ornix" or a null argv0 leaves no directory, hence "./".
  return dir.empty() ? std::string("./") : dir;
}

bool isPathSeparator(char c) { return c == '/'; }

bool isAbsolutePath(std::string_view path) { return !path.empty() && path.front() == '/'; }

bool fileNamesIgnoreCase() { return false; }

std::string fileNameCaseKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

char preferredSeparator() { return '/'; }

}  // namespace ornix
