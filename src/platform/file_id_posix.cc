#include <sys/stat.h>

#include "platform/file_id.h"

namespace ornix {

bool fileIdOf(const std::string& path, FileId& id) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return false;
  id.device = static_cast<uint64_t>(info.st_dev);
  id.number = static_cast<uint64_t>(info.st_ino);
  return true;
}

}  // namespace ornix
