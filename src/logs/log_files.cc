/*
 * Picks the source for a log path by its name first, then by the kind of file, and reads leading
 * bytes only from a regular file, where a separate handle takes nothing from the later reader.
 */
#include "logs/log_files.h"

#include <cstdio>

#include "base/ascii.h"
#include "logs/gzip_log.h"
#include "platform/file_io.h"

namespace ornix {

namespace {

bool beginsWithGzipMagic(const std::string& path) {
  std::FILE* file = openForReading(path);
  if (file == nullptr) return false;
  unsigned char first[2] = {0, 0};
  const size_t got = std::fread(first, 1, sizeof first, file);
  std::fclose(file);
  // A file shorter than two bytes is plain.
  return got == 2 && first[0] == 0x1f && first[1] == 0x8b;
}

std::unique_ptr<LogSource> decompressed(const std::string& path, GzipLog::Detect detect) {
  return std::make_unique<GzipLog>(std::make_unique<FileLog>(path), detect);
}

}  // namespace

bool hasGzipName(std::string_view path) {
  // The size test comes first: on a shorter path the subtraction would wrap and substr would
  // throw.
  return path.size() >= 3 && equalsIgnoringCase(path.substr(path.size() - 3), ".gz");
}

std::unique_ptr<LogSource> logSourceFor(const std::string& path) {
  if (hasGzipName(path)) return decompressed(path, GzipLog::Detect::kGzip);
  if (path == "-") return decompressed(path, GzipLog::Detect::kByMagic);
  switch (fileKindOf(path)) {
    case FileKind::kRegular:
      if (beginsWithGzipMagic(path)) return decompressed(path, GzipLog::Detect::kGzip);
      break;
    case FileKind::kOther:
      // Bytes read from a pipe here would be lost to the source.
      return decompressed(path, GzipLog::Detect::kByMagic);
    case FileKind::kNone:
      break;
  }
  return std::make_unique<FileLog>(path);
}

}  // namespace ornix
