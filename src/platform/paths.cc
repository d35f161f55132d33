#include "platform/paths.h"

namespace ornix {

bool holdsPathSeparator(std::string_view text) {
  for (char c : text) {
    if (isPathSeparator(c)) return true;
  }
  return false;
}

std::string directoryOf(std::string_view path) {
  for (size_t i = path.size(); i > 0; --i) {
    if (isPathSeparator(path[i - 1])) return std::string(path.substr(0, i));
  }
  return {};
}

}  // namespace ornix
