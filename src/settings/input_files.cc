/*
 * Keeps one id per file, so adding a second spelling of the same file changes nothing; an empty
 * path never matches.
 */
#include "settings/input_files.h"

#include <algorithm>

namespace ornix {

void InputFiles::add(const std::string& path) {
  FileId id;
  if (!path.empty() && fileIdOf(path, id) && !contains(path)) ids_.push_back(id);
}

bool InputFiles::contains(const std::string& path) const {
  FileId id;
  return !path.empty() && fileIdOf(path, id) && std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}

}  // namespace ornix
