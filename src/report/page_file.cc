#include "report/page_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/ascii.h"
#include "platform/file_io.h"
#include "platform/process.h"

namespace ornix {

namespace {

// Names tried past a leftover of an earlier run of the same number.
constexpr int kTemporaryNames = 100;

// Creates the temporary file of `path`; its name goes to `name`. Null, with
// errno set, where none can be made.
std::FILE* createTemporary(const std::string& path, FileMode mode, std::string& name) {
  const std::string stem = path + ".tmp-" + std::to_string(processId()) + "-";
  for (int n = 0; n < kTemporaryNames; ++n) {
    name = stem + std::to_string(n);
    std::FILE* file = createNewFile(name, mode);
    if (file != nullptr || errno != EEXIST) return file;
  }
  return nullptr;
}

// Writes `text` to `file` and closes it; 0, or the errno of the first
// failure. The page is whole in memory: unbuffered, it goes in one call.
int writeAndClose(std::FILE* file, std::string_view text) {
  std::setvbuf(file, nullptr, _IONBF, 0);
  errno = 0;
  int error = 0;
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
    error = errno != 0 ? errno : EIO;
  }
  errno = 0;
  if (std::fclose(file) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  return error;
}

}  // namespace

bool writePageFile(const std::string& path, std::string_view text, const InputFiles* inputs,
                   Diagnostics& diagnostics, FileMode mode) {
  if (inputs != nullptr && inputs->contains(path)) {
    diagnostics.printf("Error: cannot create %s: it is a file this run reads\n",
                       printable(path).c_str());
    return false;
  }
  std::string temporary;
  std::FILE* file = createTemporary(path, mode, temporary);
  if (file == nullptr) {
    diagnostics.printf("Error: cannot create %s: %s\n", printable(path).c_str(),
                       std::strerror(errno));
    return false;
  }
  adoptOwnerAndPermissions(file, path);
  if (const int error = writeAndClose(file, text); error != 0) {
    std::remove(temporary.c_str());
    diagnostics.printf("Error: cannot write %s: %s\n", printable(path).c_str(),
                       std::strerror(error));
    return false;
  }
  std::string reason;
  if (!replaceFile(temporary, path, reason)) {
    std::remove(temporary.c_str());
    diagnostics.printf("Error: cannot create %s: %s\n", printable(path).c_str(), reason.c_str());
    return false;
  }
  return true;
}

}  // namespace ornix
