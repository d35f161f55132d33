#include "report/page_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace ornix {

namespace {

// Names tried past a leftover of an earlier run of the same number.
constexpr int kTemporaryNames = 100;

// The temporary names of `path`, in the order they are tried.
std::string temporaryName(const std::string& path, int n) {
  return path + ".tmp-" + std::to_string(processId()) + "-" + std::to_string(n);
}

// Creates the temporary file of `path`; its name goes to `name`. Null, with
// errno set, where none can be made.
std::FILE* createTemporary(const std::string& path, FileMode mode, std::string& name) {
  for (int n = 0; n < kTemporaryNames; ++n) {
    name = temporaryName(path, n);
    std::FILE* file = createNewFile(name, mode);
    if (file != nullptr || errno != EEXIST) return file;
  }
  return nullptr;
}

// Gives the unnamed `file` the first temporary name of `path` that is free,
// which goes to `name`. False, with errno set, where none can be had.
bool nameTemporary(std::FILE* file, const std::string& path, std::string& name) {
  for (int n = 0; n < kTemporaryNames; ++n) {
    name = temporaryName(path, n);
    if (nameUnnamedFile(file, name)) return true;
    if (errno != EEXIST) break;
  }
  name.clear();
  return false;
}

}  // namespace

PageFile::PageFile(std::string path, FileMode mode, InterruptWatch* interrupts)
    : path_(std::move(path)), mode_(mode), interrupts_(interrupts) {}

PageFile::~PageFile() { discard(); }

void PageFile::discard() {
  if (file_ == nullptr) return;
  std::fclose(file_);  // an unnamed file goes with it
  file_ = nullptr;
  removeTemporary();
}

bool PageFile::makeTemporary(const std::function<bool()>& make) {
  if (interrupts_ == nullptr) return make();
  return interrupts_->makeHeld([this, &make](std::string& name) {
    if (!make()) return false;
    name = temporary_;
    return true;
  });
}

void PageFile::removeTemporary() {
  if (temporary_.empty()) return;
  std::remove(temporary_.c_str());
  letGoOfTemporary();
}

void PageFile::letGoOfTemporary() {
  if (interrupts_ != nullptr && !temporary_.empty()) interrupts_->letGo(temporary_);
}

PageFolder::PageFolder(const std::string& folder, size_t most) : folder_(folder) {
  std::vector<std::string> names;
  listed_ = listFolder(folder, most, names);
  for (std::string& name : names) {
    foldInPlace(name.data(), name.size());
    names_.insert(std::move(name));
  }
}

bool PageFolder::lacks(const std::string& path) const {
  if (!listed_ || path.size() <= folder_.size() || path.compare(0, folder_.size(), folder_) != 0) {
    return false;
  }
  std::string name = path.substr(folder_.size());
  for (const char c : name) {
    if (isPathSeparator(c)) return false;  // in a folder below
  }
  foldInPlace(name.data(), name.size());
  return !names_.contains(name);
}

bool PageFile::create(const InputFiles* inputs, Diagnostics& diagnostics,
                      const PageFolder* folder) {
  // A name the folder lacked when its pages began: nothing stood there (and
  // so no file this run reads, no old page to take the owner and
  // permissions of), and the path needs no look.
  const bool lacked = folder != nullptr && folder->lacks(path_);
  if (!lacked && inputs != nullptr && inputs->contains(path_)) {
    diagnostics.printf("Error: cannot create %s: it is a file this run reads\n",
                       printable(path_).c_str());
    return false;
  }
  if (!lacked && inputs != nullptr && inputs->isErrorLog(path_)) {
    diagnostics.printf("Error: cannot create %s: it is this run's error log\n",
                       printable(path_).c_str());
    return false;
  }
  // A page that is not there yet goes to a file with no name, which takes
  // the page's name once whole: one step in the page's folder rather than a
  // create and a move (a folder takes them one at a time, whatever the
  // threads), and nothing left behind, whatever ends the run.
  if (lacked || fileKindOf(path_) == FileKind::kNone) file_ = createUnnamedFile(path_, mode_);
  if (file_ == nullptr) {
    makeTemporary([this] {
      file_ = createTemporary(path_, mode_, temporary_);
      return file_ != nullptr;
    });
  }
  if (file_ == nullptr) {
    diagnostics.printf("Error: cannot create %s: %s\n", printable(path_).c_str(),
                       std::strerror(errno));
    return false;
  }
  // A file with no name of a lacked name has no old page to take after.
  if (!lacked || !temporary_.empty()) adoptOwnerAndPermissions(file_, path_);
  std::setvbuf(file_, nullptr, _IONBF, 0);
  return true;
}

bool PageFile::commit(int writeError, Diagnostics& diagnostics, OldPages* oldPages) {
  int error = writeError;
  if (temporary_.empty() && error == 0) {
    // The unnamed file takes the page's name while open; where a file has
    // come to stand there meanwhile, a temporary name, to replace it.
    if (nameUnnamedFile(file_, path_)) {
      errno = 0;
      if (std::fclose(file_) == 0) {
        file_ = nullptr;
        return true;
      }
      error = errno != 0 ? errno : EIO;
      file_ = nullptr;
      std::remove(path_.c_str());  // nothing stood there before
      diagnostics.printf("Error: cannot write %s: %s\n", printable(path_).c_str(),
                         std::strerror(error));
      return false;
    }
    if (errno != EEXIST ||
        !makeTemporary([this] { return nameTemporary(file_, path_, temporary_); })) {
      error = errno;
      discard();
      diagnostics.printf("Error: cannot create %s: %s\n", printable(path_).c_str(),
                         std::strerror(error));
      return false;
    }
    // It replaces what stands there now, as a page replaces an old one.
    adoptOwnerAndPermissions(file_, path_);
  }
  errno = 0;
  if (std::fclose(file_) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  file_ = nullptr;
  if (error != 0) {
    removeTemporary();
    diagnostics.printf("Error: cannot write %s: %s\n", printable(path_).c_str(),
                       std::strerror(error));
    return false;
  }
  const FileHold old = oldPages != nullptr && oldPages->takesHolds() ? holdFile(path_) : kNoHold;
  std::string reason;
  if (!replaceFile(temporary_, path_, reason)) {
    releaseHold(old);
    removeTemporary();
    diagnostics.printf("Error: cannot create %s: %s\n", printable(path_).c_str(), reason.c_str());
    return false;
  }
  letGoOfTemporary();
  if (oldPages != nullptr) oldPages->release(old);
  return true;
}

bool writePageFile(const std::string& path, std::string_view text, const InputFiles* inputs,
                   Diagnostics& diagnostics, FileMode mode, InterruptWatch* interrupts) {
  PageFile page(path, mode, interrupts);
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
