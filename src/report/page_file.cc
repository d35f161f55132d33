#include "report/page_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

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

}  // namespace

PageFile::PageFile(std::string path, FileMode mode) : path_(std::move(path)), mode_(mode) {}

PageFile::~PageFile() { discard(); }

void PageFile::discard() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
  std::remove(temporary_.c_str());
}

bool PageFile::create(const InputFiles* inputs, Diagnostics& diagnostics) {
  if (inputs != nullptr && inputs->contains(path_)) {
    diagnostics.printf("Error: cannot create %s: it is a file this run reads\n",
                       printable(path_).c_str());
    return false;
  }
  file_ = createTemporary(path_, mode_, temporary_);
  if (file_ == nullptr) {
    diagnostics.printf("Error: cannot create %s: %s\n", printable(path_).c_str(),
                       std::strerror(errno));
    return false;
  }
  adoptOwnerAndPermissions(file_, path_);
  std::setvbuf(file_, nullptr, _IONBF, 0);
  return true;
}

bool PageFile::commit(int writeError, Diagnostics& diagnostics, OldPages* oldPages) {
  int error = writeError;
  errno = 0;
  if (std::fclose(file_) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  file_ = nullptr;
  if (error != 0) {
    std::remove(temporary_.c_str());
    diagnostics.printf("Error: cannot write %s: %s\n", printable(path_).c_str(),
                       std::strerror(error));
    return false;
  }
  const FileHold old = oldPages != nullptr && oldPages->takesHolds() ? holdFile(path_) : kNoHold;
  std::string reason;
  if (!replaceFile(temporary_, path_, reason)) {
    releaseHold(old);
    std::remove(temporary_.c_str());
    diagnostics.printf("Error: cannot create %s: %s\n", printable(path_).c_str(), reason.c_str());
    return false;
  }
  if (oldPages != nullptr) oldPages->release(old);
  return true;
}

bool writePageFile(const std::string& path, std::string_view text, const InputFiles* inputs,
                   Diagnostics& diagnostics, FileMode mode) {
  PageFile page(path, mode);
  if (!page.create(inputs, diagnostics)) return false;
  // The page is whole in memory: it goes in one call.
  errno = 0;
  int error = 0;
  if (std::fwrite(text.data(), 1, text.size(), page.file()) != text.size()) {
    error = errno != 0 ? errno : EIO;
  }
  return page.commit(error, diagnostics);
}

}  // namespace ornix
