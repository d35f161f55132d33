#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"

namespace ornix {

// fseeko and stat take off_t; CMake builds with 64-bit file offsets, and
// the check below keeps a 32-bit off_t from cutting offsets silently.
static_assert(sizeof(off_t) >= 8, "64-bit file offsets are required");

std::FILE* openForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

bool seekTo(std::FILE* file, int64_t offset) {
  if (offset < 0) return false;
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

void setBinaryOutput(std::FILE*) {}

size_t readFileAt(std::FILE* file, int64_t offset, char* out, size_t count, int& error) {
  error = 0;
  if (offset < 0) return 0;
  const int fd = fileno(file);
  size_t got = 0;
  while (got < count) {
    const ssize_t n =
        pread(fd, out + got, count - got, static_cast<off_t>(offset) + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno != 0 ? errno : EIO;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

int64_t fileSizeOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}

FileKind fileKindOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return FileKind::kNone;
  return S_ISREG(info.st_mode) ? FileKind::kRegular : FileKind::kOther;
}

namespace {

// A stream writing to the new file open as `fd`; null, with errno set and
// `fd` closed, where none can be had.
std::FILE* writingStream(int fd) {
  std::FILE* file = fdopen(fd, "w");
  if (file == nullptr) {
    const int error = errno;
    close(fd);
    errno = error;
  }
  return file;
}

// The name under which the system shows the file open as `fd`.
std::string openFileName(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace

std::FILE* createOrEmptyFile(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  // Writes wait as usual: only the open was not to.
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return nullptr;
  }
  return writingStream(fd);
}

std::FILE* createNewFile(const std::string& path,
                         FileMode /*mode: POSIX writes bytes as they stand*/) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  return writingStream(fd);
}

std::FILE* createUnnamedFile(const std::string& path,
                             FileMode /*mode: POSIX writes bytes as they stand*/) {
#ifdef O_TMPFILE
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  const int fd = open(folder.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  // The file is named through its name under /proc (naming it through the
  // descriptor alone needs a privilege on older systems): without /proc,
  // not at all.
  if (access(openFileName(fd).c_str(), F_OK) != 0) {
    close(fd);
    errno = ENOTSUP;
    return nullptr;
  }
  return writingStream(fd);
#else
  static_cast<void>(path);
  errno = ENOTSUP;
  return nullptr;
#endif
}

bool nameUnnamedFile(std::FILE* file, const std::string& path) {
  return linkat(AT_FDCWD, openFileName(fileno(file)).c_str(), AT_FDCWD, path.c_str(),
                AT_SYMLINK_FOLLOW) == 0;
}

void adoptOwnerAndPermissions(std::FILE* file, const std::string& path) {
  struct stat old {};
  struct stat made {};
  const int fd = fileno(file);
  // What stands at the path itself: a link there is replaced, not its
  // target, which lends the page nothing.
  if (lstat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode) || fstat(fd, &made) != 0) return;
  // Another owner only root may give; the group, a member of it.
  if (old.st_uid != made.st_uid && fchown(fd, old.st_uid, old.st_gid) == 0) {
    made.st_gid = old.st_gid;
  }
  if (old.st_gid != made.st_gid) static_cast<void>(fchown(fd, static_cast<uid_t>(-1), old.st_gid));
  // The permissions alone: a page is never a program to run as its owner
  // or group.
  if ((old.st_mode & 0777) != (made.st_mode & 07777)) {
    static_cast<void>(fchmod(fd, old.st_mode & 0777));
  }
}

bool replaceFile(const std::string& from, const std::string& to, std::string& reason) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  reason = std::strerror(errno);
  return false;
}

FileHold holdFile(const std::string& path) {
#ifdef O_PATH
  // O_PATH holds the file without reading it: no permission is needed, and
  // a FIFO does not wait for a writer.
  return open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
#else
  static_cast<void>(path);
  return kNoHold;
#endif
}

void releaseHold(FileHold hold) {
  if (hold != kNoHold) close(hold);
}

int64_t heldFileBytes(FileHold hold) {
  struct stat info {};
  if (hold == kNoHold || fstat(hold, &info) != 0) return 0;
  return static_cast<int64_t>(info.st_blocks) * 512;  // st_blocks counts 512-byte units
}

bool listFolder(const std::string& folder, size_t most, std::vector<std::string>& names) {
  names.clear();
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return false;
  bool whole = true;
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    if (names.size() == most) {
      whole = false;
      break;
    }
    names.emplace_back(name);
  }
  if (errno != 0) whole = false;  // a read of the folder failed
  closedir(dir);
  if (!whole) names.clear();
  return whole;
}

size_t openFileLimit() {
  struct rlimit limit {};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur >= SIZE_MAX) {
    return SIZE_MAX;
  }
  return static_cast<size_t>(limit.rlim_cur);
}

}  // namespace ornix
