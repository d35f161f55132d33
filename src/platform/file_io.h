// Reading files by 64-bit byte offsets: opening for binary reading, seeking,
// and the size from the file system. Owns only the operating system's calls;
// the line reader (logs/line_reader.h) builds its buffering on top.
#ifndef ORNIX_PLATFORM_FILE_IO_H_
#define ORNIX_PLATFORM_FILE_IO_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace ornix {

// Opens `path` for reading in binary mode (no line-break translation, so
// offsets are raw bytes). Returns nullptr when it cannot be opened; the
// caller closes the file with std::fclose.
std::FILE* openForReading(const std::string& path);

// Moves the position of `file` to the byte offset `offset` (from the start,
// 64-bit). Returns false for a negative offset or when the system refuses.
bool seekTo(std::FILE* file, int64_t offset);

// Makes `stream` (standard output) write its bytes as they stand: on
// Windows, where it starts in text mode, "\n" is no longer written as CR LF.
// Elsewhere it changes nothing.
void setBinaryOutput(std::FILE* stream);

// Copies up to `count` bytes from byte offset `offset` of `file` (a regular
// file opened with openForReading) into `out` and returns how many it
// copied: fewer at the end of the file or when a read fails. It neither uses
// nor moves the stream's position, so any number of threads may read one
// file at once.
size_t readFileAt(std::FILE* file, int64_t offset, char* out, size_t count);

// The size of the file at `path` in bytes, from the file system (not by
// reading it); -1 when it cannot be had.
int64_t fileSizeOf(const std::string& path);

// What stands at `path`, from the file system, without opening it (opening
// a FIFO would wait for a writer).
enum class FileKind {
  kNone,     // nothing, or it cannot be looked at
  kRegular,  // a regular file (or a link to one)
  kOther,    // a directory, a device, a FIFO, a socket
};
FileKind fileKindOf(const std::string& path);

}  // namespace ornix

#endif  // ORNIX_PLATFORM_FILE_IO_H_
