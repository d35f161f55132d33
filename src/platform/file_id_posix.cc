/*
 * Asks the system with one stat or fstat call per question; both identity look-ups build their
 * result through idOf, so an id from a path and one from an open stream compare equal for the same
 * file.
 */
#include <sys/stat.h>

#include "platform/file_id.h"

namespace ornix {

namespace {

FileId idOf(const struct stat& info) {
  return FileId{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

}  // namespace

bool fileIdOf(const std::string& path, FileId& id) {
  struct stat info {};
  // stat follows symbolic links, so a link yields the id of its target.
  if (stat(path.c_str(), &info) != 0) return false;
  id = idOf(info);
  return true;
}

bool regularFileIdOf(std::FILE* file, FileId& id) {
  struct stat info {};
  // The null test must come first, as fileno needs a real stream.
  if (file == nullptr || fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  id = idOf(info);
  return true;
}

OpenedAs openedAs(std::FILE* file) {
  struct stat info {};
  // A file that cannot be examined counts as a stream, the kind that promises neither a size nor
  // reads at an offset.
  if (fstat(fileno(file), &info) != 0) return OpenedAs::kStream;
  if (S_ISREG(info.st_mode)) return OpenedAs::kRegularFile;
  return S_ISDIR(info.st_mode) ? OpenedAs::kDirectory : OpenedAs::kStream;
}

}  // namespace ornix
