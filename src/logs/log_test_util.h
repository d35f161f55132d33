// Helpers of the log readers' unit tests: a temporary folder with files
// written byte for byte, removed with everything in it when the test ends.
#ifndef ORNIX_LOGS_LOG_TEST_UTIL_H_
#define ORNIX_LOGS_LOG_TEST_UTIL_H_

#include <string>
#include <string_view>

namespace ornix::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // path of `name` in the folder.
  std::string file(std::string_view name) const;
  // Writes `content` to the file `name` (binary, replacing it) and returns
  // its path.
  std::string write(std::string_view name, std::string_view content) const;

 private:
  std::string path_;
};

}  // namespace ornix::testing

#endif  // ORNIX_LOGS_LOG_TEST_UTIL_H_
