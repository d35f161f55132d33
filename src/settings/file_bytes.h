// Reading a whole settings file into memory, for the readers that parse
// bytes (INI files, the POP3 account export). Owns the open-and-read step and
// its outcome only; what a missing file means is the caller's business.
#ifndef ORNIX_SETTINGS_FILE_BYTES_H_
#define ORNIX_SETTINGS_FILE_BYTES_H_

#include <string>

namespace ornix {

enum class LoadStatus {
  kLoaded,      // the whole file was read
  kMissing,     // no file of that name (or a directory on the way is missing)
  kUnreadable,  // it exists but cannot be opened or read (rights, a directory)
};

// Reads the file at `path` as raw bytes (no line-end translation) into
// `bytes`. On kMissing and kUnreadable `bytes` is left empty.
LoadStatus readFileBytes(const std::string& path, std::string& bytes);

}  // namespace ornix

#endif  // ORNIX_SETTINGS_FILE_BYTES_H_
