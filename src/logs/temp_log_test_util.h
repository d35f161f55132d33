// TempLogDir: a fresh folder for the log files of one reader test, removed
// with its contents when the object goes. Test code only.
#ifndef ORNIX_LOGS_TEMP_LOG_TEST_UTIL_H_
#define ORNIX_LOGS_TEMP_LOG_TEST_UTIL_H_

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace ornix {

class TempLogDir {
 public:
  TempLogDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ornix-logs-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern + "/";
  }
  ~TempLogDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempLogDir(const TempLogDir&) = delete;
  TempLogDir& operator=(const TempLogDir&) = delete;

  // Writes `content` byte for byte to the file `name` in the folder and
  // returns its path.
  std::string write(const std::string& name, const std::string& content) const {
    const std::string path = path_ + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    return path;
  }
  std::string file(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

}  // namespace ornix

#endif  // ORNIX_LOGS_TEMP_LOG_TEST_UTIL_H_
