// The operating system's file names: the program's own directory, the path
// separators and whether file names ignore case. Owns no settings; the
// settings readers decide which names to join.
#ifndef ORNIX_PLATFORM_PATHS_H_
#define ORNIX_PLATFORM_PATHS_H_

#include <string>
#include <string_view>

namespace ornix {

// The directory that holds the running program, ending with a separator.
// `argv0` is the fallback where the system cannot tell.
std::string programDirectory(const char* argv0);

// True for a character that separates directories ("/", and "\" on Windows).
bool isPathSeparator(char c);

// True when `text` holds a path separator, i.e. names a path, not a bare name.
bool holdsPathSeparator(std::string_view text);

// The directory part of `path` with its final separator ("" for a bare name).
std::string directoryOf(std::string_view path);

// True for a path that is used as it stands, not joined to a directory: one
// that starts with a separator, and on Windows one that starts with a drive
// ("C:\logs\users.ini", "c:users.ini").
bool isAbsolutePath(std::string_view path);

// True where the file system compares names without regard to case.
bool fileNamesIgnoreCase();

// A key of `name` that two names share where they differ in case alone: on
// Windows as its file system compares names (every letter of the ANSI code
// page: é and É name one file there), elsewhere by the ASCII letters, so
// that names which need no more are told apart the same way on every
// system.
std::string fileNameCaseKey(std::string_view name);

// The separator of the built-in directory defaults.
char preferredSeparator();

// Creates the directory `path` with every missing parent; an existing one
// is fine. Returns false with the system's reason in `reason` when it cannot
// be made (or a file stands in its place).
bool makeDirectories(const std::string& path, std::string& reason);

}  // namespace ornix

#endif  // ORNIX_PLATFORM_PATHS_H_
