#include "settings/input_files.h"

#include <algorithm>

namespace ornix {

void InputFiles::add(const std::string& path) {
  if (path.empty()) return;
  FileId id;
  if (!fileIdOf(path, id)) {
    missing_.push_back(path);
  } else if (!contains(path)) {
    ids_.push_back(id);
  }
}

void InputFiles::addErrorLog(const std::string& path) {
  FileId id;
  if (!path.empty() && fileIdOf(path, id)) errorLog_ = id;
}

bool InputFiles::contains(const std::string& path) const {
  FileId id;
  if (path.empty() || !fileIdOf(path, id)) return false;
  if (std::find(ids_.begin(), ids_.end(), id) != ids_.end()) return true;
  return std::any_of(missing_.begin(), missing_.end(), [&id](const std::string& missing) {
    FileId now;
    return fileIdOf(missing, now) && now == id;
  });
}

bool InputFiles::isErrorLog(const std::string& path) const {
  FileId id;
  return errorLog_ && !path.empty() && fileIdOf(path, id) && id == *errorLog_;
}

}  // namespace ornix
