/*
 * Finds separators in paths and creates folders together with their missing parents.
 */
#include "platform/paths.h"

#include <filesystem>
#include <system_error>

namespace ornix {

bool holdsPathSeparator(std::string_view text) {
  for (char c : text) {
    if (isPathSeparator(c)) return true;
  }
  return false;
}

std::string directoryOf(std::string_view path) {
  // i stays one past the character tested, so the unsigned count ends at 0 without wrapping. With
  // '/' as separator, "a/b.txt" stops at i = 2 and gives "a/".
  for (size_t i = path.size(); i > 0; --i) {
    if (isPathSeparator(path[i - 1])) return std::string(path.substr(0, i));
  }
  return {};
}

bool makeDirectories(const std::string& path, std::string& reason) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  // is_directory decides, since create_directories also returns false for a folder that already
  // stood there.
  if (!error && std::filesystem::is_directory(path, error)) return true;
  // Something other than a folder stands there (the system says it exists).
  if (!error || error == std::errc::file_exists) error = std::make_error_code(std::errc::not_a_directory);
  reason = error.message();
  return false;
}

}  // namespace ornix
