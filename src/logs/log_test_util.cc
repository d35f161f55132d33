/*
 * Creates a uniquely named folder under the system's temporary directory, whose path then prefixes
 * each file the tests name or write, and deletes it with the object.
 */
#include "logs/log_test_util.h"

#include <stdlib.h>  // mkdtemp

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace ornix::testing {

TempFolder::TempFolder() {
  std::error_code error;
  // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
  // real path.
  std::string pattern =
      (std::filesystem::temp_directory_path(error) / "ornix-logs-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
  path_ = pattern + "/";
}

TempFolder::~TempFolder() {
  // Taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::file(std::string_view name) const { return path_ + std::string(name); }

std::string TempFolder::write(std::string_view name, std::string_view content) const {
  const std::string path = file(name);
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) throw std::runtime_error("cannot write " + path);
  std::fwrite(content.data(), 1, content.size(), out);
  std::fclose(out);
  return path;
}

}  // namespace ornix::testing
