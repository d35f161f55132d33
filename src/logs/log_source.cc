#include "logs/log_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/file_id.h"
#include "platform/file_io.h"

namespace ornix {

FileLog::~FileLog() { close(); }

void FileLog::close() {
  if (file_ != nullptr && owned_) std::fclose(file_);
  file_ = nullptr;
}

bool FileLog::open() {
  readError_.store(0);
  close();
  filePos_ = 0;
  seekable_ = true;
  failure_.clear();
  const bool standardInput = name() == "-";
  errno = 0;
  file_ = standardInput ? stdin : openForReading(name());
  owned_ = !standardInput;
  if (file_ == nullptr) {
    // Windows refuses to open a folder at all ("Permission denied"); say
    // what it is, as elsewhere.
    const bool folder = fileKindOf(name()) == FileKind::kOther && std::filesystem::is_directory(name());
    failure_ = std::strerror(folder ? EISDIR : errno != 0 ? errno : ENOENT);
    return false;
  }
  switch (openedAs(file_)) {
    case OpenedAs::kDirectory:
      close();
      failure_ = std::strerror(EISDIR);
      return false;
    case OpenedAs::kStream:
      seekable_ = false;
      return true;
    case OpenedAs::kRegularFile:
      break;
  }
  // The readers buffer themselves; a second copy through stdio's buffer is
  // waste.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  return true;
}

int64_t FileLog::size() const { return seekable_ ? fileSizeOf(name()) : -1; }

size_t FileLog::readAt(int64_t offset, char* out, size_t count) {
  if (offset < 0 || file_ == nullptr || count == 0) return 0;
  // A regular file is read at the offset itself, without the stream's
  // position: the threads of a scan share the file.
  if (seekable_) {
    int error = 0;
    const size_t got = readFileAt(file_, offset, out, count, error);
    if (error != 0) failed(error);
    return got;
  }
  // A stream is read in order, by one reader.
  if (filePos_ != offset && !seekTo(file_, offset)) {
    filePos_ = -1;  // unknown: the next read seeks again
    return 0;
  }
  const size_t got = std::fread(out, 1, count, file_);
  filePos_ = offset + static_cast<int64_t>(got);
  // The end of the stream or a failed read; a later read may try again.
  if (got < count) {
    if (std::ferror(file_) != 0) failed(errno != 0 ? errno : EIO);
    std::clearerr(file_);
  }
  return got;
}

void FileLog::failed(int error) {
  int none = 0;
  readError_.compare_exchange_strong(none, error);
}

std::string FileLog::readFailure() const {
  const int error = readError_.load();
  return error != 0 ? std::strerror(error) : std::string();
}

size_t MemoryLog::readAt(int64_t offset, char* out, size_t count) {
  if (offset < 0 || offset >= size()) return 0;
  const size_t from = static_cast<size_t>(offset);
  const size_t got = std::min(count, bytes_.size() - from);
  std::memcpy(out, bytes_.data() + from, got);
  return got;
}

}  // namespace ornix
