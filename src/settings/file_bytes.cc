#include "settings/file_bytes.h"

#include <cerrno>
#include <cstdio>

namespace ornix {

LoadStatus readFileBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return errno == ENOENT || errno == ENOTDIR ? LoadStatus::kMissing : LoadStatus::kUnreadable;
  }
  char buffer[64 * 1024];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  // A directory opens on some systems and fails only on the first read.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    bytes.clear();
    return LoadStatus::kUnreadable;
  }
  return LoadStatus::kLoaded;
}

}  // namespace ornix
