// TempFolder: the tests' temporary folder, created fresh under the system's
// temporary directory and removed with everything in it when the object
// goes, with small helpers to write and read the files in it.
#ifndef ORNIX_TESTS_SUPPORT_TEMP_FOLDER_H_
#define ORNIX_TESTS_SUPPORT_TEMP_FOLDER_H_

#include <string>
#include <string_view>

namespace ornix::test_support {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's path, ending with "/".
  const std::string& path() const { return path_; }
  // The path of `name` in the folder.
  std::string file(std::string_view name) const { return path_ + std::string(name); }
  // Writes `content` byte for byte as the file `name` (replacing it) and
  // returns its path.
  std::string write(std::string_view name, std::string_view content) const;
  // The bytes of the file `name`; empty when there is none.
  std::string read(std::string_view name) const;
  // The names of every file and folder below the folder, relative to it,
  // sorted, one per line.
  std::string listing() const;

 private:
  std::string path_;
};

}  // namespace ornix::test_support

#endif  // ORNIX_TESTS_SUPPORT_TEMP_FOLDER_H_
