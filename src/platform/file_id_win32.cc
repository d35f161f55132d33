#include <io.h>
#include <windows.h>

#include "platform/file_id.h"

namespace ornix {

namespace {

FileId idOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return FileId{info.dwVolumeSerialNumber,
                uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow};
}

}  // namespace

bool fileIdOf(const std::string& path, FileId& id) {
  // Opened for no access at all: neither reads nor waits, and a folder opens
  // only with FILE_FLAG_BACKUP_SEMANTICS.
  const HANDLE handle =
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  if (!known) return false;
  id = idOf(info);
  return true;
}

bool regularFileIdOf(std::FILE* file, FileId& id) {
  if (file == nullptr || _fileno(file) < 0) return false;
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(handle, &info) == 0) return false;
  id = idOf(info);
  return true;
}

OpenedAs openedAs(std::FILE* file) {
  // A folder does not open as a stream on Windows; a pipe or the console is
  // no disk file.
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  return GetFileType(handle) == FILE_TYPE_DISK ? OpenedAs::kRegularFile : OpenedAs::kStream;
}

}  // namespace ornix
