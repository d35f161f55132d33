// For the unit tests of the settings readers only: a fresh temporary folder,
// removed with everything in it when the object goes, and a writer of small
// files into it.
#ifndef ORNIX_SETTINGS_TEST_FOLDER_H_
#define ORNIX_SETTINGS_TEST_FOLDER_H_

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ornix {

class TestFolder {
 public:
  TestFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/ornix-settings-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern + "/";
  }
  ~TestFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  // The folder's path, ending with "/".
  const std::string& path() const { return path_; }

  // Writes `content` as the file `name` in the folder; returns its path.
  std::string write(const std::string& name, std::string_view content) const {
    const std::string file = path_ + name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return file;
  }

 private:
  std::string path_;
};

}  // namespace ornix

#endif  // ORNIX_SETTINGS_TEST_FOLDER_H_
