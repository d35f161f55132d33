/*
 * Turns a path into bytes plus a status: the kind is checked first, then the file is opened and
 * read in chunks, and refusalMessage words the two refusals.
 */
#include "settings/file_bytes.h"

#include <cerrno>
#include <cstdio>

#include "base/ascii.h"
#include "platform/file_io.h"

namespace ornix {

LoadStatus readFileBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  // Opening a FIFO without a writer would block, so this comes before fopen.
  if (fileKindOf(path) == FileKind::kOther) return LoadStatus::kNotAFile;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return errno == ENOENT || errno == ENOTDIR ? LoadStatus::kMissing : LoadStatus::kUnreadable;
  }
  char buffer[64 * 1024];
  size_t got = 0;
  // The limit holds while reading too: the file may grow after it was looked at.
  while (bytes.size() <= kMaxSettingsBytes &&
         (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.append(buffer, got);
  }
  // Must be asked before fclose, after which the stream is gone.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  // The last chunk may overshoot the limit by up to 64 KiB; exactly kMaxSettingsBytes still loads.
  if (failed || bytes.size() > kMaxSettingsBytes) {
    bytes.clear();
    return failed ? LoadStatus::kUnreadable : LoadStatus::kTooLarge;
  }
  return LoadStatus::kLoaded;
}

std::string refusalMessage(const std::string& path, LoadStatus status) {
  if (status == LoadStatus::kNotAFile) {
    return "Error: " + printable(path) + " is not a regular file, not read\n";
  }
  if (status == LoadStatus::kTooLarge) {
    return "Error: " + printable(path) + " is larger than 64 MiB, not read\n";
  }
  return "";
}

}  // namespace ornix
