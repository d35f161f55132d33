// Reading a whole settings file into memory, for the readers that parse
// bytes (INI files, the POP3 account export). Owns the open-and-read step and
// its outcome only; what a missing file means is the caller's business.
#ifndef ORNIX_SETTINGS_FILE_BYTES_H_
#define ORNIX_SETTINGS_FILE_BYTES_H_

#include <cstddef>
#include <string>

namespace ornix {

enum class LoadStatus {
  kLoaded,      // the whole file was read
  kMissing,     // no file of that name (or a directory on the way is missing)
  kUnreadable,  // it exists but cannot be opened or read (rights)
  kNotAFile,    // a directory, a device, a FIFO: refused unread
  kTooLarge,    // larger than kMaxSettingsBytes: refused
};

// No settings or group file of a gateway comes near this; a larger one (or
// /dev/zero) would only fill the memory.
inline constexpr size_t kMaxSettingsBytes = 64 * 1024 * 1024;

// Reads the file at `path` as raw bytes (no line-end translation) into
// `bytes`. Anything but kLoaded leaves `bytes` empty.
LoadStatus readFileBytes(const std::string& path, std::string& bytes);

// The message for a file refused as kNotAFile or kTooLarge, naming it (as
// printable text), with its line end; "" for every other status.
std::string refusalMessage(const std::string& path, LoadStatus status);

}  // namespace ornix

#endif  // ORNIX_SETTINGS_FILE_BYTES_H_
