// What a file is, from the system: FileId, what makes a file itself whatever
// path names it (a link, another spelling, a relative path): the device and
// file number, or on Windows the volume and file index, which keeps an
// output from landing on one of the run's inputs; and what an opened file
// is (a regular file, a folder, a stream such as a pipe). Owns the system
// calls only.
#ifndef ORNIX_PLATFORM_FILE_ID_H_
#define ORNIX_PLATFORM_FILE_ID_H_

#include <cstdint>
#include <cstdio>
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

// The identity of the opened `file` where it is a regular file (a disk file
// on Windows); false for a pipe, a terminal, a device, or where it cannot be
// looked at.
bool regularFileIdOf(std::FILE* file, FileId& id);

enum class OpenedAs {
  kRegularFile,  // bytes with a size, that can be read at any offset
  kDirectory,    // opens on some systems, but holds no bytes to read
  kStream,       // a pipe, a FIFO, a terminal, a device: read to its end, once
};

// What the opened `file` is.
OpenedAs openedAs(std::FILE* file);

}  // namespace ornix

#endif  // ORNIX_PLATFORM_FILE_ID_H_
