// FileId: what makes a file itself whatever path names it (a link, another
// spelling, a relative path): the device and file number, or on Windows the
// volume and file index. The run uses it to keep an output from landing on
// one of its inputs. Owns the system calls only.
#ifndef ORNIX_PLATFORM_FILE_ID_H_
#define ORNIX_PLATFORM_FILE_ID_H_

#include <cstdint>
#include <string>

namespace ornix {

struct FileId {
  uint64_t device = 0;  // the device, or the volume's serial number
  uint64_t number = 0;  // the file's number on it (inode, file index)

  friend bool operator==(const FileId&, const FileId&) = default;
};

// The identity of the file at `path`. False when nothing stands there or it
// cannot be looked at; `id` is then unchanged.
bool fileIdOf(const std::string& path, FileId& id);

}  // namespace ornix

#endif  // ORNIX_PLATFORM_FILE_ID_H_
