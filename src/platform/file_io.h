// Files by 64-bit byte offsets: opening for binary reading, seeking, and the
// size from the file system; and the two steps of writing a file that is
// never seen half written: creating a new one, and moving it over the old.
// Owns only the operating system's calls; the line reader
// (logs/line_reader.h) builds its buffering on top, the report its pages.
#ifndef ORNIX_PLATFORM_FILE_IO_H_
#define ORNIX_PLATFORM_FILE_IO_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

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
// copied: fewer at the end of the file or when a read fails, `error` then
// the errno of the failure (0 at the end). It neither uses nor moves the
// stream's position, so any number of threads may read one file at once.
size_t readFileAt(std::FILE* file, int64_t offset, char* out, size_t count, int& error);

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

// How a file's line ends are written: as the system writes them (text), or
// as the bytes stand (binary: the CSV report's CR LF, on Windows too).
enum class FileMode { kText, kBinary };

// Creates or empties the file `path` for writing text, as std::fopen(path,
// "w") does, but without waiting on a FIFO that no one reads (POSIX: the
// open fails with ENXIO rather than holding the run for ever). Returns
// nullptr with errno set where it cannot. The caller closes the file.
std::FILE* createOrEmptyFile(const std::string& path);

// Creates the file `path` for writing as std::fopen(path, "w") would (or
// "wb" in binary mode), but only where nothing stands there yet. Returns
// nullptr with errno set where it cannot: EEXIST when something exists
// under that name. The caller closes the file.
std::FILE* createNewFile(const std::string& path, FileMode mode = FileMode::kText);

// Creates a new file with no name yet in the folder of `path`, for writing
// as createNewFile would, for nameUnnamedFile to give it its name: until
// then no one else can open it, and closed without a name it is gone,
// whatever ends the process. Null, with errno set, where the system has no
// such files (Linux alone has them, and not on every file system). The
// caller closes the file.
std::FILE* createUnnamedFile(const std::string& path, FileMode mode = FileMode::kText);
// Gives the open file of createUnnamedFile the name `path`, in one step,
// where nothing stands there yet. False, with errno set, where it cannot:
// EEXIST where something stands there.
bool nameUnnamedFile(std::FILE* file, const std::string& path);

// Gives the open `file` the owner and permissions of the regular file at
// `path`, where one stands and the system allows (POSIX; on Windows a new
// file keeps those of its folder): the file that replaces it is then as if
// it had been rewritten in place. Does nothing otherwise (a link at `path`
// included). Set-user-id, set-group-id and sticky bits are not taken.
void adoptOwnerAndPermissions(std::FILE* file, const std::string& path);

// Puts the closed file `from` in the place of `to` in one step: whoever
// opens `to` sees the old file or the new one, never a part. A file at `to`
// is replaced. Returns false, with the system's reason in `reason` and both
// files left as they were, where it cannot be moved (`to` is a folder, the
// folders are on different drives, ...).
bool replaceFile(const std::string& from, const std::string& to, std::string& reason);

// A hold on a file that keeps the system from freeing it until the hold is
// released, though its name is gone: the file that replaceFile replaces can
// then be freed later, on another thread. Freeing a file can wait for the
// disk (a file system mounted to tell the disk of every freed block waits
// for it there), and without a hold that wait falls on the replacing call.
using FileHold = int;
constexpr FileHold kNoHold = -1;

// A hold on the file at `path` (the link itself where it is a symbolic
// link, as replaceFile replaces the link), without opening it for reading
// or writing; kNoHold where nothing stands there, it cannot be held, or the
// system has no such hold (Windows).
FileHold holdFile(const std::string& path);
// Lets go of a hold from holdFile; nothing for kNoHold. Where the file's
// name is gone, the system frees it here.
void releaseHold(FileHold hold);
// The bytes of the disk that the held file takes (0 where that cannot be
// had): what releasing it frees once its name is gone.
int64_t heldFileBytes(FileHold hold);

// The names of what stands in `folder` (not "." and ".."), into `names`,
// where it can be read and holds at most `most` entries; false otherwise,
// and on Windows, which has no use for them (it has no unnamed files).
bool listFolder(const std::string& folder, size_t most, std::vector<std::string>& names);

// How many files the process may have open at once (the soft limit of
// POSIX, `ulimit -n`); SIZE_MAX where there is no limit to speak of.
size_t openFileLimit();

}  // namespace ornix

#endif  // ORNIX_PLATFORM_FILE_IO_H_
