// logSourceFor: which source reads the log a path names, the file itself or
// the decompressor over it. Owns that choice only (the name, the gzip
// magic bytes); the sources are log_source's and gzip_log's.
#ifndef ORNIX_LOGS_LOG_FILES_H_
#define ORNIX_LOGS_LOG_FILES_H_

#include <memory>
#include <string>
#include <string_view>

#include "logs/log_source.h"

namespace ornix {

// True for a name ending in ".gz", in any case.
bool hasGzipName(std::string_view path);

// The source of the log at `path` ("-": standard input), not opened yet:
// the decompressor over the file for a name ending in ".gz" or a regular
// file that begins with the gzip magic bytes; for a stream (a pipe, a FIFO,
// standard input), which cannot be looked into before it is read, the
// decompressor that reads the bytes as they stand unless they begin with
// the magic bytes; else the file itself (FileLog), seekable as ever. A path
// where nothing can be read gets a FileLog, which says why when opened.
std::unique_ptr<LogSource> logSourceFor(const std::string& path);

}  // namespace ornix

#endif  // ORNIX_LOGS_LOG_FILES_H_
