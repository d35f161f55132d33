#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "platform/file_io.h"

namespace ornix {

std::FILE* openForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

bool seekTo(std::FILE* file, int64_t offset) {
  if (offset < 0) return false;
  return _fseeki64(file, offset, SEEK_SET) == 0;
}

void setBinaryOutput(std::FILE* stream) {
  std::fflush(stream);
  _setmode(_fileno(stream), _O_BINARY);
}

// ReadFile at an offset given in its OVERLAPPED block: on a handle opened
// for synchronous reads it reads there and waits, whatever other threads
// read.
size_t readFileAt(std::FILE* file, int64_t offset, char* out, size_t count, int& error) {
  error = 0;
  if (offset < 0) return 0;
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (handle == INVALID_HANDLE_VALUE) return 0;
  size_t got = 0;
  while (got < count) {
    const uint64_t at = static_cast<uint64_t>(offset) + got;
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    const size_t left = count - got;
    const DWORD wanted = left > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(left);
    DWORD read = 0;
    // The end of the file fails with ERROR_HANDLE_EOF: the end either way.
    if (ReadFile(handle, out + got, wanted, &read, &where) == 0) {
      if (GetLastError() != ERROR_HANDLE_EOF) error = EIO;
      break;
    }
    if (read == 0) break;
    got += read;
  }
  return got;
}

int64_t fileSizeOf(const std::string& path) {
  struct _stat64 info {};
  if (_stat64(path.c_str(), &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}

FileKind fileKindOf(const std::string& path) {
  // _stat64 knows no devices: it fails on NUL, and CON would then be read
  // from the console. Opened for no access at all, which neither reads nor
  // waits, a device or a pipe tells its type; a folder opens only with
  // FILE_FLAG_BACKUP_SEMANTICS.
  const HANDLE handle =
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return FileKind::kNone;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool regular = GetFileType(handle) == FILE_TYPE_DISK &&
                       GetFileInformationByHandle(handle, &info) != 0 &&
                       (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  CloseHandle(handle);
  return regular ? FileKind::kRegular : FileKind::kOther;
}

std::FILE* createOrEmptyFile(const std::string& path) { return std::fopen(path.c_str(), "wt"); }

std::FILE* createNewFile(const std::string& path, FileMode mode) {
  const bool binary = mode == FileMode::kBinary;
  const int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | (binary ? _O_BINARY : _O_TEXT),
                       _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* file = _fdopen(fd, binary ? "wb" : "w");
  if (file == nullptr) {
    const int error = errno;
    _close(fd);
    errno = error;
  }
  return file;
}

// Windows has no file without a name: pages go the way of a named
// temporary file.
std::FILE* createUnnamedFile(const std::string& /*path*/, FileMode /*mode*/) {
  errno = ENOTSUP;
  return nullptr;
}

bool nameUnnamedFile(std::FILE* /*file*/, const std::string& /*path*/) {
  errno = ENOTSUP;
  return false;
}

namespace {

// The C library's text for a system error code, as its own calls would
// give for the same failure.
std::string reasonOf(DWORD error) {
  struct Mapping {
    DWORD error;
    int errnoValue;
  };
  constexpr Mapping kMappings[] = {
      {ERROR_FILE_NOT_FOUND, ENOENT},     {ERROR_PATH_NOT_FOUND, ENOENT},
      {ERROR_ACCESS_DENIED, EACCES},      {ERROR_SHARING_VIOLATION, EACCES},
      {ERROR_LOCK_VIOLATION, EACCES},     {ERROR_WRITE_PROTECT, EACCES},
      {ERROR_DISK_FULL, ENOSPC},          {ERROR_HANDLE_DISK_FULL, ENOSPC},
      {ERROR_NOT_SAME_DEVICE, EXDEV},     {ERROR_ALREADY_EXISTS, EEXIST},
      {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG}, {ERROR_INVALID_NAME, ENOENT},
  };
  for (const Mapping& m : kMappings) {
    if (m.error == error) return std::strerror(m.errnoValue);
  }
  return std::system_category().message(static_cast<int>(error));
}

}  // namespace

void adoptOwnerAndPermissions(std::FILE*, const std::string&) {}

bool replaceFile(const std::string& from, const std::string& to, std::string& reason) {
  // rename() refuses an existing target on Windows. A target that another
  // process holds for a moment (a second run replacing the same page, a web
  // server or a virus scanner reading it) refuses the move until it lets
  // go: the move is tried again for about a second before it counts as
  // failed.
  constexpr DWORD kWaitsMs[] = {1, 2, 5, 10, 20, 50, 100, 200, 300, 300};
  for (size_t attempt = 0;; ++attempt) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    const DWORD error = GetLastError();
    const bool held = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
                      error == ERROR_LOCK_VIOLATION;
    if (!held || attempt == std::size(kWaitsMs)) {
      reason = reasonOf(error);
      return false;
    }
    Sleep(kWaitsMs[attempt]);
  }
}

// A file that another holds open cannot be replaced here, so nothing holds
// one: the move frees it.
FileHold holdFile(const std::string&) { return kNoHold; }

void releaseHold(FileHold) {}

int64_t heldFileBytes(FileHold) { return 0; }

bool listFolder(const std::string& /*folder*/, size_t /*most*/, std::vector<std::string>& names) {
  names.clear();
  return false;
}

size_t openFileLimit() { return SIZE_MAX; }

}  // namespace ornix
